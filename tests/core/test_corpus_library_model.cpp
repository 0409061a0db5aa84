// Tests the library's statuses and roles (ticking, choosing, rebuilding), the checks on outside names and the
// list of available corpora.
#include "library/available_corpora.h"
#include "library/corpus_library_model.h"
#include "library/library_names.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kTarget = QStringLiteral("Target");
const QString kReference = QStringLiteral("Reference");

// Installed paths are relative to the library root, offered ones to default/, so novel.db is in
// both lists, with 10 bytes installed and 99 offered. That gives five rows: three installed and
// two only offered.
CorpusLibraryModel model()
{
    CorpusLibraryModel m;
    m.rebuild({{"default/books/novel.db", 10}, {"user/a.db", 1}, {"user/b.db", 2}},
              {{"books/novel.db", 99}, {"books/offered.db", 5}, {"other/x.db", 7}});
    return m;
}

std::string statusOf(const CorpusLibraryModel &m, const QString &path)
{
    const LibraryEntry *e = m.entry(path);
    return e ? library_status_text(e->status).toStdString() : "<no row>";
}

} // namespace

TEST(CorpusLibraryModel, InstalledFirstThenOfferedAndAnInstalledOfferedCorpusStaysReady)
{
    const CorpusLibraryModel m = model();
    QStringList paths;
    for (const LibraryEntry &e : m.entries())
        paths << e.path + "=" + library_status_text(e.status) + ":" + QString::number(e.size);
    EXPECT_EQ(paths, (QStringList{"default/books/novel.db=Ready:10", "user/a.db=Ready:1", "user/b.db=Ready:2",
                                  "default/books/offered.db=Available:5", "default/other/x.db=Available:7"}));
    // Installed corpora give their folder "Action", even from deeper down, as novel.db in
    // default/books does for default. The folder default/other holds just an unmarked offer.
    EXPECT_EQ(m.folder_status("default"), "Action");
    EXPECT_EQ(m.folder_status("default/other"), "No Action");
    EXPECT_EQ(m.folder_status("user"), "Action");
}

// Each click on a row, from each status, and the pending sets after it.
TEST(CorpusLibraryModel, TickingMovesEachStatusAndThePendingSets)
{
    // Each case runs on a fresh model. The Reference case needs two clicks to reach "Delete": the
    // first releases the role, the second marks the row.
    const struct {
        const char *path;
        const char *role; // held before the click
        int clicks;
        const char *status;
        QStringList download, remove;
        const char *roleAfter;
    } cases[] = {
        {"user/a.db", "", 1, "Delete", {}, {"user/a.db"}, ""},
        {"user/a.db", "", 2, "Ready", {}, {}, ""},
        {"user/a.db", "Target", 1, "Ready", {}, {}, ""}, // an active corpus is released, never deleted
        {"user/a.db", "Reference", 2, "Delete", {}, {"user/a.db"}, ""},
        {"default/books/offered.db", "", 1, "Download", {"default/books/offered.db"}, {}, ""},
        {"default/books/offered.db", "", 2, "Available", {}, {}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.path) + " x" + std::to_string(c.clicks) + " " + c.role);
        CorpusLibraryModel m = model();
        if (*c.role) {
            ASSERT_TRUE(m.set_role(c.path, c.role));
        }
        for (int i = 0; i < c.clicks; ++i)
            EXPECT_TRUE(m.toggle(c.path));
        EXPECT_EQ(statusOf(m, c.path), c.status);
        EXPECT_EQ(m.to_download(), c.download);
        EXPECT_EQ(m.to_delete(), c.remove);
        EXPECT_EQ(m.entry(c.path)->role.toStdString(), c.roleAfter);
        EXPECT_EQ(m.has_pending(), !c.download.isEmpty() || !c.remove.isEmpty());
    }
    CorpusLibraryModel m = model();
    // A path without a row is refused with false. Marking x.db then turns its folder from "No
    // Action" to "Action".
    EXPECT_FALSE(m.toggle("user/none.db"));
    m.toggle("default/other/x.db");
    EXPECT_EQ(m.folder_status("default/other"), "Action");
}

