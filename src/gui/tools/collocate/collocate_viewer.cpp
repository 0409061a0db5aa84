// Implements the Collocate tool's results table: its headers, count texts, measure cells and the jump payload.
#include "tools/collocate/collocate_viewer.h"

#include "engines/collocate/collocate_params.h"
#include "settings/settings_store.h"
#include "widgets/table_widget_copy_contents.h"

#include <QLabel>

namespace {

// Turns collocate results into table rows and draws them cell by cell. The enumerators are at once
// table columns and indexes into a stored row, so the headers, the list built in show_collocates
// and the cells written by fillRow must keep the same order. The token ids sit behind the last
// column, at index 9, and have no column of their own; fillRow attaches them to the collocate's
// cell, where a double-click picks them up for the jump.
enum Column { kCollocate, kRank, kFreqScaled, kFreqLR, kFreqL, kFreqR, kRange, kLikelihood, kEffect };
// A stored row: the nine columns, then the ids.
constexpr int kIds = kEffect + 1;

} // namespace

CollocateViewer::CollocateViewer(SettingsGroup *preferences, QWidget *parent)
    : FrequencyTableViewer(preferences, headers(),
                           {{QStringLiteral("Collocate Types"), QStringLiteral("labelTypes")},
                            {QStringLiteral("Collocate Tokens"), QStringLiteral("labelTokens")}},
                           parent),
      labelTypes(countLabel(0)), labelTokens(countLabel(1))
{
    setJumpColumn(-1); // the jump carries the ids: cellDoubleClicked
    setFilteredColumn(kCollocate);
    table()->setColumnHidden(kFreqLR, true);
}

// Only the two labels trade places, never the data. With right-to-left text a freq_l of 5 stays in
// the fifth column, now under "FreqR".
QStringList CollocateViewer::headers(bool rightToLeft)
{
    return {QStringLiteral("Collocate"),
            QStringLiteral("Rank"),
            QStringLiteral("Freq(Scaled)"),
            QStringLiteral("FreqLR"),
            rightToLeft ? QStringLiteral("FreqR") : QStringLiteral("FreqL"),
            rightToLeft ? QStringLiteral("FreqL") : QStringLiteral("FreqR"),
            QStringLiteral("Range"),
            QStringLiteral("Likelihood"),
            QStringLiteral("Effect")};
}

void CollocateViewer::show_collocates(const CollocateResult &result, bool rightToLeft)
{
    setColumns(headers(rightToLeft));
    setCountTexts({QString::number(result.type_count), QString::number(result.token_count)});
    QList<QVariantList> rows;
    rows.reserve(qsizetype(result.rows.size()));
    // The order of this list is the order of Column, with the ids last; a value added in between
    // shifts every index after it.
    for (const CollocateRow &row : result.rows)
        rows.append(QVariantList{row.type, row.rank, row.freq_s, row.freq_lr, row.freq_l, row.freq_r, row.range,
                                 row.likelihood, row.effect, row.ids});
    show_results(std::move(rows));
}

void CollocateViewer::cellDoubleClicked(int row, int column, const QString &text)
{
    // Only the collocate's own cell carries ids, so double-clicks on other columns are ignored.
    if (column != kCollocate)
        return;
    if (const QTableWidgetItem *item = table()->item(row, column))
        Q_EMIT doubleClickCollocate(text, QString::fromLatin1(item->data(Qt::UserRole).toByteArray()));
}

void CollocateViewer::fillRow(int tableRow, const QVariantList &values)
{
    putCell(tableRow, kCollocate, values.value(kCollocate), false);
    // The cell must have been put first, since item() gives null for a cell without an item.
    table()->item(tableRow, kCollocate)->setData(Qt::UserRole, values.value(kIds));
    for (int c = kRank; c <= kRange; ++c)
        putCell(tableRow, c, values.value(c), true);
    // The precision of the page as it is drawn; an undefined measure shows as "nan".
    const int precision = settings_store().global.statistics.spinBoxFloatPrecision;
    // Rounding happens only in the cell text, while the stored row keeps the full value. At
    // precision 3, 12.34567 is drawn as "12.346".
    for (int c : {kLikelihood, kEffect})
        putCell(tableRow, c, QString::number(values.value(c).toDouble(), 'f', precision), true);
}
