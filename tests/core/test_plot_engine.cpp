// The plot engine on corpora built by the corpus creator: dispersion, rows, hit lists, overlay, sort, cache.
#include "corpus_fixture.h"
#include "engines/database_errors.h"
#include "engines/plot/plot_engine.h"
#include "engines/plot/plot_values.h"
#include "kwic_fixture.h"
#include "stats/plot_stats.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kwic_fixture;

namespace {

struct PlotRun {
    PlotResult result;
    QStringList warnings;
    QStringList statuses;
};

PlotRun runPlot(const PlotParams &params, const PlotOrderParams &order = {}, const ContextParams &context = {},
                const SQLParams &sql = {})
{
    PlotRun run;
    RunContext ctx;
    ctx.onWarning = [&](const QString &text) { run.warnings << text; };
    ctx.progress.onStatus = [&](const QString &text) { run.statuses << text; };
    run.result = run_plot(params, context, sql, order, ctx);
    return run;
}

PlotParams plotParams(const QString &db, const QString &query)
{
    PlotParams p;
    p.corpus_path = db;
    p.search_query = query;
    return p;
}

// Rows as "doc_id|path|token_count|freq|norm_freq|dispersion|plot_values".
QStringList rowTexts(const PlotResult &r)
{
    QStringList out;
    for (const PlotRow &row : r.rows)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                   .arg(row.doc_id)
                   .arg(row.path)
                   .arg(row.token_count)
                   .arg(row.freq)
                   .arg(row.norm_freq, 0, 'f', 3)
                   .arg(row.dispersion, 0, 'f', 3)
                   .arg(row.plot_values);
    return out;
}

QList<qint64> docOrder(const PlotResult &r)
{
    QList<qint64> out;
    for (const PlotRow &row : r.rows)
        out << row.doc_id;
    return out;
}

class PlotEngineTest : public corpus_fixture::CorpusTest {
protected:
    // m.txt (doc 0): x@1 y@2 x@3 z@4 w@5 v@6; z.txt (doc 1): y@1 y@2 q@3 r@4; a.txt (doc 2): z@1.
    QString corpus() { return CorpusTest::corpus({{"m.txt", "x y x z w v"}, {"z.txt", "y y q r"}, {"a.txt", "z"}}); }
};

} // namespace

TEST(PlotStats, MeasuresOnBinCounts)
{
    struct Case {
        const char *name;
        qint64 tokens;
        std::vector<qint64> starts;
        int bins;
        double sd, vc, d, range;
    };
    const std::vector<Case> cases{
        // The worked example: counts 2, 2, 0, 0, 0.
        {"four hits at 0..3 of 10, 5 bins", 10, {0, 1, 2, 3}, 5, 0.98, 1.225, 0.388, 2},
        // vc = 3 = √9, so D = 0.
        {"all hits in the first bin of ten", 100, {0, 3, 9}, 10, 0.9, 3, 0, 1},
        {"evenly spread", 10, {0, 2, 4, 6, 8}, 5, 0, 0, 1, 5},
        {"no hits", 10, {}, 5, 0, 0, 1, 0},
        // One bin: the counts cannot differ; D is taken as 1 instead of dividing by √0.
        {"bin size 1", 10, {0, 9}, 1, 0, 0, 1, 1},
        {"bin size 0 is one bin", 10, {4}, 0, 0, 0, 1, 1},
        // The last word of a document sits at doc_token_id T (row 0 is not a token): it counts in the last bin.
        {"start at T in the last bin", 4, {4}, 2, 0.5, 1, 0, 1},
        {"negative start in no bin", 4, {-1}, 2, 0, 0, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(plot_stats(c.tokens, c.starts, c.bins, kStandardDeviation), c.sd);
        EXPECT_DOUBLE_EQ(plot_stats(c.tokens, c.starts, c.bins, kStandardDeviationNormed), c.vc);
        EXPECT_DOUBLE_EQ(plot_stats(c.tokens, c.starts, c.bins, kJuillandsD), c.d);
        EXPECT_DOUBLE_EQ(plot_stats(c.tokens, c.starts, c.bins, kDispersionRange), c.range);
    }
}

TEST(PlotValues, ParsesEntriesAndSkipsMalformedPieces)
{
    const QList<PlotEntry> entries = parse_plot_values(QStringLiteral("#3773ff:12-13,40-41;#ff0000:7-9,x,3;"));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].color, "#3773ff");
    EXPECT_EQ(entries[0].ranges, (QList<PlotRange>{{12, 13}, {40, 41}}));
    EXPECT_EQ(entries[1].color, "#ff0000");
    EXPECT_EQ(entries[1].ranges, (QList<PlotRange>{{7, 9}}));
    EXPECT_TRUE(parse_plot_values(QString()).isEmpty());
}

