// The sort orders of the keyword list: the "Sort by" entries, their keys, and the ranking of the rows.
#pragma once

#include "engines/keyword/keyword_params.h"

#include <QString>
#include <QStringList>
#include <vector>

// The "Sort by" entries in list order: "Type", "TypeEnd", "Frequency(Tar)", "Range(Tar)",
// "Frequency(Ref)", "Range(Ref)", "Likelihood", "Effect".
QStringList keyword_sort_by_options();
// The engine keys in the order of the entries: type, type_end, freq_tar, range_tar, freq_ref, range_ref,
// likelihood, effect.
QStringList keyword_sort_keys();
// The engine key of a "Sort by" entry ("Frequency(Tar)" -> "freq_tar"); "likelihood" for an unknown one.
QString keyword_sort_key(const QString &option);

// Puts the rows in the order of a sort key and gives each its competition rank (equal keys share a rank
// and the next rank skips: 1, 1, 3). "type" ascends and "type_end" ascends by the form read backwards
// (code points reversed), both in code point order with a null form first; the counts, likelihood and
// effect descend with an undefined (NaN) value last; invert reverses the direction. This is the order and
// rank SQLite gives `RANK () OVER (ORDER BY ...)` over the stored table (BINARY collation, NULL smallest).
// Rows with equal keys keep their order. An unknown key sorts by likelihood.
void rank_keyword_rows(std::vector<KeywordListRow> &rows, const QString &sortBy, bool invertOrder);
