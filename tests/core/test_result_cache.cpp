// The result cache rule through the shared search run, with a small engine of the test's own.
#include "db/database.h"
#include "engines/database_errors.h"
#include "engines/result_cache.h"
#include "engines/run_control.h"
#include "engines/search_run.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks when a search run reuses stored result tables and when it builds them again. A test hands
// parameters to the fixture, which wraps them in a probe search and passes that to run_search with
// callbacks collecting status, progress and warnings. The probe's fill writes the current build
// number into its table and its read fetches the number back, so a reuse shows as an old number.
// The build counter is static and outlives the single searches, so it has to be reset before a
// test starts.
struct ProbeParams {
    QString query = QStringLiteral("dog");
    bool withCase = false;
    qint64 size = 3;
    double threshold = 0.5;
    bool useContext = false;
    QString contextQuery = QStringLiteral("cat");
    bool excluded = false;
};

// Stores one row per build, numbered by a build counter, so a reuse is visible as an unchanged table.
class ProbeSearch : public CachedSearch {
public:
    explicit ProbeSearch(QString path, ProbeParams p) : m_path(std::move(path)), m_p(std::move(p)) {}
    QString corpusPath() const override { return m_path; }
    bool searchWithCase() const override { return m_p.withCase; }
    QString timeLabel() const override { return QStringLiteral("Time taken (creating probe display):"); }
    QString cacheName() const override { return QStringLiteral("Probe"); }
    // The field names become the columns of probe_info in this order; the exclusion flag is passed
    // apart from them and has no column. The third value of the last entry says whether that field
    // counts: with useContext false, a change of the context query from cat to bird still matches
    // the stored row.
    CacheRule cacheRule() const override
    {
        return {QStringLiteral("probe"),
                QStringLiteral("probe_info"),
                m_p.excluded,
                {{"search_query", m_p.query},
                 {"search_with_case", m_p.withCase},
                 {"size", m_p.size},
                 {"threshold", m_p.threshold},
                 {"use_context", m_p.useContext},
                 {"context_search_query", m_p.contextQuery, m_p.useContext}}};
    }
    QString createResultTableSql() const override { return QStringLiteral("CREATE TABLE probe (build INTEGER)"); }
    FillOutcome fill(Database &db, RunContext &ctx) override
    {
        ++builds;
        // A match gives 1 and a miss 0, so the sum is 2 when both operators ignore case and 0 when
        // both respect it. A failed query is recorded as -1, which no test expects.
        auto like = db.scalar("SELECT ('Dog' REGEXP 'dog') + ('Dog' LIKE 'dog')");
        regexpAndLike = like ? int(like->toLongLong()) : -1;
        auto cache = db.scalar("PRAGMA cache_size");
        cacheSize = cache ? cache->toLongLong() : 0;
        // The hook comes before the insert, so a cancel sent from it arrives while the rebuild is
        // still unfinished.
        if (onFill)
            onFill();
        auto st = db.exec(QStringLiteral("INSERT INTO probe VALUES (%1)").arg(builds).toStdString());
        if (!st)
            ctx.warn(DatabaseErrors::kQuery, st.errorText());
        return FillOutcome::Reusable;
    }
    void read(Database &db, RunContext &) override { rows = db.scalar("SELECT build FROM probe")->toLongLong(); }

    inline static int builds = 0;
    inline static int regexpAndLike = -1; // matches of REGEXP and LIKE ignoring case in the last fill
    inline static qint64 cacheSize = 0;   // the connection's page cache size in the last fill
    std::function<void()> onFill;
    // Keeps -1 unless read is called, which is how a cancelled run shows.
    qint64 rows = -1;

private:
    QString m_path;
    ProbeParams m_p;
};

class ResultCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProbeSearch::builds = 0;
        path = dir.filePath("corpus.db");
        ASSERT_TRUE(Database::open(path, OpenMode::Create));
    }
    // Runs one search; returns the status texts it emitted.
    QStringList run(const ProbeParams &p, RunOutcome *outcome = nullptr, RunControl *control = nullptr,
                    std::function<void()> onFill = {})
    {
        ProbeSearch search(path, p);
        search.onFill = std::move(onFill);
        QStringList statuses;
        RunContext ctx;
        ctx.progress.onStatus = [&](const QString &t) { statuses << t; };
        ctx.progress.onValue = [&](int v) { progress << v; };
        ctx.onWarning = [&](const QString &t) { warnings << t; };
        const RunOutcome out = run_search(search, ctx, control);
        if (outcome)
            *outcome = out;
        lastRows = search.rows;
        return statuses;
    }
    QTemporaryDir dir;
    QString path;
    QList<int> progress;
    QStringList warnings;
    qint64 lastRows = -1;
};

