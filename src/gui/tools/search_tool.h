// The searching tool: the shared search start, worker thread wiring, cancellation and table operations.
#pragma once

#include "engines/search_start.h"
#include "tools/searcher.h"
#include "tools/tool.h"

#include <QElapsedTimer>
#include <QPointer>
#include <memory>

class PagedTableViewer;
class QScrollArea;
class SearchController;
class SearchEngine;
class WorkerLauncher;

// Base of the tools that search (all but "Wordcloud" and "ChatAI" search the corpus; those two build
// on it for the shared pieces they use). Owned by the main window, GUI thread only. A tool gives:
//   - its Controllers and Preferences groups (from settings_store(); not owned),
//   - its viewer (setViewer; for table tools a PagedTableViewer),
//   - createEngine(): the core engine built from the copied records, run by a Searcher on a new thread of the
//     tool's WorkerLauncher (which owns the threads; a tool destroyed mid-search cancels it and waits),
//   - showResult(): the engine's result record arriving from the worker,
//   - timeLabel(), datatables() and the guards that apply to it.
// One search at a time: a second Start while the thread runs is refused with "Wait for the previous
// action to finish."; Stop or Escape cancels the running search, which then shows no result.
class SearchTool : public Tool {
    Q_OBJECT
public:
    SearchTool(const QString &label, SettingsGroup &controllers, SettingsGroup &preferences, QWidget *parent = nullptr);
    ~SearchTool() override;

    SearchController *controller() const { return m_controller; }
    SettingsGroup &controllers() const { return m_controllers; }
    SettingsGroup &preferences() const { return m_preferences; }
    // The corpus format read by set_format_and_list_types ("raw_files" or "word_list").
    QString corpusFormat() const { return m_corpusFormat; }

    // The tool interface.
    void setupInterface() override;
    void setupTheme(bool controls_at_top) override;
    void setFocus() override;
    void set_format_and_list_types() override;
    void set_list_type(const QString &value) override;
    void clear_tool() override;
    ToolContents save_contents() override;
    Status save_datatables(const QString &zip_path) override;
    bool has_datatables() const override { return !datatables().isEmpty(); }
    void copy_contents() override;
    void select_all_contents() override;
    QStringList get_headers() const override;
    QList<SettingsGroup *> getSettings() override { return {&m_preferences, &m_controllers}; }
    // The shared page: the "Display Type" row over Preferences, announcing the settings key of the tool's row
    // in the tool table. Tools with more settings give their own.
    ToolSettingsPage *createSettingsPage(QWidget *parent) override;
    void updateSizing() override;
    void findHits() override;
    // A search of `text` (a jump from another tool): the advanced search list, when in force, does not replace
    // it; the context and metadata conditions still apply.
    void findHitsForText(const QString &text);
    void threadFinished() override;

    // The worker thread of the latest search is running.
    bool isSearching() const;
    // Cancels the running search (Stop, Escape); the tool returns to idle when its thread ends.
    void cancelSearch();
    Searcher *worker() const { return m_worker; }

Q_SIGNALS:
    // The result record of a finished search has been shown.
    void signalResultShown();

protected:
    // "Time taken (creating KWIC results): "
    virtual QString timeLabel() const = 0;
    // The tables "Save Current Tab Database Tables..." writes, in order; empty when it has none.
    virtual QStringList datatables() const { return {}; }
    // Which guards apply beyond the first two (empty query, size limit).
    virtual SearchGuards searchGuards() const { return {}; }
    // KWIC, Cluster, Collocate, Word, Keyword: right-to-left text swaps the context spans.
    virtual bool swapsContextSpans() const { return false; }
    // The list-type rule of the Word and Keyword tools.
    virtual bool wordAndKeywordListTypes() const { return false; }
    // Keeps the stored list type when the stored list types offer it (in any case), otherwise stores the first of
    // them, or the empty text when there is none (the Word and Keyword tools, whose corpora change kind).
    void keepOfferedListType();
    // N-Gram: the advanced search dialog has the search query list alone.
    virtual bool advancedSearchListOnly() const { return false; }
    // Step 2: the settings a search reads; tools add their own fields to the records in createEngine.
    virtual SearchInputs searchInputs() const;
    // The engine for one search, built from the copied records; nullptr when the tool has none yet.
    virtual std::unique_ptr<SearchEngine> createEngine(const SearchRecords &records) = 0;
    // The engine's result record, on the GUI thread.
    virtual void showResult(const QVariant &result) = 0;
    // Empties the viewer (step 8 and clear_tool). Table tools: clear_view of the table viewer.
    virtual void clearViewer();
    // The table viewer of a table tool; nullptr otherwise.
    virtual PagedTableViewer *tableViewer() const { return nullptr; }

    // "No hits found!" for a result without rows, unless the search that gave it warned already (one box
    // for one failed search).
    void showNoHits();
    // The viewer, laid out above the controller with stretch 1.
    void setViewer(QWidget *viewer);
    // Steps 8 and 9 of a start: clears the viewer, disables Start and runs `engine` on a new worker
    // thread; `started` is the start time threadFinished reports. For starts other than findHits
    // (the KWIC collocate view); the caller applies its own guards first.
    void startEngine(std::unique_ptr<SearchEngine> engine, const QElapsedTimer &started);

private:
    void layoutPieces(bool controlsAtTop);
    // Steps 2 to 9 of a start from these inputs.
    void startSearch(const SearchInputs &inputs, const QElapsedTimer &started);

    SettingsGroup &m_controllers;
    SettingsGroup &m_preferences;
    SearchController *m_controller = nullptr;
    QScrollArea *m_controllerArea = nullptr;
    QWidget *m_viewer = nullptr;
    QString m_corpusFormat;
    WorkerLauncher *m_launcher = nullptr;
    QPointer<Searcher> m_worker; // the worker of the latest search (lives on its thread)
    QElapsedTimer m_startTime;
    bool m_cancelled = false;    // the latest search was cancelled
    bool m_searchWarned = false; // the latest search's worker sent a warning
};
