// The sort options of the N-Gram tool and the ranking of n-gram rows.
#pragma once

#include <QString>
#include <QStringList>

struct NgramResult;

// The "Sort by" entries for a size and an open-slot count: "Type", "TypeEnd", "Frequency", "Range", then with open
// slots "S<x>_ttratio" and "S<x>_entropy" for each inner slot x from 1 to size - 2.
QStringList ngram_sort_by_options(int size, int openSlots);
// The engine key of an entry: "Type" type, "TypeEnd" type_end, "Frequency" freq, "Range" range; the slot entries as
// they are.
QString ngram_sort_key(const QString &option);

// Puts the rows in the order SQLite's RANK () OVER (ORDER BY <condition>) gives the stored statistics, with their
// competition ranks: "type" by S0_type, S1_type, ... ascending (byte order of the UTF-8 texts, an open slot first),
// "type_end" the same on the texts read backwards, "freq" and "range" descending, a key naming an open-slot column
// (S<x>_entropy, S<x>_ttratio) by that column descending (rows where the slot is fixed last); `invert` reverses the
// direction. Rows with equal keys keep their row id order. A key the result has no column for sorts by freq.
void rank_ngram_rows(NgramResult &result, const QString &sortBy, bool invert);
