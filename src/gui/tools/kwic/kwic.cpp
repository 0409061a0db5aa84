// Implements the KWIC tool: its search bar controls and sort rules, its search records, the collocate view,
// showing and redrawing lines, copy, page text and the jump to File View.
#include "tools/kwic/kwic.h"

#include "engines/hits/results_set.h"
#include "engines/kwic/kwic_engine.h"
#include "engines/kwic/kwic_labels.h"
#include "engines/search_run.h"
#include "settings/settings_store.h"
#include "tools/kwic/kwic_display.h"
#include "tools/kwic/kwic_settings_viewer.h"
#include "tools/kwic/kwic_viewer.h"
#include "tools/search_controller.h"
#include "widgets/pagination_controller.h"

#include <QComboBox>
#include <QSpinBox>

namespace {

// Runs the KWIC tab: it keeps the sort option and the three sort boxes in step, builds the
// parameters for a search or a collocate view, and shows the lines that come back. The sort rules
// read the stored settings, not the boxes, so the search bar must have stored a change before it
// emits valueChanged. Whole and partial results both land in m_lastLines, from which the table can
// be redrawn without a new search.
bool rightToLeft() { return settings_store().global.direction.radioButtonRTL; }

// The name becomes the object name and repeats the settings field of the control, so the two must
// stay the same.
QComboBox *comboBox(const char *name, const QStringList &items, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    return box;
}

// Shows a stored text without signals; a text the box does not offer leaves it as it is.
void showText(QComboBox *box, const QString &text)
{
    const QSignalBlocker block(box);
    if (const int index = box->findText(text); index >= 0)
        box->setCurrentIndex(index);
}

} // namespace

Kwic::Kwic(QWidget *parent)
    : TableTool(QStringLiteral("KWIC"), settings_store().kwic.controllers, settings_store().kwic.preferences, parent,
                new KwicViewer(settings_store().kwic.preferences)),
      m_settings(settings_store().kwic), m_viewer(static_cast<KwicViewer *>(tableViewer()))
{
    // Result lines travel inside a QVariant, so their pointer type is registered before any search
    // can deliver one.
    qRegisterMetaType<KwicLinesPtr>();
    // A callback instead of a copy: the viewer gets the settings as they are at the moment it
    // asks.
    m_viewer->setDisplayOptions([this] { return displayOptions(); });

    SearchController *bar = controller();
    comboBoxRandomSetSize = comboBox("comboBoxRandomSetSize", results_set_labels(), bar);
    spinBoxContextSize = new QSpinBox(bar);
    spinBoxContextSize->setObjectName(QStringLiteral("spinBoxContextSize"));
    spinBoxContextSize->setRange(0, 25);
    spinBoxContextSize->setSuffix(QStringLiteral(" token(s)"));
    comboBoxSortOption = comboBox("comboBoxSortOption", kwic_sort_options(), bar);
    comboBoxSort1 = comboBox("comboBoxSort1", kwic_sort_labels(), bar);
    comboBoxSort2 = comboBox("comboBoxSort2", kwic_sort_labels(), bar);
    comboBoxSort3 = comboBox("comboBoxSort3", kwic_sort_labels(), bar);
    comboBoxSortStyle = comboBox("comboBoxSortStyle", kwic_sort_styles(), bar);
    bar->addControls(BarRow::QueryRow, {{QStringLiteral("Results Set"), comboBoxRandomSetSize},
                                        {QStringLiteral("Context Size"), spinBoxContextSize}});
    bar->addControls(BarRow::LowerRow, {{QStringLiteral("Sort Options"), comboBoxSortOption},
                                        {QStringLiteral("Sort 1"), comboBoxSort1},
                                        {QStringLiteral("Sort 2"), comboBoxSort2},
                                        {QStringLiteral("Sort 3"), comboBoxSort3},
                                        {QString(), comboBoxSortStyle}});
    // Connected after all the boxes exist, since controlChanged leads to rules that use them
    // without a null check.
    connect(bar, &SearchController::valueChanged, this, &Kwic::controlChanged);

    connect(this, &Kwic::doubleClickAction, this, &Tool::signalJumpToFileHit);
    connect(m_viewer, &KwicViewer::lineDoubleClicked, this, [this](qint64 docId, const QList<qint64> &range) {
        // The viewer reports only the clicked line's document and range. The other hits of that
        // document are read from the corpus here, within the double-click handler, together with
        // the position of the clicked one among them.
        const GetFileKWICHits::Hits hits = GetFileKWICHits(corpusPath(), docId, range).get_hits();
        Q_EMIT doubleClickAction(docId, hits.ranges, hits.position);
    });
}

