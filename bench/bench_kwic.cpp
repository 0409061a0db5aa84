// KWIC searches on a synthetic 10-million-token corpus, each beside the bare hit query, a minimal fill and the
// floor of a fresh search (the bare hit query and the write alone).
#include "bench_registry.h"
#include "synthetic_kwic_corpus.h"

#include "db/database.h"
#include "db/sql_functions.h"
#include "engines/hits/hit_statement.h"
#include "engines/kwic/kwic_engine.h"
#include "engines/kwic/kwic_lines.h"
#include "engines/kwic/kwic_table.h"
#include "engines/result_cache.h"
#include "engines/search_run.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <algorithm>
#include <functional>
#include <sqlite3.h>

namespace {

constexpr int kSpan = 5;

double seconds(const QElapsedTimer &timer) { return double(timer.nsecsElapsed()) / 1e9; }

KwicParams benchParams(const QString &path, const QString &query) { return synthetic_kwic_params(path, query, kSpan); }

QList<HitStatement> hitStatements(Database &db, const KwicParams &p)
{
    return hit_statements(db, p, ContextParams(), SQLParams()).value();
}

// The bare hit query: every hit row read, no context. Returns the hit count.
qint64 bareHits(Database &db, const KwicParams &p)
{
    qint64 n = 0;
    for (const HitStatement &s : hitStatements(db, p))
        n += qint64(read_hits(db, s)->size());
    return n;
}

// The minimal fill: for every hit the 2·S+1 rows R0.id − S .. R0.id + S by id range, rendered as
// type || type_ws, inserted into a table of the kwic table's shape. Returns the rows inserted.
qint64 minimalFill(Database &db, const KwicParams &p)
{
    (void)db.exec("DROP TABLE IF EXISTS kwic_reference");
    (void)db.exec(kwic_create_table_sql(p.span_size, QStringLiteral("kwic_reference")).toStdString());
    Transaction tx(db);
    auto rows = db.prepare("SELECT doc_id, type || type_ws FROM corpus WHERE id BETWEEN ? AND ?");
    QStringList marks;
    for (int i = 0; i < 9 + 2 * p.span_size; ++i)
        marks << "?";
    auto insert = db.prepare(("INSERT INTO kwic_reference VALUES (" + marks.join(',') + ")").toStdString());
    auto docs = db.prepare("SELECT doc_file_name, token_count FROM docs WHERE doc_id = ?");
    std::vector<std::string> cells(size_t(2 * p.span_size + 1));
    qint64 kwicId = 0;
    for (const HitStatement &s : hitStatements(db, p)) {
        const std::vector<Hit> hits = read_hits(db, s).value();
        for (const Hit &hit : hits) {
            sqlite3_stmt *r = rows->handle();
            sqlite3_bind_int64(r, 1, hit.id - p.span_size);
            sqlite3_bind_int64(r, 2, hit.id + p.span_size);
            size_t c = 0;
            while (sqlite3_step(r) == SQLITE_ROW && c < cells.size()) {
                const bool same = sqlite3_column_int64(r, 0) == hit.doc_id;
                const char *text = reinterpret_cast<const char *>(sqlite3_column_text(r, 1));
                cells[c++] = same && text ? std::string(text, size_t(sqlite3_column_bytes(r, 1))) : std::string();
            }
            sqlite3_reset(r);
            sqlite3_stmt *d = docs->handle();
            sqlite3_bind_int64(d, 1, hit.doc_id);
            sqlite3_step(d);
            sqlite3_stmt *h = insert->handle();
            sqlite3_bind_int64(h, 1, ++kwicId);
            sqlite3_bind_int64(h, 2, hit.doc_id);
            sqlite3_bind_int64(h, 3, hit.doc_token_id);
            sqlite3_bind_text(h, 4, reinterpret_cast<const char *>(sqlite3_column_text(d, 0)), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(h, 5, sqlite3_column_int64(d, 1));
            sqlite3_bind_int64(h, 6, s.hit_size);
            for (int k = 7; k <= 9; ++k)
                sqlite3_bind_null(h, k);
            for (int col = 0; col < 2 * p.span_size; ++col)
                sqlite3_bind_text(h, 10 + col, cells[size_t(col)].data(), int(cells[size_t(col)].size()),
                                  SQLITE_STATIC);
            sqlite3_step(h);
            sqlite3_reset(h);
            sqlite3_reset(d);
        }
    }
    (void)tx.commit();
    (void)db.exec("DROP TABLE kwic_reference");
    return kwicId;
}

// The floor of a fresh search: the bare hit statement, then only the write that every fresh search makes (both
// tables created, the search's lines written by the engine's own insert, the info row, one commit), nothing
// read around the hits, on a connection prepared as a search's. The tables are named kwic_floor and
// kwic_floor_info.
void searchFloor(Database &db, const KwicParams &p, const KwicLines &lines, const CacheRule &rule)
{
    (void)bareHits(db, p);
    Transaction tx(db, Transaction::Kind::Immediate);
    (void)recreate_result_table(db, rule, kwic_create_table_sql(p.span_size, rule.resultTable));
    (void)kwic_insert_lines(db, lines, rule.resultTable);
    (void)write_info_table(db, rule);
    (void)tx.commit();
}

// The bare scan of the stored kwic table: every column of every row stepped through, nothing kept. The
// floor of re-reading a cached result from the database.
void scanKwicTable(Database &db, int spanSize)
{
    auto stmt = db.prepare(
        ("SELECT " + KwicLines::column_names(spanSize).join(',') + " FROM kwic ORDER BY kwic_id").toStdString());
    sqlite3_stmt *h = stmt->handle();
    const int columns = sqlite3_column_count(h);
    while (sqlite3_step(h) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(h, c) == SQLITE_TEXT) {
                (void)sqlite3_column_text(h, c);
                (void)sqlite3_column_bytes(h, c);
            } else {
                (void)sqlite3_column_int64(h, c);
            }
        }
    }
}

