// The Results Set box of the tools that can draw a random sample of their hits, and the sample size of a label.
#pragma once

#include <QString>
#include <QStringList>

// "All hits", "10 random hits", "50 random hits", ..., "10000 random hits".
QStringList results_set_labels();
// The results set of a label: -1 for "All hits", else the number of random hits.
int results_set_from_label(const QString &label);
