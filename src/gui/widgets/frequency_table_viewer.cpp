// Implements the frequency tools' results table: the count row, list-type columns, filter words and the jump.
#include "widgets/frequency_table_viewer.h"

#include "engines/wordlist/wordlist_list_type.h"
#include "settings/settings_store.h"
#include "widgets/caption_label.h"
#include "widgets/pagination_controller.h"
#include "widgets/table_widget_copy_contents.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Adds count labels, list-type columns, word filtering and a jump signal to the paged table. The
// constructor builds the count row and routes double clicks to a virtual handler. For each result,
// showListTypeColumns picks the column that rowShown later tests, and setCountTexts stores the
// texts that updateHeaderCounts later writes. Both calls therefore belong before the rows are
// shown, or the previous result's filter column and counts would still apply.
FrequencyTableViewer::FrequencyTableViewer(SettingsGroup *preferences, const QStringList &headers,
                                           const QList<Count> &counts, QWidget *parent)
    : PagedTableViewer(preferences, parent)
{
    setColumns(headers);

    // The counts and the paging bar go above the table, in one row.
    auto *column = static_cast<QVBoxLayout *>(layout());
    // The paging bar leaves the base class's column so that it can join the count row. The cast
    // above relies on the base class using a QVBoxLayout.
    column->removeWidget(pagination());
    auto *bar = new QHBoxLayout;
    for (const Count &count : counts) {
        auto *label = new QLabel(QStringLiteral("0"), this);
        label->setObjectName(count.objectName);
        // The order of this list is the count index: countLabel and writeCounts both pair labels
        // with counts by position.
        m_countLabels.append(label);
        bar->addWidget(caption_label(count.caption, this));
        bar->addWidget(label);
        bar->addSpacing(12);
    }
    // The stretch of 1 gives the paging bar all the width the labels do not need.
    bar->addWidget(pagination(), 1);
    column->insertLayout(0, bar);

    // The lambda calls the virtual handler at click time, so an override in a derived viewer takes
    // effect although the connection is made in this base constructor.
    connect(table(), &TableWidgetCopyContents::doubleClickAction, this,
            [this](int row, int column, const QString &text) { cellDoubleClicked(row, column, text); });
}

void FrequencyTableViewer::cellDoubleClicked(int row, int column, const QString &text)
{
    Q_UNUSED(row);
    if (column == m_jumpColumn)
        Q_EMIT doubleClickAction(text);
}

void FrequencyTableViewer::showListTypeColumns(const QString &listType, int typeColumn, int posColumn,
                                               int headwordColumn)
{
    TableWidgetCopyContents *t = table();
    const struct {
        int column;
        QLatin1String part;
    } parts[] = {{typeColumn, QLatin1String("type")},
                 {posColumn, QLatin1String("pos")},
                 {headwordColumn, QLatin1String("headword")}};
    // A plain substring test, so parts in square brackets count too: "type+[pos]" shows the type
    // and pos columns and hides headword.
    for (const auto &p : parts)
        if (p.column >= 0)
            t->setColumnHidden(p.column, !listType.contains(p.part));
    // Rows without word forms in their type column (no type part, or its summaries) are never filtered.
    const auto parsed = WordListListType::parse(listType);
    // A list type that does not parse also ends here with -1, which turns filtering off instead of
    // testing a column of unknown content.
    m_filteredColumn = parsed && parsed->keys.contains(QStringLiteral("type")) ? typeColumn : -1;
}

void FrequencyTableViewer::setColumnsHidden(std::initializer_list<int> columns, bool hidden)
{
    for (int c : columns)
        table()->setColumnHidden(c, hidden);
}

void FrequencyTableViewer::setCountTexts(const QStringList &texts, CountsShown shown)
{
    // Kept even when written at once, because updateHeaderCounts writes the texts again when it is
    // told of rows.
    m_countTexts = texts;
    if (shown == CountsShown::AtOnce)
        writeCounts(texts);
}

void FrequencyTableViewer::putCell(int tableRow, int column, const QVariant &value, bool number)
{
    // The table takes ownership of the item in setItem and deletes the one it replaces. Setting
    // the QVariant as display data, not as text, keeps numbers numeric.
    auto *item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, value);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table()->setItem(tableRow, column, item);
}

bool FrequencyTableViewer::rowShown(const QVariantList &values) const
{
    // The filter words are read from the settings on each call, so no copy here can go stale. With
    // no filtered column every row passes.
    return m_filteredColumn < 0 || settings_store().global.filters.shows(values.value(m_filteredColumn).toString());
}

void FrequencyTableViewer::updateHeaderCounts(int rowCount)
{
    // The counts of a result with rows; 0 before one and after clearing.
    if (rowCount > 0)
        writeCounts(m_countTexts);
    else
        writeCounts({});
}

void FrequencyTableViewer::writeCounts(const QStringList &texts)
{
    // A label without a text falls back to "0", so an empty list resets them all. With two labels,
    // {"5/9"} gives "5/9" and "0".
    for (qsizetype i = 0; i < m_countLabels.size(); ++i)
        m_countLabels[i]->setText(texts.value(i, QStringLiteral("0")));
}
