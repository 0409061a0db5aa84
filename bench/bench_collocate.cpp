// Collocates (span 5/5) of a mid-frequency word and of the most frequent word of the 10M-token synthetic corpus,
// each beside the bare hit statement, a bare window read and a bare write of the ids column, in the same run.
#include "bench_memory.h"
#include "bench_registry.h"
#include "synthetic_wordlist_corpus.h"

#include "db/database.h"
#include "engines/collocate/collocate_engine.h"
#include "engines/hits/hit_statement.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kSpan = 5;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double msSince(const QElapsedTimer &timer) { return double(timer.nsecsElapsed()) / 1e6; }

void releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// The lower-cased form whose frequency is nearest `freq` (the largest for freq < 0).
QString formNear(const QString &path, qint64 freq)
{
    auto db = Database::open(path, OpenMode::ReadOnly);
    const std::string sql = freq < 0 ? "SELECT type_lc FROM lexicon GROUP BY type_lc ORDER BY SUM(freq) DESC LIMIT 1"
                                     : "SELECT type_lc FROM lexicon GROUP BY type_lc ORDER BY ABS(SUM(freq) - "
                                           + std::to_string(freq) + ") LIMIT 1";
    return db ? db->scalar(sql)->toString() : QString();
}

Params nodeParams(const QString &path, const QString &node)
{
    Params p;
    p.corpus_path = path;
    p.search_query = node;
    return p;
}

// The bare hit statement: every hit's corpus row (id, document, position), nothing around it.
std::vector<Hit> bareHits(const QString &path, const QString &node)
{
    auto db = Database::open(path, OpenMode::ReadOnly);
    std::vector<Hit> all;
    const QList<HitStatement> statements = hit_statements(*db, nodeParams(path, node), {}, {}).value();
    for (const HitStatement &s : statements) {
        std::vector<Hit> hits = read_hits(*db, s).value();
        all.insert(all.end(), hits.begin(), hits.end());
    }
    return all;
}

// The bare window read: for every hit the rows R0.id − S .. R0.id + S by id range, each row's type_id stepped to.
qint64 bareWindowRead(const QString &path, const std::vector<Hit> &hits)
{
    auto db = Database::open(path, OpenMode::ReadOnly);
    (void)db->exec("BEGIN");
    auto stmt = db->prepare("SELECT type_id FROM corpus WHERE id BETWEEN ?1 AND ?2");
    sqlite3_stmt *h = stmt->handle();
    qint64 sum = 0;
    for (const Hit &hit : hits) {
        sqlite3_bind_int64(h, 1, hit.id - kSpan);
        sqlite3_bind_int64(h, 2, hit.id + kSpan);
        while (sqlite3_step(h) == SQLITE_ROW)
            sum += sqlite3_column_int64(h, 0);
        sqlite3_reset(h);
    }
    (void)db->exec("COMMIT");
    return sum;
}

// The bare write of the ids column: the result's keys and ids into a new table, one transaction.
void bareIdsWrite(const QString &path, const CollocateResult &result)
{
    auto db = Database::open(path, OpenMode::ReadWrite);
    (void)db->exec(
        "BEGIN IMMEDIATE; DROP TABLE IF EXISTS collocates_reference;"
        "CREATE TABLE collocates_reference (type TEXT NOT NULL, ids TEXT NOT NULL)");
    auto insert = db->prepare("INSERT INTO collocates_reference VALUES (?, ?)");
    for (const CollocateRow &row : result.rows) {
        insert->bind(1, row.type);
        sqlite3_bind_text(insert->handle(), 2, row.ids.constData(), int(row.ids.size()), SQLITE_STATIC);
        (void)insert->exec();
        (void)insert->reset();
    }
    (void)db->exec("COMMIT");
}

// The bare lexicon scan: the type_id, frequency and lower-cased form of every lexicon row stepped to, as the
// engine reads them for the collocate keys and their corpus frequencies.
qint64 bareLexiconScan(const QString &path)
{
    auto db = Database::open(path, OpenMode::ReadOnly);
    auto stmt = db->prepare("SELECT type_id, freq, type_lc FROM lexicon");
    sqlite3_stmt *h = stmt->handle();
    qint64 sum = 0;
    while (sqlite3_step(h) == SQLITE_ROW)
        sum += sqlite3_column_int64(h, 1) + sqlite3_column_bytes(h, 2);
    return sum;
}

