// Parameter and result records of the keyword list engine.
#pragma once

#include "query/params.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <vector>

// The Keyword tool's search record: the shared fields (corpus_path is the target corpus, list_type the
// list type of both word lists, the search fields restrict both lists) plus the keyword list's own.
struct KeywordListParams : Params {
    QString ref_corpus_path;                        // the reference corpus chosen in the corpus manager
    int min_freq = 1;                               // spinBoxKeywordMinFreq; 1 means no limit
    int min_range = 1;                              // spinBoxKeywordMinRange; 1 means no limit
    QString sort_by = QStringLiteral("likelihood"); // comboBoxKeywordSortBy as engine key (keyword_sort_key)
    bool invert_order = false;                      // checkBoxKeywordInvert
    int float_precision = 3;                        // global spinBoxFloatPrecision: decimals of likelihood and effect
    QString keyword_measure = QStringLiteral("Log-Likelihood (4-term)"); // Preferences comboBoxProbStat
    QString effect_size_measure = QStringLiteral("Dice");                // Preferences comboBoxEffectStat
    QString keyness_measure_threshold = QStringLiteral("p<0.05 (3.84 with Bonferroni)"); // comboBoxProbStatThreshold
    QString effect_size_measure_threshold = QStringLiteral("All values");                // comboBoxEffectStatThreshold
    bool show_negative_keywords = false; // Preferences checkBoxShowNegKeywords
};

// One row of a keyword list. A form column the list type lacks is a null text; a likelihood or effect
// that is undefined (stored as NULL) is NaN.
struct KeywordListRow {
    QString type;
    QString pos;
    QString headword;
    qint64 rank = 0;       // competition rank under the sort condition (1, 1, 3)
    qint64 freq_tar = 0;   // frequency in the target word list (o11)
    qint64 freq_ref = 0;   // frequency in the reference word list (o21), 0 when absent there
    qint64 range_tar = 0;  // files of the target holding the form
    qint64 range_ref = 0;  // files of the reference holding the form, 0 when absent there
    double likelihood = 0; // keyness, rounded to float_precision
    double effect = 0;     // effect size, rounded to float_precision
};

// What a keyword run returns (and a worker emits as its result). The six corpus counts are whole-corpus
// counts of the two word lists (their `wordlist_info` rows), not counts of the keyword rows.
struct KeywordListResult {
    std::vector<KeywordListRow> rows; // in the order of the sort condition
    qint64 hit_type_count = 0;        // number of rows
    qint64 hit_token_count = 0;       // sum of freq_tar over the rows
    qint64 tar_type_count = 0;
    qint64 tar_token_count = 0;
    qint64 tar_file_count = 0;
    qint64 ref_type_count = 0;
    qint64 ref_token_count = 0;
    qint64 ref_file_count = 0;

    // The column names a row is read by, in table order.
    static const QStringList &columns(); // type, pos, headword, rank, freq_tar, ... likelihood, effect
    // A cell by column name: text for the three form columns, integer for rank and the counts, real for
    // likelihood and effect (invalid when NaN); invalid for an unknown column or row.
    QVariant value(size_t row, const QString &column) const;
};
Q_DECLARE_METATYPE(KeywordListResult)
