// The Keyword tool: words unusually frequent in the target corpus against the reference corpus.
#include "tools/keyword/keywordlist.h"

#include "db/database.h"
#include "engines/keyword/keyword_corpora.h"
#include "engines/keyword/keyword_engine.h"
#include "engines/keyword/keyword_sort.h"
#include "settings/settings_store.h"
#include "tools/keyword/keywordlist_settings_viewer.h"
#include "tools/keyword/keywordlist_viewer.h"
#include "tools/search_controller.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <optional>

namespace {

// Connects the Keyword tab's search bar and settings to a comparison of two corpora and its
// results table. Reading the corpora yields their formats and the list types offered in
// Preferences, so both paths must be set before set_format_and_list_types runs. A search passes
// the keyword guards, createEngine turns the current settings into engine parameters, and
// showResult hands the finished result to the viewer. The list type is remembered between these
// last two, so the table's columns fit the search that produced the rows.
const QString kRawFiles = QStringLiteral("raw_files");

// An empty path, a database that does not open and a read that gives no corpus all end in nullopt,
// so callers need a single test. The database is opened read-only because only its description is
// wanted.
std::optional<KeywordCorpus> readCorpus(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    auto db = Database::open(path, OpenMode::ReadOnly);
    if (!db)
        return std::nullopt;
    auto corpus = read_keyword_corpus(*db);
    return corpus ? std::optional<KeywordCorpus>(*corpus) : std::nullopt;
}

} // namespace

Keywordlist::Keywordlist(QWidget *parent)
    : TableTool(QStringLiteral("Keyword"), settings_store().keyword.controllers, settings_store().keyword.preferences,
                parent, new KeywordlistViewer(&settings_store().keyword.preferences)),
      m_viewer(static_cast<KeywordlistViewer *>(tableViewer()))
{
    // Minimums and sorting in three rows, as the Word tool has them, bound to the Controllers group by the bar.
    SearchController *bar = controller();
    // The object names of these controls match the Controllers fields that createEngine reads; a
    // control and its field have to be renamed together.
    spinBoxKeywordMinFreq = new QSpinBox(bar);
    spinBoxKeywordMinFreq->setObjectName(QStringLiteral("spinBoxKeywordMinFreq"));
    // QSpinBox clamps values to its range: a stored 0 would show as 1 and 12000 as 9999.
    spinBoxKeywordMinFreq->setRange(1, 9999);
    spinBoxKeywordMinRange = new QSpinBox(bar);
    spinBoxKeywordMinRange->setObjectName(QStringLiteral("spinBoxKeywordMinRange"));
    spinBoxKeywordMinRange->setRange(1, 99999);
    comboBoxKeywordSortBy = new QComboBox(bar);
    comboBoxKeywordSortBy->setObjectName(QStringLiteral("comboBoxKeywordSortBy"));
    comboBoxKeywordSortBy->addItems(keyword_sort_by_options());
    checkBoxKeywordInvert = new QCheckBox(QStringLiteral("Invert Order"), bar);
    checkBoxKeywordInvert->setObjectName(QStringLiteral("checkBoxKeywordInvert"));
    bar->addControls(BarRow::QueryRow, {{QStringLiteral("Min. Freq"), spinBoxKeywordMinFreq, true},
                                        {QStringLiteral("Min. Range"), spinBoxKeywordMinRange, true}});
    bar->addControls(BarRow::LowerRow,
                     {{QStringLiteral("Sort by"), comboBoxKeywordSortBy, true}, {QString(), checkBoxKeywordInvert}});
    // A new sort order runs the search again.
    connect(controller(), &SearchController::valueChanged, this, [this](QWidget *widget) {
        // Only the sort box restarts the search from this handler; the two minimums and Invert
        // Order are read when the next engine is created.
        if (widget == comboBoxKeywordSortBy)
            Q_EMIT controller()->signalStart();
    });

    connect(m_viewer, &KeywordlistViewer::doubleClickAction, this, &Tool::signalJumpToKwic);
}

