// Implements the KWIC viewer, its formatted-cell delegate, column layout, copying, line removal and page text.
#include "tools/kwic/kwic_viewer.h"

#include "settings/tool_settings.h"
#include "widgets/pagination_controller.h"
#include "widgets/table_widget_copy_contents.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QVBoxLayout>
#include <climits>
#include <numeric>

namespace {

// Shows KWIC lines page by page in a table whose context and hit cells hold HTML that a delegate
// paints. showLines keeps the result and passes on a list of line numbers; fillLine turns one
// number into a table row, and pageFilled then sets the columns. Deleting lines changes only that
// list, never the result, so table row, position in the list and line number are three different
// things. Copying and page text read the table items and turn their HTML back into plain text.
constexpr int kFileColumn = 0;
constexpr int kLeftColumn = 1;
constexpr int kHitColumn = 2;
constexpr int kRightColumn = 3;

// Lays out a cell's formatted text in one line at the cell's font.
void layOutCell(QTextDocument &doc, const QFont &font, const QString &html)
{
    // Without margin and wrapping, idealWidth is the length of the whole text in one line, which
    // both paint and sizeHint count on.
    doc.setDocumentMargin(0);
    doc.setDefaultFont(font);
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    doc.setDefaultTextOption(option);
    doc.setHtml(html);
}

// Draws the context and hit cells as formatted text without wrapping: "Left Context" aligned right (a context
// wider than the column loses its beginning and keeps the words next to the hit), "Hit" centred or aligned left
// when wider than the column, "Right Context" aligned left; all vertically centred and clipped to the cell.
class KwicItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.column() == kFileColumn) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString html = opt.text;
        // With the text taken out, the style draws only background, selection and focus; otherwise
        // the raw tags would appear under the formatted text.
        opt.text.clear();
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        QTextDocument doc;
        layOutCell(doc, opt.font, html);
        const qreal width = doc.idealWidth();
        const QRect r = opt.rect;
        qreal x = r.left();
        // In a cell from x 100 to 299, a left context 250 wide starts at 49, so its first 51
        // pixels are clipped away. A hit 40 wide in a column of 100 starts 30 pixels in.
        if (index.column() == kLeftColumn)
            x = r.right() - width;
        else if (index.column() == kHitColumn && width <= r.width())
            x = r.left() + (r.width() - width) / 2;
        const qreal y = r.top() + (r.height() - doc.size().height()) / 2;
        // The view paints further cells with the same painter, so clip and offset must be undone.
        // The clip is set before the move because the rectangle is in the table's coordinates.
        painter->save();
        painter->setClipRect(r);
        painter->translate(x, y);
        doc.drawContents(painter);
        painter->restore();
    }

    // The text's width plus 30 pixels.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.column() == kFileColumn)
            return QStyledItemDelegate::sizeHint(option, index);
        QTextDocument doc;
        layOutCell(doc, option.font, index.data(Qt::DisplayRole).toString());
        return {int(doc.idealWidth()) + 30, int(doc.size().height()) + 4};
    }
};

// A cell's two clipboard forms; the File cell holds a plain file name, the others formatted text.
QString htmlForm(const QTableWidgetItem *item, int column)
{
    if (!item)
        return {};
    // The other cells are HTML already; escaping them again would show their tags as text.
    return column == kFileColumn ? item->text().toHtmlEscaped() : item->text();
}

QString plainForm(const QTableWidgetItem *item, int column)
{
    if (!item)
        return {};
    if (column != kFileColumn)
        return kwic_plain_text(item->text());
    // A file name is no HTML and must not pass through kwic_plain_text, which would change a name
    // containing something like a character reference. Tabs and line breaks become blanks, as they
    // separate fields and rows in the copied text.
    QString text = item->text();
    for (QChar &c : text) {
        if (c.isSpace())
            c = u' ';
    }
    return text;
}

} // namespace

