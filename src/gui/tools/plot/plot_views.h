// The two views of the Plot tool: a table with one bar per document row, and one canvas with all bars.
#pragma once

#include "engines/plot/plot_engine.h"
#include "tools/plot/plot_bar.h"
#include "widgets/table_widget_copy_contents.h"

#include <QGraphicsView>
#include <memory>
#include <vector>

class QGraphicsScene;

// Emitted by both views when a hit line was clicked: its document and positions.
struct PlotLineClick {
    qint64 doc_id = 0;
    QList<qint64> positions;
};

// The table view: columns "Row" … "Dispersion" and "Plot", whose cells draw the row's bar (no cell widgets,
// so thousands of documents stay cheap). GUI thread; owned by the Plot viewer.
class PlotTableView : public TableWidgetCopyContents {
    Q_OBJECT
public:
    PlotTableView(const PlotBarOptions &options, bool showPlots, int floatPrecision, QWidget *parent = nullptr);
    ~PlotTableView() override;

    // Appends one result row (its bar drawn when it has hits).
    void addPlotRow(const PlotRow &row);
    // Scales every bar horizontally.
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    // The bar of a table row (nullptr without hits).
    const PlotBar *bar(int tableRow) const;
    // The hit line under a viewport point, by the click rule.
    const PlotLine *lineAt(const QPoint &viewportPos) const;

    static constexpr int kPlotColumn = 7;

Q_SIGNALS:
    void lineClicked(const PlotLineClick &click);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void updatePlotColumnWidth();

    PlotBarOptions m_options;
    int m_precision;
    double m_zoom = 1.0;
    double m_maxBarWidth = 0;
    std::vector<std::unique_ptr<PlotBar>> m_bars; // per table row
};

// The graphic view: one canvas, a block per document (two text lines and the bar), transparent background,
// aligned top left. Zoom scales the whole canvas. GUI thread; owned by the Plot viewer.
class PlotGraphicView : public QGraphicsView {
    Q_OBJECT
public:
    PlotGraphicView(const PlotBarOptions &options, bool showStats, QWidget *parent = nullptr);
    ~PlotGraphicView() override;

    void setRows(const QList<PlotRow> &rows);
    void setZoom(double zoom);
    // The canvas image: the scene's bounding area filled white with the scene drawn on it.
    QImage canvasImage() const;
    // The hit line under a viewport point, by the click rule.
    const PlotLine *lineAt(const QPoint &viewportPos) const;
    // Top of the block of row i (from 0).
    double blockTop(int i) const;
    // Scene position of a bar's origin (its rectangle starts 5 pixels right of it).
    QPointF barOrigin(int i) const;

Q_SIGNALS:
    void lineClicked(const PlotLineClick &click);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    PlotBarOptions m_options;
    bool m_showStats;
    QGraphicsScene *m_scene;
    std::vector<std::unique_ptr<PlotBar>> m_bars;
};
Q_DECLARE_METATYPE(PlotLineClick)
