// Implements the shared search start, the worker thread wiring and the tool operations of table tools.
#include "tools/search_tool.h"

#include "db/database.h"
#include "db/list_types.h"
#include "engines/save_file_tables.h"
#include "engines/search_run.h"
#include "settings/adv_settings.h"
#include "settings/settings_store.h"
#include "tools/search_controller.h"
#include "tools/searcher.h"
#include "tools/tool_settings_page.h"
#include "tools/tool_table.h"
#include "widgets/busy_job.h"
#include "widgets/paged_table_viewer.h"
#include "widgets/pagination_controller.h"
#include "widgets/table_widget_copy_contents.h"
#include "widgets/worker_launcher.h"

#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Takes a table tool's search from a copy of its settings to a filled viewer. findHits and
// findHitsForText gather the inputs, startSearch turns them into records and applies the guards,
// and startEngine hands the engine to a Searcher on a launcher thread. The worker's signals come
// back queued, so the viewer and the flags m_cancelled and m_searchWarned change on the GUI
// thread, and threadFinished returns the controls to idle. Settings are read through settingOr,
// which gives the fallback when a value is missing or has another type; it converts nothing.
template<typename T>
T settingOr(const SettingsGroup &group, const char *name, T fallback)
{
    const auto value = group.value(QString::fromLatin1(name));
    if (value && std::holds_alternative<T>(*value))
        return std::get<T>(*value);
    return fallback;
}

} // namespace

SearchTool::SearchTool(const QString &label, SettingsGroup &controllers, SettingsGroup &preferences, QWidget *parent)
    : Tool(label, parent), m_controllers(controllers), m_preferences(preferences)
{
    m_controller = new SearchController(controllers, this);
    m_launcher = new WorkerLauncher(this);
    connect(m_launcher, &WorkerLauncher::signalThreadFinished, this, &SearchTool::threadFinished);
    m_controllerArea = new QScrollArea(this);
    m_controllerArea->setWidgetResizable(true);
    m_controllerArea->setFrameShape(QFrame::NoFrame);
    m_controllerArea->setWidget(m_controller);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout must be installed before this call, because layoutPieces fetches it from layout()
    // and casts it unchecked. No viewer is set yet, so just the controls are placed.
    layoutPieces(false);

    connect(m_controller, &SearchController::signalStart, this, &SearchTool::findHits);
    connect(m_controller, &SearchController::signalStop, this, &SearchTool::cancelSearch);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape works while the focus is in this tool or one of its children; the default context
    // would take it from the whole window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &SearchTool::cancelSearch);
}

// The launcher (a child) then waits for the cancelled search and deletes its thread.
SearchTool::~SearchTool()
{
    if (m_worker)
        m_worker->cancel();
}

void SearchTool::setViewer(QWidget *viewer)
{
    m_viewer = viewer;
    m_viewer->setParent(this);
    // tableViewer() is virtual, so a table tool must already return its viewer from it when
    // calling setViewer; otherwise signalNoHits stays unconnected and an empty result gives no
    // message.
    if (PagedTableViewer *table = tableViewer())
        connect(table, &PagedTableViewer::signalNoHits, this, &SearchTool::showNoHits);
    layoutPieces(false);
}

// Empties the box layout and refills it in the wanted order; the widgets stay children of the
// tool. With a viewer, false gives viewer (stretch 1) then controls (stretch 0), and true reverses
// them. Stretch travels with the piece, so the viewer takes the spare height either way.
void SearchTool::layoutPieces(bool controlsAtTop)
{
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    while (layout->count())
        layout->takeAt(0);
    QList<std::pair<QWidget *, int>> pieces;
    if (m_viewer)
        pieces << std::pair<QWidget *, int>{m_viewer, 1};
    pieces << std::pair<QWidget *, int>{m_controllerArea, 0};
    if (controlsAtTop)
        std::reverse(pieces.begin(), pieces.end());
    for (const auto &[widget, stretch] : pieces)
        layout->addWidget(widget, stretch);
}

void SearchTool::setupTheme(bool controls_at_top) { layoutPieces(controls_at_top); }

void SearchTool::setupInterface()
{
    setupTheme(false);
    m_controller->setAdvancedSearchListOnly(advancedSearchListOnly());
    m_controller->bindSettings();
    m_controller->setupInterface();
    if (PagedTableViewer *table = tableViewer())
        table->setupInterface();
    setFocus();
}

void SearchTool::setFocus() { m_controller->comboBoxSearchTerm->setFocus(); }

void SearchTool::updateSizing() { m_controller->updateSizing(); }

