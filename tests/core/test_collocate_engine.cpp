// Collocate engine: window counts on hand-made corpora (document edges, overlapping windows, spans, the node
// as its own collocate, case, tags), an independent count and two measures on a real text, the filters and
// thresholds, sorting, the stored tables and the query warnings.
#include "corpus_fixture.h"
#include "db/sql_functions.h"
#include "engines/collocate/collocate_engine.h"
#include "engines/collocate/collocate_sort.h"
#include "engines/database_errors.h"
#include "engines/run_control.h"
#include "engines/wordlist/wordlist_engine.h"
#include "stats/thresholds.h"
#include "wordlist_test_corpus.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

struct CollocateRun {
    std::optional<CollocateResult> result;
    QStringList warnings;
    QStringList statuses;

    const CollocateRow *row(const QString &type) const
    {
        if (result)
            for (const CollocateRow &r : result->rows)
                if (r.type == type)
                    return &r;
        return nullptr;
    }
    // Every row as "type L R ids range", in result order.
    QStringList counts() const
    {
        QStringList out;
        if (result)
            for (const CollocateRow &r : result->rows)
                out << QStringLiteral("%1 %2 %3 %4 %5").arg(r.type).arg(r.freq_l).arg(r.freq_r).arg(r.ids).arg(r.range);
        return out;
    }
    QStringList types() const
    {
        QStringList out;
        if (result)
            for (const CollocateRow &r : result->rows)
                out << r.type;
        return out;
    }
};

CollocateRun runCollocates(const CollocateParams &params, const ContextParams &context = {}, const SQLParams &sql = {})
{
    CollocateRun run;
    RunContext ctx;
    ctx.onWarning = [&](const QString &w) { run.warnings << w; };
    ctx.progress.onStatus = [&](const QString &s) { run.statuses << s; };
    run.result = run_collocate(params, context, sql, ctx);
    return run;
}

// Every row kept (no threshold), sorted by type so that the counts read in a fixed order.
CollocateParams collocateParams(const QString &db, const QString &query, int left, int right)
{
    CollocateParams p;
    p.corpus_path = db;
    p.search_query = query;
    p.list_type = QStringLiteral("type");
    p.span_left = left;
    p.span_right = right;
    p.likelihood_measure_threshold = QStringLiteral("All values");
    p.float_precision = 6;
    p.sort_by = QStringLiteral("type");
    return p;
}

TestDocument words(const QStringList &forms)
{
    TestDocument doc;
    for (const QString &form : forms)
        doc.push_back({form, QStringLiteral(""), QStringLiteral("")});
    return doc;
}

// Corpus ids: fillers 0-49; doc 0 = empty row 50, n 51, a 52, b 53, n 54, c 55; doc 1 = empty row 56, d 57,
// n 58; doc 2 = empty row 59, a 60, n 61, a 62; fillers from 63. The node n opens doc 0 and closes doc 1.
class CollocateEdges : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = dir.filePath("edges.db");
        ASSERT_EQ(write_test_corpus(db, {words({"n", "a", "b", "n", "c"}), words({"d", "n"}), words({"a", "n", "a"})},
                                    QStringLiteral("type")),
                  QString());
    }
    QTemporaryDir dir;
    QString db;
};

} // namespace

