// Searches the hit planner serves on the synthetic 10-million-token corpus: six optional gaps and a hundred
// alternatives, each beside a plain two-word phrase in the same run; how much the corpus file grows; how soon a
// Stop ends them; how soon a search too costly to run is refused.
#include "bench_registry.h"
#include "synthetic_kwic_corpus.h"

#include "db/database.h"
#include "db/sql_functions.h"
#include "engines/hits/hit_statement.h"
#include "engines/kwic/kwic_engine.h"
#include "engines/plot/plot_engine.h"
#include "engines/run_control.h"
#include "engines/search_run.h"

#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <thread>

namespace {

double seconds(const QElapsedTimer &timer) { return double(timer.nsecsElapsed()) / 1e9; }

// Context 13: the six-gap query's longest hit.
KwicParams kwicSearch(const QString &path, const QString &query) { return synthetic_kwic_params(path, query, 13); }

// The bytes of the corpus file's pages in use (the file less its free pages, which the dropped result tables
// leave and the next search fills first).
qint64 usedBytes(const QString &path)
{
    auto db = Database::open(path, OpenMode::ReadOnly);
    const qint64 pages =
        db->scalar("PRAGMA page_count")->toLongLong() - db->scalar("PRAGMA freelist_count")->toLongLong();
    return pages * db->scalar("PRAGMA page_size")->toLongLong();
}

// The bytes the kwic table's pages take.
qint64 kwicTableBytes(const QString &path)
{
    auto db = Database::open(path, OpenMode::ReadOnly);
    auto bytes = db->scalar("SELECT sum(pgsize) FROM dbstat WHERE name = 'kwic'");
    return bytes ? bytes->toLongLong() : -1;
}

void dropKwic(const QString &path)
{
    auto db = Database::open(path, OpenMode::ReadWrite);
    (void)db->exec("PRAGMA secure_delete = OFF; DROP TABLE IF EXISTS kwic_info; DROP TABLE IF EXISTS kwic");
}

// A hundred alternatives that each find "the" and nothing else (the corpus's one three-letter word): every
// spelling of its letters as themselves, in capitals or as "?", then those with one letter as a group of
// alternatives ([t], [t,q], [t,x]; a word holds one group).
QString hundredAlternatives()
{
    const QString word = QStringLiteral("the");
    const auto plain = [&](int i) {
        const QString l = word.mid(i, 1);
        return QStringList{l, l.toUpper(), QStringLiteral("?")};
    };
    QStringList spellings;
    for (int group = -1; group < 3; ++group) {
        QStringList choices[3];
        for (int i = 0; i < 3; ++i) {
            const QString l = word.mid(i, 1);
            choices[i] = i == group ? QStringList{QStringLiteral("[%1]").arg(l), QStringLiteral("[%1,q]").arg(l),
                                                  QStringLiteral("[%1,x]").arg(l)}
                                    : plain(i);
        }
        for (const QString &a : choices[0])
            for (const QString &b : choices[1])
                for (const QString &c : choices[2])
                    if (spellings.size() < 100)
                        spellings << a + b + c;
    }
    return spellings.join(QStringLiteral("||"));
}

struct Fresh {
    double s = 0;
    qint64 lines = 0;
    qint64 growth = 0;
    qint64 kwicBytes = 0;
};

// One fresh search (the previous kwic tables dropped first, outside the timing): the median of three, so that
// every search of many lines is timed writing into the pages its previous run freed (a first run that grows the
// file is slower).
Fresh freshKwic(const KwicParams &p)
{
    std::vector<double> runs;
    Fresh f;
    do {
        dropKwic(p.corpus_path);
        const qint64 before = usedBytes(p.corpus_path);
        RunContext ctx;
        QElapsedTimer timer;
        timer.start();
        const KwicLinesPtr lines = run_kwic(p, ContextParams(), SQLParams(), ctx);
        runs.push_back(seconds(timer));
        f.lines = lines->hit_count();
        f.growth = usedBytes(p.corpus_path) - before;
        f.kwicBytes = kwicTableBytes(p.corpus_path);
    } while (runs.size() < 3);
    std::sort(runs.begin(), runs.end());
    f.s = runs[runs.size() / 2];
    return f;
}

// The time from a Stop to the end of the search, the Stop given `after` seconds into it.
double stopLatency(const KwicParams &p, double after)
{
    dropKwic(p.corpus_path);
    RunControl control;
    QElapsedTimer timer;
    double stoppedAt = 0;
    std::thread search([&] {
        RunContext ctx;
        (void)run_kwic(p, ContextParams(), SQLParams(), ctx, &control);
    });
    std::this_thread::sleep_for(std::chrono::microseconds(qint64(after * 1e6)));
    timer.start();
    control.cancel();
    search.join();
    stoppedAt = seconds(timer);
    return stoppedAt;
}

// The hit statements alone (planned or one per query string), every hit row read: the median of three.
double bareHits(const QString &path, const QString &query, bool plan, qint64 *hits)
{
    std::vector<double> runs;
    for (int run = 0; run < 3; ++run) {
        auto db = Database::open(path, OpenMode::ReadWrite);
        (void)register_sql_functions(*db, false);
        Params p;
        p.corpus_path = path;
        p.search_query = query;
        HitShape shape;
        shape.plan = plan;
        QElapsedTimer timer;
        timer.start();
        *hits = 0;
        const QList<HitStatement> statements = hit_statements(*db, p, ContextParams(), SQLParams(), shape).value();
        for (const HitStatement &s : statements)
            *hits += qint64(read_hits(*db, s)->size());
        runs.push_back(seconds(timer));
    }
    std::sort(runs.begin(), runs.end());
    return runs[1];
}

} // namespace

