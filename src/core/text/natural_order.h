// The natural order of term and file lists: runs of digits compare as numbers, other runs in lower case.
#pragma once

#include <QString>
#include <QStringList>

// Each text is cut into alternating runs of non-digits and digits (0-9), starting with a run of
// non-digits that may be empty; runs of digits compare as whole numbers of any length, other runs by
// their lower-cased text; a text whose runs are a prefix of the other's comes first. "file2" comes
// before "file10"; "Apple" and "apple" compare equal.
bool natural_order_less(const QString &a, const QString &b);
// Sorts by natural_order_less, keeping the previous order of texts that compare equal.
void natural_order_sort(QStringList &texts);