// The windows keep the positions inside the hit's document: a node at a document's first or last token still
// counts the other side, and a window cut by an edge counts what is left of it.
TEST_F(CollocateEdges, WindowPositionsInsideTheDocumentCountAtItsEdges)
{
    const struct {
        int left, right;
        QStringList counts; // type freq_l freq_r ids range
        qint64 windowTokens;
    } cases[] = {
        // Hit 51: right 52-55 (56 opens doc 1). Hit 54: left 51-53, right 55. Hit 58: left 57 (53-55 lie in
        // doc 0). Hit 61: left 60, right 62. Token 52 lies in the windows of hits 51 and 54: counted twice,
        // its id once. The node is its own collocate (51 left of 54, 54 right of 51).
        {5, 5, {"a 2 2 52,60,62 2", "b 1 1 53 1", "c 0 2 55 1", "d 1 0 57 1", "n 1 1 51,54 1"}, 11},
        {1, 1, {"a 1 2 52,60,62 2", "b 1 0 53 1", "c 0 1 55 1", "d 1 0 57 1"}, 6},
        {0, 1, {"a 0 2 52,62 2", "c 0 1 55 1"}, 3},
        {1, 0, {"a 1 0 60 1", "b 1 0 53 1", "d 1 0 57 1"}, 3},
        {0, 0, {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("span %1/%2").arg(c.left).arg(c.right).toStdString());
        const CollocateRun run = runCollocates(collocateParams(db, "n", c.left, c.right));
        EXPECT_TRUE(run.warnings.isEmpty()) << run.warnings.join("\n").toStdString();
        ASSERT_TRUE(run.result);
        EXPECT_EQ(run.counts(), c.counts);
        qint64 tokens = 0;
        for (const CollocateRow &row : run.result->rows) {
            tokens += row.freq_lr;
            EXPECT_EQ(row.freq_lr, row.freq_l + row.freq_r);
        }
        EXPECT_EQ(tokens, c.windowTokens);
        EXPECT_EQ(run.result->token_count, c.windowTokens);
        EXPECT_EQ(run.result->type_count, qint64(c.counts.size()));
    }
}

// freq_s is the corpus frequency times the span size; R1 counts every window token; N is the token count times
// the span size. Checked through MI = log2(o11 / E11), E11 = R1·C1/N, on the 5/5 windows above.
TEST_F(CollocateEdges, MarginsOfTheContingencyTable)
{
    CollocateParams p = collocateParams(db, "n", 5, 5);
    p.effect_size_measure = QStringLiteral("MI");
    const CollocateRun run = runCollocates(p);
    const CollocateRow *a = run.row("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->freq_s, 30); // a 3 times in the corpus, span 10
    const double R1 = 11, N = 10 * 10, C1 = 30;
    EXPECT_NEAR(a->effect, std::log2(4 / (R1 * C1 / N)), 1e-6);
    EXPECT_EQ(run.row("n")->freq_s, 40);
}

// Case off: The, the and THE are one node and one collocate key, "the"; Case on: only "the" is the node and
// each spelling is its own key.
TEST(CollocateEngine, CaseDecidesTheNodeAndTheKeys)
{
    QTemporaryDir dir;
    const QString db = dir.filePath("case.db");
    // ids: empty 50, The 51, cat 52, the 53, THE 54, dog 55
    ASSERT_EQ(write_test_corpus(db, {words({"The", "cat", "the", "THE", "dog"})}, QStringLiteral("type")), QString());
    CollocateParams p = collocateParams(db, "the", 1, 1);
    EXPECT_EQ(runCollocates(p).counts(), QStringList({"cat 1 1 52 1", "dog 0 1 55 1", "the 1 1 53,54 1"}));
    p.search_with_case = true;
    EXPECT_EQ(runCollocates(p).counts(), QStringList({"THE 0 1 54 1", "cat 1 0 52 1"}));
    p.search_query = QStringLiteral("THE");
    EXPECT_EQ(runCollocates(p).counts(), QStringList({"dog 0 1 55 1", "the 1 0 53 1"}));
}

// A tagged corpus: the pos and type+pos list types key the window tokens by tag, and a tag query finds the node.
TEST(CollocateEngine, TaggedCorpusKeysByTheListType)
{
    QTemporaryDir dir;
    const QString db = dir.filePath("tagged.db");
    // ids: empty 50, the 51, cat 52, sat 53, on 54, the 55, mat 56
    ASSERT_EQ(
        write_test_corpus(db, {test_document("the_DT_the cat_NN_cat sat_VBD_sit on_IN_on the_DT_the mat_NN_mat")}),
        QString());
    CollocateParams p = collocateParams(db, "cat", 2, 2);
    p.list_type = QStringLiteral("pos");
    EXPECT_EQ(runCollocates(p).counts(), QStringList({"DT 1 0 51 1", "IN 0 1 54 1", "VBD 0 1 53 1"}));
    p.list_type = QStringLiteral("type+pos");
    EXPECT_EQ(runCollocates(p).counts(), QStringList({"on_IN 0 1 54 1", "sat_VBD 0 1 53 1", "the_DT 1 0 51 1"}));
    p.list_type = QStringLiteral("headword+pos");
    EXPECT_EQ(runCollocates(p).types(), QStringList({"on_IN", "sit_VBD", "the_DT"}));
    // Both nouns as nodes, the pos key: the two DT tokens and VBD, IN.
    p.search_query = QStringLiteral("*_NN");
    p.list_type = QStringLiteral("pos");
    EXPECT_EQ(runCollocates(p).counts(), QStringList({"DT 2 0 51,55 1", "IN 1 1 54 1", "VBD 0 1 53 1"}));
    // A bracketed list type belongs to the Word and Keyword tools.
    p.list_type = QStringLiteral("type+[pos]");
    const CollocateRun bracketed = runCollocates(p);
    EXPECT_FALSE(bracketed.result);
    ASSERT_EQ(bracketed.warnings.size(), 1);
}

// One span is one hit: alternatives that find the same tokens count them once; a two-word node leaves its own
// tokens out and starts the right window after its last token.
TEST_F(CollocateEdges, EachSpanIsOneHitAndTheHitsOwnTokensNeverCount)
{
    const QStringList once = runCollocates(collocateParams(db, "n", 1, 1)).counts();
    EXPECT_EQ(runCollocates(collocateParams(db, "n||n||N", 1, 1)).counts(), once);
    // "n a" at 51-52 (left: filler, empty row; right: b 53, n 54) and at 61-62 (left: empty row, a 60).
    EXPECT_EQ(runCollocates(collocateParams(db, "n a", 2, 2)).counts(),
              QStringList({"a 1 0 60 1", "b 0 1 53 1", "n 0 1 54 1"}));
    // A gap "+" is a hit token: "a + n" is 52-54, with n 51 on its left and c 55 on its right.
    EXPECT_EQ(runCollocates(collocateParams(db, "a + n", 1, 1)).counts(), QStringList({"c 0 1 55 1", "n 1 0 51 1"}));
}

// A query that cannot run reaches the user as the query warning, never as a silent empty list.
TEST_F(CollocateEdges, QueryErrorReachesTheUserAsTheQueryWarning)
{
    CollocateParams p = collocateParams(db, "(", 1, 1);
    p.search_with_regex = true;
    const CollocateRun bad = runCollocates(p);
    ASSERT_EQ(bad.warnings.size(), 1);
    EXPECT_TRUE(bad.warnings[0].startsWith(CollocateTexts::kQueryError + "\n\n")) << bad.warnings[0].toStdString();
    ASSERT_TRUE(bad.result);
    EXPECT_TRUE(bad.result->rows.empty());

    // A malformed metadata condition is refused by the query language before any statement runs.
    CollocateParams meta = collocateParams(db, "n", 1, 1);
    meta.use_sql = true;
    SQLParams sql;
    sql.search_query = QStringLiteral("[\"docs\", \"doc_id = 0\"]");
    const CollocateRun refused = runCollocates(meta, {}, sql);
    ASSERT_EQ(refused.warnings.size(), 1);
    EXPECT_TRUE(refused.warnings[0].startsWith(CollocateTexts::kQueryError)) << refused.warnings[0].toStdString();
}

// Two spans of different sizes from one token ("a b" and "a + b" of "a * b") are two hits, so the token before them
// counts twice, more often than its corpus frequency times the span: o21 < 0 and the log-likelihood is undefined.
// The row is stored with a NULL likelihood instead of failing the insert.
TEST(CollocateEngine, UndefinedLikelihoodIsStoredAsNull)
{
    QTemporaryDir dir;
    const QString db = dir.filePath("gap.db");
    // ids: empty row 50, x 51, a 52, b 53, b 54
    ASSERT_EQ(write_test_corpus(db, {words({"x", "a", "b", "b"})}, QStringLiteral("type")), QString());
    const CollocateRun run = runCollocates(collocateParams(db, "a * b", 1, 0));
    EXPECT_TRUE(run.warnings.isEmpty()) << run.warnings.join("\n").toStdString();
    EXPECT_EQ(run.counts(), QStringList({"x 2 0 51 1"}));
    ASSERT_TRUE(run.result);
    EXPECT_TRUE(std::isnan(run.result->rows[0].likelihood));
    EXPECT_EQ(corpus_fixture::scalar(db, "SELECT type || '|' || IFNULL(likelihood, 'null') FROM collocates"), "x|null");
}

// Metadata and context conditions restrict the hits, as in every search tool.
TEST_F(CollocateEdges, ConditionsRestrictTheHits)
{
    CollocateParams p = collocateParams(db, "n", 1, 1);
    p.use_sql = true;
    SQLParams sql;
    sql.search_query = QStringLiteral("[\"docs\", \"doc_id = 2\", \"doc_id\"]");
    EXPECT_EQ(runCollocates(p, {}, sql).counts(), QStringList({"a 1 1 60,62 1"}));

    p.use_sql = false;
    p.use_context = true;
    ContextParams context;
    context.search_query = QStringLiteral("d");
    context.span_left = 1;
    context.span_right = 0;
    EXPECT_EQ(runCollocates(p, context).counts(), QStringList({"d 1 0 57 1"}));
}

// The tables of the latest run: collocates in stored order with every column, and the info row.
TEST_F(CollocateEdges, TablesOfTheLatestRun)
{
    WordListParams words;
    words.corpus_path = db;
    words.search_query = QStringLiteral("a");
    words.list_type = QStringLiteral("type");
    RunContext wordRun;
    QStringList wordWarnings;
    wordRun.onWarning = [&](const QString &w) { wordWarnings << w; };
    run_wordlist(words, {}, {}, wordRun);
    ASSERT_TRUE(wordWarnings.isEmpty()) << wordWarnings.join("\n").toStdString();

    CollocateParams p = collocateParams(db, "n", 5, 5);
    p.min_freq = 2;
    const CollocateRun run = runCollocates(p);
    ASSERT_TRUE(run.result);
    EXPECT_EQ(corpus_fixture::rows(db,
                                   "SELECT type, freq_s, freq_lr, freq_l, freq_r, \"range\", ids FROM collocates "
                                   "ORDER BY type"),
              QStringList({"a|30|4|2|2|2|52,60,62", "b|10|2|1|1|1|53", "c|10|2|0|2|1|55", "n|40|2|1|1|1|51,54"}));
    EXPECT_EQ(corpus_fixture::rows(db,
                                   "SELECT search_query, span_left, span_right, min_freq, likelihood_measure, "
                                   "effect_size_measure, search_sql_query, list_type FROM collocates_info"),
              QStringList({"n|5|5|2|Log-Likelihood|MI||type"}));
    EXPECT_EQ(corpus_fixture::scalar(db, "SELECT COUNT(*) FROM collocates_info"), "1");
    // The Word tool's cached list stays: the corpus frequencies come from the lexicon's stored counts.
    EXPECT_EQ(corpus_fixture::scalar(db, "SELECT search_query FROM wordlist_info"), "a");
    // Every run rebuilds: a search without hits leaves empty tables.
    EXPECT_TRUE(runCollocates(collocateParams(db, "zebra", 5, 5)).result->rows.empty());
    EXPECT_EQ(corpus_fixture::scalar(db, "SELECT COUNT(*) FROM collocates"), "0");
    EXPECT_EQ(corpus_fixture::scalar(db, "SELECT search_query FROM collocates_info"), "zebra");
}

// The sort keys: ascending text keys, descending numbers, invert, competition ranks.
TEST_F(CollocateEdges, SortOrdersAndRanks)
{
    CollocateParams p = collocateParams(db, "n", 5, 5);
    const auto order = [&](const QString &key, bool invert) {
        p.sort_by = key;
        p.invert_order = invert;
        QStringList out;
        const CollocateRun run = runCollocates(p);
        for (const CollocateRow &row : run.result->rows)
            out << QStringLiteral("%1:%2").arg(row.type).arg(row.rank);
        return out;
    };
    EXPECT_EQ(order("type", false), QStringList({"a:1", "b:2", "c:3", "d:4", "n:5"}));
    EXPECT_EQ(order("type", true), QStringList({"n:1", "d:2", "c:3", "b:4", "a:5"}));
    // Equal keys keep the stored order, the lexicon's: n, a, b, c, d.
    EXPECT_EQ(order("range", false), QStringList({"a:1", "n:2", "b:2", "c:2", "d:2"}));
    EXPECT_EQ(order("freq_lr", true), QStringList({"d:1", "n:2", "b:2", "c:2", "a:5"}));
    EXPECT_EQ(order("freq_r", false), QStringList({"a:1", "c:1", "n:3", "b:3", "d:5"}));
    EXPECT_EQ(order("freq_s", false), QStringList({"n:1", "a:2", "b:3", "c:3", "d:3"}));

    EXPECT_EQ(collocate_sort_key("Frequency(LR)"), "freq_lr");
    EXPECT_EQ(collocate_sort_key("TypeEnd"), "type_end");
    EXPECT_EQ(collocate_sort_key("unknown"), "likelihood");
    EXPECT_EQ(collocate_sort_by_options().size(), collocate_sort_keys().size());
    EXPECT_EQ(collocate_engine_sort_keys().last(), "freq_s");
}

namespace {

// Two documents of real prose.
const QList<QPair<QString, QString>> kProse = {
    {"harbour.txt",
     "The harbour was quiet in the early morning. The fishing boats rocked on the grey water, and the gulls "
     "waited on the posts of the old pier. At the end of the pier a man in a blue coat mended the nets of the "
     "boat his father had built. He worked without hurry, as the tide came in and the light rose over the hills. "
     "When the bell of the church rang the hour, the first of the boats left the harbour for the open sea."},
    {"market.txt",
     "On market day the square filled before the sun was high. Farmers brought the eggs and the cheese of the "
     "valley, and the baker sold the bread of the morning from a cart. The children ran between the stalls, and "
     "the old women argued about the price of the apples. By noon the square was loud with the voices of the town, "
     "and the dogs slept in the shade of the fountain until the market closed at the end of the day."},
};

struct Token {
    qint64 doc = -1;
    QString type; // lower case; empty for rows without a token
};

} // namespace

// On a real text: the left and right window counts, ranges and ids of every collocate of one node equal an
// independent count over the corpus rows, and two measures of every row equal the values computed here from
// the contingency counts.
TEST(CollocateEngine, WindowCountsAndMeasuresOfARealText)
{
    QTemporaryDir dir;
    const QString db = kwic_fixture::buildCorpus(dir.path(), "prose", kProse);
    ASSERT_FALSE(db.isEmpty());
    std::vector<Token> rows; // by corpus id
    for (const QString &line : corpus_fixture::rows(db, "SELECT doc_id, type_lc FROM corpus ORDER BY id")) {
        const QStringList f = line.split('|');
        rows.push_back({f[0].toLongLong(), f[1]});
    }
    const qint64 tokenCount = corpus_fixture::scalar(db, "SELECT token_count FROM corpus_info").toLongLong();

    for (const auto &[left, right] : {std::pair{5, 5}, std::pair{2, 4}}) {
        SCOPED_TRACE(QStringLiteral("span %1/%2").arg(left).arg(right).toStdString());
        struct Expected {
            qint64 l = 0, r = 0;
            std::set<qint64> ids, docs;
        };
        std::map<QString, Expected> expected;
        std::map<QString, qint64> corpusFreq;
        qint64 windowTokens = 0;
        for (qint64 id = 0; id < qint64(rows.size()); ++id) {
            if (!rows[size_t(id)].type.isEmpty())
                ++corpusFreq[rows[size_t(id)].type];
            if (rows[size_t(id)].type != QLatin1String("the"))
                continue;
            for (qint64 offset = -left; offset <= right; ++offset) {
                const qint64 at = id + offset;
                if (offset == 0 || at < 0 || at >= qint64(rows.size()))
                    continue;
                const Token &t = rows[size_t(at)];
                if (t.doc != rows[size_t(id)].doc || t.type.isEmpty())
                    continue;
                Expected &e = expected[t.type];
                ++(offset < 0 ? e.l : e.r);
                e.ids.insert(at);
                e.docs.insert(t.doc);
                ++windowTokens;
            }
        }

        CollocateParams p = collocateParams(db, "the", left, right);
        p.effect_size_measure = QStringLiteral("Dice");
        const CollocateRun run = runCollocates(p);
        EXPECT_TRUE(run.warnings.isEmpty()) << run.warnings.join("\n").toStdString();
        ASSERT_TRUE(run.result);
        ASSERT_EQ(run.result->rows.size(), expected.size());
        const double span = left + right;
        const double N = double(tokenCount) * span;
        const double R1 = double(windowTokens);
        const double R2 = N - R1;
        for (const CollocateRow &row : run.result->rows) {
            SCOPED_TRACE(row.type.toStdString());
            ASSERT_EQ(expected.count(row.type), 1u);
            const Expected &e = expected[row.type];
            EXPECT_EQ(row.freq_l, e.l);
            EXPECT_EQ(row.freq_r, e.r);
            EXPECT_EQ(row.range, qint64(e.docs.size()));
            QStringList ids;
            for (qint64 id : e.ids)
                ids << QString::number(id);
            EXPECT_EQ(row.ids, ids.join(','));
            // The contingency table: o11, C1 = corpus frequency × span, and the expected frequencies.
            const double o11 = double(e.l + e.r);
            const double C1 = double(corpusFreq[row.type]) * span;
            EXPECT_EQ(row.freq_s, qint64(C1));
            const double C2 = N - C1;
            const double o12 = R1 - o11, o21 = C1 - o11, o22 = R2 - o21;
            const auto term = [](double o, double E) { return o == 0 ? 0.0 : o * std::log(o / E); };
            const double G =
                2 * (term(o11, R1 * C1 / N) + term(o12, R1 * C2 / N) + term(o21, R2 * C1 / N) + term(o22, R2 * C2 / N));
            EXPECT_NEAR(row.likelihood, G, 1e-6);
            EXPECT_NEAR(row.effect, 2 * o11 / (R1 + C1), 1e-6); // Dice
        }
    }
}

// The ranks of every sort key, either direction, equal SQLite's RANK () OVER the sort condition on the stored table.
TEST(CollocateEngine, RanksEqualSqliteRankOverTheStoredTable)
{
    QTemporaryDir dir;
    const QString db = kwic_fixture::buildCorpus(dir.path(), "prose", kProse);
    ASSERT_FALSE(db.isEmpty());
    for (const QString &key : collocate_engine_sort_keys())
        for (bool invert : {false, true}) {
            SCOPED_TRACE((key + (invert ? " inverted" : "")).toStdString());
            CollocateParams p = collocateParams(db, "the", 5, 5);
            p.sort_by = key;
            p.invert_order = invert;
            const CollocateRun run = runCollocates(p);
            ASSERT_TRUE(run.result);
            std::map<QString, qint64> ranks;
            for (const CollocateRow &row : run.result->rows)
                ranks[row.type] = row.rank;

            const bool text = key == "type" || key == "type_end";
            const QString expression = key == "type_end" ? "STR_REV(type)" : key == "range" ? "\"range\"" : key;
            const QString sql = "SELECT type, RANK () OVER (ORDER BY " + expression
                                + ((text != invert) ? " ASC" : " DESC") + ") FROM collocates";
            auto conn = Database::open(db, OpenMode::ReadOnly);
            ASSERT_TRUE(conn && register_sql_functions(*conn, true));
            auto stmt = conn->prepare(sql.toStdString());
            ASSERT_TRUE(stmt);
            std::map<QString, qint64> stored;
            while (stmt->step())
                stored[stmt->columnText(0)] = stmt->columnInt(1);
            EXPECT_EQ(ranks, stored);
        }
}

// The filters in order: min_freq and min_range first, then the significance threshold whose Bonferroni n is the
// rows left, then the top-K effect threshold.
TEST(CollocateEngine, FiltersAndThresholdsInTheirOrder)
{
    QTemporaryDir dir;
    const QString db = kwic_fixture::buildCorpus(dir.path(), "prose", kProse);
    ASSERT_FALSE(db.isEmpty());
    CollocateParams p = collocateParams(db, "the", 5, 5);
    const CollocateRun all = runCollocates(p);
    ASSERT_TRUE(all.result);

    p.min_freq = 3;
    p.min_range = 2;
    std::vector<const CollocateRow *> minima;
    for (const CollocateRow &row : all.result->rows)
        if (row.freq_lr >= 3 && row.range >= 2)
            minima.push_back(&row);
    ASSERT_GT(minima.size(), 3u);
    QStringList kept;
    for (const CollocateRow *row : minima)
        kept << row->type;
    EXPECT_EQ(runCollocates(p).types(), kept);

    p.likelihood_measure_threshold = QStringLiteral("p<0.05 (3.84 with Bonferroni)");
    const double cutoff = chi2_critical_value(0.05 / double(minima.size()));
    QStringList significant;
    for (const CollocateRow *row : minima)
        if (row->likelihood > cutoff)
            significant << row->type;
    EXPECT_EQ(runCollocates(p).types(), significant);

    p.likelihood_measure_threshold = QStringLiteral("All values");
    p.effect_size_measure_threshold = QStringLiteral("top 3");
    std::vector<double> effects;
    for (const CollocateRow *row : minima)
        effects.push_back(row->effect);
    std::sort(effects.begin(), effects.end(), std::greater<>());
    // Three rows, none with a smaller effect than the third largest (ties at the cut may go either way).
    const CollocateRun top = runCollocates(p);
    ASSERT_TRUE(top.result);
    ASSERT_EQ(top.result->rows.size(), 3u);
    for (const CollocateRow &row : top.result->rows)
        EXPECT_GE(row.effect, effects[2]) << row.type.toStdString();
}

// Cancelling before the run writes nothing and returns no list.
TEST_F(CollocateEdges, CancelledRunGivesNoList)
{
    RunControl control;
    control.cancel();
    RunContext ctx;
    EXPECT_FALSE(run_collocate(collocateParams(db, "n", 5, 5), {}, {}, ctx, &control));
    EXPECT_FALSE(Database::open(db, OpenMode::ReadOnly)->tableExists("collocates"));
}