// A rebuild announces itself and then sends an empty text, while a reuse sends one text and
// nothing after it. The lists are compared whole, so an extra status would fail a test too.
const QStringList kRebuilt{QStringLiteral("Creating new Probe tables"), QString()};
const QStringList kReused{QStringLiteral("Using Probe cache")};

TEST_F(ResultCache, IdenticalParametersReuseTheTables)
{
    EXPECT_EQ(run({}), kRebuilt);
    EXPECT_EQ(run({}), kReused);
    EXPECT_EQ(ProbeSearch::builds, 1);
    EXPECT_EQ(lastRows, 1);
    EXPECT_EQ(progress, (QList<int>{-1, 100, -1, 100}));
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(ResultCache, AnySingleChangedStoredParameterRebuilds)
{
    // One change per kind of stored value, plus the exclusion flag. A comparison that skipped one
    // kind would reuse the old tables in just that case.
    const std::vector<std::pair<const char *, std::function<void(ProbeParams &)>>> changes = {
        {"text", [](ProbeParams &p) { p.query = "Dog"; }},
        {"bool", [](ProbeParams &p) { p.withCase = true; }},
        {"integer", [](ProbeParams &p) { p.size = 4; }},
        {"real", [](ProbeParams &p) { p.threshold = 0.25; }},
        {"context switched on", [](ProbeParams &p) { p.useContext = true; }},
        {"exclusion", [](ProbeParams &p) { p.excluded = true; }},
    };
    for (const auto &[name, change] : changes) {
        SCOPED_TRACE(name);
        // Brings the default parameters back into the tables, since the pass before left its
        // changed ones there. In the first pass this is build 1 and the changed run is build 2; in
        // the second they are 3 and 4.
        run({});
        ProbeParams changed;
        change(changed);
        const int before = ProbeSearch::builds;
        EXPECT_EQ(run(changed), kRebuilt);
        EXPECT_EQ(ProbeSearch::builds, before + 1);
        EXPECT_EQ(lastRows, before + 1);
    }
}

TEST_F(ResultCache, ContextFieldsCountOnlyWhileTheContextSearchIsInForce)
{
    ProbeParams p;
    run(p);
    p.contextQuery = QStringLiteral("bird");
    EXPECT_EQ(run(p), kReused);
    p.useContext = true;
    // Stores a row with the context in force, so that the next change of its query has to count.
    run(p);
    p.contextQuery = QStringLiteral("fish");
    EXPECT_EQ(run(p), kRebuilt);
}

TEST_F(ResultCache, MissingInfoRowOrColumnOrResultTableNeverMatches)
{
    const std::vector<std::pair<const char *, const char *>> damages = {
        {"no info row", "DELETE FROM probe_info"},
        {"no info table", "DROP TABLE probe_info"},
        {"missing column", "ALTER TABLE probe_info DROP COLUMN threshold"},
        {"no result table", "DROP TABLE probe"},
    };
    for (const auto &[name, sql] : damages) {
        SCOPED_TRACE(name);
        // Restores complete tables, so the damage of one pass does not carry into the next.
        run({});
        ASSERT_TRUE(Database::open(path, OpenMode::ReadWrite)->exec(sql));
        EXPECT_EQ(run({}), kRebuilt);
    }
}

TEST_F(ResultCache, CancelledRebuildLeavesThePreviousTables)
{
    ProbeParams other;
    other.query = "other";
    // The pass without earlier tables must come first, because a pass ends with finished tables
    // for the other query.
    for (const bool previous : {false, true}) {
        SCOPED_TRACE(previous ? "after a finished search" : "first search");
        qint64 previousRows = -1;
        if (previous) {
            ASSERT_EQ(run({}), kRebuilt);
            previousRows = lastRows;
        }
        RunControl control;
        // Starts as the opposite of the expected value, so a run that never set it would fail.
        RunOutcome outcome = RunOutcome::Finished;
        run(other, &outcome, &control, [&] { control.cancel(); });
        EXPECT_EQ(outcome, RunOutcome::Cancelled);
        EXPECT_EQ(lastRows, -1);                                              // nothing read back as a finished result
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString(); // the interrupt is no fault
        {
            auto db = Database::open(path, OpenMode::ReadOnly);
            EXPECT_EQ(db->tableExists("probe"), previous);
            EXPECT_EQ(db->tableExists("probe_info"), previous);
        }
        if (previous) {
            // A reuse proves that the old info row survived together with its result table. The
            // finished search here is build 3 and the cancelled one build 4, and the number read
            // back is 3.
            EXPECT_EQ(run({}), kReused);
            EXPECT_EQ(lastRows, previousRows);
        }
        EXPECT_EQ(run(other, &outcome), kRebuilt);
        EXPECT_EQ(outcome, RunOutcome::Finished);
    }
}

TEST_F(ResultCache, NullTextParameterIsStoredAsEmptyTextAndReused)
{
    ProbeParams p;
    p.query = QString(); // a null text, as an unset setting gives it
    EXPECT_EQ(run(p), kRebuilt);
    EXPECT_EQ(run(p), kReused);
    {
        auto db = Database::open(path, OpenMode::ReadOnly);
        // The type is asked for as well, because it tells an empty text from NULL where the text
        // value alone might not.
        auto row = db->prepare("SELECT typeof(search_query), search_query FROM probe_info");
        ASSERT_TRUE(row && row->step());
        EXPECT_EQ(row->columnText(0), "text");
        EXPECT_EQ(row->columnText(1), "");
    }
    // An empty text matches the stored '' as well; an info row holding NULL (from earlier versions) is
    // rebuilt once.
    p.query = QStringLiteral("");
    EXPECT_EQ(run(p), kReused);
    ASSERT_TRUE(Database::open(path, OpenMode::ReadWrite)->exec("UPDATE probe_info SET search_query = NULL"));
    // NULL does not match the empty text, so one rebuild follows; it stores the empty text again
    // and the next run can reuse it.
    EXPECT_EQ(run(p), kRebuilt);
    EXPECT_EQ(run(p), kReused);
}

TEST_F(ResultCache, InfoRowStoresBooleansAsIntegersInColumnOrder)
{
    run({});
    auto db = Database::open(path, OpenMode::ReadOnly);
    EXPECT_EQ(db->columnNames("probe_info"), QStringList({"search_query", "search_with_case", "size", "threshold",
                                                          "use_context", "context_search_query"}));
    auto row = db->prepare("SELECT typeof(search_with_case), search_with_case, typeof(threshold) FROM probe_info");
    ASSERT_TRUE(row && row->step());
    EXPECT_EQ(row->columnText(0), "integer");
    EXPECT_EQ(row->columnInt(1), 0);
    EXPECT_EQ(row->columnText(2), "real");
}

TEST_F(ResultCache, ConnectionFollowsTheCaseMode)
{
    run({});
    EXPECT_EQ(ProbeSearch::regexpAndLike, 2);
    ProbeParams withCase;
    withCase.withCase = true;
    run(withCase);
    EXPECT_EQ(ProbeSearch::regexpAndLike, 0);
}

// The old tables are dropped in a small page cache; the search connection's own size is back for the fill.
TEST_F(ResultCache, FillRunsInTheSearchConnectionsPageCache)
{
    auto db = Database::open(path, OpenMode::ReadWrite);
    ASSERT_TRUE(db);
    // The expected size is read from a connection set up by prepare_search_connection rather than
    // written as a number, so the test follows a change of that setting.
    ASSERT_TRUE(prepare_search_connection(*db, false));
    const qint64 searchSize = db->scalar("PRAGMA cache_size")->toLongLong();
    run({});
    ProbeParams other;
    other.size = 4;
    run(other); // drops the first build's tables
    // Without a second build, cacheSize would still hold the value of the first fill, which had no
    // old tables to drop.
    EXPECT_EQ(ProbeSearch::builds, 2);
    EXPECT_EQ(ProbeSearch::cacheSize, searchSize);
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(ResultCache, UnopenableCorpusWarnsAndStillFinishes)
{
    path = dir.filePath("missing.db");
    RunOutcome outcome = RunOutcome::Cancelled;
    run({}, &outcome);
    EXPECT_EQ(outcome, RunOutcome::Finished);
    EXPECT_EQ(progress, (QList<int>{-1, 100}));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(DatabaseErrors::kSelect + "\n"));
}

TEST(JsonAsciiString, EscapesQuotesControlsAndNonAscii)
{
    // The accented letter becomes one escape, while the emoji lies beyond U+FFFF and needs the
    // surrogate pair d83d de00. The hex digits are in lower case, and the surrounding quotes are
    // part of the result.
    EXPECT_EQ(json_ascii_string(QStringLiteral("a\"b\\c\nd é 😀")),
              QStringLiteral("\"a\\\"b\\\\c\\nd \\u00e9 \\ud83d\\ude00\""));
}

} // namespace
