// lexoria-cli build --metadata and the advanced-search options of the search commands.
#include "cli_run.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the real command line against a corpus of three one-line documents with a metadata table,
// and compares the records that come back with lists worked out by hand. The fixture builds the
// corpus anew for each test and keeps its path in db; kwic() searches it and hits() cuts the
// output down to comparable lines. The first test covers term lists, context words and metadata
// conditions, the second a metadata file that fails to load.
QString writeFile(const QString &path, const QByteArray &bytes) { return writeTestFile(path, bytes); }

// The lines of a kwic TSV without its header, each as "doc<TAB>position<TAB>hit".
QStringList hits(const CliRun &run)
{
    QStringList out;
    QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // Empty output has no header to drop, and gives an empty list.
    if (!lines.isEmpty())
        lines.removeFirst();
    for (const QString &line : lines) {
        const QStringList cells = line.split('\t');
        out << cells.value(0) + '\t' + cells.value(2) + '\t' + cells.value(4).trimmed();
    }
    // Sorting takes the output order out of the comparison, so the expected lists must be in text
    // order too.
    out.sort();
    return out;
}

class AdvancedSearchCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The files are passed in the order a, b, c and get the document ids 0, 1 and 2, which the
        // doc_id column of authors.csv refers to.
        const QString a = writeFile(dir.filePath("a.txt"), "the cat sat on the mat");
        const QString b = writeFile(dir.filePath("b.txt"), "a dog and a cat ran");
        const QString c = writeFile(dir.filePath("c.txt"), "cat food for the dog");
        const QString authors =
            writeFile(dir.filePath("authors.csv"), "doc_id,author,year\n0,Smith,1999\n1,Jones,2005\n2,Smith,2010\n");
        const CliRun built = runCli({"build", "--name", "adv", "--out", dir.path(), "--metadata", authors, a, b, c});
        // A failed assertion in SetUp keeps the test body from running without a corpus.
        ASSERT_EQ(built.code, 0) << built.err.toStdString();
        db = built.out.trimmed();
    }
    CliRun kwic(const QStringList &args) { return runCli(QStringList{"kwic", db} + args); }

    QTemporaryDir dir;
    QString db;
};

} // namespace

TEST_F(AdvancedSearchCommand, TermsContextAndMetadataOptionsGiveTheToolsRecords)
{
    // Mixed line ends, a blank line, padding around a phrase and a repeated term. The first case
    // expects four rows, so neither the second "cat" nor "ca?" may list a hit again.
    const QString terms = writeFile(dir.filePath("terms.txt"), "cat\r\nca?\n\n  the cat  \ncat\n");
    struct Case {
        QStringList args;
        QStringList hits;
    };
    // The JSON array holds the table name, taken from the file name authors.csv, the condition and
    // the document column; this one leaves documents 0 and 2.
    const QString smith = R"(["authors", "author = 'Smith'", "doc_id"])";
    // Positions count from 1. The span gives the words to the left and right: in document 1 "cat"
    // is word 5 and "ran" word 6, so "2,2" finds it. With "1,0" only the word before counts, and
    // "dog" follows "the" in document 2 but "a" in document 1. Two --meta options must both hold:
    // Smith leaves 0 and 2, and year > 2000 then leaves 2.
    const Case cases[] = {
        {{"--terms", terms}, {"0\t1\tthe cat", "0\t2\tcat", "1\t5\tcat", "2\t1\tcat"}},
        {{"cat", "--context-include", "ran", "--context-span", "2,2"}, {"1\t5\tcat"}},
        {{"cat", "--context-exclude", "ran", "--context-span", "2,2"}, {"0\t2\tcat", "2\t1\tcat"}},
        {{"dog", "--context-include", "the", "--context-span", "1,0"}, {"2\t5\tdog"}},
        {{"dog", "--context-include", "THE", "--context-case", "--context-span", "1,0"}, {}},
        {{"cat", "--context-include", "the||sat", "--context-all", "--context-span", "2,2"}, {"0\t2\tcat"}},
        {{"cat", "--meta", R"(["authors", "year >= 2005", "doc_id"])"}, {"1\t5\tcat", "2\t1\tcat"}},
        {{"cat", "--meta", smith}, {"0\t2\tcat", "2\t1\tcat"}},
        {{"cat", "--meta", smith, "--meta", R"(["authors", "year > 2000", "doc_id"])"}, {"2\t1\tcat"}},
        {{"--terms", terms, "--context-exclude", "ran", "--meta", smith}, {"0\t1\tthe cat", "0\t2\tcat", "2\t1\tcat"}},
    };
    for (const Case &c : cases) {
        const CliRun run = kwic(c.args);
        EXPECT_EQ(run.code, 0) << c.args.join(' ').toStdString() << run.err.toStdString();
        EXPECT_EQ(hits(run), c.hits) << c.args.join(' ').toStdString();
    }
    // The same records reach the other search commands: plot counts the hits of the documents left.
    const CliRun plot = runCli({"plot", db, "cat", "--meta", smith});
    ASSERT_EQ(plot.code, 0) << plot.err.toStdString();
    EXPECT_EQ(plot.out.count('\n'), 3) << plot.out.toStdString(); // header and documents 0 and 2
    const CliRun words = runCli({"wordlist", db, "--meta", smith, "--sort", "type"});
    ASSERT_EQ(words.code, 0) << words.err.toStdString();
    // "food" occurs only in document 2, which Smith keeps, and "ran" only in document 1, which is
    // dropped. The line feed and tab around each word make it match a whole first cell.
    EXPECT_TRUE(words.out.contains("\nfood\t")) << words.out.toStdString();
    EXPECT_FALSE(words.out.contains("\nran\t")) << words.out.toStdString();
}

TEST_F(AdvancedSearchCommand, ABadMetadataFileIsNamedWithItsLineAndGivesNoTable)
{
    const QString text = writeFile(dir.filePath("x.txt"), "one two");
    const QString bad = writeFile(dir.filePath("genres.tsv"), "doc_id\tyear\n0\t1999\n1\tlate\n");
    const CliRun built = runCli({"build", "--name", "bad", "--out", dir.path(), "--metadata", bad, text});
    // The build still succeeds and prints its path; only the metadata table is left out, which the
    // search below relies on.
    EXPECT_EQ(built.code, 0) << built.err.toStdString();
    EXPECT_EQ(built.err, "The following metadata file could not be read.\nSee the error report below.\n\n" + bad
                             + "\nError: The metadata table is incorrectly formated and cannot be processed.\nSee "
                               "the error below:\nLine 3: the value \"late\" of the column \"year\" is not a whole "
                               "number, but the first data row made the column INTEGER.\n");
    const CliRun search =
        runCli({"kwic", built.out.trimmed(), "one", "--meta", R"(["genres", "year = 1999", "doc_id"])"});
    EXPECT_EQ(search.code, 1);
    EXPECT_TRUE(search.err.contains("The metadata table \"genres\" does not exist in the corpus."))
        << search.err.toStdString();
}
