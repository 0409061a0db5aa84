// Implements the Plot tool's table view (bars painted in the cells) and graphic view (one canvas).
#include "tools/plot/plot_views.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// Paints the bar of a row into the "Plot" cell, scaled horizontally by the zoom.
class PlotBarDelegate : public QStyledItemDelegate {
public:
    // The table is the delegate's parent, so it also deletes the delegate; m_table therefore
    // cannot outlive its target.
    explicit PlotBarDelegate(PlotTableView *table) : QStyledItemDelegate(table), m_table(table) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base class draws the background and selection first. The cell's text is empty, so
        // only the bar ends up on top.
        QStyledItemDelegate::paint(painter, option, index);
        const PlotBar *bar = m_table->bar(index.row());
        if (!bar)
            return;
        painter->save();
        // The clip is set while the painter still uses viewport coordinates, in which option.rect
        // is given. It stops a zoomed bar from running into whatever lies beside the cell.
        painter->setClipRect(option.rect);
        painter->setRenderHint(QPainter::Antialiasing, false);
        // Moving before scaling keeps the cell's corner out of the zoom. For a cell at x 300 and
        // zoom 2, bar position 50 lands at 300 + 100 = 400; in the reverse order the corner itself
        // would move to 600.
        painter->translate(option.rect.topLeft());
        painter->scale(m_table->zoom(), 1.0);
        bar->paint(*painter);
        painter->restore();
    }

private:
    PlotTableView *m_table;
};

// One bar on the graphic canvas.
class PlotBarItem : public QGraphicsItem {
public:
    explicit PlotBarItem(const PlotBar *bar) : m_bar(bar) {}
    QRectF boundingRect() const override { return m_bar->boundingRect(); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override { m_bar->paint(*painter); }

private:
    // Not owned. The view's m_bars holds the bar, so the item has to leave the scene before that
    // bar is destroyed.
    const PlotBar *m_bar;
};

// Builds a cell that can be selected but not edited. The table takes ownership when the item is
// passed to setItem.
QTableWidgetItem *cell(const QString &text, bool rightAligned)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(int(rightAligned ? Qt::AlignRight : Qt::AlignLeft) | int(Qt::AlignVCenter));
    return item;
}

// Gives the fewest digits that read back as the same double, so 0.1 stays "0.1" whatever precision
// the table view uses.
QString storedNumber(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

// Gap between graphic blocks: the plot height plus 45 pixels, 20 more with the statistics spacing.
double blockHeight(const PlotBarOptions &options, bool showStats)
{
    // Drawing (blockTop) and hit testing (lineAt) both depend on this value, so they must keep
    // sharing it. A plot_height of 50 puts the blocks 95 apart, or 115 with the statistics
    // spacing.
    return options.plot_height + 45 + (showStats ? 20 : 0);
}

constexpr double kStatsLineBelow = 20; // the statistics line, below the block's first line
constexpr double kBarBelowStats = 30;  // the bar, below the statistics line

} // namespace

// ---------------------------------------------------------------------------------------------------------------

PlotTableView::PlotTableView(const PlotBarOptions &options, bool showPlots, int floatPrecision, QWidget *parent)
    : TableWidgetCopyContents(parent), m_options(options), m_precision(floatPrecision)
{
    // The order must match the column numbers in addPlotRow, with "Plot" at index kPlotColumn (7).
    const QStringList headers{QStringLiteral("Row"),        QStringLiteral("FileID"), QStringLiteral("FilePath"),
                              QStringLiteral("FileTokens"), QStringLiteral("Freq"),   QStringLiteral("NormFreq"),
                              QStringLiteral("Dispersion"), QStringLiteral("Plot")};
    setColumnCount(int(headers.size()));
    setHorizontalHeaderLabels(headers);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setVisible(false);
    // m_bars is indexed by table row, so sorting the rows would pair them with the wrong bars.
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegateForColumn(kPlotColumn, new PlotBarDelegate(this));
    // Must be settled before rows arrive, because addPlotRow builds no bar while this column is
    // hidden.
    setColumnHidden(kPlotColumn, !showPlots);
    // Without tracking, move events come only while a button is held, and the hand cursor would
    // not appear on hover.
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
}

PlotTableView::~PlotTableView() = default;

