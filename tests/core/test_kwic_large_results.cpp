// Large KWIC results: a large previous result table is renamed in the rebuild and dropped after the new result
// was handed out, so that freeing its pages does not delay the new result (what the file holds afterwards is the
// same); in stored order ("No sort") the first lines are handed out before the rest are made; lines handed out
// before they are stored are the lines, and the table, of a search that stores them first.
#include "db/corpus_compact.h"
#include "db/database.h"
#include "engines/kwic/kwic_sort.h"
#include "engines/result_cache.h"
#include "kwic_fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

QStringList tables(const QString &path)
{
    QStringList names;
    auto db = Database::open(path, OpenMode::ReadOnly);
    auto stmt = db->prepare("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    while (stmt->step())
        names << stmt->columnValue(0).toString();
    return names;
}

qint64 rows(const QString &path, const QString &table)
{
    auto db = Database::open(path, OpenMode::ReadOnly);
    return db->scalar(("SELECT count(*) FROM " + table).toStdString())->toLongLong();
}

// Every row of a table in kwic_id order, one string per row.
QStringList tableRows(const QString &path, const QString &table)
{
    QStringList out;
    auto db = Database::open(path, OpenMode::ReadOnly);
    auto stmt = db->prepare(("SELECT * FROM " + table + " ORDER BY kwic_id").toStdString());
    while (stmt->step()) {
        QStringList cells;
        for (int c = 0; c < stmt->columnCount(); ++c)
            cells << stmt->columnValue(c).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

class RetiredResults : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // kRetireRows lines of "a", then one "b".
        QString text;
        for (qint64 i = 0; i < kRetireRows; ++i)
            text += QStringLiteral("a ");
        db = kwic_fixture::buildCorpus(dir.path(), QStringLiteral("c"), {{QStringLiteral("t.txt"), text + "b"}});
        ASSERT_FALSE(db.isEmpty());
    }

    // A search whose onResult notes the tables of the file at the moment the result is handed out.
    QStringList searchNotingTables(const QString &query)
    {
        QStringList during;
        RunContext ctx;
        ctx.onResult = [&] { during = tables(db); };
        EXPECT_TRUE(run_kwic(kwic_fixture::kwicParams(db, query), {}, {}, ctx));
        return during;
    }

    QTemporaryDir dir;
    QString db;
};

TEST_F(RetiredResults, ALargeOldResultIsDroppedAfterTheNewResultWasHandedOut)
{
    EXPECT_FALSE(searchNotingTables(QStringLiteral("a")).contains(QStringLiteral("kwic_retired")));
    ASSERT_EQ(rows(db, QStringLiteral("kwic")), kRetireRows);
    const QStringList during = searchNotingTables(QStringLiteral("b"));
    EXPECT_TRUE(during.contains(QStringLiteral("kwic_retired"))) << during.join(' ').toStdString();
    EXPECT_FALSE(tables(db).contains(QStringLiteral("kwic_retired")));
    EXPECT_EQ(rows(db, QStringLiteral("kwic")), 1);
    EXPECT_TRUE(kwic_fixture::runKwic(kwic_fixture::kwicParams(db, QStringLiteral("b"))).usedCache());
    // A small old result is dropped in the rebuild itself.
    EXPECT_FALSE(searchNotingTables(QStringLiteral("a")).contains(QStringLiteral("kwic_retired")));
}

TEST_F(RetiredResults, ARetiredTableThatARunLeftGoesWithTheNextRebuildAndWithCompaction)
{
    const auto leave = [&] {
        auto w = Database::open(db, OpenMode::ReadWrite);
        ASSERT_TRUE(w->exec("CREATE TABLE kwic_retired (x)"));
    };
    leave();
    (void)searchNotingTables(QStringLiteral("b"));
    EXPECT_FALSE(tables(db).contains(QStringLiteral("kwic_retired")));
    leave();
    ASSERT_TRUE(compact_corpus(db, Progress()));
    EXPECT_FALSE(tables(db).contains(QStringLiteral("kwic_retired")));
    EXPECT_TRUE(tables(db).contains(QStringLiteral("corpus")));
}

// The lines of a partial result are the complete result's first lines, cell for cell.
void expectSameFirstLines(const KwicLines &first, const KwicLines &all)
{
    ASSERT_LE(first.hit_count(), all.hit_count());
    for (int i = 0; i < first.hit_count(); ++i) {
        ASSERT_EQ(first.lines[size_t(i)].kwic_id, all.lines[size_t(i)].kwic_id) << i;
        ASSERT_EQ(first.lines[size_t(i)].doc_token_id, all.lines[size_t(i)].doc_token_id) << i;
        for (int c = 0; c < all.token_columns(); ++c)
            ASSERT_EQ(first.cell(i, c), all.cell(i, c)) << i << " " << c;
    }
}

TEST_F(RetiredResults, NoSortHandsOutTheFirstLinesBeforeTheRestAndSortedSearchesDoNot)
{
    for (const QString &option : {kNoSort, QStringLiteral("Sort to right")}) {
        KwicParams p = kwic_fixture::kwicParams(db, QStringLiteral("a||b"));
        p.sort_option = option;
        QList<KwicLinesPtr> parts;
        RunContext ctx;
        ctx.onPartialResult = [&](const QVariant &part) { parts << part.value<KwicLinesPtr>(); };
        const KwicLinesPtr all = run_kwic(p, {}, {}, ctx);
        ASSERT_TRUE(all);
        EXPECT_EQ(all->hit_count(), kRetireRows + 1);
        if (option != kNoSort) {
            EXPECT_TRUE(parts.isEmpty());
            continue;
        }
        ASSERT_EQ(parts.size(), 1);
        EXPECT_EQ(parts[0]->hit_count(), 5000);
        expectSameFirstLines(*parts[0], *all);
        // The stored table holds the lines in the same order.
        EXPECT_EQ(rows(db, QStringLiteral("kwic")), kRetireRows + 1);
    }
}

// The CLI prints the lines while the engine stores them (onResultBeforeStored), which then keeps none.
TEST(LinesHandedOutBeforeStoring, AreTheLinesAndTheTableOfASearchThatStoresThemFirst)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = kwic_fixture::buildCorpus(
        dir.path(), QStringLiteral("c"),
        {{QStringLiteral("a.txt"), QStringLiteral("x Dog x dog x cat x cat x bee x Apple the x")},
         {QStringLiteral("b.txt"), QStringLiteral("cat x the Zebra x x dog")}});
    ASSERT_FALSE(db.isEmpty());
    for (const QString &option : {QString(), kNoSort, kSortCenterToRight}) {
        KwicParams p = kwic_fixture::kwicParams(db, QStringLiteral("x||the"), 3);
        if (!option.isEmpty())
            p.sort_option = option;
        const auto fresh = [&](bool handOut) {
            EXPECT_TRUE(Database::open(db, OpenMode::ReadWrite)->exec("DROP TABLE IF EXISTS kwic_info"));
            std::optional<KwicLines> before; // the lines handed out, put in their display order
            RunContext ctx;
            if (handOut)
                ctx.onResultBeforeStored = [&](const QVariant &r) {
                    const auto view = r.value<KwicLinesView>();
                    before = *view.lines;
                    for (size_t k = 0; k < view.order->size(); ++k)
                        before->lines[k] = view.lines->lines[(*view.order)[k]];
                };
            const KwicLinesPtr lines = run_kwic(p, {}, {}, ctx);
            EXPECT_EQ(handOut, before.has_value());
            if (handOut) { // lines handed out are not kept
                EXPECT_EQ(lines ? lines->hit_count() : 0, 0);
            }
            return before ? *before : lines ? *lines : KwicLines(p.span_size);
        };
        const KwicLines storedFirst = fresh(false);
        const QStringList stored = tableRows(db, QStringLiteral("kwic"));
        const KwicLines handedOut = fresh(true);
        EXPECT_EQ(tableRows(db, QStringLiteral("kwic")), stored) << option.toStdString();
        ASSERT_EQ(handedOut.hit_count(), storedFirst.hit_count());
        ASSERT_GT(handedOut.hit_count(), 0);
        expectSameFirstLines(handedOut, storedFirst);
        const kwic_fixture::KwicRun cached = kwic_fixture::runKwic(p);
        EXPECT_TRUE(cached.usedCache());
        ASSERT_EQ(cached.lines.hit_count(), storedFirst.hit_count());
        expectSameFirstLines(cached.lines, storedFirst);
    }
}

} // namespace
