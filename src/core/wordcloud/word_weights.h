// The word lists a word cloud is made from: words counted in a text or in concordance lines, word and weight
// columns of a result table, the word filter and log scaling. Plain QtCore; any thread.
#pragma once

#include "result.h"
#include "wordcloud/word_cloud.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

struct FiltersSettings;

// How a source's text is read.
enum class WordSourceKind {
    Text,  // every match of the token definition, counted (Scratchpad, File View)
    Kwic,  // tab-separated rows with a header; the "Left Context", "Hit" and "Right Context" cells counted
    Table, // tab-separated rows with a header; a label column and a value column
};

// The message of a table whose value column does not hold numbers (or lacks a chosen column).
inline constexpr const char *kUnusableDataSettings = "The data settings could not be used to create a wordcloud.";

// Every match of `token` in `text`, counted; words in the order of their first match.
std::vector<WordWeight> count_tokens(const QString &text, const QRegularExpression &token);
// The token matches in the "Left Context", "Hit" and "Right Context" cells of every row after the header.
std::vector<WordWeight> count_kwic_tokens(const QString &tsv, const QRegularExpression &token);
// One pair per row after the header: the word from column `label`, the weight from column `value` read as a
// real number; a later row with the same word replaces the weight of the earlier one (which keeps its place).
// Fails with kUnusableDataSettings when a weight is not a number or a column is not in the header.
Result<std::vector<WordWeight>> table_weights(const QString &tsv, const QString &label, const QString &value);
// The source's words from its text.
Result<std::vector<WordWeight>> source_weights(WordSourceKind kind, const QString &data, const QString &label,
                                               const QString &value, const QRegularExpression &token);

// Only the words the filter shows (with the filter on: "use" keeps the listed words, "hide" drops them).
std::vector<WordWeight> filtered_weights(std::vector<WordWeight> words, const FiltersSettings &filters);
// Every weight w becomes 1 + log2(w); weights of 0 or below (which have no logarithm) are left out.
std::vector<WordWeight> log_scaled(std::vector<WordWeight> words);

// The relative scaling of a "Scaling Factor" text: its first number ("Balanced Freq/Rank (0.5)" gives 0.5);
// 0.5 when it holds none.
double scaling_factor(const QString &text);

// The columns a source offers as "Output label" and "Output value" (Text and Kwic: "Word" and "Freq"; a
// table: its headers), and the ones chosen by default: the first of "Word", "Cluster", "Type", "Collocate" and
// of "Freq", "FreqLR", "Freq_Tar" present (else the first column).
QStringList default_label_and_value(WordSourceKind kind, const QStringList &headers);
