// Implements the paging procedure every table viewer follows.
#include "widgets/paged_table_viewer.h"

#include "widgets/pagination_controller.h"
#include "widgets/table_widget_copy_contents.h"

#include <QHeaderView>
#include <QVBoxLayout>

// Stores a whole result and builds table cells for its current page only. A result is held either
// as value rows or as line numbers, with m_byLine telling which. New results pass through
// updateResultsWindow, which puts the paging bar on the first page, and then add_rows, which asks
// the bar for its range and fills the table through the virtual hooks. A page move runs add_rows
// alone; a changed page size starts again at the first page.
PagedTableViewer::PagedTableViewer(SettingsGroup *preferences, QWidget *parent) : QWidget(parent)
{
    m_pagination = new PaginationController(preferences, this);
    m_table = new TableWidgetCopyContents(this);
    m_table->setObjectName(QStringLiteral("tableWidgetResults"));
    m_table->setSortingEnabled(false);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_table->verticalHeader()->setDefaultSectionSize(25);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_pagination, 0);

    connect(m_pagination, &PaginationController::signalPageChanged, this, &PagedTableViewer::add_rows);
    connect(m_pagination, &PaginationController::valueChanged, this, [this] {
        if (m_hasResults)
            updateResultsWindow();
    });
}

void PagedTableViewer::setColumns(const QStringList &headers)
{
    m_table->setColumnCount(int(headers.size()));
    m_table->setHorizontalHeaderLabels(headers);
}

// Storing one form empties the other, so the rows of a former result are not kept in memory.
void PagedTableViewer::show_results(QList<QVariantList> rows)
{
    m_rows = std::move(rows);
    m_lines = {};
    m_byLine = false;
    showNewResult();
}

void PagedTableViewer::show_line_numbers(QList<int> lines)
{
    m_lines = std::move(lines);
    m_rows = {};
    m_byLine = true;
    showNewResult();
}

// Bypasses showNewResult, so an empty list emits no signalNoHits but still empties the table and
// sets the bar to 0 of 0.
void PagedTableViewer::replace_line_numbers(QList<int> lines)
{
    m_lines = std::move(lines);
    m_rows = {};
    m_byLine = true;
    m_hasResults = true;
    updateResultsWindow();
}

void PagedTableViewer::showNewResult()
{
    m_hasResults = true;
    if (rowCount() == 0) {
        Q_EMIT signalNoHits();
        return;
    }
    updateHeaderCounts(rowCount());
    updateResultsWindow();
}

// The bar's own setupInterface ends at 0 of 0, so the position and total must be set again
// afterwards.
void PagedTableViewer::setupInterface()
{
    m_pagination->setupInterface();
    updateResultsWindow();
}

void PagedTableViewer::updateResultsWindow()
{
    if (!m_hasResults)
        return;
    m_pagination->set_pagination(rowCount() == 0 ? 0 : 1, rowCount());
    add_rows();
}

void PagedTableViewer::add_rows()
{
    if (!m_hasResults)
        return;
    m_table->setRowCount(0);
    // The range is zero-based and excludes its end: with 250 rows, 100 per page and first row 101
    // it is 100 to 200, and the row headers read 101 to 200.
    const auto [start, end] = m_pagination->get_pagination_range();
    // Painting stays off until pageFilled has run, so a half-filled page is not drawn.
    m_table->setUpdatesEnabled(false);
    for (int i = start; i < end && i < rowCount(); ++i) {
        // A hidden row keeps its place in the numbering, so a page can hold fewer rows than its
        // size, and table row r need not match result row i.
        if (m_byLine ? !lineShown(m_lines[i]) : !rowShown(m_rows[i]))
            continue;
        const int r = m_table->rowCount();
        m_table->insertRow(r);
        if (m_byLine)
            fillLine(r, m_lines[i]);
        else
            fillRow(r, m_rows[i]);
        // Rows are numbered through the whole result, not from 1 on each page.
        m_table->setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(i + 1)));
    }
    m_table->resizeColumnsToContents();
    pageFilled();
    m_table->setUpdatesEnabled(true);
}

void PagedTableViewer::fillRow(int tableRow, const QVariantList &values)
{
    // Stops at the shorter of values and columns; surplus values are ignored and missing ones
    // leave cells without an item.
    for (int c = 0; c < values.size() && c < m_table->columnCount(); ++c) {
        auto *item = new QTableWidgetItem;
        item->setData(Qt::DisplayRole, values[c]);
        const auto type = values[c].typeId();
        if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_table->setItem(tableRow, c, item);
    }
}

void PagedTableViewer::clear_view()
{
    m_rows = {};
    m_lines = {};
    m_byLine = false;
    // From here a page-size change or add_rows does nothing until the next result arrives.
    m_hasResults = false;
    m_table->setRowCount(0);
    updateHeaderCounts(0);
    m_pagination->setupInterface();
}