KwicViewer::KwicViewer(KwicPreferences &preferences, QWidget *parent)
    : PagedTableViewer(&preferences, parent), m_preferences(preferences)
{
    setColumns({QStringLiteral("File"), QStringLiteral("Left Context"), QStringLiteral("Hit"),
                QStringLiteral("Right Context")});
    TableWidgetCopyContents *t = table();
    t->setObjectName(QStringLiteral("KwicTableWidget"));
    // The table does not take ownership of a delegate, so the parent is what deletes it.
    t->setItemDelegate(new KwicItemDelegate(t));
    t->setWordWrap(false);
    t->installEventFilter(this);
    t->viewport()->installEventFilter(this); // its Resize events (first showing included) size the columns

    // Header line: "Total Hits:" and the count, then the paging bar.
    auto *header = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("<b>Total Hits:</b>"), this);
    labelTotalHits = new QLabel(QStringLiteral("0"), this);
    labelTotalHits->setObjectName(QStringLiteral("labelTotalHits"));
    header->addWidget(label);
    header->addWidget(labelTotalHits);
    header->addSpacing(12);
    header->addWidget(pagination());
    header->addStretch();
    if (auto *box = qobject_cast<QVBoxLayout *>(layout()))
        box->insertLayout(0, header);

    connect(t, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // The File item carries the line's data even while its column is hidden, so
        // double-clicking works in both cases.
        const QTableWidgetItem *file = table()->item(row, kFileColumn);
        if (!file)
            return;
        const QVariantList data = file->data(Qt::UserRole).toList();
        QList<qint64> range;
        for (const QVariant &v : data.mid(1))
            range << v.toLongLong();
        Q_EMIT lineDoubleClicked(data.value(0).toLongLong(), range);
    });
}

void KwicViewer::showLines(KwicLinesPtr lines)
{
    // A null result becomes an empty one, so the code below needs no check.
    m_lines = lines ? std::move(lines) : std::make_shared<const KwicLines>();
    QList<int> numbers(m_lines->hit_count());
    std::iota(numbers.begin(), numbers.end(), 0);
    // Taken once per result, so that fillLine draws with one set of options; it must be set before
    // any line is filled. Without a source of options the defaults apply.
    m_pageOptions = m_options ? m_options() : KwicDisplayOptions();
    show_line_numbers(std::move(numbers));
}

void KwicViewer::fillLine(int tableRow, int i)
{
    // A number outside the result leaves the row without items, which is why the readers of the
    // table check for null.
    if (!m_lines || i < 0 || i >= m_lines->hit_count())
        return;
    const KwicLine &line = m_lines->lines[size_t(i)];
    auto *file = new QTableWidgetItem(m_lines->file_name(i));
    // The document id comes first, then one position per hit token: document 12 with a hit of 3
    // tokens at 340 gives 12, 340, 341, 342. The double-click handler takes the list apart in this
    // order.
    QVariantList fileData{line.doc_id};
    for (int k = 0; k < line.hit_size; ++k)
        fileData << line.doc_token_id + k;
    file->setData(Qt::UserRole, fileData);
    table()->setItem(tableRow, kFileColumn, file);
    const KwicDisplayLine display = kwic_display_line(*m_lines, i, m_pageOptions);
    table()->setItem(tableRow, kLeftColumn, new QTableWidgetItem(display.left));
    table()->setItem(tableRow, kHitColumn, new QTableWidgetItem(display.hit));
    table()->setItem(tableRow, kRightColumn, new QTableWidgetItem(display.right));
}

void KwicViewer::updateHeaderCounts(int rowCount) { labelTotalHits->setText(QString::number(rowCount)); }

void KwicViewer::pageFilled()
{
    TableWidgetCopyContents *t = table();
    // Interactive sections keep the widths set by sizeColumns and can still be dragged by the
    // user.
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Hidden or shown before sizeColumns, which gives the width of a hidden File column to the
    // contexts.
    t->setColumnHidden(kFileColumn, m_preferences.checkBoxHideFileName);
    sizeColumns();
}

void KwicViewer::sizeColumns()
{
    // File and Hit as wide as their contents, the two contexts sharing the rest of the viewport; then the
    // File column at most the preferred width and both contexts 35 pixels narrower than they came out. The
    // widths are computed from the viewport, so they are right however the table was sized before it showed.
    // An empty table (before the first search) shows the columns a page of lines would have: the File column
    // at its widest, room for a hit of a few words, and the contexts filling the rest of the viewport.
    TableWidgetCopyContents *t = table();
    const QHeaderView *header = t->horizontalHeader();
    const QAbstractItemView *view = t; // sizeHintForColumn is public here
    const auto contentWidth = [&](int column) {
        return std::max(view->sizeHintForColumn(column), header->sectionSizeHint(column));
    };
    const bool empty = t->rowCount() == 0;
    const int fileLimit = std::max(0, m_preferences.spinBoxFileColumnSize);
    const bool fileShown = !t->isColumnHidden(kFileColumn);
    const int file = !fileShown ? 0
                     : empty    ? std::max(contentWidth(kFileColumn), fileLimit)
                                : contentWidth(kFileColumn);
    const int hit =
        empty ? std::max(contentWidth(kHitColumn), 4 * header->sectionSizeHint(kHitColumn)) : contentWidth(kHitColumn);
    const int shownFile = std::min(file, fileLimit);
    const int context = std::max({(t->viewport()->width() - (empty ? shownFile : file) - hit) / 2,
                                  header->sectionSizeHint(kLeftColumn), header->sectionSizeHint(kRightColumn)});
    if (fileShown)
        t->setColumnWidth(kFileColumn, shownFile);
    t->setColumnWidth(kHitColumn, hit);
    for (int c : {kLeftColumn, kRightColumn})
        t->setColumnWidth(c, std::max(context - (empty ? 0 : 35), 20));
}