LEXORIA_BENCH(query_planner_10m)
{
    const QString path = synthetic_kwic_corpus(ctx.out_dir.isEmpty() ? QDir::tempPath() : ctx.out_dir);
    if (path.isEmpty()) {
        std::printf("query planner: could not build the synthetic corpus\n");
        return;
    }
    QString gaps = QStringLiteral("the");
    for (int i = 0; i < 6; ++i)
        gaps += QStringLiteral(" * the");
    const QList<QPair<QString, QString>> searches{
        {"phrase", "of the"}, {"gaps6", gaps}, {"alternatives100", hundredAlternatives()}, {"frequent", "the"}};
    QHash<QString, Fresh> fresh;
    for (const auto &[name, query] : searches) {
        const Fresh f = freshKwic(kwicSearch(path, query));
        fresh[name] = f;
        const QString prefix = QStringLiteral("planner.synthetic_10m.%1.").arg(name);
        ctx.report(prefix + "lines", double(f.lines), "lines");
        ctx.report(prefix + "fresh_s", f.s, "s");
        ctx.report(prefix + "used_growth_mib", double(f.growth) / 1048576.0, "MiB");
        ctx.report(prefix + "kwic_table_mib", double(f.kwicBytes) / 1048576.0, "MiB");
    }
    for (const char *name : {"gaps6", "alternatives100", "frequent"})
        ctx.report(QStringLiteral("planner.synthetic_10m.%1.fresh_over_phrase").arg(QLatin1String(name)),
                   fresh[name].s / fresh["phrase"].s, "x");
    // The hundred alternatives against the one word whose lines they find.
    ctx.report("planner.synthetic_10m.alternatives100.fresh_over_frequent",
               fresh["alternatives100"].s / fresh["frequent"].s, "x");

    // The hit statements alone, every hit row read.
    for (const auto &[name, query] : searches) {
        qint64 rows = 0;
        ctx.report(QStringLiteral("planner.synthetic_10m.%1.bare_planned_s").arg(name),
                   bareHits(path, query, true, &rows), "s");
    }
    // The phrase's as the one self-join statement of its query string.
    qint64 plannedHits = 0, joinHits = 0;
    (void)bareHits(path, "of the", true, &plannedHits);
    ctx.report("planner.synthetic_10m.phrase.bare_one_statement_s", bareHits(path, "of the", false, &joinHits), "s");
    ctx.report("planner.synthetic_10m.phrase.bare_same_hits", plannedHits == joinHits ? 1 : 0, "yes");

    // A Stop half-way through.
    for (const auto &[name, query] : searches) {
        if (name == QLatin1String("phrase"))
            continue;
        ctx.report(QStringLiteral("planner.synthetic_10m.%1.stop_s").arg(name),
                   stopLatency(kwicSearch(path, query), fresh[name].s / 2), "s");
    }

    // Five thousand optional gaps before a word, in Plot (KWIC's context size refuses it before): refused up
    // front, without a statement run.
    QString tooCostly = QStringLiteral("*");
    for (int i = 0; i < 5000; ++i)
        tooCostly += QStringLiteral(" *");
    tooCostly += QStringLiteral(" the");
    PlotParams plot;
    plot.corpus_path = path;
    plot.search_query = tooCostly;
    RunContext plotCtx;
    QStringList warnings;
    plotCtx.onWarning = [&](const QString &text) { warnings << text; };
    QElapsedTimer timer;
    timer.start();
    const PlotResult refused = run_plot(plot, ContextParams(), SQLParams(), PlotOrderParams(), plotCtx);
    ctx.report("planner.synthetic_10m.gaps5000_refused_s", seconds(timer), "s");
    ctx.report("planner.synthetic_10m.gaps5000_refused",
               warnings.size() == 1 && warnings.first().contains(QLatin1String("too costly")) && refused.rows.isEmpty()
                   ? 1
                   : 0,
               "yes");
}