void Kwic::setupInterface()
{
    TableTool::setupInterface();
    // The stored values are shown first and the option is applied after them, so a stored option
    // that prescribes boxes wins over stored boxes that disagree with it. updateInterface comes
    // last and sets the paging for the stored results set.
    showSortSettings();
    reMapSortBoxes();
    updateInterface();
}

// At most one of the two rules runs per change, so option and boxes cannot keep rewriting each
// other. The paging is brought up to date in either case.
void Kwic::controlChanged(QWidget *widget)
{
    if (widget == comboBoxSortOption)
        reMapSortBoxes();
    else if (widget == comboBoxSort1 || widget == comboBoxSort2 || widget == comboBoxSort3)
        reMapSortOptions();
    updateInterface();
}

void Kwic::showSortSettings()
{
    const KwicControllers &c = m_settings.controllers;
    showText(comboBoxRandomSetSize, c.comboBoxRandomSetSize);
    {
        // setValue would emit valueChanged for a new number. The inner scope ends the blocking as
        // soon as the value is set.
        const QSignalBlocker block(spinBoxContextSize);
        spinBoxContextSize->setValue(c.spinBoxContextSize);
    }
    showText(comboBoxSortOption, c.comboBoxSortOption);
    showText(comboBoxSort1, c.comboBoxSort1);
    showText(comboBoxSort2, c.comboBoxSort2);
    showText(comboBoxSort3, c.comboBoxSort3);
    showText(comboBoxSortStyle, c.comboBoxSortStyle);
}

void Kwic::reMapSortBoxes()
{
    KwicControllers &c = m_settings.controllers;
    const QString option = c.comboBoxSortOption;
    // A list that is not empty must hold three labels, as entries 0 to 2 are read. The settings
    // are written first and the boxes redrawn from them, because the blocked signals would not
    // carry a change of the boxes back to the settings. An option without prescribed boxes leaves
    // the three labels as they are.
    if (const QStringList boxes = kwic_sort_boxes_for_option(option); !boxes.isEmpty()) {
        c.comboBoxSort1 = boxes[0];
        c.comboBoxSort2 = boxes[1];
        c.comboBoxSort3 = boxes[2];
        showSortSettings();
    }
    // Placed outside the condition so that it runs for each option: leaving "No sort" enables the
    // boxes again even if the new option prescribes none.
    for (QComboBox *box : {comboBoxSort1, comboBoxSort2, comboBoxSort3})
        box->setEnabled(option != kNoSort);
}

void Kwic::reMapSortOptions()
{
    KwicControllers &c = m_settings.controllers;
    // The option is worked out from all three boxes, not just the changed one: 1R, 2R, 3R gives
    // "Sort to right", and a mixture matching neither direction gives "Custom".
    c.comboBoxSortOption = kwic_option_for_sort_boxes({c.comboBoxSort1, c.comboBoxSort2, c.comboBoxSort3});
    showSortSettings();
    for (QComboBox *box : {comboBoxSort1, comboBoxSort2, comboBoxSort3})
        box->setEnabled(true);
}

void Kwic::updateInterface()
{
    const bool sample = results_set_from_label(m_settings.controllers.comboBoxRandomSetSize) > 0;
    PaginationController *bar = m_viewer->pagination();
    // An override of -1 puts the whole sample on one page, which is why the paging bar can be
    // hidden; nullopt returns to the usual page size.
    bar->setPageSizeOverride(sample ? std::optional<int>(-1) : std::nullopt);
    bar->setVisible(!sample);
}

SearchGuards Kwic::searchGuards() const
{
    SearchGuards guards;
    guards.refuse_empty_query = true;
    // Read from the settings at each call, so the limit follows the current context size. Nothing
    // is refused here; the values only describe the checks.
    guards.size_limit = m_settings.controllers.spinBoxContextSize;
    guards.size_message = kKwicSpanWarning;
    return guards;
}

