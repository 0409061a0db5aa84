// The run every search worker follows, independent of the engine: open and prepare a connection of its
// own, apply the cache rule, rebuild or reuse the result tables, read the rows, report progress and time.
#pragma once

#include "engines/result_cache.h"
#include "progress.h"
#include "result.h"

#include <QString>
#include <QVariant>
#include <functional>

class Database;
class RunControl;

// Where a run reports; every callback is called on the run's thread.
struct RunContext {
    Progress progress;                                   // -1 at start, 100 at the end; status texts; cancel flag
    std::function<void(const QString &)> onWarning;      // text for a warning box
    std::function<void(const QString &, double)> onTime; // the run's own timing: label, seconds
    std::function<void()> onResult;                      // a finished (not cancelled) run's result is ready
    // A first part of the result in its final order while the rest is still being made (KWIC with "No sort":
    // the first lines); the whole result follows through onResult. Unset: no part is made.
    std::function<void(const QVariant &)> onPartialResult;
    // The whole result while its tables are written (KWIC lines of a new search, as a KwicLinesView valid during
    // the call), called on another thread, so that a caller that only prints them can do so meanwhile; the run
    // ends after the call returns, and onResult follows as usual. A result handed out here is not kept (nor put
    // in its display order): takeResult then gives an empty one. The caller must not read the result tables
    // before the run has ended. Unset: the result comes with onResult.
    std::function<void(const QVariant &)> onResultBeforeStored;
    RunControl *control = nullptr; // the run's control (run_search sets it), for nested runs

    bool cancelled() const { return progress.cancelled(); }
    void status(const QString &text) const { progress.status(text); }
    // Shows nothing once the run is cancelled.
    void warn(const QString &text) const;
    // The fixed sentence of DatabaseErrors, a line break and the database's message.
    void warn(const QString &sentence, const QString &databaseMessage) const;
};

// One engine's part of a run. Created by the worker from its copied parameter records; lives on the
// run's thread; keeps its own result record, which the worker emits after a finished run.
class SearchEngine {
public:
    virtual ~SearchEngine() = default;
    virtual QString corpusPath() const = 0;
    virtual bool searchWithCase() const = 0; // REGEXP case mode and case_sensitive_like
    virtual QString timeLabel() const = 0;   // "Time taken (creating KWIC display):"
    // Everything between preparing the connection and reading the rows; failures are reported
    // through ctx.warn and the run goes on. Cached engines leave this to CachedSearch.
    virtual void search(Database &db, RunContext &ctx) = 0;
    // The result record after a finished run, for the worker's signalResult (the engine's own type).
    virtual QVariant takeResult() { return {}; }
    // Work left for after the result was handed out (run_search calls it on the same connection).
    virtual void afterResult(Database &) {}
};

// An engine that keeps its result as a result table plus an info table (the cache rule).
class CachedSearch : public SearchEngine {
public:
    // "KWIC": statuses "Using KWIC cache" and "Creating new KWIC tables".
    virtual QString cacheName() const = 0;
    virtual QString reuseStatus() const { return "Using " + cacheName() + " cache"; }
    // Emitted in order when the tables are rebuilt.
    virtual QStringList rebuildStatuses() const { return {"Creating new " + cacheName() + " tables", QString()}; }
    // The tables and the current parameters; fields in the info table's column order.
    virtual CacheRule cacheRule() const = 0;
    // The CREATE TABLE statement of the result table.
    virtual QString createResultTableSql() const = 0;
    // Reads what the rebuild will write, before any table is touched (so that reading holds no write lock
    // and a cancelled or failed read leaves the previous tables as they were). Nothing by default.
    virtual void collect(Database &, RunContext &) {}
    // What a fill left: rows to keep and reuse; rows to keep but never reuse (an incomplete result: no info
    // row is written); or rows that could not be written (the rebuild is rolled back).
    enum class FillOutcome { Reusable, Incomplete, Failed };
    // Fills the new result table and computes what derives from it (sort scores, ...).
    virtual FillOutcome fill(Database &db, RunContext &ctx) = 0;
    // The info row written after fill(); by default the cache rule. Engines whose info row holds
    // values known only after filling (counts) override it.
    virtual CacheRule infoRow() const { return cacheRule(); }
    // Reads the rows to show into the engine's result record.
    virtual void read(Database &db, RunContext &ctx) = 0;

    // The cache rule, then rebuild or reuse, then read. A rebuild collects, then drops the old tables,
    // creates and fills the new ones and writes the info row in one transaction: one sync of the file, and
    // a cancelled or failed rebuild leaves the previous tables and their info row. A large old result table
    // is retired in that transaction rather than dropped (recreate_result_table) and dropped by afterResult.
    void search(Database &db, RunContext &ctx) override;
    void afterResult(Database &db) override;

private:
    QString m_retired; // the old result table to drop after the result was handed out
};

enum class RunOutcome { Finished, Cancelled };

// Registers REGEXP and STR_REV in the case mode and sets case_sensitive_like on a fresh connection.
Status prepare_search_connection(Database &db, bool searchWithCase);

// The whole run on the calling thread: progress -1, own connection (ReadWrite) attached to the control
// while open (the control also goes into ctx.control, so that runs nested in the engine attach theirs),
// search, onResult unless cancelled, the engine's afterResult, progress 100 and time. Returns Cancelled when the control was
// cancelled, in which case the engine's result must not be shown as a finished result.
RunOutcome run_search(SearchEngine &engine, RunContext &ctx, RunControl *control = nullptr);
