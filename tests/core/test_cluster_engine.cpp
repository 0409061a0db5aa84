// Cluster engine: positions, sizes, case, whitespace filter, minimums, borders, spans counted once, cache and
// warnings, and random corpora against an independent count.
#include "engines/cluster/cluster_engine.h"
#include "kwic_fixture.h"
#include "wordlist_test_corpus.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <set>

inline void PrintTo(const QString &text, std::ostream *os) { *os << text.toStdString(); }

namespace {

struct ClusterRun {
    ClusterResult result;
    QStringList warnings;
    QStringList statuses;
};

ClusterRun runClusters(const ClusterParams &params, const ContextParams &context = {}, const SQLParams &sql = {})
{
    ClusterRun run;
    RunContext ctx;
    ctx.onWarning = [&](const QString &w) { run.warnings << w; };
    ctx.progress.onStatus = [&](const QString &s) { run.statuses << s; };
    run.result = run_cluster(params, context, sql, ctx);
    return run;
}

ClusterParams clusterParams(const QString &db, const QString &query, int size,
                            const QString &position = ClusterPositions::kLeft)
{
    ClusterParams p;
    p.corpus_path = db;
    p.search_query = query;
    p.size = size;
    p.position = position;
    p.list_type = QStringLiteral("type");
    return p;
}

// Each row as "text freq range", in result order.
QStringList rowTexts(const ClusterResult &result)
{
    QStringList out;
    for (const ClusterRow &row : result.rows)
        out << QStringLiteral("%1 %2 %3").arg(row.texts.join(QLatin1Char(' '))).arg(row.freq).arg(row.range);
    return out;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

class ClusterEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = kwic_fixture::buildCorpus(dir.path(), "c",
                                       {{"a.txt", "The end of the day. In the end of it all, the end of the road."},
                                        {"b.txt", "the end of the line in the end"},
                                        {"c.txt", "dogs, and cats  and birds\nand fish"},
                                        {"d.txt", "so so so"}});
        ASSERT_FALSE(db.isEmpty());
    }
    QTemporaryDir dir;
    QString db;
};

} // namespace

TEST_F(ClusterEngine, PositionsSizesAndCase)
{
    const struct {
        const char *query;
        int size;
        QString position;
        QStringList rows; // sorted
    } cases[] = {
        // "of" on the left: of X Y; on the right: X Y of.
        {"of", 3, ClusterPositions::kLeft, {"of it all 1 1", "of the day 1 1", "of the line 1 1", "of the road 1 1"}},
        {"of", 3, ClusterPositions::kRight, {"the end of 4 2"}},
        // A two-word query on the right: the offsets -1, 0, 1.
        {"in the", 3, ClusterPositions::kRight, {"day in the 1 1", "line in the 1 1"}},
        // The size of the query: the matches themselves; Case off folds The into the.
        {"the end", 2, ClusterPositions::kLeft, {"the end 5 2"}},
        {"end", 1, ClusterPositions::kLeft, {"end 5 2"}},
        // Both positions: the left clusters, then the right ones, each stored.
        {"end", 2, ClusterPositions::kLeftRight, {"end of 4 2", "the end 5 2"}},
        // A cluster never crosses a document border or takes the empty row that opens a document.
        {"road", 2, ClusterPositions::kLeft, {}},
        {"the", 2, ClusterPositions::kRight, {"all the 1 1", "in the 2 2", "of the 3 2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 size %2 %3").arg(c.query).arg(c.size).arg(c.position).toStdString());
        const ClusterRun run = runClusters(clusterParams(db, c.query, c.size, c.position));
        EXPECT_TRUE(run.warnings.isEmpty()) << run.warnings.join('\n').toStdString();
        EXPECT_EQ(sorted(rowTexts(run.result)), c.rows);
        EXPECT_EQ(run.result.cluster_size, c.size);
        EXPECT_EQ(run.result.file_count, 4);
    }

    ClusterParams withCase = clusterParams(db, "the end", 2);
    withCase.search_with_case = true;
    const ClusterRun sensitive = runClusters(withCase);
    EXPECT_EQ(sorted(rowTexts(sensitive.result)), QStringList({"the end 4 2"}));
    withCase.search_query = "the end||The end";
    EXPECT_EQ(sorted(rowTexts(runClusters(withCase).result)), QStringList({"The end 1 1", "the end 4 2"}));
}

TEST_F(ClusterEngine, OnlyTrueClustersKeepBlanksAlone)
{
    ClusterParams p = clusterParams(db, "and", 2, ClusterPositions::kLeftRight);
    const QStringList all = {"and birds 1 1", "and cats 1 1", "and fish 1 1",
                             "birds and 1 1", "cats and 1 1", "dogs and 1 1"};
    EXPECT_EQ(sorted(rowTexts(runClusters(p).result)), all);
    // A comma and a line break break a cluster; two blanks do not.
    p.only_true_clusters = true;
    EXPECT_EQ(sorted(rowTexts(runClusters(p).result)),
              QStringList({"and birds 1 1", "and cats 1 1", "and fish 1 1", "cats and 1 1"}));
}