// Adds one entry to m_bars for each row, a null one if there is nothing to draw, so that m_bars[r]
// belongs to table row r. The columns are not resized here; that happens in setZoom, which should
// follow once the rows are in.
void PlotTableView::addPlotRow(const PlotRow &row)
{
    const int r = rowCount();
    insertRow(r);
    setItem(r, 0, cell(QString::number(r + 1), false));
    setItem(r, 1, cell(QString::number(row.doc_id), false));
    setItem(r, 2, cell(row.path, true));
    setItem(r, 3, cell(QString::number(row.token_count), true));
    setItem(r, 4, cell(QString::number(row.freq), true));
    setItem(r, 5, cell(QString::number(row.norm_freq, 'f', m_precision), true));
    setItem(r, 6, cell(QString::number(row.dispersion, 'f', m_precision), true));
    setItem(r, kPlotColumn, cell(QString(), true));
    std::unique_ptr<PlotBar> bar;
    if (row.freq > 0 && !isColumnHidden(kPlotColumn)) {
        bar = std::make_unique<PlotBar>(row, m_options, PlotBar::Style::Table);
        // Kept unzoomed, so that a later zoom can be applied to it without visiting the bars
        // again.
        m_maxBarWidth = std::max(m_maxBarWidth, bar->boundingRect().right());
        setRowHeight(r, m_options.plot_height);
    }
    m_bars.push_back(std::move(bar));
}

void PlotTableView::setZoom(double zoom)
{
    m_zoom = zoom;
    // This sizes the Plot column by its empty text, so updatePlotColumnWidth has to come after it.
    // The explicit repaint covers the case where no width changed but the bars did.
    resizeColumnsToContents();
    updatePlotColumnWidth();
    viewport()->update();
}

void PlotTableView::updatePlotColumnWidth()
{
    // The widest bar is rounded up and the margin is not zoomed: 500.4 at zoom 1.5 gives 751, plus
    // a line width of 1 and 2 more, 754. The header's size hint is the lower limit, so the title
    // fits even without bars.
    const int width = int(std::ceil(m_maxBarWidth * m_zoom)) + m_options.line_width + 2;
    setColumnWidth(kPlotColumn, std::max(width, horizontalHeader()->sectionSizeHint(kPlotColumn)));
}

const PlotBar *PlotTableView::bar(int tableRow) const
{
    // A row outside the table, such as the -1 of an invalid index, also gives nullptr.
    return tableRow >= 0 && size_t(tableRow) < m_bars.size() ? m_bars[size_t(tableRow)].get() : nullptr;
}

const PlotLine *PlotTableView::lineAt(const QPoint &viewportPos) const
{
    const QModelIndex index = indexAt(viewportPos);
    if (!index.isValid() || index.column() != kPlotColumn)
        return nullptr;
    const PlotBar *b = bar(index.row());
    if (!b)
        return nullptr;
    // Undoes the delegate's transform: subtract the cell's corner, then divide x alone by the
    // zoom. At zoom 2 a point 100 pixels into the cell is bar position 50, and one screen pixel is
    // 0.5 bar units.
    const QPointF local = viewportPos - visualRect(index).topLeft();
    return plot_line_near(*b, QPointF(local.x() / m_zoom, local.y()), 1.0 / m_zoom);
}

void PlotTableView::mousePressEvent(QMouseEvent *event)
{
    TableWidgetCopyContents::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (const PlotLine *line = lineAt(event->position().toPoint()))
        Q_EMIT lineClicked({line->doc_id, line->positions});
}

