// All bigrams and all trigrams of a 10M-token synthetic corpus through the n-gram engine, each step timed, next
// to the bare self-join of the corpus table measured in the same run; and one cluster search beside its bare
// self-join.
#include "bench_registry.h"
#include "synthetic_wordlist_corpus.h"

#include "db/database.h"
#include "engines/cluster/cluster_engine.h"
#include "engines/ngram/ngram_engine.h"

#include <QElapsedTimer>
#include <QFile>
#include <sqlite3.h>

namespace {

// Peak resident memory of the process (VmHWM), in MiB; reset before each measurement.
double peakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The n-grams of size n counted by SQLite: corpus joined to itself on id + k, grouped by the lower-cased forms.
// Returns the number of distinct n-grams; *seconds the time of stepping through them.
qint64 bareSelfJoin(const QString &path, int n, double *seconds)
{
    auto db = Database::open(path, OpenMode::ReadOnly);
    if (!db)
        return -1;
    QStringList select, from, where, group;
    for (int x = 0; x < n; ++x) {
        select << QStringLiteral("S%1.type_lc").arg(x);
        group << QStringLiteral("S%1.type_lc").arg(x);
        from << QStringLiteral("corpus AS S%1").arg(x);
        if (x > 0)
            where << QStringLiteral("S%1.id = S0.id + %1").arg(x) << QStringLiteral("S%1.doc_id = S0.doc_id").arg(x);
    }
    where << QStringLiteral("S0.type != ''") << QStringLiteral("S%1.type != ''").arg(n - 1);
    const QString sql = QStringLiteral("SELECT %1, COUNT(*), COUNT(DISTINCT S0.doc_id) FROM %2 WHERE %3 GROUP BY %4")
                            .arg(select.join(','), from.join(','), where.join(" AND "), group.join(','));
    QElapsedTimer timer;
    timer.start();
    auto stmt = db->prepare(sql.toStdString());
    if (!stmt)
        return -1;
    qint64 rows = 0;
    while (sqlite3_step(stmt->handle()) == SQLITE_ROW)
        ++rows;
    *seconds = double(timer.nsecsElapsed()) / 1e9;
    return rows;
}

// The next n-gram run of size n rebuilds both stages.
void dropNgramTables(const QString &path, int n)
{
    if (auto db = Database::open(path, OpenMode::ReadWrite))
        (void)db->exec(QStringLiteral("DROP TABLE IF EXISTS ngram_%1_info; DROP TABLE IF EXISTS ngram_%1_stats_info;"
                                      "DROP TABLE IF EXISTS ngram_%1; DROP TABLE IF EXISTS ngram_%1_stats")
                           .arg(n)
                           .toStdString());
}

// The most frequent lower-cased form of the corpus.
QString mostFrequentForm(const QString &path)
{
    auto db = Database::open(path, OpenMode::ReadOnly);
    if (!db)
        return {};
    auto form = db->scalar("SELECT type_lc FROM lexicon GROUP BY type_lc ORDER BY SUM(freq) DESC LIMIT 1");
    return form ? form->toString() : QString();
}

// The clusters of size 2 to the right of a form, as the cluster statement of SQLite counts them.
qint64 bareClusterJoin(const QString &path, const QString &form, double *seconds)
{
    auto db = Database::open(path, OpenMode::ReadOnly);
    if (!db)
        return -1;
    QElapsedTimer timer;
    timer.start();
    auto stmt = db->prepare(
        "SELECT R0.type_lc, R1.type_lc, COUNT(*), COUNT(DISTINCT R0.doc_id) FROM lexicon AS LEX0, corpus AS R0, "
        "corpus AS R1 WHERE LEX0.type_lc = ? AND LEX0.type_id = R0.type_id AND R1.id = R0.id + 1 AND "
        "R1.doc_id = R0.doc_id AND R1.type != '' GROUP BY R0.type_lc, R1.type_lc");
    if (!stmt)
        return -1;
    stmt->bind(1, form);
    qint64 rows = 0;
    while (sqlite3_step(stmt->handle()) == SQLITE_ROW)
        ++rows;
    *seconds = double(timer.nsecsElapsed()) / 1e9;
    return rows;
}

qint64 benchTokens()
{
    const qint64 tokens = qEnvironmentVariableIntValue("BENCH_NGRAM_TOKENS");
    return tokens > 0 ? tokens : 10'000'000;
}

} // namespace