void SearchTool::set_format_and_list_types()
{
    // Without a corpus both the offered types and the chosen one are emptied, so no choice from an
    // earlier corpus lingers.
    if (corpusPath().isEmpty()) {
        m_preferences.assign(QStringLiteral("comboBoxListTypes"), QStringList());
        m_preferences.assign(QStringLiteral("comboBoxListType"), QString());
        return;
    }
    QStringList types;
    if (auto db = Database::open(corpusPath(), OpenMode::ReadOnly)) {
        if (auto stmt = db->prepare("SELECT format, indexer_type FROM corpus_info"); stmt && stmt->step()) {
            m_corpusFormat = stmt->columnText(0);
            types = create_list_types(stmt->columnText(1), wordAndKeywordListTypes());
        }
    }
    m_preferences.assign(QStringLiteral("comboBoxListTypes"), types);
    // Fills the chosen type only when none is stored. A stored choice survives even if the new
    // list lacks it; keepOfferedListType replaces such a choice.
    if (settingOr<QString>(m_preferences, "comboBoxListType", {}).isEmpty() && !types.isEmpty())
        m_preferences.assign(QStringLiteral("comboBoxListType"), types.first());
}

void SearchTool::keepOfferedListType()
{
    const QStringList types = settingOr<QStringList>(m_preferences, "comboBoxListTypes", {});
    const QString chosen = settingOr<QString>(m_preferences, "comboBoxListType", {});
    // The match ignores case and keeps the stored spelling: if "Word" is offered, a stored "word"
    // stays, while a type not offered gives way to the first in the list.
    if (!types.contains(chosen, Qt::CaseInsensitive))
        m_preferences.assign(QStringLiteral("comboBoxListType"), types.isEmpty() ? QString() : types.first());
}

ToolSettingsPage *SearchTool::createSettingsPage(QWidget *parent)
{
    const ToolRow *row = tool_row(label());
    auto *page = new ToolSettingsPage(row ? row->settingsKey : QString(), m_preferences, parent);
    if (m_preferences.contains(QStringLiteral("comboBoxListType")))
        page->addListTypeRow();
    return page;
}

void SearchTool::set_list_type(const QString &value)
{
    m_preferences.assign(QStringLiteral("comboBoxListType"), value);
}

void SearchTool::clearViewer()
{
    if (PagedTableViewer *table = tableViewer())
        table->clear_view();
}

void SearchTool::clear_tool()
{
    clearViewer();
    m_controller->clear_search();
}

ToolContents SearchTool::save_contents()
{
    const PagedTableViewer *table = tableViewer();
    return {QStringLiteral(".txt"), table ? table->table()->getContents() : QString(), QImage()};
}

Status SearchTool::save_datatables(const QString &zip_path)
{
    // With no tables to write, the base class answers with its error and no job is started.
    if (datatables().isEmpty())
        return Tool::save_datatables(zip_path);
    // The job captures copies of the path, table names and target, so it does not read the tool's
    // members while it runs.
    return run_busy_job(this, QStringLiteral("Saving the datatables..."),
                        [db = corpusPath(), tables = datatables(), zip_path](const Progress &progress) {
                            return SaveFileTables::save_datatables(db, tables, zip_path, &progress);
                        });
}

void SearchTool::copy_contents()
{
    if (PagedTableViewer *table = tableViewer())
        table->table()->copyTableItems();
}

void SearchTool::select_all_contents()
{
    if (PagedTableViewer *table = tableViewer())
        table->table()->selectAll();
}

QStringList SearchTool::get_headers() const
{
    const PagedTableViewer *table = tableViewer();
    return table ? table->table()->getHeaders() : QStringList();
}

// Copies what a search reads, so later edits in the controls cannot alter a search already being
// built. The query and its switches come from Controllers, the list types from Preferences, and
// the list, context and SQL conditions from adv_settings(). With nothing stored, words is true
// while case, regex and advanced search are false.
SearchInputs SearchTool::searchInputs() const
{
    const AdvSettings &adv = adv_settings();
    SearchInputs in;
    in.corpus_path = corpusPath();
    in.search_text = settingOr<QString>(m_controllers, "comboBoxSearchTerm", {});
    in.words = settingOr(m_controllers, "checkBoxWords", true);
    in.case_sensitive = settingOr(m_controllers, "checkBoxCase", false);
    in.regex = settingOr(m_controllers, "checkBoxRegex", false);
    in.adv_search = settingOr(m_controllers, "checkBoxAdvSearch", false);
    in.list_types = settingOr<QStringList>(m_preferences, "comboBoxListTypes", {});
    in.list_type = settingOr<QString>(m_preferences, "comboBoxListType", {});
    in.list_search = adv.groupBoxListSearch;
    in.search_terms = adv.listWidgetSearchTerms;
    in.context_search = adv.groupBoxContextSearch;
    in.context_terms = adv.listWidgetContextTerms;
    in.context_words = adv.checkBoxContextWords;
    in.context_case = adv.checkBoxContextCase;
    in.context_regex = adv.checkBoxContextRegex;
    in.span_from = adv.spinBoxSpanFrom;
    in.span_to = adv.spinBoxSpanTo;
    in.not_in_context = adv.radioButtonNotInContext;
    in.or_condition = adv.radioButtonOR;
    in.sql_search = adv.groupBoxSQLSearch;
    in.sql_conditions = adv.listWidgetSearchSQL;
    in.swap_spans = swapsContextSpans() && settings_store().global.direction.radioButtonRTL;
    return in;
}

