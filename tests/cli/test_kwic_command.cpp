// lexoria-cli kwic: the engine's lines in display order, reusing the tables, and its exit codes.
#include "cli_run.h"
#include "kwic_fixture.h"

#include "db/database.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kwic_fixture;

namespace {

// Compares what the kwic command prints with the result of calling the engine directly on the same
// corpus. The fixture builds a fresh two-file database for each test, and this helper puts the
// subcommand in front of the arguments. One test covers order, field text, table reuse and JSON,
// the other the messages and exit codes.
CliRun runKwicCli(const QStringList &args) { return runCli(QStringList{"kwic"} + args); }

class KwicCommandTest : public ::testing::Test {
protected:
    // An empty path means the corpus was not built; the fatal assertion then keeps the test body
    // from running.
    void SetUp() override
    {
        db = buildCorpus(
            dir.path(), "cli",
            {{"a.txt", "The cat sat on the mat.\nThe dog saw the cat!"}, {"b.txt", "A cat and\tthe other Cat."}});
        ASSERT_FALSE(db.isEmpty());
    }
    QTemporaryDir dir;
    QString db;
};

// The printed lines are the engine's, in its order, with line breaks, tabs and backslashes escaped; a second
// identical run reuses the tables.
TEST_F(KwicCommandTest, PrintsTheEngineLinesInDisplayOrder)
{
    KwicParams p = kwicParams(db, "cat||the", 3);
    p.sort_1 = "L1";
    p.sort_2 = "R0";
    p.sort_3 = "doc_file_name";
    p.sort_option = kCustomSort;
    p.sort_style = "value";
    const KwicRun engine = runKwic(p);
    QStringList expected{"doc_id\tfile_name\tposition\tleft\thit\tright"};
    for (int i = 0; i < engine.lines.hit_count(); ++i) {
        const KwicLine &l = engine.lines.lines[size_t(i)];
        QStringList fields{QString::number(l.doc_id), engine.lines.file_name(i), QString::number(l.doc_token_id),
                           engine.lines.left_text(i), engine.lines.hit_text(i),  engine.lines.right_text(i)};
        for (QString &f : fields)
            f.replace('\\', "\\\\").replace('\n', "\\n").replace('\t', "\\t");
        expected << fields.join('\t');
    }
    ASSERT_EQ(expected.size(), 10);

    const CliRun run = runKwicCli({db, "cat||the", "--context", "3", "--sort", "1L,C,File", "--sort-style", "value"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, expected.join('\n') + '\n');
    EXPECT_TRUE(runKwic(p).usedCache()); // the CLI searched with the same cache key

    const CliRun json = runKwicCli({db, "cat", "--case", "--format", "json", "--context", "2"});
    const QJsonObject doc = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(doc["hit_count"].toInt(), 3); // "Cat." is left out with case on
    EXPECT_EQ(doc["lines"].toArray().size(), 3);
    for (const auto &line : doc["lines"].toArray())
        EXPECT_TRUE(line.toObject()["hit"].toString().startsWith("cat"));
}

// Twenty thousand lines are printed in several pieces, made on two threads where there are cores for them: the
// pieces come in display order, fresh and reused alike.
TEST(KwicCommandLarge, PrintsEveryLineInDisplayOrderFreshAndReused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("cat w%1 x%2\n").arg(i % 97).arg(i % 13);
    const QString db = buildCorpus(dir.path(), "large", {{"a.txt", text}});
    ASSERT_FALSE(db.isEmpty());
    KwicParams p = kwicParams(db, "cat", 2);
    p.sort_1 = "R0";
    p.sort_2 = "R1";
    p.sort_3 = "L1";
    p.sort_option = kCustomSort;
    const KwicRun engine = runKwic(p);
    ASSERT_EQ(engine.lines.hit_count(), 20000);
    QString expected = QStringLiteral("doc_id\tfile_name\tposition\tleft\thit\tright\n");
    for (int i = 0; i < engine.lines.hit_count(); ++i) {
        const KwicLine &l = engine.lines.lines[size_t(i)];
        QStringList fields{QString::number(l.doc_id), engine.lines.file_name(i), QString::number(l.doc_token_id),
                           engine.lines.left_text(i), engine.lines.hit_text(i),  engine.lines.right_text(i)};
        for (QString &f : fields)
            f.replace('\n', "\\n");
        expected += fields.join('\t') + '\n';
    }
    ASSERT_TRUE(Database::open(db, OpenMode::ReadWrite)->exec("DROP TABLE kwic_info"));
    const QStringList args{db, "cat", "--context", "2", "--sort", "R0,R1,L1"};
    const CliRun fresh = runKwicCli(args);
    EXPECT_EQ(fresh.code, 0) << fresh.err.toStdString();
    EXPECT_TRUE(fresh.out == expected);
    const CliRun reused = runKwicCli(args);
    EXPECT_TRUE(reused.out == expected);
}

TEST_F(KwicCommandTest, BadInputGivesAMessageAndAnExitCode)
{
    struct Case {
        QStringList args;
        int code;
        const char *message;
    };
    const QList<Case> cases{
        {{db, "(", "--regex"}, 1, "Check that your search query is valid"},
        {{db, "(", "--regex"}, 1, "\"(\" is not a valid regular expression: missing closing parenthesis"},
        {{db, "[ca"}, 1, "Check that your search query is valid"},
        {{db, "[ca"}, 1, "In \"[ca\" a \"[\" has no closing \"]\"."},
        {{db, "the cat sat", "--context", "2"}, 1, "The number of search terms exceeds the span size setting."},
        {{db, "  "}, 1, "No search term has been entered."},
        {{db, "zebra"}, 0, "No hits found!"},
        {{dir.filePath("none.db"), "cat"}, 1, "no database file"},
        {{db, "cat", "--context", "26"}, 2, "--context"},
        {{db, "cat", "--sort", "1R,2R"}, 2, "three levels"},
        {{db, "cat", "--list-type", "pos"}, 2, "list types"},
        {{db}, 2, "expected a database path"},
    };
    for (const Case &c : cases) {
        const CliRun run = runKwicCli(c.args);
        EXPECT_EQ(run.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
}

// A regex search whose pattern the engine gives up on ends with the query's warning and a failure exit, never
// with the hits of "no match" (tokens of 10 to 1,000 a's followed by x).
TEST(KwicCommandRegex, BacktrackingLimitGivesTheQueryWarningNotFewerHits)
{
    QTemporaryDir dir;
    QStringList words;
    for (int n : {10, 20, 50, 100, 200, 500, 800, 1000})
        words << QString(n, QLatin1Char('a')) + QLatin1Char('x');
    const QString db = buildCorpus(dir.path(), "longa", {{"a.txt", words.join(' ')}});
    ASSERT_FALSE(db.isEmpty());
    const struct {
        const char *query;
        int code;
        int lines; // lines printed after the header
    } cases[] = {
        {"x$", 0, 8},
        {"(a+)+b|x$", 1, 0},
        {"(a|aa)+b|x", 1, 0},
    };
    for (const auto &c : cases) {
        const CliRun run = runKwicCli({db, c.query, "--regex", "--context", "1"});
        EXPECT_EQ(run.code, c.code) << c.query << ": " << run.err.toStdString();
        EXPECT_EQ(run.out.count('\n') - 1, c.lines) << c.query;
        if (c.code != 0) {
            EXPECT_TRUE(run.err.contains("Check that your search query is valid")) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains("needs more backtracking")) << run.err.toStdString();
        }
    }
}

} // namespace
