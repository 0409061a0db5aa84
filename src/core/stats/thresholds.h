// Significance and effect-size thresholds, precision rounding and normalised frequency and range.
#pragma once

#include "stats/candidate_table.h"

#include <QString>
#include <QStringList>

// The threshold labels in list order.
QStringList likelihood_threshold_labels(); // "All values", "p<0.05 (3.84)", ... "p<0.0001 (15.13 with Bonferroni)"
QStringList effect_threshold_labels();     // "All values", "top 10", ... "top 5000"

// Critical value c of the chi-square distribution with one degree of freedom: P(X > c) = p.
// Computed with Boost.Math's quantile of the complement. p <= 0 gives +inf, p >= 1 gives 0.
double chi2_critical_value(double p);

// The cut-off a likelihood threshold label stands for on a table of rowCount rows: the label's p
// (first run of digits and points), divided by rowCount when the label says "Bonferroni".
// Returns false for "All values" (no cut-off) and for a label without a number.
bool likelihood_cutoff(const QString &label, size_t rowCount, double *cutoff);

// Keeps the rows whose `likelihood` is strictly greater than the label's cut-off (NaN fails);
// "All values" keeps every row.
void apply_likelihood_threshold(CandidateTable &table, const QString &label);

// Sorts the rows by a numeric column, largest first: NaN (and a missing column) last, equal values in
// their earlier order.
void sort_rows_descending(CandidateTable &table, const QString &column);

// "All values" keeps every row; "top K" sorts the rows by the effect column as sort_rows_descending
// does and keeps the first K.
void apply_effect_threshold(CandidateTable &table, const QString &label,
                            const QString &effectColumn = QStringLiteral("effect"));

// Rounds to `precision` decimal places, halves to even (2.5 -> 2, 3.5 -> 4 at precision 0).
// Infinite and NaN values pass unchanged.
double round_half_even(double value, int precision);
// Rounds every value of the named columns that exist (by default `likelihood` and `effect`).
void apply_precision(CandidateTable &table, int precision,
                     const QStringList &columns = {QStringLiteral("likelihood"), QStringLiteral("effect")});

// Normalised frequency = freq · scaler / tokenCount; 0 when tokenCount is 0.
double normalized_frequency(double freq, double scaler, double tokenCount);
// Normalised range = range / fileCount; 0 when fileCount is 0 (a word list built without ranges).
double normalized_range(double range, double fileCount);
// A normalised value in fixed-point notation with `precision` decimals.
QString format_normalized(double value, int precision);
