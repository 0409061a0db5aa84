// The Word tool: the frequency and range list of a corpus.
#include "tools/wordlist/wordlist.h"

#include "engines/wordlist/wordlist_engine.h"
#include "engines/wordlist/wordlist_list_type.h"
#include "settings/settings_store.h"
#include "tools/search_controller.h"
#include "tools/wordlist/wordlist_settings_viewer.h"
#include "tools/wordlist/wordlist_viewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

// Sets up the Word tool on top of TableTool: it adds the minimums and the sorting to the shared
// search bar, builds the engine for a search and passes the result to the viewer. The viewer is
// created for the base class and fetched back from it under its own type. Widgets carry the names
// of their Controllers settings, and createEngine() reads those settings rather than the widgets.
// createEngine() also notes the list type that showResult() needs later.
Wordlist::Wordlist(QWidget *parent)
    : TableTool(QStringLiteral("Word"), settings_store().word.controllers, settings_store().word.preferences, parent,
                new WordlistViewer(&settings_store().word.preferences)),
      m_viewer(static_cast<WordlistViewer *>(tableViewer()))
{
    // Minimums and sorting in the shared search bar, bound to the Controllers group by the bar.
    SearchController *bar = controller();
    spinBoxWordMinFreq = new QSpinBox(bar);
    spinBoxWordMinFreq->setObjectName(QStringLiteral("spinBoxWordMinFreq"));
    spinBoxWordMinFreq->setRange(1, 9999);
    spinBoxWordMinRange = new QSpinBox(bar);
    spinBoxWordMinRange->setObjectName(QStringLiteral("spinBoxWordMinRange"));
    spinBoxWordMinRange->setRange(1, 99999);
    comboBoxWordSortBy = new QComboBox(bar);
    comboBoxWordSortBy->setObjectName(QStringLiteral("comboBoxWordSortBy"));
    checkBoxWordInvert = new QCheckBox(QStringLiteral("Invert Order"), bar);
    checkBoxWordInvert->setObjectName(QStringLiteral("checkBoxWordInvert"));
    // Three rows: "Search Query" with the minimums, the search box, then the sorting.
    bar->addControls(BarRow::QueryRow, {{QStringLiteral("Min. Freq"), spinBoxWordMinFreq, true},
                                        {QStringLiteral("Min. Range"), spinBoxWordMinRange, true}});
    bar->addControls(BarRow::LowerRow,
                     {{QStringLiteral("Sort by"), comboBoxWordSortBy, true}, {QString(), checkBoxWordInvert}});

    // Signal to signal: the viewer's double click leaves the tool as its request to jump to KWIC.
    connect(m_viewer, &WordlistViewer::doubleClickAction, this, &Tool::signalJumpToKwic);
}

ToolSettingsPage *Wordlist::createSettingsPage(QWidget *parent)
{
    return new WordlistSettingsViewer(preferences(), parent);
}

void Wordlist::setupInterface()
{
    TableTool::setupInterface();
    set_sort_by_options();
    // The search controls are on for a raw-files corpus and also while no corpus is chosen; with a
    // corpus of another format they are off. set_format_and_list_types() repeats this rule, so
    // change both together.
    controller()->setSearchControlsEnabled(corpusPath().isEmpty() || corpusFormat() == QLatin1String("raw_files"));
}

void Wordlist::set_format_and_list_types()
{
    TableTool::set_format_and_list_types();
    // A raw-files corpus and a word-list corpus offer different list types.
    keepOfferedListType();
    controller()->setSearchControlsEnabled(corpusPath().isEmpty() || corpusFormat() == QLatin1String("raw_files"));
}

void Wordlist::set_sort_by_options()
{
    const WordPreferences &prefs = settings_store().word.preferences;
    // Taken as a copy before the box is emptied, so the entry can be looked up again in the new
    // list.
    const QString chosen = settings_store().word.controllers.comboBoxWordSortBy;
    // Keeps clear() and addItems(), which change the current index, from being announced as a
    // choice by the user.
    const QSignalBlocker block(comboBoxWordSortBy);
    comboBoxWordSortBy->clear();
    comboBoxWordSortBy->addItems(wordlist_sort_by_options(prefs.comboBoxListType));
    // The stored entry stays chosen; one the list type does not offer leaves the box without choice.
    comboBoxWordSortBy->setCurrentIndex(comboBoxWordSortBy->findText(chosen));
}

std::unique_ptr<SearchEngine> Wordlist::createEngine(const SearchRecords &records)
{
    const WordControllers &controls = settings_store().word.controllers;
    const QString sortBy = wordlist_sort_key(controls.comboBoxWordSortBy);
    // Kept for showResult(): the Preferences may name another list type by the time the result
    // arrives, but the table must fit the search that was run.
    m_searchListType = records.params.list_type;
    // A corpus that is already a word list gets its own engine, which is given only the path, the
    // sorting and the list type. The two minimums are not passed on, so they have no effect here.
    if (reads_stored_word_list(corpusFormat())) {
        WordListRefSort sort;
        sort.sort_by = sortBy;
        sort.invert_order = controls.checkBoxWordInvert;
        sort.list_type = records.params.list_type;
        return make_wordlist_ref_search({records.params.corpus_path}, sort);
    }
    WordListParams params;
    // Assigns just the Params base part in one step; the fields specific to this search are filled
    // in afterwards.
    static_cast<Params &>(params) = records.params;
    params.min_freq = controls.spinBoxWordMinFreq;
    params.min_range = controls.spinBoxWordMinRange;
    params.sort_by = sortBy;
    params.invert_order = controls.checkBoxWordInvert;
    params.corpus_format = corpusFormat();
    return make_wordlist_search(params, records.context, records.sql);
}

void Wordlist::showResult(const QVariant &result)
{
    const WordPreferences &prefs = settings_store().word.preferences;
    const StatisticsSettings &stats = settings_store().global.statistics;
    WordlistDisplay display;
    // The list type comes from the search, while the columns, the precision and the scaler are
    // read from the settings as they stand when the result is shown.
    display.list_type = m_searchListType;
    display.show_raw = prefs.checkBoxShowRawValues;
    display.show_norm = prefs.checkBoxShowNormValues;
    display.float_precision = stats.spinBoxFloatPrecision;
    display.norm_freq_scaler = stats.spinBoxNormFreq;
    m_viewer->show_wordlist(result.value<WordListResult>(), display);
}
