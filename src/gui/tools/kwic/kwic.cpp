// Implements the KWIC tool: its search records, the collocate view, showing and redrawing lines, copy, page
// text and the jump to File View.
#include "tools/kwic/kwic.h"

#include "engines/hits/results_set.h"
#include "engines/kwic/kwic_engine.h"
#include "engines/kwic/kwic_labels.h"
#include "engines/search_run.h"
#include "settings/settings_store.h"
#include "tools/kwic/kwic_display.h"
#include "tools/kwic/kwic_search_bar.h"
#include "tools/kwic/kwic_settings_viewer.h"
#include "tools/kwic/kwic_viewer.h"
#include "widgets/pagination_controller.h"

namespace {

bool rightToLeft() { return settings_store().global.direction.radioButtonRTL; }

} // namespace

Kwic::Kwic(QWidget *parent)
    : TableTool(QStringLiteral("KWIC"), settings_store().kwic.controllers, settings_store().kwic.preferences, parent,
                new KwicViewer(settings_store().kwic.preferences)),
      m_settings(settings_store().kwic), m_viewer(static_cast<KwicViewer *>(tableViewer())),
      m_searchBar(new KwicSearchBar(controller(), settings_store().kwic.controllers))
{
    qRegisterMetaType<KwicLinesPtr>();
    m_viewer->setDisplayOptions([this] { return displayOptions(); });
    connect(m_searchBar, &KwicSearchBar::signalChanged, this, &Kwic::updateInterface);
    connect(m_viewer, &KwicViewer::lineDoubleClicked, this, [this](qint64 docId, const QList<qint64> &range) {
        const GetFileKWICHits::Hits hits = GetFileKWICHits(corpusPath(), docId, range).get_hits();
        Q_EMIT doubleClickAction(docId, hits.ranges, hits.position);
    });
}

void Kwic::setupInterface()
{
    TableTool::setupInterface();
    m_searchBar->setupInterface();
    updateInterface();
}

void Kwic::updateInterface()
{
    const bool sample = m_searchBar->resultsSet() > 0;
    PaginationController *bar = m_viewer->pagination();
    bar->setPageSizeOverride(sample ? std::optional<int>(-1) : std::nullopt);
    bar->setVisible(!sample);
}

SearchGuards Kwic::searchGuards() const
{
    SearchGuards guards;
    guards.refuse_empty_query = true;
    guards.size_limit = m_settings.controllers.spinBoxContextSize;
    guards.size_message = kKwicSpanWarning;
    return guards;
}

std::unique_ptr<SearchEngine> Kwic::createEngine(const SearchRecords &records)
{
    const KwicControllers &c = m_settings.controllers;
    const bool rtl = rightToLeft();
    KwicParams p;
    static_cast<Params &>(p) = records.params;
    p.sort_1 = kwic_swap_label(c.comboBoxSort1, rtl);
    p.sort_2 = kwic_swap_label(c.comboBoxSort2, rtl);
    p.sort_3 = kwic_swap_label(c.comboBoxSort3, rtl);
    p.sort_style = kwic_swap_label(c.comboBoxSortStyle);
    p.sort_option = c.comboBoxSortOption;
    p.hide_search_query = m_settings.preferences.checkBoxHideHit;
    p.span_size = c.spinBoxContextSize;
    p.results_set = results_set_from_label(c.comboBoxRandomSetSize);
    return make_kwic_search(p, records.context, records.sql);
}

void Kwic::findHitsForCollocateTool(const QString &collocate, const QString &ids)
{
    if (isSearching()) {
        showWarning(kWaitMessage);
        return;
    }
    QElapsedTimer started;
    started.start();
    const KwicControllers &c = m_settings.controllers;
    const KwicPreferences &prefs = m_settings.preferences;
    const bool rtl = rightToLeft();
    KwicCollocateParams p;
    p.corpus_path = corpusPath();
    p.sort_1 = kwic_swap_label(c.comboBoxSort1, rtl);
    p.sort_2 = kwic_swap_label(c.comboBoxSort2, rtl);
    p.sort_3 = kwic_swap_label(c.comboBoxSort3, rtl);
    p.sort_style = kwic_swap_label(c.comboBoxSortStyle);
    p.sort_option = c.comboBoxSortOption;
    p.hide_search_query = prefs.checkBoxHideHit;
    p.span_size = c.spinBoxContextSize;
    p.results_set = results_set_from_label(c.comboBoxRandomSetSize);
    p.search_with_case = c.checkBoxCase;
    p.list_types = prefs.comboBoxListTypes;
    p.list_type = prefs.comboBoxListType.toLower();
    startEngine(make_kwic_collocate_view_search(collocate, ids, p), started);
}

void Kwic::showResult(const QVariant &result)
{
    m_lastLines = result.value<KwicLinesPtr>();
    m_viewer->showLines(m_lastLines);
}

void Kwic::refresh_results()
{
    if (m_lastLines && m_lastLines->hit_count() > 0)
        m_viewer->showLines(m_lastLines);
}

void Kwic::clear_tool()
{
    m_lastLines.reset();
    TableTool::clear_tool();
}

KwicDisplayOptions Kwic::displayOptions() const
{
    const KwicControllers &c = m_settings.controllers;
    const KwicPreferences &p = m_settings.preferences;
    const GlobalSettings &global = settings_store().global;
    const bool rtl = rightToLeft();
    KwicDisplayOptions options;
    options.sort_colours = kwic_sort_colours(
        c.comboBoxSortOption, kwic_swap_label(c.comboBoxSort1, rtl), kwic_swap_label(c.comboBoxSort2, rtl),
        kwic_swap_label(c.comboBoxSort3, rtl), p.labelLevelColor1, p.labelLevelColor2, p.labelLevelColor3);
    options.main_colour = global.colors.labelMainColor;
    options.hide_hit = p.checkBoxHideHit;
    bool ok = false;
    const int size = global.fonts.comboBoxFontSize.toInt(&ok);
    options.font_size = ok && size > 0 ? size : font().pointSize();
    options.right_to_left = rtl;
    return options;
}

void Kwic::threadFinished()
{
    TableTool::threadFinished();
    if (!isSearching())
        m_viewer->centreHorizontally();
}

void Kwic::toggle_file_view_setting()
{
    m_settings.preferences.checkBoxHideFileName = !m_settings.preferences.checkBoxHideFileName;
}

void Kwic::updateViewerSizing(const QString &family, int size)
{
    Q_UNUSED(family);
    Q_UNUSED(size);
    refresh_results();
}

ToolSettingsPage *Kwic::createSettingsPage(QWidget *parent)
{
    return new KwicSettingsViewer(m_settings.preferences, parent);
}

ToolContents Kwic::save_contents() { return {QStringLiteral(".txt"), m_viewer->pageText(), QImage()}; }

void Kwic::copy_contents() { m_viewer->copySelection(); }
