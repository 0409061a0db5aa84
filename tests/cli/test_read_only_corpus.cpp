// A corpus the program may not write (write permission taken away from the file and its folder): every command
// answers as on a writable copy of it, the corpus file and its folder stay untouched, and the results go to the
// corpus's results file in the user's cache folder.
#include "cli_run.h"
#include "db/database.h"
#include "db/result_store.h"
#include "kwic_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray fileDigest(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex()
                                       : QByteArray();
}

void setWritable(const QString &path, bool writable)
{
    QFile::Permissions p = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    if (QFileInfo(path).isDir())
        p |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    if (writable)
        p |= QFile::WriteOwner;
    QFile::setPermissions(path, p);
}

} // namespace

TEST(ReadOnlyCorpus, EveryCommandAnswersAsOnAWritableCopyAndNothingIsWrittenBesideIt)
{
    QTemporaryDir dir;
    const QList<QPair<QString, QString>> texts = {{"a.txt", "the cat sat on the mat and the dog saw the cat"},
                                                  {"b.txt", "a dog and a cat and the bird"}};
    const QString writable = kwic_fixture::buildCorpus(dir.path(), "copy", texts);
    ASSERT_TRUE(QDir().mkpath(dir.filePath("ro")));
    const QString readOnly = kwic_fixture::buildCorpus(dir.filePath("ro"), "copy", texts);
    ASSERT_FALSE(writable.isEmpty() || readOnly.isEmpty());
    setWritable(readOnly, false);
    setWritable(dir.filePath("ro"), false);
    ASSERT_FALSE(corpus_file_writable(readOnly));
    ASSERT_TRUE(corpus_file_writable(writable));
    const QByteArray digest = fileDigest(readOnly);
    const QStringList entries =
        QDir(dir.filePath("ro")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QString results = results_file_for(readOnly);
    QFile::remove(results);

    const QList<QStringList> commands = {
        {"kwic", "@", "cat"},
        {"kwic", "@", "the", "--sort-option", "Sort center to right"},
        {"plot", "@", "cat"},
        {"wordlist", "@"},
        {"wordlist", "@", "--query", "c*"},
        {"collocates", "@", "cat", "--threshold", "All values"},
        {"keywords", "@", writable, "--threshold", "All values"},
        {"keywords", writable, "@", "--threshold", "All values"},
        {"clusters", "@", "the", "--position", "both", "--sort", "type"},
        {"ngrams", "@", "--size", "2"},
        {"ngrams", "@", "--size", "3", "--open-slots", "1", "--query", "the"},
    };
    for (const QStringList &command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        QStringList onCopy = command, onReadOnly = command;
        onCopy.replaceInStrings(QStringLiteral("@"), writable);
        onReadOnly.replaceInStrings(QStringLiteral("@"), readOnly);
        const CliRun expected = runCli(onCopy);
        const CliRun got = runCli(onReadOnly);
        EXPECT_EQ(got.code, expected.code) << got.err.toStdString();
        EXPECT_EQ(got.err, expected.err);
        // The outputs name the same file names; plot's rows do not name the corpus.
        EXPECT_EQ(got.out, expected.out);
        EXPECT_EQ(fileDigest(readOnly), digest);
    }
    // The stored results of the read-only corpus are in its results file, and export reads them from there.
    ASSERT_TRUE(QFileInfo(results).isFile());
    EXPECT_TRUE(Database::open(results, OpenMode::ReadOnly)->tableExists("kwic"));
    const QString zip = dir.filePath("tables.zip");
    const CliRun exported = runCli({"export", readOnly, zip, "corpus_info", "kwic_info", "kwic"});
    EXPECT_EQ(exported.code, 0) << exported.err.toStdString();
    EXPECT_GT(QFileInfo(zip).size(), 0);
    // Compaction has nothing to do in a read-only corpus and says where its results are.
    const CliRun compact = runCli({"compact", readOnly});
    EXPECT_EQ(compact.code, 1);
    EXPECT_TRUE(compact.err.contains("is read-only")) << compact.err.toStdString();

    EXPECT_EQ(fileDigest(readOnly), digest);
    EXPECT_EQ(QDir(dir.filePath("ro")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entries);
    setWritable(dir.filePath("ro"), true);
    setWritable(readOnly, true);
    QFile::remove(results);
}