TEST(CorpusLibraryModel, ChoosingFollowsTheDefaultRole)
{
    CorpusLibraryModel m = model();
    // The marks set up the statuses refused below: offered.db becomes Download and b.db Delete,
    // while x.db stays Available.
    m.toggle("default/books/offered.db");
    m.toggle("user/b.db");
    // choose returns an empty string on success and otherwise the message that says why the corpus
    // can't take the role.
    EXPECT_EQ(m.choose("default/other/x.db", kTarget),
              "This corpus is not yet downloaded. Click the checkbox to mark the corpus for downloading and then click "
              "the 'Update' button to update the corpus library.");
    EXPECT_EQ(m.choose("default/books/offered.db", kTarget),
              "The corpus is not yet downloaded. Update the corpus library first.");
    EXPECT_EQ(m.choose("user/b.db", kTarget), "The corpus is marked for deletion.");
    EXPECT_EQ(m.path_for_role(kTarget), QString());

    EXPECT_EQ(m.choose("user/a.db", kTarget), QString());
    EXPECT_EQ(m.path_for_role(kTarget), "user/a.db");
    // Choosing another row moves the mark; choosing the target as the reference makes it the reference only.
    m.choose("default/books/novel.db", kTarget);
    EXPECT_EQ(m.path_for_role(kTarget), "default/books/novel.db");
    m.choose("default/books/novel.db", kReference);
    EXPECT_EQ(m.path_for_role(kTarget), QString());
    EXPECT_EQ(m.path_for_role(kReference), "default/books/novel.db");
    // A second choice releases.
    m.choose("default/books/novel.db", kReference);
    EXPECT_EQ(m.path_for_role(kReference), QString());

    m.set_role("user/a.db", kTarget);
    // With only a target set, the swap leaves the target empty instead of keeping the corpus in
    // both roles.
    m.swap_roles();
    EXPECT_EQ(m.path_for_role(kTarget), QString());
    EXPECT_EQ(m.path_for_role(kReference), "user/a.db");
    EXPECT_FALSE(m.set_role("default/other/x.db", kTarget)); // not installed
    m.remove_role(kReference);
    EXPECT_EQ(m.path_for_role(kReference), QString());
}

// A rebuild keeps the roles of corpora still installed and the marks that still apply; the others leave the
// pending sets, so an update never deletes or downloads what the tree no longer shows marked.
TEST(CorpusLibraryModel, RebuildKeepsRolesAndMarksThatStillApply)
{
    CorpusLibraryModel m = model();
    m.set_role("user/a.db", kTarget);
    m.set_role("default/books/novel.db", kReference);
    m.toggle("user/b.db");
    m.toggle("default/books/offered.db");
    m.toggle("default/other/x.db");
    // The offered corpora are hidden, user/a.db is gone, other/x.db was installed meanwhile.
    m.rebuild({{"default/books/novel.db", 10}, {"user/b.db", 2}, {"default/other/x.db", 7}}, {});
    EXPECT_EQ(m.path_for_role(kTarget), QString());
    EXPECT_EQ(m.path_for_role(kReference), "default/books/novel.db");
    EXPECT_EQ(statusOf(m, "user/b.db"), "Delete");
    // x.db was marked for download; now that it is installed the mark no longer applies, so it
    // turns Ready and leaves to_download. offered.db leaves that set because its row is gone.
    EXPECT_EQ(statusOf(m, "default/other/x.db"), "Ready");
    EXPECT_EQ(m.to_delete(), QStringList({"user/b.db"}));
    EXPECT_EQ(m.to_download(), QStringList());
    m.clear_pending();
    EXPECT_FALSE(m.has_pending());
}