// One row per document with hits; with show_all every document, the others with zeros and no hit list.
TEST_F(PlotEngineTest, RowsPerDocumentWithAndWithoutShowAll)
{
    const QString db = corpus();
    PlotParams p = plotParams(db, "x");
    PlotOrderParams byId{QStringLiteral("DocID"), false};
    PlotRun run = runPlot(p, byId);
    ASSERT_TRUE(run.warnings.isEmpty()) << run.warnings.join("\n").toStdString();
    // D over 10 bins of 6 tokens: starts 1 and 3 in bins 1 and 5: sd 0.4, vc 2, D = 1 − 2/3.
    EXPECT_EQ(rowTexts(run.result), QStringList{"0|m.txt|6|2|333333.333|0.333|#3773ff:1-2,3-4"});
    EXPECT_EQ(run.result.freq, 2);
    EXPECT_EQ(run.result.files_with_hits, 1);
    EXPECT_EQ(run.statuses, QStringList{QString()});

    p.show_all = true;
    run = runPlot(p, byId);
    EXPECT_EQ(rowTexts(run.result), (QStringList{"0|m.txt|6|2|333333.333|0.333|#3773ff:1-2,3-4",
                                                 "1|z.txt|4|0|0.000|0.000|", "2|a.txt|1|0|0.000|0.000|"}));
    EXPECT_EQ(run.result.files_with_hits, 1);
    EXPECT_EQ(corpus_fixture::scalar(db, "SELECT quote(plot_values) FROM plots WHERE doc_id = 1"), "''");

    p.search_query = QStringLiteral("nothing");
    run = runPlot(p, byId);
    EXPECT_EQ(run.result.files_with_hits, 0);
    EXPECT_EQ(run.result.rows.size(), 3);
}

// A three-token hit at position 5 is stored as 5-8 and lists positions 5, 6 and 7 for the jump.
TEST_F(PlotEngineTest, MultiTokenHitRangeAndFileHits)
{
    const QString db = buildCorpus(dir.path(), "three", {{"t.txt", "a b c d p q r s p q r"}});
    PlotParams p = plotParams(db, "p q r||a");
    p.color = QStringLiteral("#00ff00");
    const PlotRun run = runPlot(p);
    ASSERT_TRUE(run.warnings.isEmpty()) << run.warnings.join("\n").toStdString();
    ASSERT_EQ(run.result.rows.size(), 1);
    // One entry per query string of the search, each ordered by start.
    EXPECT_EQ(run.result.rows[0].plot_values, "#00ff00:5-8,9-12;#00ff00:1-2");
    EXPECT_EQ(run.result.rows[0].freq, 3);

    const GetFilePlotHits::Hits hits = GetFilePlotHits(db, 0, {9, 10, 11}).get_hits();
    EXPECT_EQ(hits.ranges, (QList<QList<qint64>>{{5, 6, 7}, {9, 10, 11}, {1}}));
    EXPECT_EQ(hits.position, 1);
    EXPECT_EQ(GetFilePlotHits(db, 0, {6}).get_hits().position, -1);
    EXPECT_TRUE(GetFilePlotHits(db, 7, {5, 6, 7}).get_hits().ranges.isEmpty());
    EXPECT_TRUE(GetFilePlotHits(dir.filePath("missing.db"), 0, {5}).get_hits().ranges.isEmpty());
}

// Overlay adds an entry in the new colour to the documents already plotted, never a new document, and never
// the same entry twice; a later search without Overlay starts again.
TEST_F(PlotEngineTest, OverlayMergesIntoPlottedDocuments)
{
    const QString db = corpus();
    PlotParams p = plotParams(db, "x");
    const PlotOrderParams byId{QStringLiteral("DocID"), false};
    runPlot(p, byId);

    p.overlay = true;
    p.search_query = QStringLiteral("y");
    p.color = QStringLiteral("#ff0000");
    PlotRun run = runPlot(p, byId);
    ASSERT_TRUE(run.warnings.isEmpty()) << run.warnings.join("\n").toStdString();
    // Starts 1, 3, 2 of 6 tokens in bins 1, 5, 3 of ten: sd 0.458, vc 1.528, D 0.491.
    const QStringList merged{"0|m.txt|6|3|500000.000|0.491|#3773ff:1-2,3-4;#ff0000:2-3"};
    EXPECT_EQ(rowTexts(run.result), merged);
    EXPECT_EQ(run.statuses, QStringList{kPlotCacheStatus});
    EXPECT_EQ(corpus_fixture::scalar(db, "SELECT COUNT(*) FROM plots_info"), "2");

    run = runPlot(p, byId);
    EXPECT_EQ(rowTexts(run.result), merged);
    EXPECT_EQ(corpus_fixture::scalar(db, "SELECT COUNT(*) FROM plots_info"), "3");

    p.overlay = false;
    run = runPlot(p, byId);
    EXPECT_EQ(rowTexts(run.result), (QStringList{"0|m.txt|6|1|166666.667|0.000|#ff0000:2-3",
                                                 "1|z.txt|4|2|500000.000|0.333|#ff0000:1-2,2-3"}));
    EXPECT_EQ(corpus_fixture::scalar(db, "SELECT COUNT(*) FROM plots_info"), "1");
}

