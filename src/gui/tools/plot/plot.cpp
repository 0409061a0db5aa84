// The Plot tool: its search bar controls, engine runs, the two views and the jump to File View.
#include "tools/plot/plot.h"

#include "engines/hits/results_set.h"
#include "engines/plot/plot_engine.h"
#include "engines/plot/plot_values.h"
#include "settings/settings_store.h"
#include "tools/plot/plot_settings_viewer.h"
#include "tools/plot/plot_viewer.h"
#include "tools/search_controller.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QPushButton>

// Ties the search bar, the plot engine and the viewer of one tab together. A search copies the
// current settings and the records' parameters into PlotParams for the engine; the result comes
// back in a QVariant and goes to m_viewer with view options read at that moment. Afterwards a zoom
// change acts on the view in place, a new sort order starts another search, and a clicked line
// leaves as clickAction. Saving, copying and headers depend on whether the viewer is graphic or a
// table.
Plot::Plot(QWidget *parent)
    : SearchTool(QStringLiteral("Plot"), settings_store().plot.controllers, settings_store().plot.preferences, parent),
      m_settings(settings_store().plot), m_viewer(new PlotViewer)
{
    // Registers the type that showResult later takes out of its QVariant.
    qRegisterMetaType<PlotResult>();
    setViewer(m_viewer);
    connect(m_viewer, &PlotViewer::lineClicked, this, &Plot::jumpToHit);

    QWidget *bar = controller();
    comboBoxRandomSetSize = new QComboBox(bar);
    comboBoxRandomSetSize->setObjectName(QStringLiteral("comboBoxRandomSetSize"));
    comboBoxRandomSetSize->addItems(results_set_labels());
    doubleSpinBoxZoomSize = new QDoubleSpinBox(bar);
    doubleSpinBoxZoomSize->setObjectName(QStringLiteral("doubleSpinBoxZoomSize"));
    // The range also bounds the "+" and "-" keys, since stepping stops at its ends.
    doubleSpinBoxZoomSize->setRange(0.01, 10.0);
    doubleSpinBoxZoomSize->setSingleStep(0.01);
    doubleSpinBoxZoomSize->setDecimals(2);
    doubleSpinBoxZoomSize->setSuffix(QStringLiteral(" x"));
    doubleSpinBoxZoomSize->setValue(1.0);
    checkBoxOverlayPlots = new QCheckBox(bar);
    checkBoxOverlayPlots->setObjectName(QStringLiteral("checkBoxOverlayPlots"));
    pushButtonColor = new QPushButton(bar);
    pushButtonColor->setObjectName(QStringLiteral("pushButtonColor"));
    pushButtonColor->setFixedWidth(40);
    comboBoxPlotSortBy = new QComboBox(bar);
    comboBoxPlotSortBy->setObjectName(QStringLiteral("comboBoxPlotSortBy"));
    comboBoxPlotSortBy->addItems(plot_sort_keys());
    checkBoxPlotInvert = new QCheckBox(QStringLiteral("Invert Order"), bar);
    checkBoxPlotInvert->setObjectName(QStringLiteral("checkBoxPlotInvert"));
    controller()->addControls(BarRow::QueryRow, {{QStringLiteral("Results Set"), comboBoxRandomSetSize},
                                                 {QStringLiteral("Plot Zoom"), doubleSpinBoxZoomSize},
                                                 {QStringLiteral("Overlay"), checkBoxOverlayPlots},
                                                 {QStringLiteral("Color"), pushButtonColor}});
    controller()->addControls(BarRow::LowerRow,
                              {{QStringLiteral("Sort by"), comboBoxPlotSortBy}, {QString(), checkBoxPlotInvert}});

    // The search bar's binder covers these controls too; the tool reacts to them through its valueChanged.
    connect(controller(), &SearchController::valueChanged, this, &Plot::controlChanged);
    connect(this, &Plot::clickAction, this, &Tool::signalJumpToFileHit);
    connect(pushButtonColor, &QPushButton::clicked, this, &Plot::openColorChooser);
    // This styles pushButtonColor, so it can run only once the button exists.
    setOverlayColor(m_settings.controllers.colorOverlay);
    clearViewer();
}

Plot::~Plot() = default;

void Plot::setupInterface()
{
    SearchTool::setupInterface();
    // The button's fill is set only by setOverlayColor, so the call is repeated here with the
    // colour now in the settings.
    setOverlayColor(m_settings.controllers.colorOverlay);
    clearViewer();
}

PlotViewOptions Plot::viewOptions() const
{
    const PlotPreferences &prefs = m_settings.preferences;
    const GlobalSettings &global = settings_store().global;
    PlotViewOptions o;
    // The graphic view needs its own flag set and the table flag clear; with both or neither set,
    // the table is shown.
    o.graphic = prefs.radioButtonViewStyleGraphic && !prefs.radioButtonViewStyleTable;
    o.show_plots = prefs.checkBoxShowPlots;
    o.show_stats = prefs.checkBoxShowStats;
    o.float_precision = global.statistics.spinBoxFloatPrecision;
    o.bar.normalize = prefs.checkBoxNormLength;
    o.bar.norm_width = prefs.spinBoxPlotNormWidth;
    o.bar.rel_scalar = prefs.doubleSpinBoxRelScalar;
    o.bar.plot_height = prefs.spinBoxPlotHeight;
    // A pen of width 0 would be drawn one pixel wide at every zoom, so the width is at least 1.
    o.bar.line_width = std::max(prefs.spinBoxLineWidth, 1);
    o.bar.show_hit_ids = prefs.checkBoxShowHitIDs;
    o.bar.line_point_size = prefs.linePointSize;
    o.bar.right_to_left = global.direction.radioButtonRTL;
    QFont font(global.fonts.comboBoxFontType);
    bool ok = false;
    const int size = global.fonts.comboBoxFontSize.toInt(&ok);
    // The size is stored as text; if it is not a whole number above 0, the font keeps its default
    // size, since a point size must be positive.
    if (ok && size > 0)
        font.setPointSize(size);
    font.setBold(global.fonts.checkBoxFontBold);
    o.bar.font = font;
    return o;
}