TEST(LibraryNames, OutsideNamesStayInsideTheLibrary)
{
    // A name must be relative, use forward slashes and have no empty, "." or ".." part. A drive
    // prefix is refused even without a slash, as in "c:x.db", and so are control characters.
    for (const char *bad : {"", "/etc/x.db", "//host/x.db", "C:/x.db", "c:x.db", "a\\b.db", "..", "../x.db",
                            "a/../../x.db", "a/./x.db", "a//b.db", "a/", "x.db/", "tab\t.db", "nl\n.db", "a\r\n.db"}) {
        const Status st = check_library_name(QString::fromUtf8(bad));
        EXPECT_FALSE(st) << bad;
        EXPECT_FALSE(st.errorText().isEmpty()) << bad;
    }
    // Dots matter only when they make up a whole part, so "..x.db" and "x..db" are ordinary names.
    for (const char *good : {"x.db", "books/novel.db", "a b/c d.db", "..x.db", "x..db", "Übersetzung/京都.db"})
        EXPECT_TRUE(check_library_name(QString::fromUtf8(good))) << good;
}

TEST(LibraryNames, TargetsAreNeverReachedThroughLinks)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("lib");
    const auto made = library_target(root, "a/b/c.db");
    ASSERT_TRUE(made) << made.errorText().toStdString();
    // canonicalFilePath gives an empty string for a path that doesn't exist, so this works only
    // after the call above has created the root. The canonical form is needed because the
    // temporary folder may itself lie behind a link.
    EXPECT_EQ(*made, QFileInfo(root).canonicalFilePath() + "/a/b/c.db");
    EXPECT_TRUE(QFileInfo(root + "/a/b").isDir());

    QDir().mkpath(dir.filePath("outside"));
    ASSERT_TRUE(QFile::link(dir.filePath("outside"), root + "/linked"));
    // f.db is never created, so this link points to nothing and must be refused all the same.
    ASSERT_TRUE(QFile::link(dir.filePath("outside/f.db"), root + "/file.db"));
    QFile(root + "/plain").open(QIODevice::WriteOnly);
    // The refusals cover a linked folder on the way, a link as the file itself, a plain file where
    // a folder is needed, an existing folder as the target (a/b from the first call) and a climb
    // out of the root.
    for (const char *bad : {"linked/x.db", "file.db", "plain/x.db", "a/b", "../x.db"}) {
        const auto target = library_target(root, bad);
        EXPECT_FALSE(target) << bad;
    }
    // An empty folder shows that nothing was created through the link before the refusal.
    EXPECT_TRUE(QDir(dir.filePath("outside")).isEmpty());
}

TEST(AvailableCorpora, TheListIsReadStrictlyAndWithoutUnsafeNames)
{
    // The leading byte order mark is accepted. Four of the six entries are refused without failing
    // the list: a climbing path, a name without .db, a negative size and a size given as text. The
    // other two come in natural order, b2 before b10.
    const auto list = parse_available_corpora(
        "\xEF\xBB\xBF{\"b10.db\": 3, \"b2.db\": 2, \"../x.db\": 1, \"n.txt\": 1, \"neg.db\": -1, \"s.db\": \"7\"}",
        true);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->corpora, (QList<OfferedCorpus>{{"b2.db", 2}, {"b10.db", 3}}));
    EXPECT_EQ(list->refused.size(), 4);
    // These fail as a whole: an array instead of an object, an object cut off before its end, and
    // byte FF, which never occurs in UTF-8. With false as the second argument that byte is dropped
    // instead, leaving "a.db".
    EXPECT_FALSE(parse_available_corpora("[1]", true));
    EXPECT_FALSE(parse_available_corpora("{\"a.db\": 1", true));
    EXPECT_FALSE(parse_available_corpora("{\"a\xFF.db\": 1}", true));
    const auto lenient = parse_available_corpora("{\"a\xFF.db\": 1}", false);
    ASSERT_TRUE(lenient);
    EXPECT_EQ(lenient->corpora, (QList<OfferedCorpus>{{"a.db", 1}}));
    QTemporaryDir dir;
    // An absent file counts as an empty list, not as an error, even with true as the second
    // argument.
    const auto missing = read_available_corpora(dir.filePath("none.json"), true);
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->corpora.isEmpty());
}
