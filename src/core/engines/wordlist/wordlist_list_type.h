// What one row of a word list stands for: the grouping keys and feature summaries of a list type.
#pragma once

#include "result.h"

#include <QHash>
#include <QString>
#include <QStringList>

// A parsed list type such as "headword+[type]+[pos]". Parts are "type", "pos" and "headword";
// a bracketed part is summarised (feature summary) instead of grouped by.
struct WordListListType {
    QString name;          // as given, lower case ("type+[pos]")
    QStringList columns;   // result columns in list-type order, brackets removed ("type", "pos")
    QStringList keys;      // grouping parts in list-type order ("type")
    QStringList summaries; // bracketed parts in list-type order ("pos")

    // Parses a list type; fails with a message for an empty one, an unknown part or a repeated part.
    static Result<WordListListType> parse(const QString &listType);

    bool hasPart(const QString &part) const { return columns.contains(part); }
    bool isSummary(const QString &part) const { return summaries.contains(part); }
};

// Feature summary of a group's values: each distinct value with its count in parentheses, in order
// of first appearance, joined by "; " ("NN(12); VB(3)").
QString count_features(const QStringList &values);
// The same over one text whose values are separated by "<DELIM>" (the COUNT_FEATURES SQL function).
QString count_features(const QString &delimitedValues);
// The summary text of values already counted: `order` the distinct values, `counts` their counts.
QString feature_summary(const QStringList &order, const QHash<QString, qint64> &counts);
inline const QString kFeatureDelimiter = QStringLiteral("<DELIM>");

// The sort key that reads a list in the order its rows were written (query string by query string), for
// engines that build on a word list rather than show it (the keyword list joins rows in stored order).
inline const QString kWordListStoredOrder = QStringLiteral("stored");

// The sort condition of the list's reading: ORDER BY text for sort_by ("type", "type_end", "pos",
// "headword", "freq", "range", kWordListStoredOrder); an unknown key sorts by frequency.
// Text keys and the stored order ascend, counts descend; invert reverses the direction.
QString wordlist_order_by(const QString &sortBy, bool invertOrder);

// SELECT over `wordlist` that reads a list: the list type's columns, RANK () OVER the sort condition
// AS rank, freq and range, in the order of the sort condition (ties in the order SQLite's sort leaves them).
QString wordlist_read_sql(const WordListListType &listType, const QString &sortBy, bool invertOrder);

// The "Sort by" entries for a list type in stored or display form: each part without brackets in
// title case ("POS" for pos), "TypeEnd" right after "Type", then "Frequency" and "Range"
// ("Type+POS" -> Type, TypeEnd, POS, Frequency, Range).
QStringList wordlist_sort_by_options(const QString &listType);
// The engine key of a "Sort by" entry ("TypeEnd" -> "type_end", "Frequency" -> "freq"); "freq" for
// an entry it does not know.
QString wordlist_sort_key(const QString &option);