ToolSettingsPage *Keywordlist::createSettingsPage(QWidget *parent)
{
    return new KeywordlistSettingsViewer(preferences(), parent);
}

void Keywordlist::setupInterface()
{
    TableTool::setupInterface();
    // Without a target the controls stay usable. With one, the decision rests on the format last
    // stored by set_format_and_list_types, so a target not yet read, whose format is still empty,
    // leaves them disabled.
    controller()->setSearchControlsEnabled(corpusPath().isEmpty() || m_tarFormat == kRawFiles);
}

void Keywordlist::set_format_and_list_types()
{
    const std::optional<KeywordCorpus> target = readCorpus(corpusPath());
    const std::optional<KeywordCorpus> reference = readCorpus(m_refCorpusPath);
    // A corpus that cannot be read clears its stored format, so the format of an earlier corpus
    // does not linger.
    m_tarFormat = target ? target->format : QString();
    m_refFormat = reference ? reference->format : QString();
    // Only the target decides whether the search controls apply.
    if (target)
        controller()->setSearchControlsEnabled(m_tarFormat == kRawFiles);

    // Both corpora must be readable before any type is offered; otherwise an empty list replaces
    // the earlier one.
    const QStringList types = target && reference ? keyword_list_types(*target, *reference) : QStringList();
    preferences().assign(QStringLiteral("comboBoxListTypes"), types);
    // Has to follow the assignment, because the chosen type is checked against the list just
    // stored.
    keepOfferedListType();
}

void Keywordlist::findHits()
{
    // An empty message means that nothing stands in the way; any other text is shown and the
    // shared start is not reached.
    const QString message = keyword_guard_message(isSearching(), corpusPath(), m_refCorpusPath,
                                                  settings_store().keyword.preferences.comboBoxListType);
    if (!message.isEmpty()) {
        showWarning(message);
        return;
    }
    TableTool::findHits();
}

std::unique_ptr<SearchEngine> Keywordlist::createEngine(const SearchRecords &records)
{
    const KeywordControllers &controls = settings_store().keyword.controllers;
    const KeywordPreferences &prefs = settings_store().keyword.preferences;
    KeywordListParams params;
    // Assigning through a base reference fills only the Params part from the records; the keyword
    // members are set one by one below, so a new member needs its own line here.
    static_cast<Params &>(params) = records.params;
    params.ref_corpus_path = m_refCorpusPath;
    params.min_freq = controls.spinBoxKeywordMinFreq;
    params.min_range = controls.spinBoxKeywordMinRange;
    params.sort_by = keyword_sort_key(controls.comboBoxKeywordSortBy);
    params.invert_order = controls.checkBoxKeywordInvert;
    params.float_precision = settings_store().global.statistics.spinBoxFloatPrecision;
    params.keyword_measure = prefs.comboBoxProbStat;
    params.effect_size_measure = prefs.comboBoxEffectStat;
    params.keyness_measure_threshold = prefs.comboBoxProbStatThreshold;
    params.effect_size_measure_threshold = prefs.comboBoxEffectStatThreshold;
    params.show_negative_keywords = prefs.checkBoxShowNegKeywords;
    // Kept for showResult, which receives only the result. The Preferences value may have changed
    // by the time the search ends.
    m_searchListType = records.params.list_type;
    return make_keywordlist_search(params, records.context, records.sql);
}

void Keywordlist::showResult(const QVariant &result)
{
    // A run that made no list (its warnings said why) shows nothing new.
    if (!result.isValid())
        return;
    // These options are read when the result arrives, so a change made during the search already
    // counts, unlike the list type, which stays that of the search.
    const KeywordPreferences &prefs = settings_store().keyword.preferences;
    const StatisticsSettings &stats = settings_store().global.statistics;
    KeywordlistDisplay display;
    display.list_type = m_searchListType;
    display.show_raw = prefs.checkBoxShowRawValues;
    display.show_norm = prefs.checkBoxShowNormValues;
    display.float_precision = stats.spinBoxFloatPrecision;
    display.norm_freq_scaler = stats.spinBoxNormFreq;
    m_viewer->show_keywords(result.value<KeywordListResult>(), display);
}
