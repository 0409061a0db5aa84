// The shared hits layer on corpora built by the corpus creator: the hit statements' shapes and the context
// windows handed out per hit.
#include "corpus_fixture.h"
#include "db/database.h"
#include "db/sql_functions.h"
#include "engines/hits/context_window.h"
#include "engines/hits/hit_statement.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace {

class HitsTest : public corpus_fixture::CorpusTest {};

Params searchFor(const QString &db, const QString &query)
{
    Params p;
    p.corpus_path = db;
    p.search_query = query;
    return p;
}

// Every hit's window as text: "<doc>:<position> t1|t2|-|..." with "-" for a row outside the hit's document.
class TextSink final : public WindowSink {
public:
    explicit TextSink(size_t hits) : windows(hits) {}
    void window(int part, size_t index, const HitWindow &window) override
    {
        QStringList cells;
        for (int i = 0; i < window.size(); ++i) {
            const WindowRow *row = window.row(i);
            cells << (row ? QString::fromUtf8(row->column(0)) : QStringLiteral("-"));
        }
        windows[index] = QStringLiteral("%1:%2 ").arg(window.hit().doc_id).arg(window.hit().doc_token_id)
                         + cells.join(QLatin1Char('|'));
        const std::lock_guard lock(mutex);
        ++calls[index];
        parts.insert(part);
    }
    std::vector<QString> windows;
    std::map<size_t, int> calls;
    std::set<int> parts;
    std::mutex mutex;
};

// The windows of the hits of `query` read as a rowid_only statement and as a full one.
std::pair<QStringList, QStringList> windowsOf(Database &db, const QString &query, int first, int width)
{
    std::pair<QStringList, QStringList> out;
    for (const HitColumns columns : {HitColumns::RowidWhereCovered, HitColumns::Full}) {
        HitShape shape;
        shape.columns = columns;
        const HitStatement statement = hit_statements(db, searchFor(db.path(), query), {}, {}, shape).value().at(0);
        EXPECT_EQ(statement.rowid_only, columns == HitColumns::RowidWhereCovered);
        const std::vector<Hit> hits = read_hits(db, statement).value();
        auto reader = ContextWindowReader::create(db, {QStringLiteral("type")}, first, width).value();
        TextSink sink(hits.size());
        EXPECT_TRUE(reader->read(hits, statement.rowid_only, sink, nullptr));
        QStringList &windows = columns == HitColumns::Full ? out.second : out.first;
        for (const QString &w : sink.windows)
            windows << w;
        windows.sort();
    }
    return out;
}

} // namespace

// A window is the rows at its offsets from the hit's first token, blank outside the hit's document; a window
// that leaves out the hit's own row still places the hits of a rowid_only statement.
TEST_F(HitsTest, WindowsHoldTheRowsAroundEachHitInsideItsDocument)
{
    const QString path = corpus({{"a.txt", "a b a c a"}, {"b.txt", "b a d"}});
    auto db = Database::open(path, OpenMode::ReadOnly);
    ASSERT_TRUE(db);
    ASSERT_TRUE(register_sql_functions(*db, false));
    // Rows: 50 empty, 51 a, 52 b, 53 a, 54 c, 55 a, 56 empty, 57 b, 58 a, 59 d.
    const struct {
        int first, width;
        QStringList expected;
    } cases[] = {
        {-2, 4, {"0:1 -||a|b", "0:3 a|b|a|c", "0:5 a|c|a|-", "1:2 |b|a|d"}},
        {1, 2, {"0:1 b|a", "0:3 c|a", "0:5 -|-", "1:2 d|-"}},
        {-1, 1, {"0:1 ", "0:3 b", "0:5 c", "1:2 b"}},
        {0, 0, {"0:1 ", "0:3 ", "0:5 ", "1:2 "}},
    };
    for (const auto &c : cases) {
        const auto [rowidOnly, full] = windowsOf(*db, "a", c.first, c.width);
        EXPECT_EQ(rowidOnly, c.expected) << c.first << " " << c.width;
        EXPECT_EQ(full, c.expected) << c.first << " " << c.width;
    }

    // A filler row (the corpus's first row) or a row that is gone among rowid_only hits is not handed out.
    HitShape covered;
    covered.columns = HitColumns::RowidWhereCovered;
    const HitStatement statement = hit_statements(*db, searchFor(path, "a"), {}, {}, covered).value().at(0);
    const std::vector<Hit> found = read_hits(*db, statement).value();
    ASSERT_FALSE(found.empty());
    const qint64 first = std::min_element(found.begin(), found.end(), [](const Hit &x, const Hit &y) {
                             return x.rowid < y.rowid;
                         })->rowid;
    auto reader = ContextWindowReader::create(*db, {QStringLiteral("type")}, -1, 2).value();
    TextSink sink(3);
    ASSERT_TRUE(reader->read({{1, 0, 0, 0}, {first, 0, 0, 0}, {1'000'000, 0, 0, 0}}, true, sink, nullptr));
    EXPECT_EQ(sink.calls, (std::map<size_t, int>{{1, 1}}));
    EXPECT_EQ(sink.windows[1], "0:1 |a");
}

