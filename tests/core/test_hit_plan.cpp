// The planned hit statements against one statement per query string, on random corpora and random queries;
// the refusal of a search too costly to run, and a Stop.
#include "corpus_fixture.h"
#include "db/database.h"
#include "db/sql_functions.h"
#include "engines/hits/hit_plan.h"
#include "engines/hits/hit_spans.h"
#include "engines/hits/hit_statement.h"
#include "engines/run_control.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <atomic>
#include <sqlite3.h>
#include <map>
#include <thread>

namespace {

class HitPlanTest : public corpus_fixture::CorpusTest {};

// The hits a search finds as an engine keeps them: statement by statement, a span once, where it first comes.
// Each hit as "doc:position+size" (the position of its first token), with its searched positions for a Positions
// statement.
struct Found {
    std::map<std::string, std::vector<qint64>> hits;
    QString error;
    int statements = 0;
};

Found run(Database &db, const Params &p, const ContextParams &context, const SQLParams &sql, const HitShape &shape)
{
    Found out;
    auto statements = hit_statements(db, p, context, sql, shape);
    if (!statements) {
        out.error = statements.errorText();
        return out;
    }
    out.statements = int(statements->size());
    HitSpans spans;
    const auto keep = [&](qint64 doc, qint64 position, qint64 first, int size, std::vector<qint64> searched) {
        if (doc >= 0 && spans.insert(first, size))
            out.hits[QStringLiteral("%1:%2+%3").arg(doc).arg(position).arg(size).toStdString()] = std::move(searched);
    };
    for (const HitStatement &s : *statements) {
        auto stmt = db.prepare(s.sql.toStdString());
        if (!stmt) {
            out.error = stmt.errorText();
            return out;
        }
        bind_values(*stmt, 1, s.binds);
        if (shape.columns == HitColumns::Positions) {
            while (stmt->step()) {
                std::vector<qint64> searched;
                for (int c = 0; c < s.positions; ++c)
                    searched.push_back(stmt->columnInt(c));
                const qint64 start = stmt->columnInt(s.positions);
                keep(shape.document->doc_id, start, start, s.hit_size, searched);
            }
        } else {
            // A covered statement gives rowids alone (filler rows among them): the row says the rest.
            auto rows = db.prepare("SELECT id, doc_id, doc_token_id FROM corpus WHERE rowid = ?").value();
            while (stmt->step()) {
                const qint64 rowid = stmt->columnInt(0);
                rows.bind(1, rowid);
                EXPECT_TRUE(rows.step());
                if (!s.rowid_only) {
                    EXPECT_EQ(stmt->columnInt(1), rows.columnInt(0));
                    EXPECT_EQ(stmt->columnInt(2), rows.columnInt(1));
                    EXPECT_EQ(stmt->columnInt(3), rows.columnInt(2));
                }
                keep(rows.columnInt(1), rows.columnInt(2), rowid, s.hit_size, {});
                (void)rows.reset();
            }
        }
        if (stmt->hasError()) {
            out.error = stmt->error().text;
            return out;
        }
    }
    return out;
}

// A random query: alternatives of components (words, wildcards, "+", a leading "*") with optional gaps.
QString randomQuery(QRandomGenerator &rng)
{
    const QStringList pool{"a", "b", "c", "the", "t*", "+", "[a,b]", "?", "x", "a_n", "{b}", "The"};
    QStringList alternatives;
    const int count = 1 + int(rng.bounded(3));
    for (int k = 0; k < count; ++k) {
        QStringList parts;
        const int components = 1 + int(rng.bounded(4));
        for (int c = 0; c < components; ++c) {
            if (c > 0) {
                for (int g = int(rng.bounded(5)) - 2; g > 0; --g)
                    parts << "*";
            }
            parts << (c == 0 && rng.bounded(8) == 0 ? QStringLiteral("*") : pool.at(int(rng.bounded(pool.size()))));
        }
        alternatives << parts.join(' ');
    }
    return alternatives.join("||");
}

} // namespace