// Overlay on a corpus without plot tables builds them as a plain search.
TEST_F(PlotEngineTest, OverlayWithoutTablesBuildsThem)
{
    const QString db = corpus();
    PlotParams p = plotParams(db, "z");
    p.overlay = true;
    const PlotRun run = runPlot(p, {QStringLiteral("DocID"), false});
    EXPECT_EQ(docOrder(run.result), (QList<qint64>{0, 2}));
    EXPECT_EQ(corpus_fixture::scalar(db, "SELECT overlay FROM plots_info"), "0");
}

// Every sort order and its inversion; re-sorting reads the stored rows again.
TEST_F(PlotEngineTest, SortOrdersAndInversion)
{
    const QString db = corpus();
    PlotParams p = plotParams(db, "x||y||z");
    runPlot(p);
    struct Case {
        const char *key;
        QList<qint64> order;
    };
    // freq 4, 2, 1; tokens 6, 4, 1; norm_freq 666666.667, 500000, 1000000; D 0.592, 0.333, 0; paths m, z, a.
    const std::vector<Case> cases{{"DocID", {0, 1, 2}},     {"DocPath", {2, 0, 1}},       {"DocTokens", {0, 1, 2}},
                                  {"Frequency", {0, 1, 2}}, {"NormFrequency", {2, 0, 1}}, {"Dispersion", {0, 1, 2}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        PlotRun run = runPlot(p, {QString::fromLatin1(c.key), false});
        EXPECT_EQ(run.statuses, QStringList{kPlotCacheStatus});
        EXPECT_EQ(docOrder(run.result), c.order);
        run = runPlot(p, {QString::fromLatin1(c.key), true});
        QList<qint64> inverted(c.order.rbegin(), c.order.rend());
        EXPECT_EQ(docOrder(run.result), inverted);
    }
    const PlotRun run = runPlot(p, {QStringLiteral("Dispersion"), false});
    EXPECT_EQ(rowTexts(run.result)[0], "0|m.txt|6|4|666666.667|0.592|#3773ff:1-2,3-4;#3773ff:2-3;#3773ff:4-5");
}

// The cache: a changed setting that matters rebuilds; the measure changes the stored dispersion.
TEST_F(PlotEngineTest, CacheRuleAndMeasures)
{
    const QString db = corpus();
    PlotParams p = plotParams(db, "y");
    runPlot(p);
    EXPECT_EQ(runPlot(p).statuses, QStringList{kPlotCacheStatus});
    const PlotOrderParams byId{QStringLiteral("DocID"), false};
    struct Case {
        QString measure;
        int bins;
        QStringList dispersions;
    };
    // doc 0: y@2 of 6; doc 1: y@1, y@2 of 4 (with two bins one in each).
    const std::vector<Case> cases{{kDispersionRange, 10, {"1.000", "2.000"}},
                                  {kStandardDeviation, 10, {"0.300", "0.400"}},
                                  {kStandardDeviationNormed, 10, {"3.000", "2.000"}},
                                  {kJuillandsD, 2, {"0.000", "1.000"}},
                                  {kJuillandsD, 1, {"1.000", "1.000"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.measure.toStdString() + " " + std::to_string(c.bins));
        p.disp_measure = c.measure;
        p.bin_size = c.bins;
        const PlotRun run = runPlot(p, byId);
        EXPECT_EQ(run.statuses, QStringList{QString()});
        QStringList got;
        for (const PlotRow &r : run.result.rows)
            got << QString::number(r.dispersion, 'f', 3);
        EXPECT_EQ(got, c.dispersions);
    }
}

// A failing query string warns with the fixed sentence; the other strings still count, and the partial
// result is not reused. (The second alternative joins more tables than the database allows.)
TEST_F(PlotEngineTest, FailingQueryStringWarnsAndOthersCount)
{
    // The pattern engine gives up on the long word: that alternative's statement fails as it runs.
    const QString db =
        CorpusTest::corpus({{"m.txt", "x y x z w v"}, {"z.txt", "y y q r " + QString(40, QLatin1Char('a'))}});
    PlotParams p = plotParams(db, "x||(a+)+b|r$");
    p.search_with_regex = true;
    PlotRun run = runPlot(p);
    ASSERT_EQ(run.warnings.size(), 1);
    EXPECT_TRUE(run.warnings[0].startsWith(DatabaseErrors::kQuery + "\n")) << run.warnings[0].toStdString();
    EXPECT_EQ(docOrder(run.result), QList<qint64>{0});
    run = runPlot(p);
    EXPECT_EQ(run.warnings.size(), 1);
    EXPECT_EQ(run.statuses, QStringList{QString()});
}