// One node: `runs` rounds of the references and the engine; medians, and the largest peak of memory (the process's
// and what a run added to the resident size it started from).
void measure(const BenchContext &ctx, const QString &path, const QString &name, const QString &node, int runs)
{
    CollocateParams p;
    static_cast<Params &>(p) = nodeParams(path, node);
    p.list_type = QStringLiteral("type");
    p.span_left = kSpan;
    p.span_right = kSpan;
    p.likelihood_measure_threshold = QStringLiteral("All values");

    std::vector<double> hitsMs, windowMs, lexiconMs, idsMs, runMs;
    std::vector<Hit> hits;
    std::optional<CollocateResult> result;
    double peak = 0, added = 0;
    qint64 bareHitCount = 0;
    QElapsedTimer timer;
    // A first run outside the timing gives the rows whose ids the bare write writes.
    {
        RunContext first;
        result = run_collocate(p, {}, {}, first);
    }
    // The references and the engine alternate, so that the machine's load falls on all alike.
    for (int run = 0; run < runs; ++run) {
        timer.start();
        hits = bareHits(path, node);
        hitsMs.push_back(msSince(timer));
        bareHitCount = qint64(hits.size());
        timer.restart();
        bareWindowRead(path, hits);
        windowMs.push_back(msSince(timer));
        timer.restart();
        bareLexiconScan(path);
        lexiconMs.push_back(msSince(timer));
        timer.restart();
        bareIdsWrite(path, *result);
        idsMs.push_back(msSince(timer));
        result.reset();
        std::vector<Hit>().swap(hits);
        // What the previous runs freed goes back to the system, so that the run's own peak shows.
        releaseFreedMemory();
        resetPeakMemory();
        const double before = memoryMiB("VmRSS:");
        RunContext engine;
        timer.restart();
        result = run_collocate(p, {}, {}, engine);
        runMs.push_back(msSince(timer));
        const double high = memoryMiB("VmHWM:");
        peak = std::max(peak, high);
        added = std::max(added, high - before);
    }
    qint64 ids = 0, windowTokens = 0;
    for (const CollocateRow &row : result->rows) {
        ids += qint64(row.ids.count(",")) + 1;
        windowTokens += row.freq_lr;
    }
    const double collocates = median(runMs), bare = median(hitsMs), window = median(windowMs),
                 lexicon = median(lexiconMs), idsWrite = median(idsMs);
    const QString prefix = QStringLiteral("collocate_10M_%1_").arg(name);
    ctx.report(prefix + "hits", double(bareHitCount), "hits");
    ctx.report(prefix + "bare_hits_ms", bare, "ms");
    ctx.report(prefix + "window_read_ms", window, "ms");
    ctx.report(prefix + "lexicon_scan_ms", lexicon, "ms");
    ctx.report(prefix + "ids_write_ms", idsWrite, "ms");
    ctx.report(prefix + "collocates_ms", collocates, "ms");
    ctx.report(prefix + "ratio_to_window_read", collocates / std::max(window, 0.001), "x");
    ctx.report(prefix + "ratio_to_window_read_and_ids_write", collocates / std::max(window + idsWrite, 0.001), "x");
    // The floor: what every collocate run reads and writes at the least, each part bare.
    ctx.report(prefix + "ratio_to_floor", collocates / std::max(bare + window + lexicon + idsWrite, 0.001), "x");
    ctx.report(prefix + "rows", double(result->rows.size()), "rows");
    ctx.report(prefix + "window_tokens", double(windowTokens), "tokens");
    ctx.report(prefix + "distinct_ids", double(ids), "ids");
    ctx.report(prefix + "peak_MiB", peak, "MiB");
    ctx.report(prefix + "peak_added_MiB", added, "MiB");
}

} // namespace

LEXORIA_BENCH(collocates)
{
    const QString path = synthetic_wordlist_corpus(10000000);
    measure(ctx, path, QStringLiteral("mid"), formNear(path, 1000), 9);
    measure(ctx, path, QStringLiteral("top"), formNear(path, -1), 3);
}