// On random corpora (running text, and one-token-per-line files with empty rows inside documents) and random
// queries, the planned statements find exactly the hits of one statement per query string: the same spans,
// each once, with the searched positions of the first query string that finds it; in every statement shape,
// inside one document, and with the context and metadata conditions.
TEST_F(HitPlanTest, PlannedStatementsFindTheHitsOfTheQueryStrings)
{
    QRandomGenerator rng(2024);
    const QStringList words{"a", "b", "c", "the", "The", "to", "x", "b"};
    QList<QPair<QString, QString>> running;
    QList<QPair<QString, QString>> tagged;
    for (int f = 0; f < 4; ++f) {
        QStringList text, lines;
        const int n = 20 + int(rng.bounded(120));
        for (int i = 0; i < n; ++i) {
            const QString w = words.at(int(rng.bounded(words.size())));
            text << w;
            // A line that is not "word tag=headword" gives an empty row inside the document.
            lines << (rng.bounded(9) == 0 ? QStringLiteral("broken") : w + (rng.bounded(2) ? " ^n=" : " v=") + w);
        }
        running << qMakePair(QStringLiteral("r%1.txt").arg(f), text.join(rng.bounded(2) ? " " : ", "));
        tagged << qMakePair(QStringLiteral("t%1.txt").arg(f), lines.join('\n'));
    }
    const QString corpora[] = {corpus(running), corpus(tagged, kSimpleWordBibertagIndexer)};

    ContextParams context;
    context.search_query = "b";
    context.span_left = 2;
    context.span_right = 2;
    SQLParams sql;
    sql.search_query = R"(["docs", "doc_id >= 1", "doc_id"])";

    int planned = 0, compared = 0;
    size_t hits = 0;
    for (const QString &path : corpora) {
        auto db = Database::open(path, OpenMode::ReadWrite);
        ASSERT_TRUE(db);
        // Some long ones first: six optional gaps, gaps side by side, "+" around them.
        const QStringList fixed{"the * the * the * the * the * the * the", "a * * * b", "+ * + a", "* * a * +",
                                "b * a||b * a||a b"};
        for (int q = 0; q < 120 + int(fixed.size()); ++q) {
            Params p;
            p.corpus_path = path;
            p.search_query = q < fixed.size() ? fixed.at(q) : randomQuery(rng);
            p.search_with_case = rng.bounded(4) == 0;
            p.search_with_regex = rng.bounded(8) == 0;
            p.use_context = rng.bounded(5) == 0;
            p.use_sql = rng.bounded(5) == 0;
            ASSERT_TRUE(register_sql_functions(*db, p.search_with_case));
            for (const HitColumns columns : {HitColumns::Full, HitColumns::RowidWhereCovered, HitColumns::Positions}) {
                HitShape shape;
                shape.columns = columns;
                if (columns == HitColumns::Positions) {
                    const qint64 doc = qint64(rng.bounded(4));
                    auto range = db->prepare("SELECT corpus_id_from, corpus_id_to FROM docs WHERE doc_id = ?").value();
                    range.bind(1, doc);
                    ASSERT_TRUE(range.step());
                    shape.document = HitDocument{doc, range.columnInt(0), range.columnInt(1)};
                }
                HitShape reference = shape;
                reference.plan = false;
                SCOPED_TRACE((p.search_query
                              + QStringLiteral(" case %1 context %2 sql %3 columns %4")
                                    .arg(p.search_with_case)
                                    .arg(p.use_context)
                                    .arg(p.use_sql)
                                    .arg(int(columns)))
                                 .toStdString());
                const Found mine = run(*db, p, context, sql, shape);
                const Found theirs = run(*db, p, context, sql, reference);
                ASSERT_EQ(mine.error, theirs.error);
                EXPECT_EQ(mine.hits, theirs.hits);
                hits += mine.hits.size();
                planned += mine.statements != theirs.statements ? 1 : 0;
                ++compared;
            }
        }
    }
    EXPECT_GT(planned, compared / 4) << "many searches were planned in fewer statements";
    EXPECT_GT(hits, size_t(20 * compared)) << "the searches find hits";
}

