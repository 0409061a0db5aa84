// Keyness, significance and effect-size measures that add one column to a candidate table.
#pragma once

#include "stats/candidate_table.h"

#include <QString>
#include <QStringList>

// Column names read and written by the measures.
namespace stats_columns {
inline const QString kO11 = QStringLiteral("o11"); // count in the target / window row
inline const QString kO21 = QStringLiteral("o21"); // count in the reference row (keyword form)
inline const QString kR1 = QStringLiteral("R1");   // per-row margins (new_stat_ form)
inline const QString kR2 = QStringLiteral("R2");
inline const QString kC1 = QStringLiteral("C1");
inline const QString kN = QStringLiteral("N");
inline const QString kRangeTar = QStringLiteral("range_tar"); // files of the target holding the form
inline const QString kRangeRef = QStringLiteral("range_ref"); // files of the reference holding the form
inline const QString kLikelihood = QStringLiteral("likelihood");
inline const QString kEffect = QStringLiteral("effect");
} // namespace stats_columns

// Keyword form: reads `o11` and `o21` per row (C1 = o11 + o21, N = R1 + R2) and takes the
// margins as arguments. Each writes `likelihood`, or the effect column named after its label.
// Missing input columns are read as empty, so a table without `o11` gains an empty column.
// Division by zero is left to IEEE arithmetic (infinite or NaN values go into the table).
void stat_LL2(CandidateTable &table, double R1, double R2);
void stat_LL4(CandidateTable &table, double R1, double R2);
void stat_chi2(CandidateTable &table, double R1, double R2);
void stat_chi2_yates(CandidateTable &table, double R1, double R2);
// Dispersion keyness: `range_tar`/`range_ref` against the two corpora's file counts.
void stat_TextDispersionKeyness_2term(CandidateTable &table, double tarFiles, double refFiles);
void stat_TextDispersionKeyness_4term(CandidateTable &table, double tarFiles, double refFiles);
void stat_dice(CandidateTable &table, double R1);
void stat_mi(CandidateTable &table, double R1, double N);
void stat_mi2(CandidateTable &table, double R1, double N);
void stat_mi3(CandidateTable &table, double R1, double N);
void stat_ms(CandidateTable &table, double R1);
void stat_mu(CandidateTable &table, double R1, double N);
void stat_rrf(CandidateTable &table, double R1, double R2);
void stat_t_score(CandidateTable &table, double R1, double N);
void stat_z_score(CandidateTable &table, double R1, double N);

// new_stat_ form (collocates): reads `o11`, `R1`, `R2`, `C1` and `N` per row; o21 = C1 - o11.
void new_stat_gtest(CandidateTable &table);
void new_stat_dice(CandidateTable &table);
void new_stat_mi(CandidateTable &table);
void new_stat_mi2(CandidateTable &table);
void new_stat_mi3(CandidateTable &table);
void new_stat_ms(CandidateTable &table);
void new_stat_mu(CandidateTable &table);
void new_stat_rrf(CandidateTable &table);
void new_stat_t_score(CandidateTable &table);
void new_stat_z_score(CandidateTable &table);

// The labels in list order, as shown in the measure combo boxes and stored.
QStringList keyword_likelihood_labels(); // "Log-Likelihood (2-term)" ... "TextDispersionKeyness (4-term)"
QStringList effect_size_labels();        // "Dice" ... "Z-Score"

// Selection by label. A label that matches no measure adds no column and returns false.
bool add_keyword_likelihood(CandidateTable &table, const QString &label, double R1, double R2, double tarFiles,
                            double refFiles);
bool add_keyword_effect(CandidateTable &table, const QString &label, double R1, double R2);
bool add_collocate_likelihood(CandidateTable &table, const QString &label); // "Log-Likelihood"
bool add_collocate_effect(CandidateTable &table, const QString &label);