// Times one search; `shown` receives its lines, as the tool showing them holds them.
double timeKwic(const KwicParams &p, KwicLinesPtr *shown = nullptr)
{
    RunContext ctx;
    QElapsedTimer timer;
    timer.start();
    KwicLinesPtr lines = run_kwic(p, ContextParams(), SQLParams(), ctx);
    const double s = seconds(timer);
    if (shown)
        *shown = std::move(lines);
    return s;
}

// The median of several runs of `once` (seconds each): a quick figure moves by milliseconds from run to run on
// a shared machine, so it is taken nine times; one over half a second once. `prepare` runs before each run,
// outside the timing.
double medianSeconds(const std::function<double()> &once, const std::function<void()> &prepare = {})
{
    std::vector<double> runs;
    do {
        if (prepare)
            prepare();
        runs.push_back(once());
    } while (runs.front() < 0.5 && runs.size() < 9);
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

} // namespace

LEXORIA_BENCH(kwic_synthetic_10m)
{
    double buildSeconds = 0;
    const QString path = synthetic_kwic_corpus(ctx.out_dir.isEmpty() ? QDir::tempPath() : ctx.out_dir, &buildSeconds);
    if (path.isEmpty()) {
        std::printf("kwic: could not build the synthetic corpus\n");
        return;
    }
    if (buildSeconds > 0)
        ctx.report("kwic.synthetic_10m.build_s", buildSeconds, "s");
    // "the||th*": two alternatives whose hits overlap (every "the" is also a "th*"), each span one line.
    const QList<QPair<QString, QString>> searches{{"frequent", "the"},  {"mid", "middling"},
                                                  {"rare", "rarity"},   {"wildcard", "th*"},
                                                  {"phrase", "of the"}, {"alternatives", "the||th*"}};
    QHash<QString, double> freshOf;
    for (const auto &[name, query] : searches) {
        const KwicParams p = benchParams(path, query);
        auto db = Database::open(path, OpenMode::ReadWrite);
        (void)register_sql_functions(*db, false);
        (void)db->exec("PRAGMA secure_delete = OFF");
        (void)db->exec("DROP TABLE IF EXISTS kwic_info");
        qint64 hits = 0;
        qint64 filled = 0;
        QElapsedTimer timer;
        // Each reference run gets a connection of its own (opened outside the timing), as each search does:
        // a connection that ran the same statement before would find its pages in its own cache.
        const auto onNewConnection = [&](const std::function<void(Database &)> &run, bool asSearch = false) {
            auto own = Database::open(path, OpenMode::ReadWrite);
            (void)(asSearch ? prepare_search_connection(*own, false) : register_sql_functions(*own, false));
            timer.restart();
            run(*own);
            return seconds(timer);
        };
        const double bare = medianSeconds([&] { return onNewConnection([&](Database &d) { hits = bareHits(d, p); }); });
        const double fill =
            medianSeconds([&] { return onNewConnection([&](Database &d) { filled = minimalFill(d, p); }); });
        // Dropping the previous search's table (a million lines after the frequent word) is timed on its
        // own, so that each fresh figure is the search's own work, as the references are.
        timer.restart();
        (void)db->exec("DROP TABLE IF EXISTS kwic");
        const double dropPrevious = seconds(timer);
        // Cached twice: while the fresh result is still shown (held), and once nothing holds it any more.
        KwicLinesPtr shown;
        const double fresh = medianSeconds([&] { return timeKwic(p, &shown); },
                                           [&] {
                                               shown.reset();
                                               (void)db->exec("DROP TABLE IF EXISTS kwic_info");
                                               (void)db->exec("DROP TABLE IF EXISTS kwic");
                                           });
        const int lines = shown->hit_count();
        // A copy for the floor's write, which nothing holds, in kwic_id order as a search writes its lines.
        KwicLines written = *shown;
        std::sort(written.lines.begin(), written.lines.end(),
                  [](const KwicLine &a, const KwicLine &b) { return a.kwic_id < b.kwic_id; });
        const double cachedShown = medianSeconds([&] { return timeKwic(p); });
        shown.reset();
        const double cached = medianSeconds([&] { return timeKwic(p); });
        const double scan =
            medianSeconds([&] { return onNewConnection([&](Database &d) { scanKwicTable(d, p.span_size); }); });
        CacheRule floorRule = kwic_cache_rule(p, ContextParams(), SQLParams());
        floorRule.resultTable = QStringLiteral("kwic_floor");
        floorRule.infoTable = QStringLiteral("kwic_floor_info");
        const auto dropFloor = [&] {
            (void)db->exec("DROP TABLE IF EXISTS kwic_floor_info");
            (void)db->exec("DROP TABLE IF EXISTS kwic_floor");
        };
        const double writeFloor = medianSeconds(
            [&] { return onNewConnection([&](Database &d) { searchFloor(d, p, written, floorRule); }, true); },
            dropFloor);
        dropFloor();
        const QString prefix = QStringLiteral("kwic.synthetic_10m.%1.").arg(name);
        ctx.report(prefix + "hits", double(hits), "hits");
        ctx.report(prefix + "lines", double(lines), "lines");
        ctx.report(prefix + "minimal_fill_lines", double(filled), "lines");
        ctx.report(prefix + "bare_hits_s", bare, "s");
        ctx.report(prefix + "minimal_fill_s", fill, "s");
        ctx.report(prefix + "fresh_s", fresh, "s");
        ctx.report(prefix + "cached_shown_s", cachedShown, "s");
        ctx.report(prefix + "cached_s", cached, "s");
        ctx.report(prefix + "table_scan_s", scan, "s");
        ctx.report(prefix + "drop_previous_s", dropPrevious, "s");
        ctx.report(prefix + "fresh_over_fill", fresh / fill, "x");
        ctx.report(prefix + "fresh_over_bare", fresh / bare, "x");
        ctx.report(prefix + "floor_s", writeFloor, "s");
        ctx.report(prefix + "floor_over_bare", writeFloor / bare, "x");
        ctx.report(prefix + "fresh_over_floor", fresh / writeFloor, "x");
        ctx.report(prefix + "cached_shown_over_fresh", cachedShown / fresh, "x");
        ctx.report(prefix + "cached_over_fresh", cached / fresh, "x");
        ctx.report(prefix + "cached_over_table_scan", cached / scan, "x");
        freshOf[name] = fresh;
    }
    // The overlapping alternatives against their two searches made one after the other.
    ctx.report("kwic.synthetic_10m.alternatives.fresh_over_singles",
               freshOf["alternatives"] / (freshOf["frequent"] + freshOf["wildcard"]), "x");
}