// A search whose optional gaps would make it try more candidates than kMaxPlannedWork is refused up front with a
// message naming it; the same gaps around a rare word, or fewer of them, run.
TEST_F(HitPlanTest, TooCostlyASearchIsRefusedUpFront)
{
    const QString path = corpus({{"a.txt", QStringList(30000, QStringLiteral("a")).join(' ') + " rare"}});
    auto db = Database::open(path, OpenMode::ReadWrite);
    ASSERT_TRUE(db);
    ASSERT_TRUE(register_sql_functions(*db, false));
    const auto gapsBefore = [](int gaps, const QString &word) {
        return QStringLiteral("a") + QStringLiteral(" *").repeated(gaps) + QLatin1Char(' ') + word;
    };
    const struct {
        QString query;
        bool refused;
    } cases[] = {
        {gapsBefore(5000, "a"), true},     // 30,000 anchors, each with 5,001 places for the other "a"
        {gapsBefore(5000, "rare"), false}, // one anchor
        {gapsBefore(20, "a"), false},
        {"a * a * a * a * a * a * a", false}, // 2^6 query strings
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query.left(40).toStdString());
        Params p;
        p.corpus_path = path;
        p.search_query = c.query;
        auto statements = hit_statements(*db, p, {}, {});
        EXPECT_EQ(!statements, c.refused);
        if (c.refused) {
            EXPECT_TRUE(statements.errorText().startsWith(QStringLiteral("The search \"%1").arg(c.query.left(20))))
                << statements.errorText().toStdString();
            EXPECT_TRUE(statements.errorText().contains("is too costly to run"))
                << statements.errorText().toStdString();
        }
    }
}

// A Stop (the connection interrupted, as RunControl does) ends the planning with the "interrupted" error
// wherever it comes: reading the rows, matching, or writing the hits.
TEST_F(HitPlanTest, AStopEndsThePlanning)
{
    const QString path = corpus({{"a.txt", QStringList(100000, QStringLiteral("a")).join(' ')}});
    auto db = Database::open(path, OpenMode::ReadWrite);
    ASSERT_TRUE(db);
    ASSERT_TRUE(register_sql_functions(*db, false));
    Params p;
    p.corpus_path = path;
    p.search_query = QStringLiteral("a") + QStringLiteral(" *").repeated(150) + QStringLiteral(" a");
    std::atomic_bool done{false};
    std::thread stopper([&] {
        while (!done) {
            sqlite3_interrupt(db->handle());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    auto statements = hit_statements(*db, p, {}, {});
    done = true;
    stopper.join();
    ASSERT_FALSE(statements);
    EXPECT_EQ(statements.errorText(), "interrupted");
}

// A random sample of a planned alternative is drawn per hit size, among its hits.
TEST_F(HitPlanTest, ASampleOfAPlannedAlternativeIsDrawnPerHitSize)
{
    const QString path = corpus({{"a.txt", QStringLiteral("a b a x b ").repeated(20)}});
    auto db = Database::open(path, OpenMode::ReadWrite);
    ASSERT_TRUE(db);
    ASSERT_TRUE(register_sql_functions(*db, false));
    Params p;
    p.corpus_path = path;
    p.search_query = "a * b";
    const Found all = run(*db, p, {}, {}, HitShape{});
    ASSERT_EQ(all.hits.size(), 40u);
    HitShape sample;
    sample.results_set = 3;
    const Found drawn = run(*db, p, {}, {}, sample);
    EXPECT_EQ(drawn.statements, 2);
    EXPECT_EQ(drawn.hits.size(), 6u);
    for (const auto &[hit, positions] : drawn.hits)
        EXPECT_TRUE(all.hits.count(hit)) << hit;
}
