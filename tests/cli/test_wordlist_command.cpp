// lexoria-cli wordlist: TSV and JSON output of both corpus formats, and its exit codes.
#include "../core/wordlist_test_corpus.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the wordlist command on a corpus of tagged tokens and on one that holds only a finished
// frequency list, and compares output and exit codes. Each test writes its database first and then
// starts the CLI on it as a separate process. This helper adds the subcommand, waits up to 60
// seconds and returns the exit code. Output is handed back as raw bytes, and only for the pointers
// the caller passes.
int runCli(const QStringList &args, QByteArray *out = nullptr, QByteArray *err = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(LEXORIA_CLI_PATH), QStringList{"wordlist"} + args);
    p.waitForFinished(60000);
    if (out)
        *out = p.readAllStandardOutput();
    if (err)
        *err = p.readAllStandardError();
    return p.exitCode();
}

} // namespace

TEST(WordListCommand, PrintsRankedRowsAsTsvAndJson)
{
    QTemporaryDir dir;
    const QString db = dir.filePath("c.db");
    TestDocument second = test_document("cat_NN_cat");
    second.push_back({"dog\tx", "NN", "dog"}); // a tab inside a form is escaped in TSV
    ASSERT_EQ(write_test_corpus(db, {test_document("The_DT_the cat_NN_cat the_DT_the"), second}), QString());
    QByteArray out;
    // With --case, "The" and "the" stay apart, and the capital sorts first. Ranks follow the
    // chosen order, so "cat" is 2 although it is the most frequent.
    ASSERT_EQ(runCli({db, "--case", "--sort", "type"}, &out), 0);
    EXPECT_EQ(out, "type\trank\tfreq\trange\nThe\t1\t1\t1\ncat\t2\t2\t2\ndog\\tx\t3\t1\t1\nthe\t4\t1\t1\n");

    ASSERT_EQ(runCli({db, "--list-type", "type+[pos]", "--min-freq", "2", "--sort", "type", "--format", "json"}, &out),
              0);
    const QJsonObject root = QJsonDocument::fromJson(out).object();
    EXPECT_EQ(root["corpus_token_count"].toInt(), 5);
    // Without --case, "the" and "cat" have 2 tokens each. The single "dog" form falls under
    // --min-freq 2, which leaves 4 of the 5 tokens.
    EXPECT_EQ(root["token_count"].toInt(), 4);
    const QJsonArray rows = root["rows"].toArray();
    ASSERT_EQ(rows.size(), 2);
    // Comparing the whole object also fails on an extra or missing key. The range is 2 because
    // "cat" is in both documents.
    EXPECT_EQ(rows[0].toObject(),
              QJsonObject({{"type", "cat"}, {"pos", "NN(2)"}, {"rank", 1}, {"freq", 2}, {"range", 2}}));
    EXPECT_EQ(rows[1].toObject()["pos"].toString(), "DT(2)");
}

TEST(WordListCommand, WordListCorpusAndExitCodes)
{
    QTemporaryDir dir;
    const QString db = dir.filePath("w.db");
    // This corpus has no token table, only counts, and its info row must agree with them: 2 types
    // and 2 + 7 = 9 tokens. DEFAULT VALUES stores the format word_list.
    ASSERT_TRUE(Database::open(db, OpenMode::Create)
                    ->exec("CREATE TABLE wordlist (type TEXT NOT NULL, pos TEXT DEFAULT '', headword TEXT DEFAULT '',"
                           " freq INTEGER NOT NULL, range INTEGER DEFAULT 1);"
                           "INSERT INTO wordlist (type, freq) VALUES ('b', 2), ('a', 7);"
                           "CREATE TABLE wordlist_info (search_with_case INTEGER NOT NULL, type_count INTEGER NOT NULL,"
                           " token_count INTEGER NOT NULL, file_count INTEGER NOT NULL);"
                           "INSERT INTO wordlist_info VALUES (0, 2, 9, 1);"
                           "CREATE TABLE corpus_info (format TEXT DEFAULT 'word_list');"
                           "INSERT INTO corpus_info DEFAULT VALUES;"));
    QByteArray out, err;
    // The query matches neither word, yet both rows are expected: a search term does not filter
    // this kind of corpus. The rows come by frequency, not in the order inserted.
    ASSERT_EQ(runCli({db, "--query", "zzz"}, &out), 0);
    EXPECT_EQ(out, "type\trank\tfreq\trange\na\t1\t7\t1\nb\t2\t2\t1\n");

    const QString raw = dir.filePath("r.db");
    // The two words do stand next to each other in this corpus, so the failure comes from the form
    // of the query and not from a lack of hits.
    ASSERT_EQ(write_test_corpus(raw, {test_document("in_IN_in the_DT_the")}), QString());
    EXPECT_EQ(runCli({raw, "--query", "in the"}, &out, &err), 1);
    EXPECT_TRUE(err.contains("Check that your search query is valid")) << err.toStdString();
    EXPECT_TRUE(err.contains("The word list counts single words, but \"in the\" searches for several words in a row."))
        << err.toStdString();
    // The user should get the explanation above, not SQLite's own error text.
    EXPECT_FALSE(err.contains("no such column")) << err.toStdString();
    // Bad option values give 2, while a database that does not exist gives 1.
    EXPECT_EQ(runCli({raw, "--sort", "size"}), 2);
    EXPECT_EQ(runCli({raw, "--min-freq", "0"}), 2);
    EXPECT_EQ(runCli({dir.filePath("none.db")}), 1);
    EXPECT_EQ(runCli({"--help"}), 0);
}