// Goes to the middle of the scroll range, 150 for 0 to 300. The range depends on the column
// widths, so these must be set first.
void KwicViewer::centreHorizontally()
{
    QScrollBar *bar = table()->horizontalScrollBar();
    bar->setValue((bar->minimum() + bar->maximum()) / 2);
}

// Covers the rows now in the table, not the other pages, and includes the File column even when
// hidden, unlike copySelection. A missing item gives an empty field, so each row keeps four
// fields.
QString KwicViewer::pageText() const
{
    QString text = QStringLiteral("File\tLeft Context\tHit\tRight Context\n");
    for (int r = 0; r < table()->rowCount(); ++r) {
        QStringList fields;
        for (int c = 0; c < 4; ++c)
            fields << plainForm(table()->item(r, c), c);
        text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

void KwicViewer::copySelection() const
{
    const QList<QTableWidgetItem *> selected = table()->selectedItems();
    if (selected.isEmpty())
        return;
    // The copy covers the rectangle around the selection: cells at row 2, column 1 and row 4,
    // column 3 give rows 2 to 4 and columns 1 to 3. Unselected cells inside it are left empty, so
    // the columns stay aligned.
    int top = INT_MAX, bottom = -1, left = INT_MAX, right = -1;
    for (const QTableWidgetItem *item : selected) {
        top = std::min(top, item->row());
        bottom = std::max(bottom, item->row());
        left = std::min(left, item->column());
        right = std::max(right, item->column());
    }
    QString html = QStringLiteral("<table>");
    QString plain;
    for (int r = top; r <= bottom; ++r) {
        html += QStringLiteral("<tr>");
        QStringList fields;
        for (int c = left; c <= right; ++c) {
            if (table()->isColumnHidden(c))
                continue;
            const QTableWidgetItem *item = table()->item(r, c);
            const QTableWidgetItem *cell = item && item->isSelected() ? item : nullptr;
            html += QStringLiteral("<td>") + htmlForm(cell, c) + QStringLiteral("</td>");
            fields << plainForm(cell, c);
        }
        html += QStringLiteral("</tr>");
        plain += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    html += QStringLiteral("</table>");
    // The clipboard takes ownership of the data; the receiving program picks the formatted or the
    // plain form.
    auto *mime = new QMimeData;
    mime->setHtml(html);
    mime->setText(plain);
    QApplication::clipboard()->setMimeData(mime);
}

// selectedRows reports only rows selected in all columns, so single selected cells yield nothing.
// The results are table rows of the current page, in ascending order.
QList<int> KwicViewer::selectedWholeRows() const
{
    QList<int> rows;
    if (QItemSelectionModel *model = table()->selectionModel()) {
        for (const QModelIndex &index : model->selectedRows())
            rows << index.row();
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void KwicViewer::removeRows(const QList<int> &tableRows, bool keepOnly)
{
    if (!hasResults())
        return;
    const int start = pagination()->get_pagination_range().first;
    QSet<int> chosen;
    // Table rows count from the top of the page: if the page starts at 100, rows 0 and 3 are
    // positions 100 and 103 in the list.
    for (int r : tableRows)
        chosen.insert(start + r);
    QList<int> kept;
    const QList<int> &all = lineNumbers();
    for (int i = 0; i < all.size(); ++i) {
        // Compares positions in the list, not the line numbers stored there, which differ once
        // lines were removed. Of five entries with 1 and 3 chosen, deleting keeps 0, 2 and 4, and
        // keepOnly keeps 1 and 3. The latter also drops the lines of other pages.
        if (chosen.contains(i) == keepOnly)
            kept << all[i];
    }
    replace_line_numbers(std::move(kept));
}

bool KwicViewer::eventFilter(QObject *watched, QEvent *event)
{
    // Not consumed, so the viewport still gets its own resize handling.
    if (watched == table()->viewport() && event->type() == QEvent::Resize)
        sizeColumns();
    if (watched == table() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Copy)) {
            copySelection();
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            // Read once, before anything is removed: the signals carry these row numbers while the
            // table still shows the rows they mean.
            const QList<int> rows = selectedWholeRows();
            const bool leave = key->modifiers() & Qt::ShiftModifier;
            if (leave)
                Q_EMIT signalLeave(rows);
            else
                Q_EMIT signalDelete(rows);
            removeRows(rows, leave);
            return true;
        }
    }
    return PagedTableViewer::eventFilter(watched, event);
}