void PlotTableView::mouseMoveEvent(QMouseEvent *event)
{
    TableWidgetCopyContents::mouseMoveEvent(event);
    viewport()->setCursor(lineAt(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// ---------------------------------------------------------------------------------------------------------------

PlotGraphicView::PlotGraphicView(const PlotBarOptions &options, bool showStats, QWidget *parent)
    : QGraphicsView(parent), m_options(options), m_showStats(showStats), m_scene(new QGraphicsScene(this))
{
    setScene(m_scene);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundBrush(Qt::NoBrush);
    setStyleSheet(QStringLiteral("background: transparent"));
    setMouseTracking(true);
}

// The items hold raw pointers into m_bars, and the scene, a child of the view, would otherwise be
// destroyed only after that member.
PlotGraphicView::~PlotGraphicView() { m_scene->clear(); }

double PlotGraphicView::blockTop(int i) const { return i * blockHeight(m_options, m_showStats); }

// With plot_height 50 and no statistics spacing, bar 2 starts at 2 * 95 + 20 + 30 = 240.
QPointF PlotGraphicView::barOrigin(int i) const { return QPointF(0, blockTop(i) + kStatsLineBelow + kBarBelowStats); }

void PlotGraphicView::setRows(const QList<PlotRow> &rows)
{
    // The scene goes first, since its items point at the bars freed on the next line.
    m_scene->clear();
    m_bars.clear();
    for (int i = 0; i < rows.size(); ++i) {
        const PlotRow &row = rows[i];
        const double top = blockTop(i);
        // The path is filled in last, so a "%1" inside a file name is not taken for a placeholder.
        auto *title = m_scene->addSimpleText(
            QStringLiteral("Row: %1 File ID: %2 File name: %3").arg(i + 1).arg(row.doc_id + 1).arg(row.path),
            m_options.font);
        title->setPos(0, top);
        auto *stats = m_scene->addSimpleText(QStringLiteral("Total tokens: %1 Freq: %2 Norm Freq: %3 Dispersion: %4")
                                                 .arg(row.token_count)
                                                 .arg(row.freq)
                                                 .arg(storedNumber(row.norm_freq), storedNumber(row.dispersion)),
                                             m_options.font);
        stats->setPos(0, top + kStatsLineBelow);
        // Rows without hits have no entries: the rectangle only.
        m_bars.push_back(std::make_unique<PlotBar>(row, m_options, PlotBar::Style::Graphic));
        // The raw pointer stays valid while m_bars grows, because the vector moves the unique_ptrs
        // and not the bars.
        auto *item = new PlotBarItem(m_bars.back().get());
        item->setPos(barOrigin(i));
        m_scene->addItem(item);
    }
    // A scene rectangle once set no longer follows the items, so it is set again for each result;
    // a shorter one then leaves no empty scroll range.
    m_scene->setSceneRect(m_scene->itemsBoundingRect());
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

// Replaces the transform instead of multiplying it: zoom 2 followed by 1.5 gives 1.5, not 3. Text
// and bar heights scale too, unlike in the table.
void PlotGraphicView::setZoom(double zoom) { setTransform(QTransform::fromScale(zoom, zoom)); }

QImage PlotGraphicView::canvasImage() const
{
    const QRectF area = m_scene->itemsBoundingRect();
    // Sized in scene units, so the view's zoom does not affect the image. The minimum of 1 by 1
    // matters for an empty scene, as a QImage without size cannot be painted on.
    QImage image(std::max(1, int(std::ceil(area.width()))), std::max(1, int(std::ceil(area.height()))),
                 QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    m_scene->render(&painter, QRectF(image.rect()), area);
    return image;
}

const PlotLine *PlotGraphicView::lineAt(const QPoint &viewportPos) const
{
    if (m_bars.empty())
        return nullptr;
    const QPointF scenePos = mapToScene(viewportPos);
    // Rounding down, not towards zero, keeps points above the first block out of it: with blocks
    // 95 high, y 200 gives 2 and y -10 gives -1, which is rejected below.
    const int i = int(std::floor(scenePos.y() / blockHeight(m_options, m_showStats)));
    if (i < 0 || size_t(i) >= m_bars.size())
        return nullptr;
    // The size of one screen pixel in scene units, 0.5 at zoom 2; the lower limit avoids a
    // division by zero.
    const double pixel = 1.0 / std::max(transform().m11(), 1e-6);
    return plot_line_near(*m_bars[size_t(i)], scenePos - barOrigin(i), pixel);
}

void PlotGraphicView::mousePressEvent(QMouseEvent *event)
{
    QGraphicsView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (const PlotLine *line = lineAt(event->position().toPoint()))
        Q_EMIT lineClicked({line->doc_id, line->positions});
}

void PlotGraphicView::mouseMoveEvent(QMouseEvent *event)
{
    QGraphicsView::mouseMoveEvent(event);
    viewport()->setCursor(lineAt(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void PlotGraphicView::keyPressEvent(QKeyEvent *event)
{
    // The platform's copy shortcut puts the whole canvas on the clipboard, not just the visible
    // part; other keys go to the base class.
    if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setImage(canvasImage());
        event->accept();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}
