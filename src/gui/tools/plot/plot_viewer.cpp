// Implements the Plot viewer: totals line and the exchange of views.
#include "tools/plot/plot_viewer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Shows the two totals above a single exchangeable view, either a table or a graphic. Each clear
// or new result builds a fresh view with clear_view, so display options are fixed when a view is
// created and only the zoom changes later. Exactly one of m_table and m_graphic is set after the
// first clear_view, and the other methods choose by that. Clicks from either view are passed on
// through the same lineClicked signal.
PlotViewer::PlotViewer(QWidget *parent) : QWidget(parent)
{
    m_totalHits = new QLabel(QStringLiteral("0"), this);
    m_totalHits->setObjectName(QStringLiteral("labelTotalHits"));
    m_totalFiles = new QLabel(QStringLiteral("0"), this);
    m_totalFiles->setObjectName(QStringLiteral("labelTotalFilesWithHits"));
    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Total Hits:"), this));
    header->addWidget(m_totalHits);
    header->addSpacing(20);
    header->addWidget(new QLabel(QStringLiteral("Total Files With Hits:"), this));
    header->addWidget(m_totalFiles);
    header->addStretch();
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addLayout(header);
}

void PlotViewer::replaceView(QWidget *view)
{
    if (m_view) {
        m_layout->removeWidget(m_view);
        // Deletion waits for the event loop, so a view can be replaced even while one of its own
        // signals is being handled.
        m_view->deleteLater();
    }
    m_view = view;
    m_layout->addWidget(view, 1);
}

void PlotViewer::clear_view(const PlotViewOptions &options)
{
    m_totalHits->setText(QStringLiteral("0"));
    m_totalFiles->setText(QStringLiteral("0"));
    if (options.graphic) {
        m_table = nullptr;
        m_graphic = new PlotGraphicView(options.bar, options.show_stats, this);
        connect(m_graphic, &PlotGraphicView::lineClicked, this, &PlotViewer::lineClicked);
        replaceView(m_graphic);
    } else {
        m_graphic = nullptr;
        m_table = new PlotTableView(options.bar, options.show_plots, options.float_precision, this);
        connect(m_table, &PlotTableView::lineClicked, this, &PlotViewer::lineClicked);
        replaceView(m_table);
    }
}

void PlotViewer::show_results(const PlotResult &result, const PlotViewOptions &options, double zoom,
                              const std::function<void(int)> &progress)
{
    clear_view(options);
    if (m_graphic) {
        m_graphic->setRows(result.rows);
    } else {
        const qsizetype count = result.rows.size();
        // With 25 rows a tenth is 2, so progress is reported after rows 2, 4 and so on up to 100
        // at row 20; the limit of 10 below suppresses further reports.
        const qsizetype tenth = std::max<qsizetype>(1, count / 10);
        if (progress)
            progress(0);
        m_table->setUpdatesEnabled(false);
        for (qsizetype i = 0; i < count; ++i) {
            m_table->addPlotRow(result.rows[i]);
            if (progress && (i + 1) % tenth == 0 && (i + 1) / tenth <= 10)
                progress(int((i + 1) / tenth) * 10);
        }
        m_table->setUpdatesEnabled(true);
    }
    // Comes after the rows are in, because clear_view has just built a view that does not know the
    // zoom yet.
    setZoom(zoom);
    m_totalFiles->setText(QString::number(result.files_with_hits));
    m_totalHits->setText(QString::number(result.freq));
}

void PlotViewer::setZoom(double zoom)
{
    if (m_graphic)
        m_graphic->setZoom(zoom);
    if (m_table)
        m_table->setZoom(zoom);
}
