// Parameter and result records of the collocate engine.
#pragma once

#include "query/params.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// The texts the collocate engine shows.
namespace CollocateTexts {
// Before a blank line and the database's (or the query language's) message.
inline const QString kQueryError =
    QStringLiteral("Error creating the database entries. Check that your search query is valid. See the error below:");
inline const QString kCreatingTable = QStringLiteral("Creating new table");
inline const QString kTimeLabel = QStringLiteral("Time taken (creating collocate list)");
} // namespace CollocateTexts

// The Collocate tool's search record: the shared fields (the search text finds the node, list_type names the
// collocate key) plus the window, the minima, the measures and the sort order.
struct CollocateParams : Params {
    int span_left = 5;  // spinBoxCollocateSpanFrom ("L"); spinBoxCollocateSpanTo when the text runs right to left
    int span_right = 5; // spinBoxCollocateSpanTo ("R"); spinBoxCollocateSpanFrom when the text runs right to left
    int min_freq = 1;   // spinBoxCollocateMinFreq: the smallest freq_lr kept
    int min_range = 1;  // spinBoxCollocateMinRange: the smallest range kept
    QString likelihood_measure = QStringLiteral("Log-Likelihood"); // Preferences comboBoxProbStat
    QString likelihood_measure_threshold = QStringLiteral("p<0.05 (3.84 with Bonferroni)"); // comboBoxProbStatThreshold
    QString effect_size_measure = QStringLiteral("MI");                                     // comboBoxEffectStat
    QString effect_size_measure_threshold = QStringLiteral("All values"); // comboBoxEffectStatThreshold
    bool make_lowercase = true;                     // Preferences checkBoxTreatLC; passed on, not read
    int float_precision = 3;                        // global spinBoxFloatPrecision: decimals of likelihood and effect
    QString corpus_format;                          // corpus_info format; passed on, not read
    QString sort_by = QStringLiteral("likelihood"); // comboBoxCollocateSortBy as engine key (collocate_sort_key)
    bool invert_order = false;                      // checkBoxCollocateInvert
};

// One collocate: a key met in the windows of the node's hits, with its counts and measures.
struct CollocateRow {
    QString type;          // the collocate key: the list type's parts joined with "_"
    qint64 rank = 0;       // competition rank under the sort condition (1, 1, 3)
    qint64 freq_s = 0;     // corpus frequency of the key × (span_left + span_right)
    qint64 freq_lr = 0;    // window occurrences, both sides (o11)
    qint64 freq_l = 0;     // window occurrences on the left
    qint64 freq_r = 0;     // window occurrences on the right
    qint64 range = 0;      // documents in which the key was counted in a window
    double likelihood = 0; // log-likelihood, rounded to float_precision; NaN when undefined
    double effect = 0;     // effect size, rounded to float_precision; NaN when undefined
    QByteArray ids;        // the distinct corpus ids of those window tokens, ascending, joined with "," (ASCII)
};

// What a collocate run returns (and a worker emits as its result).
struct CollocateResult {
    std::vector<CollocateRow> rows; // in the order of the sort condition
    qint64 type_count = 0;          // number of rows
    qint64 token_count = 0;         // sum of freq_lr over the rows

    // The column names a row is read by, in table order: type, rank, freq_s, freq_lr, freq_l, freq_r, range,
    // likelihood, effect, ids.
    static const QStringList &columns();
    // A cell by column name: text for type and ids (a QString), integer for rank and the counts, real for likelihood and
    // effect (invalid when NaN); invalid for an unknown column or row.
    QVariant value(size_t row, const QString &column) const;
};
Q_DECLARE_METATYPE(CollocateResult)