SearchGuards Plot::searchGuards() const
{
    SearchGuards guards;
    guards.refuse_empty_query = true;
    return guards;
}

std::unique_ptr<SearchEngine> Plot::createEngine(const SearchRecords &records)
{
    const PlotControllers &c = m_settings.controllers;
    const PlotPreferences &prefs = m_settings.preferences;
    const StatisticsSettings &stats = settings_store().global.statistics;
    PlotParams p;
    // Assigning through the base copies the shared search parameters in one step; the plot's own
    // fields are then filled in below.
    static_cast<Params &>(p) = records.params;
    p.norm_freq_scaler = stats.spinBoxNormFreq;
    p.float_precision = stats.spinBoxFloatPrecision;
    p.results_set = results_set_from_label(c.comboBoxRandomSetSize);
    p.overlay = c.checkBoxOverlayPlots;
    p.show_all = prefs.checkBoxShowAll;
    // A bin size below 1 is raised to 1 before it reaches the engine.
    p.bin_size = std::max(prefs.spinBoxBinSize, 1);
    p.disp_measure = prefs.comboBoxDispersionMeasure;
    p.color = c.colorOverlay;
    // The order travels beside the parameters, so a change of "Sort by" or "Invert Order" leaves p
    // as it was.
    const PlotOrderParams order{c.comboBoxPlotSortBy, c.checkBoxPlotInvert};
    return make_plot_search(p, records.context, records.sql, order);
}

void Plot::showResult(const QVariant &result)
{
    const PlotResult plots = result.value<PlotResult>();
    // The count of files with hits decides, and the early return means that m_viewer gets no new
    // plots in that case.
    if (plots.files_with_hits == 0) {
        showNoHits();
        return;
    }
    // The zoom goes along with the plots because the result gets a new view, which an earlier
    // setZoom did not reach.
    m_viewer->show_results(plots, viewOptions(), m_settings.controllers.doubleSpinBoxZoomSize,
                           [this](int percent) { Q_EMIT signalProgress(percent); });
}

ToolSettingsPage *Plot::createSettingsPage(QWidget *parent)
{
    return new PlotSettingsViewer(m_settings.preferences, parent);
}

void Plot::clearViewer() { m_viewer->clear_view(viewOptions()); }

ToolContents Plot::save_contents()
{
    // The extension goes with the field that is filled: the image for ".png", the text for ".txt";
    // the other one stays empty.
    if (m_viewer->isGraphic())
        return {QStringLiteral(".png"), QString(), m_viewer->graphicView()->canvasImage()};
    return {QStringLiteral(".txt"), m_viewer->tableView()->getContents(), QImage()};
}

void Plot::copy_contents()
{
    if (m_viewer->isGraphic())
        QApplication::clipboard()->setImage(m_viewer->graphicView()->canvasImage());
    else
        m_viewer->tableView()->copyTableItems();
}

void Plot::select_all_contents()
{
    if (!m_viewer->isGraphic())
        m_viewer->tableView()->selectAll();
}

QStringList Plot::get_headers() const
{
    return m_viewer->isGraphic() ? QStringList() : m_viewer->tableView()->getHeaders();
}

void Plot::setOverlayColor(const QString &color)
{
    // Written straight into the settings, where the next createEngine reads it; plots already on
    // show are not redrawn here.
    m_settings.controllers.colorOverlay = color;
    pushButtonColor->setStyleSheet(QStringLiteral("background-color: %1").arg(color));
    pushButtonColor->setToolTip(color);
}

void Plot::openColorChooser()
{
    const QColor chosen = QColorDialog::getColor(QColor(m_settings.controllers.colorOverlay), this);
    // Cancelling the chooser gives an invalid colour, and the old one then stays. HexRgb stores
    // "#rrggbb" without an alpha part.
    if (chosen.isValid())
        setOverlayColor(chosen.name(QColor::HexRgb));
}

void Plot::keyPressEvent(QKeyEvent *event)
{
    // The typed text is compared, not a key code, so "+" works from the number pad and with Shift
    // alike. The keys change just the spin box; the view follows through controlChanged.
    const QString key = event->text();
    if (key == QLatin1String("+"))
        doubleSpinBoxZoomSize->stepUp();
    else if (key == QLatin1String("-"))
        doubleSpinBoxZoomSize->stepDown();
    else if (key == QLatin1String("="))
        doubleSpinBoxZoomSize->setValue(1.0);
    else
        return SearchTool::keyPressEvent(event);
    event->accept();
}

void Plot::controlChanged(QWidget *widget)
{
    // The results set and the overlay box have no branch here: createEngine reads them at the next
    // search.
    if (widget == doubleSpinBoxZoomSize)
        m_viewer->setZoom(doubleSpinBoxZoomSize->value());
    else if (widget == comboBoxPlotSortBy || widget == checkBoxPlotInvert)
        findHits(); // re-sorting reads the stored rows again, with all the guards
}

void Plot::jumpToHit(const PlotLineClick &click)
{
    // The lookup takes the clicked line's positions and gives back the document's hits with that
    // line's index among them.
    const GetFilePlotHits::Hits hits = GetFilePlotHits(corpusPath(), click.doc_id, click.positions).get_hits();
    Q_EMIT clickAction(click.doc_id, hits.ranges, hits.position);
}
