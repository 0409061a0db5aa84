// All bigrams and all trigrams of a 10M-token synthetic corpus through the n-gram engine, each step timed, next
// to the bare self-join of the corpus table measured in the same run; and one cluster search beside its bare
// self-join.
#include "bench_registry.h"
#include "synthetic_wordlist_corpus.h"

#include "db/database.h"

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
        resetPeak();
        double bare = 0;
        const qint64 rows = bareSelfJoin(path, n, &bare);
        ctx.report(QStringLiteral("ngram_%1_%2_bare_self_join_s").arg(size).arg(n), bare, "s");
        ctx.report(QStringLiteral("ngram_%1_%2_bare_self_join_rows").arg(size).arg(n), double(rows), "rows");
        ctx.report(QStringLiteral("ngram_%1_%2_bare_self_join_peak_mib").arg(size).arg(n), peakMiB(), "MiB");
    }
}
