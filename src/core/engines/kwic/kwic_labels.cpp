// Implements the mapping between the KWIC search bar's labels and the engine's values.
#include "engines/kwic/kwic_labels.h"

#include "engines/kwic/kwic_params.h"

#include <QRegularExpression>

// The spellings here must match the ones kwic_swap_label tests for. A label changed only here
// would fall through there and come back unchanged instead of as a column.
QStringList kwic_sort_labels()
{
    return {QStringLiteral("5L"),      QStringLiteral("4L"),    QStringLiteral("3L"), QStringLiteral("2L"),
            QStringLiteral("1L"),      QStringLiteral("C"),     QStringLiteral("1R"), QStringLiteral("2R"),
            QStringLiteral("3R"),      QStringLiteral("4R"),    QStringLiteral("5R"), QStringLiteral("File"),
            QStringLiteral("File ID"), QStringLiteral("Row ID")};
}

QStringList kwic_sort_options()
{
    return {kSortToRight, kSortToLeft, kSortCenterToRight, kSortCenterToLeft, kNoSort, kCustomSort};
}

QStringList kwic_sort_styles() { return {QStringLiteral("Order by value"), QStringLiteral("Order by freq")}; }

// Labels are compared whole and case-sensitively. Only the position labels depend on rightToLeft;
// "C" gives "R0" in both directions.
QString kwic_swap_label(const QString &label, bool rightToLeft)
{
    if (label == QLatin1String("Row ID"))
        return QStringLiteral("doc_token_id");
    if (label == QLatin1String("File"))
        return QStringLiteral("doc_file_name");
    if (label == QLatin1String("File ID"))
        return QStringLiteral("doc_id");
    if (label == QLatin1String("Order by freq"))
        return QStringLiteral("freq");
    if (label == QLatin1String("Order by value"))
        return QStringLiteral("value");
    if (label == QLatin1String("C"))
        return QStringLiteral("R0");
    // Static, so the pattern is compiled once. It takes exactly one digit, so "10L" would not
    // match and would be returned as it is.
    static const QRegularExpression position(QStringLiteral("^(\\d)([LR])$"));
    const QRegularExpressionMatch m = position.match(label);
    if (m.hasMatch()) {
        // The != flips the side for right-to-left text: "1R" gives true != true, which is false,
        // hence "L1", while "1L" gives false != true, hence "R1".
        const bool right = (m.captured(2) == QLatin1String("R")) != rightToLeft;
        return (right ? QStringLiteral("R") : QStringLiteral("L")) + m.captured(1);
    }
    return label;
}

QStringList kwic_sort_boxes_for_option(const QString &option)
{
    if (option == kSortToRight)
        return {QStringLiteral("1R"), QStringLiteral("2R"), QStringLiteral("3R")};
    if (option == kSortToLeft)
        return {QStringLiteral("1L"), QStringLiteral("2L"), QStringLiteral("3L")};
    if (option == kSortCenterToRight)
        return {QStringLiteral("C"), QStringLiteral("1R"), QStringLiteral("2R")};
    if (option == kSortCenterToLeft)
        return {QStringLiteral("C"), QStringLiteral("1L"), QStringLiteral("2L")};
    // An option that matches none of the constants above also ends here.
    return {};
}

// Compares against the lists of kwic_sort_boxes_for_option, so both directions stay in step. Order
// and length count: "2R", "1R", "3R" gives kCustomSort.
QString kwic_option_for_sort_boxes(const QStringList &boxes)
{
    if (boxes == kwic_sort_boxes_for_option(kSortToRight))
        return kSortToRight;
    if (boxes == kwic_sort_boxes_for_option(kSortToLeft))
        return kSortToLeft;
    return kCustomSort;
}
