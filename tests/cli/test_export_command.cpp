// lexoria-cli export: the shared zip export from the command line, with its exit codes.
#include "db/database.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the built CLI as a child process, waits up to 60 seconds for it to end and returns its exit
// code. Standard output is handed over only when the caller passes a buffer.
int runCli(const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(LEXORIA_CLI_PATH), args);
    p.waitForFinished(60000);
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitCode();
}

TEST(ExportCommand, WritesTheNamedTablesAndSkipsMissingOnes)
{
    QTemporaryDir dir;
    const QString db = dir.filePath("c.db");
    // The handle from open is a temporary that is gone after this statement, so the test holds no
    // connection when the CLI process opens the file.
    ASSERT_TRUE(Database::open(db, OpenMode::Create)
                    ->exec("CREATE TABLE corpus_info (n TEXT, format TEXT);"
                           "INSERT INTO corpus_info VALUES ('x', 'word_list');"
                           "CREATE TABLE wordlist (type TEXT); CREATE TABLE wordlist_info (list_type TEXT)"));
    const QString zip = dir.filePath("out.zip");
    QByteArray out;
    // No kwic table was created above: a missing table is left out of the archive and the exit
    // code stays 0.
    EXPECT_EQ(runCli({"export", db, zip, "corpus_info", "kwic"}, &out), 0);
    EXPECT_EQ(out.trimmed(), zip.toUtf8());
    QFile f(zip);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("corpus_info.csv"));
    EXPECT_TRUE(bytes.contains("n,format\r\nx,word_list\r\n")); // stored, so the CSV is readable in the archive
    EXPECT_FALSE(bytes.contains("kwic.csv"));
}

TEST(ExportCommand, ExitCodes)
{
    QTemporaryDir dir;
    EXPECT_EQ(runCli({"export", "only-db"}), 2);
    // A database path that does not exist gives 1, not the 2 of an incomplete command line, and no
    // archive may be left behind.
    EXPECT_EQ(runCli({"export", dir.filePath("none.db"), dir.filePath("o.zip"), "kwic"}), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("o.zip")));
    EXPECT_EQ(runCli({"export", "--help"}), 0);
}

} // namespace
