// Implements the results table's copy, contents and row filling.
#include "widgets/table_widget_copy_contents.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>

// Shows result rows and hands them out as tab-separated text, either the selection for the
// clipboard or the whole table as a string. Rows come in through addListRows; the copy shortcut
// leads from keyPressEvent through copyTableItems to selectionText, which does the layout. Cells
// may lack an item, and the text methods write an empty field for those so that the columns stay
// aligned.
TableWidgetCopyContents::TableWidgetCopyContents(QWidget *parent) : QTableWidget(parent)
{
    setSortingEnabled(true);
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (QTableWidgetItem *it = item(row, column))
            Q_EMIT doubleClickAction(row, column, it->text());
    });
}

void TableWidgetCopyContents::keyPressEvent(QKeyEvent *event)
{
    // Matches the platform's own copy shortcut. It is caught before the base class, which would
    // copy just the current cell.
    if (event == QKeySequence::Copy) {
        copyTableItems();
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

// Selecting x in row 0, column A and y in row 1, column C gives a header line with A, an empty
// field and C, then x with two empty fields, then two empty fields and y.
QString TableWidgetCopyContents::selectionText() const
{
    const QModelIndexList selected = selectedIndexes();
    if (selected.isEmpty())
        return {};
    int top = selected.first().row(), bottom = top;
    int left = selected.first().column(), right = left;
    QSet<std::pair<int, int>> cells;
    for (const QModelIndex &index : selected) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
        cells.insert({index.row(), index.column()});
    }
    // A column inside the rectangle without a selected cell gets an empty header field, not its
    // title.
    QSet<int> selectedColumns;
    for (const auto &cell : cells)
        selectedColumns.insert(cell.second);

    QStringList header;
    for (int c = left; c <= right; ++c) {
        header << (selectedColumns.contains(c) ? model()->headerData(c, Qt::Horizontal).toString() : QString());
    }
    QStringList lines;
    for (int r = top; r <= bottom; ++r) {
        QStringList fields;
        for (int c = left; c <= right; ++c) {
            const QTableWidgetItem *it = cells.contains({r, c}) ? item(r, c) : nullptr;
            fields << (it ? it->text() : QString());
        }
        lines << fields.join(QLatin1Char('\t'));
    }
    return header.join(QLatin1Char('\t')) + QLatin1Char('\n') + lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TableWidgetCopyContents::copyTableItems()
{
    const QString text = selectionText();
    // Without a selection the clipboard keeps what it held.
    if (text.isEmpty())
        return;
    auto *mime = new QMimeData;
    mime->setText(text);
    // The clipboard takes ownership of the mime data, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(mime);
}

QStringList TableWidgetCopyContents::getHeaders() const
{
    QStringList headers;
    for (int c = 0; c < columnCount(); ++c)
        headers << model()->headerData(c, Qt::Horizontal).toString();
    return headers;
}

QString TableWidgetCopyContents::getContents() const
{
    QString text = getHeaders().join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (int r = 0; r < rowCount(); ++r) {
        QStringList fields;
        for (int c = 0; c < columnCount(); ++c) {
            const QTableWidgetItem *it = item(r, c);
            fields << (it ? it->text() : QString());
        }
        text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

void TableWidgetCopyContents::addListRows(const QList<QVariantList> &rows)
{
    const bool sorting = isSortingEnabled();
    // With sorting on, setting an item in the sort column could move the row at once, and the
    // remaining values would land in another row.
    setSortingEnabled(false);
    for (const QVariantList &values : rows) {
        const int r = rowCount();
        insertRow(r);
        // Surplus values are dropped, and a short list leaves its last cells without an item.
        for (int c = 0; c < values.size() && c < columnCount(); ++c) {
            auto *it = new QTableWidgetItem;
            // Storing the variant itself keeps numbers as numbers, so they sort by value and not
            // as text.
            it->setData(Qt::DisplayRole, values[c]);
            setItem(r, c, it);
        }
    }
    setSortingEnabled(sorting);
    resizeColumnsToContents();
}