TEST_F(ClusterEngine, MinimumsSortAndRanks)
{
    ClusterParams p = clusterParams(db, "the", 2);
    const ClusterRun all = runClusters(p);
    // the end 5 (2 files), the day, the road, the line 1 each.
    QList<qint64> ranks;
    for (const ClusterRow &row : all.result.rows)
        ranks << row.rank;
    EXPECT_EQ(ranks, QList<qint64>({1, 2, 2, 2}));
    EXPECT_EQ(all.result.rows.front().texts, QStringList({"the", "end"}));
    EXPECT_EQ(all.result.token_count, 8);
    EXPECT_EQ(all.result.type_count, 4);

    p.min_freq = 2;
    EXPECT_EQ(rowTexts(runClusters(p).result), QStringList({"the end 5 2"}));
    p.min_freq = 1;
    p.min_range = 2;
    EXPECT_EQ(rowTexts(runClusters(p).result), QStringList({"the end 5 2"}));

    p.min_range = 1;
    p.sort_by = "type";
    EXPECT_EQ(rowTexts(runClusters(p).result),
              QStringList({"the day 1 1", "the end 5 2", "the line 1 1", "the road 1 1"}));
    p.invert_order = true;
    EXPECT_EQ(rowTexts(runClusters(p).result).first(), "the road 1 1");
    p.sort_by = "type_end";
    p.invert_order = false;
    // By the words read backwards: yad, dne, enil, daor.
    EXPECT_EQ(rowTexts(runClusters(p).result),
              QStringList({"the road 1 1", "the end 5 2", "the line 1 1", "the day 1 1"}));
}

// A run of tokens is one cluster occurrence however many query strings or hits give it: overlapping
// alternatives, and the two strings of an optional gap that reach the same tokens.
TEST_F(ClusterEngine, RegressionSameTokensCountedOnceAcrossAlternatives)
{
    EXPECT_EQ(rowTexts(runClusters(clusterParams(db, "end||e*d", 2)).result), QStringList({"end of 4 2"}));
    EXPECT_EQ(rowTexts(runClusters(clusterParams(db, "the||THE", 1)).result), QStringList({"the 8 2"}));
    // "so * so" is "so so" and "so + so": in "so so so" both reach the same three tokens, on either side.
    for (const QString &position : {ClusterPositions::kLeft, ClusterPositions::kRight})
        EXPECT_EQ(rowTexts(runClusters(clusterParams(db, "so * so", 3, position)).result),
                  QStringList({"so so so 1 1"}));
    // "the * of" on the right: "the + of" ends the cluster with its own three tokens.
    EXPECT_EQ(rowTexts(runClusters(clusterParams(db, "the * of", 3, ClusterPositions::kRight)).result),
              QStringList({"the end of 4 2"}));
}

TEST_F(ClusterEngine, CacheReusedUntilAParameterChanges)
{
    ClusterParams p = clusterParams(db, "the", 2);
    EXPECT_FALSE(runClusters(p).statuses.contains(ClusterTexts::kUsingCache));
    const ClusterRun again = runClusters(p);
    EXPECT_TRUE(again.statuses.contains(ClusterTexts::kUsingCache));
    EXPECT_EQ(again.result.type_count, 4);
    // Another sort order re-reads the stored clusters.
    p.sort_by = "type";
    EXPECT_TRUE(runClusters(p).statuses.contains(ClusterTexts::kUsingCache));
    for (auto change : {+[](ClusterParams &q) { q.min_freq = 2; }, +[](ClusterParams &q) { q.size = 3; },
                        +[](ClusterParams &q) { q.position = ClusterPositions::kRight; },
                        +[](ClusterParams &q) { q.search_with_case = true; },
                        +[](ClusterParams &q) { q.only_true_clusters = true; }}) {
        ClusterParams changed = p;
        change(changed);
        EXPECT_FALSE(runClusters(changed).statuses.contains(ClusterTexts::kUsingCache));
        runClusters(p); // the first search's tables again
    }
}

TEST_F(ClusterEngine, WarningsForBadQueriesAndSizes)
{
    ClusterParams regex = clusterParams(db, "(", 2);
    regex.search_with_regex = true;
    const ClusterRun bad = runClusters(regex);
    ASSERT_EQ(bad.warnings.size(), 1);
    EXPECT_TRUE(bad.warnings[0].startsWith(ClusterTexts::kQueryError + "\n\n")) << bad.warnings[0].toStdString();
    EXPECT_TRUE(bad.result.rows.empty());
    // A failed search is never reused.
    EXPECT_FALSE(runClusters(regex).statuses.contains(ClusterTexts::kUsingCache));

    const ClusterRun tooLong = runClusters(clusterParams(db, "the end of", 2));
    EXPECT_EQ(tooLong.warnings, QStringList({ClusterTexts::kSizeWarning}));
    EXPECT_TRUE(runClusters(clusterParams(db, "zebra", 2)).result.rows.empty());
}

