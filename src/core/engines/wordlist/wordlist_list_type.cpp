// Parsing of list types, feature summaries and the SQL that reads a stored word list.
#include "engines/wordlist/wordlist_list_type.h"

#include "db/list_types.h"

#include <QHash>

namespace {

// Turns list type strings into grouping keys and summaries, and sort choices into the SELECT that
// reads the stored list. A "Sort by" entry passes through wordlist_sort_key to an engine key,
// which wordlist_order_by maps to a fixed SQL expression for wordlist_read_sql. Column names are
// joined into that SELECT as plain text, and parse admits only the three names below. The
// functions share no changing state.
const QStringList kParts = {QStringLiteral("type"), QStringLiteral("pos"), QStringLiteral("headword")};

} // namespace

Result<WordListListType> WordListListType::parse(const QString &listType)
{
    WordListListType out;
    out.name = listType.trimmed().toLower();
    if (out.name.isEmpty())
        return Error{ErrorCode::Failed, QStringLiteral("No list type has been chosen.")};
    // The split keeps empty pieces, so "type+" or "type++pos" yields an empty part, which the
    // lookup in kParts rejects.
    for (QString part : out.name.split(QLatin1Char('+'))) {
        part = part.trimmed();
        // The size check leaves "[]" unstripped, so it fails as an unknown part.
        const bool bracketed = part.size() > 2 && part.startsWith(QLatin1Char('[')) && part.endsWith(QLatin1Char(']'));
        if (bracketed)
            part = part.mid(1, part.size() - 2);
        // Runs after the brackets are gone, so "type+[type]" counts as a repeat.
        if (!kParts.contains(part) || out.columns.contains(part))
            return Error{ErrorCode::Failed, QStringLiteral("Unknown list type: %1").arg(listType)};
        out.columns << part;
        (bracketed ? out.summaries : out.keys) << part;
    }
    // A list of summaries alone, such as "[pos]", has nothing to group rows by.
    if (out.keys.isEmpty())
        return Error{ErrorCode::Failed, QStringLiteral("Unknown list type: %1").arg(listType)};
    return out;
}

QString count_features(const QStringList &values)
{
    // QHash iterates in no defined order, so the order of first appearance is kept apart: NN, VB,
    // NN gives "NN(2); VB(1)".
    QStringList order;
    QHash<QString, qint64> counts;
    for (const QString &v : values) {
        auto it = counts.find(v);
        if (it == counts.end()) {
            order << v;
            counts.insert(v, 1);
        } else {
            ++*it;
        }
    }
    return feature_summary(order, counts);
}

QString feature_summary(const QStringList &order, const QHash<QString, qint64> &counts)
{
    QStringList pieces;
    pieces.reserve(order.size());
    for (const QString &v : order)
        pieces << v + QLatin1Char('(') + QString::number(counts.value(v)) + QLatin1Char(')');
    return pieces.join(QStringLiteral("; "));
}

QString count_features(const QString &delimitedValues)
{
    return count_features(delimitedValues.split(kFeatureDelimiter));
}

QString wordlist_order_by(const QString &sortBy, bool invertOrder)
{
    QString expression;
    bool ascending = true;
    if (sortBy == QLatin1String("type") || sortBy == QLatin1String("pos") || sortBy == QLatin1String("headword")) {
        expression = sortBy;
    } else if (sortBy == QLatin1String("type_end")) {
        // STR_REV is not built into SQLite, so the connection that runs this SQL must have it
        // registered.
        expression = QStringLiteral("STR_REV(type)");
    } else if (sortBy == kWordListStoredOrder) {
        // Row ids are unique, so in this order no two rows share a rank.
        expression = QStringLiteral("rowid");
    } else {
        // RANGE is an SQL keyword, hence the quotes around the column name.
        expression = sortBy == QLatin1String("range") ? QStringLiteral("\"range\"") : QStringLiteral("freq");
        ascending = false;
    }
    if (invertOrder)
        ascending = !ascending;
    return expression + (ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
}

QString wordlist_read_sql(const WordListListType &listType, const QString &sortBy, bool invertOrder)
{
    // The same text orders both the window and the rows, so ranks never decrease down the list.
    const QString order = wordlist_order_by(sortBy, invertOrder);
    // The outer ORDER BY repeats the window's, so SQLite sorts once.
    return QStringLiteral(
               "SELECT %1, RANK () OVER (ORDER BY %2) AS rank, freq, \"range\" FROM wordlist "
               "ORDER BY %2")
        .arg(listType.columns.join(QStringLiteral(", ")), order);
}

QStringList wordlist_sort_by_options(const QString &listType)
{
    QStringList options;
    if (!listType.trimmed().isEmpty()) {
        for (const QString &part : listType.split(QLatin1Char('+'))) {
            // Summaries are not offered for sorting: "type+[pos]" gives Type, TypeEnd, Frequency
            // and Range.
            if (part.contains(QLatin1Char('[')) || part.contains(QLatin1Char(']')))
                continue;
            const QString shown = list_type_display(part.trimmed());
            options << shown;
            if (shown == QLatin1String("Type"))
                options << QStringLiteral("TypeEnd");
        }
    }
    return options << QStringLiteral("Frequency") << QStringLiteral("Range");
}

QString wordlist_sort_key(const QString &option)
{
    static const QHash<QString, QString> keys = {
        {QStringLiteral("Type"), QStringLiteral("type")},      {QStringLiteral("TypeEnd"), QStringLiteral("type_end")},
        {QStringLiteral("POS"), QStringLiteral("pos")},        {QStringLiteral("Headword"), QStringLiteral("headword")},
        {QStringLiteral("Frequency"), QStringLiteral("freq")}, {QStringLiteral("Range"), QStringLiteral("range")},
    };
    return keys.value(option, QStringLiteral("freq"));
}