// A large list is read in two parts, each hit once, and gives the same windows as reading it hit by hit.
TEST_F(HitsTest, LargeListsAreHandedOutOnceEach)
{
    QStringList words;
    QRandomGenerator rng(3);
    for (int i = 0; i < 2000; ++i)
        words << QStringList{"x", "y", "z"}.at(int(rng.bounded(3)));
    const QString path = corpus({{"a.txt", words.join(' ')}});
    auto db = Database::open(path, OpenMode::ReadOnly);
    ASSERT_TRUE(db);
    ASSERT_TRUE(register_sql_functions(*db, false));
    const HitStatement statement = hit_statements(*db, searchFor(path, "x"), {}, {}).value().at(0);
    const std::vector<Hit> hits = read_hits(*db, statement).value();
    ASSERT_GE(hits.size(), 256u);
    auto reader = ContextWindowReader::create(*db, {QStringLiteral("type")}, -3, 6).value();
    TextSink sink(hits.size());
    ASSERT_TRUE(reader->read(hits, false, sink, nullptr));
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_EQ(sink.parts, (std::set<int>{0, 1}));
    }
    ASSERT_EQ(sink.calls.size(), hits.size());
    for (const auto &[index, calls] : sink.calls)
        ASSERT_EQ(calls, 1) << index;
    for (size_t i = 0; i < hits.size(); ++i) {
        const qint64 at = hits[i].doc_token_id;
        QStringList cells;
        for (qint64 p = at - 3; p < at + 3; ++p)
            cells << (p >= 1 && p <= words.size() ? words[p - 1] : p == 0 ? QString() : QStringLiteral("-"));
        ASSERT_EQ(sink.windows[i], QStringLiteral("0:%1 ").arg(at) + cells.join('|')) << i;
    }
}

// A hit is the run of all its tokens inside one document, a gap one token of it; inside a document the
// statement gives its searched tokens.
TEST_F(HitsTest, DocumentStatementsFindTheSearchedTokens)
{
    const QString path = corpus({{"a.txt", "a b a c a"}, {"b.txt", "b a d"}});
    auto db = Database::open(path, OpenMode::ReadOnly);
    ASSERT_TRUE(db);
    ASSERT_TRUE(register_sql_functions(*db, false));
    const auto inDocument = [&](const QString &query, qint64 docId, qint64 from, qint64 to) {
        HitShape shape;
        shape.columns = HitColumns::Positions;
        shape.document = HitDocument{docId, from, to};
        QList<QList<qint64>> found;
        const QList<HitStatement> statements = hit_statements(*db, searchFor(path, query), {}, {}, shape).value();
        for (const HitStatement &s : statements)
            found << read_hit_positions(*db, s).value();
        std::sort(found.begin(), found.end());
        return found;
    };
    using Hits = QList<QList<qint64>>;
    EXPECT_EQ(inDocument("a", 0, 50, 55), (Hits{{1}, {3}, {5}}));
    EXPECT_EQ(inDocument("a b", 0, 50, 55), (Hits{{1, 2}}));
    EXPECT_EQ(inDocument("+ b", 0, 50, 55), (Hits{{2}}));
    EXPECT_EQ(inDocument("a +", 0, 50, 55), (Hits{{1}, {3}})); // a@5 is the document's last token
    EXPECT_EQ(inDocument("a * a", 0, 50, 55), (Hits{{1, 3}, {3, 5}}));
    EXPECT_EQ(inDocument("b a", 1, 56, 59), (Hits{{1, 2}}));

    QList<QPair<qint64, qint64>> runs;
    const QList<HitStatement> statements = hit_statements(*db, searchFor(path, "a +"), {}, {}).value();
    for (const HitStatement &s : statements) {
        const std::vector<Hit> hits = read_hits(*db, s).value();
        for (const Hit &hit : hits)
            runs << qMakePair(hit.doc_id, hit.doc_token_id);
    }
    std::sort(runs.begin(), runs.end());
    EXPECT_EQ(runs, (QList<QPair<qint64, qint64>>{{0, 1}, {0, 3}, {1, 2}}));
}