namespace {

// An independent count of the clusters of one-word and gapped searches, straight from the documents' tokens.
struct Expected {
    std::multiset<QString> rows; // "text freq range"
};

QString slotText(const TestToken &t, const QString &listType, bool withCase)
{
    QStringList parts;
    for (const QString &field : listType.split('+'))
        parts << (field == "pos" ? t.pos : field == "headword" ? t.headword : withCase ? t.type : t.type.toLower());
    return parts.join('_');
}

// Components: a word (whole, Case as given), "w*" (a prefix), "+" (any token).
bool matches(const TestToken &t, const QString &component, bool withCase)
{
    if (component == "+")
        return true;
    const QString form = withCase ? t.type : t.type.toLower();
    const QString wanted = withCase ? component : component.toLower();
    if (wanted.endsWith('*'))
        return form.startsWith(wanted.chopped(1));
    return form == wanted;
}

std::multiset<QString> expectedClusters(const std::vector<TestDocument> &docs, const QList<QStringList> &queryStrings,
                                        int size, bool left, bool right, const QString &listType, bool withCase)
{
    std::multiset<QString> out;
    for (int position = 0; position < 2; ++position) {
        if (!(position == 0 ? left : right))
            continue;
        std::map<QString, std::pair<qint64, std::set<size_t>>> counts;
        for (size_t d = 0; d < docs.size(); ++d) {
            const TestDocument &doc = docs[d];
            std::set<qint64> starts; // the first token of each cluster of this document, once
            for (const QStringList &components : queryStrings) {
                const qint64 n = components.size();
                for (qint64 i = 0; i + n <= qint64(doc.size()); ++i) {
                    bool hit = true;
                    for (qint64 k = 0; k < n && hit; ++k)
                        hit = matches(doc[size_t(i + k)], components[k], withCase);
                    const qint64 from = position == 0 ? i : i + n - size;
                    if (hit && from >= 0 && from + size <= qint64(doc.size()))
                        starts.insert(from);
                }
            }
            for (qint64 from : starts) {
                QStringList texts;
                for (qint64 k = 0; k < size; ++k)
                    texts << slotText(doc[size_t(from + k)], listType, withCase);
                auto &c = counts[texts.join(' ')];
                ++c.first;
                c.second.insert(d);
            }
        }
        for (const auto &[text, c] : counts)
            out.insert(QStringLiteral("%1 %2 %3").arg(text).arg(c.first).arg(c.second.size()));
    }
    return out;
}

} // namespace

TEST(ClusterEngineRandom, EveryPositionSizeAndListTypeEqualsAnIndependentCount)
{
    const std::vector<TestDocument> docs = random_tagged_documents(
        5, 5, 60, {"the", "The", "cat", "Cat", "sat", "on", "mat", "a", "dog", "then", "there"});
    QTemporaryDir dir;
    const QString path = dir.filePath("r.db");
    ASSERT_EQ(write_test_corpus(path, docs), QString());

    const struct {
        const char *query;
        QList<QStringList> strings; // its query strings, as components
    } queries[] = {
        {"the", {{"the"}}},
        {"the||th*", {{"the"}, {"th*"}}},
        {"the * cat", {{"the", "cat"}, {"the", "+", "cat"}}},
        {"+ cat", {{"+", "cat"}}},
    };
    for (const auto &q : queries)
        for (int size : {1, 2, 3, 4})
            for (const QString &position :
                 {ClusterPositions::kLeft, ClusterPositions::kRight, ClusterPositions::kLeftRight})
                for (const char *listType : {"type", "type+pos", "headword+pos"})
                    for (bool withCase : {false, true}) {
                        int longest = 0;
                        for (const QStringList &s : q.strings)
                            longest = std::max(longest, int(s.size()));
                        if (longest > size)
                            continue;
                        SCOPED_TRACE(QStringLiteral("%1 size %2 %3 %4 %5")
                                         .arg(q.query)
                                         .arg(size)
                                         .arg(position, listType, withCase ? "case" : "no case")
                                         .toStdString());
                        ClusterParams p = clusterParams(path, q.query, size, position);
                        p.list_type = listType;
                        p.search_with_case = withCase;
                        const ClusterRun run = runClusters(p);
                        EXPECT_TRUE(run.warnings.isEmpty()) << run.warnings.join('\n').toStdString();
                        const QStringList got = rowTexts(run.result);
                        EXPECT_EQ(std::multiset<QString>(got.begin(), got.end()),
                                  expectedClusters(docs, q.strings, size, position != ClusterPositions::kRight,
                                                   position != ClusterPositions::kLeft, listType, withCase));
                    }
}
