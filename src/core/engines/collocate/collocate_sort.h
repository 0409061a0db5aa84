// The sort orders of the collocate list: the "Sort by" entries, their keys, and the ranking of the rows.
#pragma once

#include "engines/collocate/collocate_params.h"

#include <QString>
#include <QStringList>
#include <vector>

// The "Sort by" entries in list order: "Type", "TypeEnd", "Frequency(LR)", "Frequency(L)", "Frequency(R)",
// "Range", "Likelihood", "Effect".
QStringList collocate_sort_by_options();
// The engine keys in the order of the entries: type, type_end, freq_lr, freq_l, freq_r, range, likelihood,
// effect.
QStringList collocate_sort_keys();
// The engine key of a "Sort by" entry ("Frequency(LR)" -> "freq_lr"); "likelihood" for an unknown one.
QString collocate_sort_key(const QString &option);
// Every key the engine sorts by: the keys above, then freq_s.
QStringList collocate_engine_sort_keys();

// Puts the rows in the order of a sort key and gives each its competition rank (equal keys share a rank and
// the next rank skips: 1, 1, 3). "type" ascends and "type_end" ascends by the key read backwards (code points
// reversed), both in code point order; the counts, likelihood and effect descend with an undefined (NaN) value
// last; invert reverses the direction. This is the order and rank SQLite gives `RANK () OVER (ORDER BY ...)`
// over the stored table (BINARY collation, NULL smallest). Rows with equal keys keep their order. An unknown
// key sorts by likelihood.
void rank_collocate_rows(std::vector<CollocateRow> &rows, const QString &sortBy, bool invertOrder);