void SearchTool::showNoHits()
{
    // A search that failed has said why; "No hits found!" on top would only hide it.
    if (!m_searchWarned)
        showWarning(QStringLiteral("No hits found!"));
}

bool SearchTool::isSearching() const { return m_launcher->isRunning(); }

void SearchTool::findHits()
{
    // Timing starts before the settings are read, so the reported time covers building the records
    // as well as the engine run.
    QElapsedTimer started;
    started.start();
    startSearch(searchInputs(), started);
}

void SearchTool::findHitsForText(const QString &text)
{
    QElapsedTimer started;
    started.start();
    // The changes below touch this copy alone; the stored search term and settings keep their
    // values.
    SearchInputs inputs = searchInputs();
    inputs.search_text = text;
    inputs.list_search = false;
    startSearch(inputs, started);
}

void SearchTool::startSearch(const SearchInputs &inputs, const QElapsedTimer &started)
{
    // 1-6: start time and the three records.
    const SearchRecords records = build_search_records(inputs);
    // 7: the guards.
    SearchGuards guards = searchGuards();
    // Set after the virtual call, so a tool's searchGuards() need not fill it and cannot override
    // it. The guards come before createEngine and startEngine, so a refused start leaves the
    // viewer and a running search untouched.
    guards.running = isSearching();
    if (const QString message = search_guard_message(guards, records.params); !message.isEmpty()) {
        showWarning(message);
        return;
    }
    startEngine(createEngine(records), started);
}

void SearchTool::startEngine(std::unique_ptr<SearchEngine> engine, const QElapsedTimer &started)
{
    // 8: clear the viewer, disable Start.
    clearViewer();
    m_controller->setSearching(true);
    m_startTime = started;
    // Both flags describe the latest search and are reset before launch; otherwise an earlier
    // cancellation or warning would be reported for this one.
    m_cancelled = false;
    m_searchWarned = false;
    // 9: a new worker on a new thread; the launcher's signalThreadFinished runs threadFinished.
    auto *worker = new Searcher(std::move(engine));
    m_worker = worker;
    // The worker emits from its own thread; queued connections run the receivers in the GUI
    // thread's event loop, where widgets may be used. All are made before launch, so no early
    // signal is missed.
    connect(worker, &Searcher::signalProgress, this, &SearchTool::signalProgress, Qt::QueuedConnection);
    connect(worker, &Searcher::signalTime, this, &SearchTool::signalTime, Qt::QueuedConnection);
    connect(
        worker, &Searcher::signalWarning, this,
        [this](const QString &message) {
            m_searchWarned = true; // before the box, whose event loop may deliver the result
            showWarning(message);
        },
        Qt::QueuedConnection);
    connect(
        worker, &Searcher::signalResult, this,
        [this](const QVariant &result) {
            showResult(result);
            Q_EMIT signalResultShown();
        },
        Qt::QueuedConnection);
    connect(worker, &Searcher::signalStatus, this, &SearchTool::signalStatus, Qt::QueuedConnection);
    connect(
        worker, &Searcher::signalCancelled, this, [this] { m_cancelled = true; }, Qt::QueuedConnection);
    m_launcher->launch(worker, &Searcher::start, &Searcher::signalFinished);
}

void SearchTool::threadFinished()
{
    if (isSearching())
        return; // a finished signal of an earlier thread
    m_controller->setSearching(false);
    if (PagedTableViewer *table = tableViewer()) {
        // Selecting row 0 makes it current, and clearing the selection leaves it current, so
        // keyboard movement starts at the top with nothing highlighted.
        table->table()->selectRow(0);
        table->table()->clearSelection();
    }
    if (m_cancelled)
        Q_EMIT signalStatus(QStringLiteral("The search was cancelled."));
    // Converts nanoseconds to seconds: 2500000000 gives 2.5. The time is sent for a cancelled
    // search too.
    Q_EMIT signalTime(timeLabel(), double(m_startTime.nsecsElapsed()) / 1e9);
}

// Only asks the worker to stop; Start stays disabled until threadFinished runs. With no search
// running it does nothing.
void SearchTool::cancelSearch()
{
    if (isSearching() && m_worker)
        m_worker->cancel();
}
