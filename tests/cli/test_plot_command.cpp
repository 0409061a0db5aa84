// lexoria-cli plot: one row per document as the engine orders it, the options, and the exit codes.
#include "cli_run.h"
#include "kwic_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kwic_fixture;

namespace {

// Checks the plot command by running the CLI on small corpora whose hit positions can be counted
// by hand. The fixture builds a three-document corpus for the tests of row order, figures and exit
// codes, while the file name test builds its own corpus and compares plot with kwic. This helper
// puts the subcommand in front of the arguments, so the tests pass only what follows "plot".
CliRun runPlotCli(const QStringList &args) { return runCli(QStringList{"plot"} + args); }

// GoogleTest makes a new object for each test, so each one gets its own folder and a freshly built
// corpus.
class PlotCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = buildCorpus(dir.path(), "cli",
                         {{"a.txt", "cat dog cat bird"}, {"b.txt", "the big cat sat"}, {"c.txt", "no match here"}});
        // A fatal failure in SetUp keeps the test body from running with an empty path.
        ASSERT_FALSE(db.isEmpty());
    }
    QTemporaryDir dir;
    QString db;
};

} // namespace

TEST_F(PlotCommandTest, PrintsOneRowPerDocumentInTheChosenOrder)
{
    // c.txt has no hit and is left out without --show-all. The normalised frequency is per million
    // tokens: 2 of 4 gives 500000. A hit is printed as its start and the position after it, so cat
    // at token 1 is 1-2.
    CliRun run = runPlotCli({db, "cat", "--bins", "2", "--sort", "Frequency"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // a.txt: cat@1, cat@3 of 4 tokens, one per bin: D 1; b.txt: cat@3 of 4: D 0.
    EXPECT_EQ(run.out,
              "doc_id\tfile_name\ttokens\tfreq\tnorm_freq\tdispersion\thits\n"
              "0\ta.txt\t4\t2\t500000.000\t1.000\t1-2,3-4\n"
              "1\tb.txt\t4\t1\t250000.000\t0.000\t3-4\n");

    run = runPlotCli(
        {db, "big cat", "--measure", "Range", "--show-all", "--sort", "DocID", "--invert", "--format", "json"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(json["freq"].toInt(), 1);
    EXPECT_EQ(json["files_with_hits"].toInt(), 1);
    const QJsonArray rows = json["rows"].toArray();
    ASSERT_EQ(rows.size(), 3);
    // Inverting DocID order puts document 2 first, and --show-all is what keeps this row with no
    // hits in the list.
    EXPECT_EQ(rows[0].toObject()["doc_id"].toInt(), 2);
    EXPECT_EQ(rows[0].toObject()["freq"].toInt(), 0);
    const QJsonObject b = rows[1].toObject();
    EXPECT_EQ(b["file_name"].toString(), "b.txt");
    EXPECT_EQ(b["dispersion"].toDouble(), 1.0);
    // "big" is token 2 and "cat" token 3 of b.txt; the end, 4, is the position after the hit.
    EXPECT_EQ(b["hits"].toArray(), (QJsonArray{QJsonValue(QJsonArray{2, 4})}));
}

TEST_F(PlotCommandTest, ExitCodes)
{
    struct Case {
        QStringList args;
        // Exit code 0 means the command ran, even with no hits; 2 means the command line was
        // refused; 1 means it was accepted but the run failed. A missing term is therefore 2,
        // while a blank one is 1.
        int code;
        // A fragment to look for in the error output, not the full message.
        const char *err;
    };
    const std::vector<Case> cases{
        {{db, "zebra"}, 0, "No hits found!"},
        {{db, "cat", "--bins", "0"}, 2, "--bins must be"},
        {{db, "cat", "--measure", "Median"}, 2, "unknown --measure"},
        {{db, "cat", "--sort", "Size"}, 2, "unknown --sort"},
        {{db}, 2, "expected a database path"},
        {{db, "  "}, 1, "No search term has been entered."},
        {{dir.filePath("none.db"), "cat"}, 1, "no database file"},
        {{db, "cat(", "--regex"}, 1, "Error creating the database entries."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = runPlotCli(c.args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.err))) << run.err.toStdString();
    }
}

// Plot names each document as KWIC does: a "\\" is part of a file name (on this system), and a line break or
// tab in it is escaped in TSV, never splitting the row.
TEST(PlotCommandNames, FileNamesAreWholeAndEscapedAsInKwic)
{
    QTemporaryDir dir;
    // The backslash is doubled in TSV so that a literal backslash followed by n cannot be mistaken
    // for an escaped line break.
    const struct {
        QString name;
        QString tsv; // the file_name field
    } cases[] = {
        {"back\\slash.txt", "back\\\\slash.txt"},
        {"new\nline.txt", "new\\nline.txt"},
        {"t\tab.txt", "t\\tab.txt"},
        {"plain.txt", "plain.txt"},
    };
    QList<QPair<QString, QString>> files;
    // Each file holds the single word "cat" and so gives exactly one hit. That lets index i stand
    // for the same document in the plot rows and in the KWIC lines.
    for (const auto &c : cases)
        files << qMakePair(c.name, QStringLiteral("cat"));
    const QString db = buildCorpus(dir.path(), "names", files);
    ASSERT_FALSE(db.isEmpty());
    const CliRun tsv = runPlotCli({db, "cat", "--sort", "DocID"});
    ASSERT_EQ(tsv.code, 0) << tsv.err.toStdString();
    const QStringList lines = tsv.out.split('\n', Qt::SkipEmptyParts);
    // A line break left unescaped in a name would add a line here and break the count of one
    // header plus one row per file.
    ASSERT_EQ(lines.size(), 1 + int(std::size(cases))) << tsv.out.toStdString();
    const QJsonArray rows =
        QJsonDocument::fromJson(runPlotCli({db, "cat", "--sort", "DocID", "--format", "json"}).out.toUtf8())
            .object()["rows"]
            .toArray();
    // Sorting by document id value brings the KWIC lines into the same order as the plot rows.
    const QJsonArray kwic = QJsonDocument::fromJson(runCli({"kwic", db, "cat", "--sort", "doc_id,doc_token_id,doc_id",
                                                            "--sort-style", "value", "--format", "json"})
                                                        .out.toUtf8())
                                .object()["lines"]
                                .toArray();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name.toStdString());
        // The + 1 skips the header. A raw tab in the name would cut this field short; JSON needs
        // no such form, because parsing gives the name back unchanged.
        EXPECT_EQ(lines[i + 1].split('\t').value(1), cases[i].tsv);
        EXPECT_EQ(rows[i].toObject()["file_name"].toString(), cases[i].name);
        EXPECT_EQ(kwic[i].toObject()["file_name"].toString(), cases[i].name);
    }
}
