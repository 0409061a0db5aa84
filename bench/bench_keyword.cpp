// The keyword list of a 10M-token synthetic corpus against a 1M-token one (positive keywords,
// Log-Likelihood (4-term), no threshold), next to the two word lists alone, measured in the same run.
#include "bench_registry.h"
#include "synthetic_wordlist_corpus.h"

#include "db/database.h"
#include "engines/keyword/keyword_engine.h"
#include "engines/wordlist/wordlist_engine.h"

#include <QElapsedTimer>
#include <QHash>
#include <algorithm>
#include <vector>

namespace {

constexpr int kRuns = 3;

// The next run of the word list engine on these corpora rebuilds its list instead of reusing it.
void dropCachedLists(const QStringList &paths)
{
    for (const QString &path : paths)
        if (auto db = Database::open(path, OpenMode::ReadWrite))
            (void)db->exec("DROP TABLE IF EXISTS wordlist_info");
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

LEXORIA_BENCH(keyword_list)
{
    const QString target = synthetic_wordlist_corpus(10000000);
    const QString reference = synthetic_wordlist_corpus(1000000);

    WordListParams list;
    list.list_type = QStringLiteral("type");
    KeywordListParams keywords;
    keywords.corpus_path = target;
    keywords.ref_corpus_path = reference;
    keywords.list_type = QStringLiteral("type");
    keywords.keyword_measure = QStringLiteral("Log-Likelihood (4-term)");
    keywords.keyness_measure_threshold = QStringLiteral("All values");
    keywords.effect_size_measure_threshold = QStringLiteral("All values");

    // The two ways alternate, so that the machine's load falls on both alike; every run rebuilds both lists.
    std::vector<double> listMs, keywordMs;
    WordListResult targetList;
    std::optional<KeywordListResult> result;
    QElapsedTimer timer;
    for (int run = 0; run < kRuns; ++run) {
        dropCachedLists({target, reference});
        RunContext listRun;
        timer.start();
        list.corpus_path = target;
        targetList = run_wordlist(list, {}, {}, listRun);
        list.corpus_path = reference;
        run_wordlist(list, {}, {}, listRun);
        listMs.push_back(double(timer.nsecsElapsed()) / 1e6);

        dropCachedLists({target, reference});
        RunContext keywordRun;
        timer.restart();
        result = run_keywordlist(keywords, {}, {}, keywordRun);
        keywordMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    // Every keyword's target frequency is its frequency in the target's word list.
    QHash<QString, qint64> freq;
    for (const WordListRow &row : targetList.rows)
        freq.insert(row.values.value(0), row.freq);
    bool countsMatch = result.has_value() && !result->rows.empty();
    if (result)
        for (const KeywordListRow &row : result->rows)
            countsMatch = countsMatch && freq.value(row.type, -1) == row.freq_tar;

    const double lists = median(listMs), keywordList = median(keywordMs);
    ctx.report(QStringLiteral("keyword_10M_1M_two_wordlists_ms"), lists, "ms");
    ctx.report(QStringLiteral("keyword_10M_1M_keyword_list_ms"), keywordList, "ms");
    ctx.report(QStringLiteral("keyword_10M_1M_ratio"), keywordList / std::max(lists, 0.001), "x");
    ctx.report(QStringLiteral("keyword_10M_1M_rows"), result ? double(result->rows.size()) : 0, "rows");
    ctx.report(QStringLiteral("keyword_10M_1M_counts_match"), countsMatch ? 1 : 0, "bool");
}
