// Tests the corpus library scan, size texts, natural order and corpus-name checks.
#include "library/corpus_library.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The size is the number of bytes written, which the scans below must report. Parent folders are
// made first, since opening a QFile doesn't create them.
void writeFile(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed ASSERT leaves this helper but not the calling test, which runs on without the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
}

} // namespace

TEST(CorpusLibrary, SizeTexts)
{
    // A unit is left only once its value passes 1024, so 1024 stays "1024 B" and 1025 is "1 KB".
    // Fractions are dropped: the last case is one byte short of 4 MB and reads "3 MB".
    const struct {
        qint64 bytes;
        const char *text;
    } cases[] = {
        {0, "0 B"},        {500, "500 B"},          {1024, "1024 B"},
        {1025, "1 KB"},    {2048, "2 KB"},          {1048576, "1024 KB"},
        {1048577, "1 MB"}, {3LL * 1048576, "3 MB"}, {3LL * 1048576 + 1048575, "3 MB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(corpus_size_text(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

TEST(CorpusLibrary, NaturalOrderComparesDigitRunsAsNumbersAndIgnoresCase)
{
    // Compared as text, "file10" would come before "file2"; as numbers, 2 precedes 10. With case
    // ignored, "File2.db" stays between its lower-case neighbours.
    QStringList texts = {"file10.db", "File2.db", "file1.db", "b.db", "A.db"};
    natural_sort(texts);
    EXPECT_EQ(texts, QStringList({"A.db", "b.db", "file1.db", "File2.db", "file10.db"}));
}

TEST(CorpusLibrary, ScanFindsDatabasesAtAnyDepthInNaturalOrder)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/corpora";
    writeFile(root + "/user/c10.db", 500);
    writeFile(root + "/user/c2.db", 2048);
    writeFile(root + "/default/sub/deep/x.db", 10);
    writeFile(root + "/default/notes.txt", 10);
    writeFile(root + "/default/available_corpora.json", 10);
    // Paths are relative to root, and the text and JSON files are left out. c10.db was written
    // first yet follows c2.db.
    const QList<InstalledCorpus> found = scan_installed_corpora(root);
    EXPECT_EQ(found,
              (QList<InstalledCorpus>{{"default/sub/deep/x.db", 10}, {"user/c2.db", 2048}, {"user/c10.db", 500}}));
    EXPECT_TRUE(scan_installed_corpora(dir.path() + "/missing").isEmpty());
}

// An installed program's library: the shipped corpora in the install folder, the downloaded and the user's in the
// user folder (a stale "user" folder in the install folder is not the user's; a downloaded corpus takes the place of
// a shipped one of the same name); run from the build tree all are one folder.
TEST(CorpusLibrary, ShippedDownloadedAndUserCorporaAreOneLibraryWhereverTheUsersLive)
{
    QTemporaryDir dir;
    const QString shipped = dir.path() + "/install/corpora";
    const QString user = dir.path() + "/home/corpora/user";
    const QString downloaded = dir.path() + "/home/corpora/default";
    writeFile(shipped + "/default/kjv.db", 20);
    // updated.db is written to both places, with 21 and 40 bytes, so the size in the scan tells
    // which copy was taken.
    writeFile(shipped + "/default/updated.db", 21);
    writeFile(shipped + "/default/available_corpora.json", 5);
    writeFile(shipped + "/user/stale.db", 30);
    writeFile(user + "/mine10.db", 2);
    writeFile(user + "/mine2.db", 1);
    writeFile(downloaded + "/updated.db", 40);
    writeFile(downloaded + "/sub/new.db", 41);
    const CorpusLibraryFolders installed{shipped, user, downloaded};
    EXPECT_EQ(installed.scan(), (QList<InstalledCorpus>{{"default/kjv.db", 20},
                                                        {"default/sub/new.db", 41},
                                                        {"default/updated.db", 40},
                                                        {"user/mine2.db", 1},
                                                        {"user/mine10.db", 2}}));
    EXPECT_EQ(installed.absolute_path("user/mine2.db"), user + "/mine2.db");
    // Lookup follows the same precedence as the scan: the downloaded copy if there is one, else
    // the shipped one. A default/ name found in neither resolves into the downloaded folder.
    EXPECT_EQ(installed.absolute_path("default/kjv.db"), shipped + "/default/kjv.db");
    EXPECT_EQ(installed.absolute_path("default/updated.db"), downloaded + "/updated.db");
    EXPECT_EQ(installed.absolute_path("default/not/yet.db"), downloaded + "/not/yet.db");
    EXPECT_EQ(installed.absolute_path(QString()), QString());
    // Writing differs from reading: kjv.db exists only in the install folder, yet its writable
    // path lies in the downloaded one. A first part other than user or default gives an empty
    // path.
    EXPECT_EQ(installed.writable_path("default/kjv.db"), downloaded + "/kjv.db");
    EXPECT_EQ(installed.writable_path("user/x.db"), user + "/x.db");
    EXPECT_EQ(installed.writable_path("other/x.db"), QString());
    // relative_path undoes absolute_path for files in the three folders; a file outside them gives
    // an empty string.
    EXPECT_EQ(installed.relative_path(user + "/mine2.db"), "user/mine2.db");
    EXPECT_EQ(installed.relative_path(shipped + "/default/kjv.db"), "default/kjv.db");
    EXPECT_EQ(installed.relative_path(downloaded + "/sub/new.db"), "default/sub/new.db");
    EXPECT_EQ(installed.relative_path(dir.path() + "/elsewhere.db"), QString());
    // The shipped list until one is downloaded.
    EXPECT_EQ(installed.available_list("available_corpora.json"), shipped + "/default/available_corpora.json");
    writeFile(downloaded + "/available_corpora.json", 6);
    EXPECT_EQ(installed.available_list("available_corpora.json"), downloaded + "/available_corpora.json");

    // Here the user and downloaded folders lie inside the shipped one, so a corpus could be met
    // twice; the scan must still list it once. stale.db now counts as the user's.
    const CorpusLibraryFolders buildTree{shipped, shipped + "/user", shipped + "/default"};
    EXPECT_EQ(buildTree.scan(),
              (QList<InstalledCorpus>{{"default/kjv.db", 20}, {"default/updated.db", 21}, {"user/stale.db", 30}}));
    EXPECT_EQ(buildTree.absolute_path("user/stale.db"), shipped + "/user/stale.db");
    EXPECT_EQ(buildTree.relative_path(shipped + "/user/stale.db"), "user/stale.db");
    EXPECT_EQ(buildTree.relative_path(shipped + "/default/kjv.db"), "default/kjv.db");
}

TEST(CorpusLibrary, ScanNeverFollowsLinksOutOfTheLibrary)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/corpora";
    writeFile(root + "/user/mine.db", 5);
    writeFile(dir.path() + "/outside/secret.db", 5);
    writeFile(dir.path() + "/outside/folder/other.db", 5);
    ASSERT_TRUE(QFile::link(dir.path() + "/outside/secret.db", root + "/user/linked.db"));
    // The default folder doesn't exist yet, so the link itself takes that name; other.db behind it
    // must not appear.
    ASSERT_TRUE(QFile::link(dir.path() + "/outside/folder", root + "/default"));
    // A link inside the library to a folder inside it would list the corpus twice or loop.
    ASSERT_TRUE(QFile::link(root + "/user", root + "/user/loop"));
    // A link to a database inside the library is an installed corpus.
    ASSERT_TRUE(QFile::link(root + "/user/mine.db", root + "/user/alias.db"));
    const QList<InstalledCorpus> found = scan_installed_corpora(root);
    // Both entries show 5 bytes, so alias.db is reported with the size of its target, not of the
    // link.
    EXPECT_EQ(found, (QList<InstalledCorpus>{{"user/alias.db", 5}, {"user/mine.db", 5}}));
}

TEST(CorpusLibrary, CorpusNamesThatWouldLeaveTheUserFolderOrFailAreRefused)
{
    // Windows device names are refused in either case and with an extension, as "nul.txt" shows,
    // while "CONSOLE" and "com10" merely begin like one and pass. Two dots in a row fail even
    // inside a name: "x..y" is refused, "a.b" is not.
    for (const char *bad :
         {"",        "   ",  "../x", "a/b", "a\\b", "..",    ".",     "x..y", "tab\there", "nl\nx", "CON",
          "nul.txt", "com1", "LPT9", "a:b", "a?",   "what*", "pipe|", "end.", " lead",     "trail "}) {
        const Status s = validate_corpus_name(QString::fromUtf8(bad));
        EXPECT_FALSE(s) << bad;
        EXPECT_FALSE(s.errorText().isEmpty()) << bad;
    }
    for (const char *good : {"my_corpus", "Corpus 2", "a.b", "CONSOLE", "com10", "Übersetzung", "京都"})
        EXPECT_TRUE(validate_corpus_name(QString::fromUtf8(good))) << good;
}