LEXORIA_BENCH(ngram)
{
    const qint64 tokens = benchTokens();
    const QString path = synthetic_wordlist_corpus(tokens);
    const QString size = QStringLiteral("%1M").arg(tokens / 1'000'000);
    for (int n : {2, 3}) {
        const QString name = QStringLiteral("ngram_%1_%2_").arg(size).arg(n);
        resetPeak();
        double bare = 0;
        const qint64 bareRows = bareSelfJoin(path, n, &bare);
        ctx.report(name + "bare_self_join_s", bare, "s");
        ctx.report(name + "bare_self_join_peak_mib", peakMiB(), "MiB");

        // The tables of the other size go too, so that a 100M-token run needs room for one size at a time.
        for (int size : {2, 3})
            dropNgramTables(path, size);
        NgramParams base;
        base.corpus_path = path;
        base.ngram_size = n;
        NgramSearchParams search;
        search.corpus_path = path;
        NgramTimes times;
        RunContext run;
        resetPeak();
        QElapsedTimer timer;
        timer.start();
        const NgramResult result = run_ngram(base, search, run, nullptr, &times);
        const double whole = double(timer.nsecsElapsed()) / 1e9;
        ctx.report(name + "occurrence_table_s", times.occurrences, "s");
        ctx.report(name + "slot_indexes_s", times.indexes, "s");
        ctx.report(name + "statistics_s", times.statistics, "s");
        ctx.report(name + "counts_and_ranking_s", times.read, "s");
        ctx.report(name + "whole_run_s", whole, "s");
        ctx.report(name + "whole_run_over_bare", whole / std::max(bare, 1e-9), "x");
        ctx.report(name + "peak_mib", peakMiB(), "MiB");
        ctx.report(name + "rows", double(result.rows.size()), "rows");
        ctx.report(name + "rows_equal_bare", qint64(result.rows.size()) == bareRows ? 1 : 0, "bool");

        // The same search again: both stages from their caches.
        timer.restart();
        RunContext again;
        (void)run_ngram(base, search, again);
        ctx.report(name + "cached_run_s", double(timer.nsecsElapsed()) / 1e9, "s");
    }

    const QString form = mostFrequentForm(path);
    double bare = 0;
    const qint64 bareRows = bareClusterJoin(path, form, &bare);
    ctx.report(QStringLiteral("cluster_%1_2_left_bare_join_s").arg(size), bare, "s");
    if (auto db = Database::open(path, OpenMode::ReadWrite))
        (void)db->exec("DROP TABLE IF EXISTS clusters_info");
    ClusterParams cluster;
    cluster.corpus_path = path;
    cluster.search_query = form;
    cluster.list_type = QStringLiteral("type");
    RunContext run;
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    const ClusterResult clusters = run_cluster(cluster, {}, {}, run);
    const double fresh = double(timer.nsecsElapsed()) / 1e9;
    ctx.report(QStringLiteral("cluster_%1_2_left_s").arg(size), fresh, "s");
    ctx.report(QStringLiteral("cluster_%1_2_left_over_bare").arg(size), fresh / std::max(bare, 1e-9), "x");
    ctx.report(QStringLiteral("cluster_%1_2_left_peak_mib").arg(size), peakMiB(), "MiB");
    ctx.report(QStringLiteral("cluster_%1_2_left_hits").arg(size), double(clusters.token_count), "hits");
    ctx.report(QStringLiteral("cluster_%1_2_left_rows_equal_bare").arg(size),
               qint64(clusters.rows.size()) == bareRows ? 1 : 0, "bool");
}
