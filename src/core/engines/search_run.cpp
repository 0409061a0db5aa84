// Implements the engine-independent search run and the cached rebuild-or-reuse step.
#include "engines/search_run.h"

#include "db/database.h"
#include "db/result_store.h"
#include "db/sql_functions.h"
#include "engines/database_errors.h"
#include "engines/run_control.h"

#include <QElapsedTimer>

void RunContext::warn(const QString &text) const
{
    // A cancelled run's statements fail with "interrupted"; that is no fault to show.
    if (onWarning && !cancelled())
        onWarning(text);
}

void RunContext::warn(const QString &sentence, const QString &databaseMessage) const
{
    warn(DatabaseErrors::warning(sentence, databaseMessage));
}

void CachedSearch::search(Database &db, RunContext &ctx)
{
    const CacheRule rule = cacheRule();
    if (cache_matches(db, rule)) {
        ctx.status(reuseStatus());
    } else {
        for (const QString &text : rebuildStatuses())
            ctx.status(text);
        collect(db, ctx);
        if (ctx.cancelled())
            return;
        Transaction rebuild(db, Transaction::Kind::Immediate);
        if (Status st = rebuild.begin(); !st) {
            ctx.warn(DatabaseErrors::kCreateTable, st.errorText());
            return;
        }
        if (Status st = recreate_result_table(db, rule, createResultTableSql()); !st) {
            ctx.warn(DatabaseErrors::kCreateTable, st.errorText());
            return;
        }
        if (ctx.cancelled())
            return;
        const FillOutcome outcome = fill(db, ctx);
        if (ctx.cancelled())
            return;
        if (outcome != FillOutcome::Failed) {
            if (outcome == FillOutcome::Reusable) {
                if (Status st = write_info_table(db, infoRow()); !st)
                    ctx.warn(DatabaseErrors::kInsertInfo, st.errorText());
            }
            if (Status st = rebuild.commit(); !st)
                ctx.warn(DatabaseErrors::kUpdate, st.errorText());
        }
    }
    if (!ctx.cancelled())
        read(db, ctx);
}

Status prepare_search_connection(Database &db, bool searchWithCase)
{
    if (Status st = register_sql_functions(db, searchWithCase); !st)
        return st;
    // A search reads the pages its hit query touched again for the context around the hits; SQLite's
    // default page cache (2 MB) has dropped them by then once a search has more than a few hundred hits.
    if (Status st = db.exec("PRAGMA cache_size = -65536"); !st) // KiB: 64 MiB at most, freed with the connection
        return st;
    // A corpus attached beside its results file is read as much as a corpus that is the main file.
    if (!db.sourcePath().isEmpty())
        if (Status st = db.exec("PRAGMA source.cache_size = -65536"); !st)
            return st;
    return db.exec(searchWithCase ? "PRAGMA case_sensitive_like = true" : "PRAGMA case_sensitive_like = false");
}

RunOutcome run_search(SearchEngine &engine, RunContext &ctx, RunControl *control)
{
    QElapsedTimer timer;
    timer.start();
    if (control && !ctx.progress.cancel)
        ctx.progress.cancel = control->flag();
    if (control)
        ctx.control = control;
    ctx.progress.report(-1);
    {
        auto db = open_search_database(engine.corpusPath());
        if (!db) {
            ctx.warn(DatabaseErrors::kSelect, db.errorText());
        } else {
            RunControlAttach attached(control, *db);
            if (Status st = prepare_search_connection(*db, engine.searchWithCase()); !st)
                ctx.warn(DatabaseErrors::kSelect, st.errorText());
            else if (!ctx.cancelled())
                engine.search(*db, ctx);
        }
    }
    const bool cancelled = ctx.cancelled() || (control && control->cancelled());
    if (!cancelled && ctx.onResult)
        ctx.onResult();
    ctx.progress.report(100);
    if (ctx.onTime)
        ctx.onTime(engine.timeLabel(), double(timer.nsecsElapsed()) / 1e9);
    return cancelled ? RunOutcome::Cancelled : RunOutcome::Finished;
}
