// lexoria-cli library over a scratch library and a local FTP server: list, fetch-list, download, delete, export and
// import.
#include "../support/ftp_test_server.h"
#include "../support/library_fixture.h"
#include "cli_run.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using library_fixture::corpusBytes;
using library_fixture::readAll;

// Walks one corpus through its life in a scratch library by running the CLI and checking exit
// codes, printed tables and files on disk. A local FTP server supplies the corpus and the list of
// what it offers. The steps must keep their order, because each works on what the earlier ones
// left in the library folder.
TEST(LibraryCommand, ListFetchDownloadDeleteExportImport)
{
    QTemporaryDir dir;
    const QString lib = dir.filePath("lib");
    FtpTestServer server;
    const QByteArray novel = corpusBytes("novel");
    server.put("books/novel.db", novel);
    server.put("available_corpora.json", "{\"books/novel.db\": " + QByteArray::number(novel.size()) + "}");
    ASSERT_TRUE(server.start());
    // Only fetch-list and download get the server options; the other calls work from the library
    // folder alone.
    const QStringList where = {"--library", lib, "--host", "127.0.0.1", "--port", QString::number(server.port())};
    const QString size = QString::number(novel.size());

    CliRun r = runCli(QStringList{"library", "list", "--library", lib});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "name\tstatus\tsize\tsize_text\n");

    r = runCli(QStringList{"library", "fetch-list"} + where);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    r = runCli(QStringList{"library", "list", "--available", "--library", lib});
    // The listed name is the server path with default/ in front. The KB figure is an integer
    // division, so 2047 bytes would show as 1 KB.
    EXPECT_EQ(r.out, "name\tstatus\tsize\tsize_text\ndefault/books/novel.db\tAvailable\t" + size + "\t"
                         + QString::number(novel.size() / 1024) + " KB\n")
        << r.out.toStdString() << r.err.toStdString();

    // One missing name makes the exit code 1, yet the other corpus still arrives, as the Ready
    // status below shows.
    r = runCli(QStringList{"library", "download", "default/books/novel.db", "default/missing.db"} + where);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith("lexoria-cli library: A Internet download error was found.")) << r.err.toStdString();
    r = runCli(QStringList{"library", "list", "--available", "--library", lib, "--format", "json"});
    EXPECT_TRUE(r.out.contains("\"status\": \"Ready\"")) << r.out.toStdString();

    // The export has to come before the delete, since the zip is what the import restores the
    // corpus from.
    const QString zip = dir.filePath("lib.zip");
    r = runCli(QStringList{"library", "export", zip, "--library", lib});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    r = runCli(QStringList{"library", "delete", "default/books/novel.db", "--library", lib});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(lib + "/default/books/novel.db"));
    r = runCli(QStringList{"library", "import", zip, "--library", lib});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
              "name\tresult\treason\ndefault/available_corpora.json\timported\t\n"
              "default/books/novel.db\timported\t\n");
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the whole corpus.
    EXPECT_TRUE(readAll(lib + "/default/books/novel.db") == novel);
}
