// The full word list (empty search, list type type, Case off) against a bare GROUP BY over `corpus`,
// on synthetic Zipf-distributed corpora of 1M and 10M tokens.
#include "bench_registry.h"
#include "synthetic_wordlist_corpus.h"

#include "db/database.h"
#include "engines/wordlist/wordlist_engine.h"

#include <QElapsedTimer>
#include <algorithm>
#include <map>

namespace {

using Rows = std::map<QString, std::pair<qint64, qint64>>;

// Times a plain GROUP BY and then run_wordlist on the same corpus database, and checks that both
// give the same frequency and range for each type. The stored wordlist_info table is dropped
// before the timing starts, and the first connection is closed before run_wordlist opens the
// corpus by its path.
void benchWordList(const BenchContext &ctx, qint64 tokens, const QString &label)
{
    const QString path = synthetic_wordlist_corpus(tokens);
    Rows bare;
    QElapsedTimer timer;
    {
        auto db = Database::open(path, OpenMode::ReadWrite);
        (void)db->exec("DROP TABLE IF EXISTS wordlist_info"); // the run below must build, not reuse
        timer.start();
        auto stmt = db->prepare(
            "SELECT type_lc, COUNT(*), COUNT(DISTINCT doc_id) FROM corpus WHERE type_id != -1 "
            "GROUP BY type_lc");
        while (stmt->step())
            bare[stmt->columnText(0)] = {stmt->columnInt(1), stmt->columnInt(2)};
    }
    // Covers preparing the query, collecting its rows in the map and closing the database.
    const double bareMs = double(timer.nsecsElapsed()) / 1e6;

    WordListParams params;
    params.corpus_path = path;
    params.list_type = QStringLiteral("type");
    RunContext run;
    timer.restart();
    const WordListResult result = run_wordlist(params, {}, {}, run);
    const double listMs = double(timer.nsecsElapsed()) / 1e6;

    Rows listed;
    for (const WordListRow &row : result.rows)
        listed[row.values.value(0)] = {row.freq, row.range};
    ctx.report("wordlist_" + label + "_bare_group_by_ms", bareMs, "ms");
    ctx.report("wordlist_" + label + "_full_list_ms", listMs, "ms");
    // The floor of 0.001 ms keeps the division from meeting zero.
    ctx.report("wordlist_" + label + "_speedup", bareMs / std::max(listMs, 0.001), "x");
    // Maps compare by key and value, so row order does not matter; a missing, extra or differing
    // row gives 0.
    ctx.report("wordlist_" + label + "_identical_rows", listed == bare ? 1 : 0, "bool");
}

} // namespace

LEXORIA_BENCH(wordlist_full_list)
{
    benchWordList(ctx, 1000000, QStringLiteral("1M"));
    benchWordList(ctx, 10000000, QStringLiteral("10M"));
}