std::unique_ptr<SearchEngine> Kwic::createEngine(const SearchRecords &records)
{
    const KwicControllers &c = m_settings.controllers;
    const bool rtl = rightToLeft();
    KwicParams p;
    // Copies the shared search parameters into the base part only; the KWIC members follow one by
    // one.
    static_cast<Params &>(p) = records.params;
    // The stored labels are those the user sees. The engine gets them mapped for the text
    // direction, and the settings themselves stay unchanged.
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
    // This view goes straight to startEngine and not through findHits, so it has to turn down a
    // second search itself.
    if (isSearching()) {
        showWarning(kWaitMessage);
        return;
    }
    // Started before the parameters are gathered, so the time handed to startEngine includes that
    // preparation.
    QElapsedTimer started;
    started.start();
    const KwicControllers &c = m_settings.controllers;
    const KwicPreferences &prefs = m_settings.preferences;
    const bool rtl = rightToLeft();
    // There are no SearchRecords for this view, so the corpus path, case and list type are filled
    // in by hand. The sort, span and results-set lines mirror createEngine, and a change to one
    // usually belongs in the other.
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
    // A QVariant that holds no lines gives a null pointer here, which is why refresh_results tests
    // the pointer before using it.
    m_lastLines = result.value<KwicLinesPtr>();
    m_viewer->showLines(m_lastLines);
}

void Kwic::showPartialResult(const QVariant &result)
{
    m_lastLines = result.value<KwicLinesPtr>();
    // The second argument marks these lines as a first part; threadFinished ends that state once
    // no search is running.
    m_viewer->showLines(m_lastLines, true);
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
    // The colours use the same mapped labels as createEngine, so the coloured positions agree with
    // those sorted by, in right-to-left text too.
    options.sort_colours = kwic_sort_colours(
        c.comboBoxSortOption, kwic_swap_label(c.comboBoxSort1, rtl), kwic_swap_label(c.comboBoxSort2, rtl),
        kwic_swap_label(c.comboBoxSort3, rtl), p.labelLevelColor1, p.labelLevelColor2, p.labelLevelColor3);
    options.main_colour = global.colors.labelMainColor;
    options.hide_hit = p.checkBoxHideHit;
    // The font size is stored as text: "12" gives 12, while "0" or text that is not a number falls
    // back to the widget's own point size.
    bool ok = false;
    const int size = global.fonts.comboBoxFontSize.toInt(&ok);
    options.font_size = ok && size > 0 ? size : font().pointSize();
    options.right_to_left = rtl;
    return options;
}

void Kwic::threadFinished()
{
    // The base class goes first, so that isSearching then tells whether work is still going on; if
    // it is, the first part stays marked and the view is not moved.
    TableTool::threadFinished();
    if (!isSearching()) {
        m_viewer->endFirstPart();
        m_viewer->centreHorizontally();
    }
}

void Kwic::toggle_file_view_setting()
{
    // Changes the setting only; lines already on screen keep their look until they are drawn
    // again.
    m_settings.preferences.checkBoxHideFileName = !m_settings.preferences.checkBoxHideFileName;
}

void Kwic::updateViewerSizing(const QString &family, int size)
{
    // The arguments are not needed because displayOptions takes the font size from the global
    // settings, which must already hold the new size when this is called.
    Q_UNUSED(family);
    Q_UNUSED(size);
    refresh_results();
}

ToolSettingsPage *Kwic::createSettingsPage(QWidget *parent)
{
    return new KwicSettingsViewer(m_settings.preferences, parent);
}

ToolContents Kwic::save_contents()
{
    // Lines on screen may be only the first part of a result, so the text is taken after the rest
    // has arrived.
    waitForCompleteResult();
    return {QStringLiteral(".txt"), m_viewer->pageText(), QImage()};
}

void Kwic::copy_contents()
{
    // Waits before reading the selection, so that nothing is copied from a partial result that is
    // about to be replaced.
    waitForCompleteResult();
    m_viewer->copySelection();
}
