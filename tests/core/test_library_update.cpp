// Tests the library update against a real FTP server on 127.0.0.1: the list of available corpora, downloads,
// updates, transfers cut halfway, a server that is down, files that are not corpora, names that would leave the
// library; and the deletions and the tidying of empty folders.
#include "../support/ftp_test_server.h"
#include "../support/library_fixture.h"
#include "library/available_corpora.h"
#include "library/library_update.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace library_fixture;

// The files below `folder` whose names hold ".part" (a download's private file).
QStringList partFiles(const QString &folder)
{
    QStringList out;
    // Part files start with a dot, so without the Hidden flag none would be found. The test for
    // ".part" is on the whole path, which begins with `folder`, so a folder name holding it would
    // count as well.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String(".part")))
            out << path;
    }
    return out;
}

// What an update reported.
struct Reports {
    QStringList status;
    QStringList warnings;
    QStringList added;
    QStringList deleted;
    QList<int> progress;
};

// The callbacks hold a reference to `r`, so `r` must outlive the LibraryUpdate they are given to.
// `bytes` and `stop` are left unset; tests that cut or stop a transfer add them before they build
// the update.
LibraryUpdateEvents recordInto(Reports &r)
{
    LibraryUpdateEvents e;
    e.status = [&r](const QString &t) { r.status << t; };
    e.warning = [&r](const QString &t) { r.warnings << t; };
    e.added = [&r](const QString &t) { r.added << t; };
    e.deleted = [&r](const QString &t) { r.deleted << t; };
    e.progress = [&r](int v) { r.progress << v; };
    return e;
}

enum class Server {
    Up,
    Down,         // nothing listens on the port
    CutResumed,   // killed halfway through the first transfer and started again at once
    CutStaysDown, // killed halfway through the first transfer
};

// A row of the table. Rows name their fields, which must follow the order of declaration here, and
// leave out those at their default; an omitted `warnings` therefore demands that there are none.
struct UpdateCase {
    const char *name;
    Server server = Server::Up;
    QList<QPair<QString, QByteArray>> offered = {};   // below the server's corpus folder
    QList<QPair<QString, QByteArray>> installed = {}; // library names (shipped "default/..." go to the install folder)
    bool shippedInstalled = false;                    // the installed corpora lie in the install folder
    bool list = false;                                // download the list of available corpora instead
    QStringList downloads = {};
    // After the update:
    QList<QPair<QString, QByteArray>> files = {}; // library names with their bytes, as the library resolves them
    QStringList absent = {};                      // library names that must not be there
    QStringList added = {};
    QStringList warnings = {}; // each warning, in order, holds the text of its row
    QStringList status = {};   // texts some status line holds
};

} // namespace

// The table of a library update over the local server. Every row ends with no part file left, and a corpus that is
// not replaced stays byte for byte what it was.
TEST(LibraryUpdate, AgainstALocalFtpServer)
{
    const QByteArray oldCorpus = corpusBytes("old");
    const QByteArray newCorpus = corpusBytes("new");
    const QByteArray other = corpusBytes("other");
    const QByteArray big = corpusBytes("big", 400000);
    const QByteArray notACorpus = "This is a text file, not a database.\n";
    // A real SQLite database that holds only the table t: it shows that a valid database file is
    // not enough for a corpus. The inner block closes the database before its bytes are read, so
    // that nothing of it is still unwritten.
    const QByteArray sqliteWithoutInfo = [] {
        QTemporaryDir d;
        {
            auto db = Database::open(d.filePath("x.db"), OpenMode::Create);
            (void)db->exec("CREATE TABLE t (x)");
        }
        return readAll(d.filePath("x.db"));
    }();
    // Besides one good name the list holds one that climbs out of its folder, an absolute one and
    // one without .db. The first row expects a single warning for the whole list and the file
    // stored byte for byte, refused names included; they are sifted out again when the list is
    // read.
    const QByteArray list = R"({"books/novel.db": 4096, "../escape.db": 1, "/etc/abs.db": 2, "ok/notes.txt": 3})";

    // The warnings show two kinds of failure. A connection error ends the whole update: with the
    // server gone, two downloads are asked for but one warning comes, and other.db is not fetched.
    // A download error, a refused name or a file that is no corpus costs only that corpus, and
    // other.db still arrives. Warnings come in the order of `downloads`, so bare.db stands before
    // novel.db.
    const UpdateCase cases[] = {
        {.name = "listing",
         .offered = {{"available_corpora.json", list}},
         .list = true,
         .files = {{"default/available_corpora.json", list}},
         .warnings = {"../escape.db: The name \"../escape.db\" is refused"}},
        {.name = "listing that is not a JSON object keeps the installed list",
         .offered = {{"available_corpora.json", "[1, 2]"}},
         .installed = {{"default/available_corpora.json", list}},
         .list = true,
         .files = {{"default/available_corpora.json", list}},
         .warnings = {"A Internet download error was found. See the error below:\n\nThe list of available corpora "
                      "is not a JSON object"}},
        {.name = "download",
         .offered = {{"books/novel.db", newCorpus}, {"other.db", other}},
         .downloads = {"default/books/novel.db", "default/other.db"},
         .files = {{"default/books/novel.db", newCorpus}, {"default/other.db", other}},
         .added = {"default/books/novel.db", "default/other.db"},
         .status = {"Adding default/books/novel.db", "Added default/books/novel.db", "Added default/other.db"}},
        {.name = "update of a downloaded corpus",
         .offered = {{"books/novel.db", newCorpus}},
         .installed = {{"default/books/novel.db", oldCorpus}},
         .downloads = {"default/books/novel.db"},
         .files = {{"default/books/novel.db", newCorpus}},
         .added = {"default/books/novel.db"}},
        {.name = "update of a shipped corpus lands in the user's folder",
         .offered = {{"books/novel.db", newCorpus}},
         .installed = {{"default/books/novel.db", oldCorpus}},
         .shippedInstalled = true,
         .downloads = {"default/books/novel.db"},
         .files = {{"default/books/novel.db", newCorpus}},
         .added = {"default/books/novel.db"}},
        {.name = "transfer cut halfway resumes",
         .server = Server::CutResumed,
         .offered = {{"big.db", big}},
         .installed = {{"default/big.db", oldCorpus}},
         .downloads = {"default/big.db"},
         .files = {{"default/big.db", big}},
         .added = {"default/big.db"},
         .status = {"Resuming the download of default/big.db at byte"}},
        {.name = "transfer cut halfway, server gone: the installed corpus stays",
         .server = Server::CutStaysDown,
         .offered = {{"big.db", big}, {"other.db", other}},
         .installed = {{"default/big.db", oldCorpus}},
         .downloads = {"default/big.db", "default/other.db"},
         .files = {{"default/big.db", oldCorpus}},
         .absent = {"default/other.db"},
         .warnings = {"A Internet connection error was found. See the error below:\n\n"}},
        {.name = "server down",
         .server = Server::Down,
         .installed = {{"default/books/novel.db", oldCorpus}},
         .downloads = {"default/books/novel.db", "default/new.db"},
         .files = {{"default/books/novel.db", oldCorpus}},
         .absent = {"default/new.db"},
         .warnings = {"A Internet connection error was found. See the error below:\n\n"}},
        {.name = "list download with the server down",
         .server = Server::Down,
         .installed = {{"default/available_corpora.json", list}},
         .list = true,
         .files = {{"default/available_corpora.json", list}},
         .warnings = {"A Internet connection error was found. See the error below:\n\n"}},
        {.name = "files that are not corpora are refused on their own",
         .offered = {{"books/novel.db", notACorpus}, {"bare.db", sqliteWithoutInfo}, {"other.db", other}},
         .installed = {{"default/books/novel.db", oldCorpus}},
         .downloads = {"default/bare.db", "default/books/novel.db", "default/other.db"},
         .files = {{"default/books/novel.db", oldCorpus}, {"default/other.db", other}},
         .absent = {"default/bare.db"},
         .added = {"default/other.db"},
         .warnings = {"bare.db could not be added: ", "novel.db could not be added: "}},
        {.name = "a corpus the server lacks is refused on its own",
         .offered = {{"other.db", other}},
         .downloads = {"default/missing.db", "default/other.db"},
         .files = {{"default/other.db", other}},
         .absent = {"default/missing.db"},
         .added = {"default/other.db"},
         .warnings = {"A Internet download error was found. See the error below:\n\n"}},
        {.name = "names that would leave the library are refused",
         .offered = {{"other.db", other}},
         .downloads = {"default/../escape.db", "default/sub/../../escape.db", "default/other.db"},
         .files = {{"default/other.db", other}},
         .added = {"default/other.db"},
         .warnings = {"The corpus default/../escape.db could not be added: ",
                      "The corpus default/sub/../../escape.db could not be added: "}},
    };

    for (const UpdateCase &c : cases) {
        SCOPED_TRACE(c.name);
        ScratchLibrary lib;
        for (const auto &[name, bytes] : c.installed) {
            // writable_path gives the place in the user's folders. The shipped row puts the old
            // corpus into the install folder instead, so that the update has to land in another
            // folder than the one it was installed in.
            const QString path =
                c.shippedInstalled ? lib.folders.shipped + "/" + name : lib.folders.writable_path(name);
            writeAll(path, bytes);
        }
        // The install folder's files before the update, compared at the end of the row. The second
        // walk also lists hidden files, so a part file written there would show as a difference.
        const QMap<QString, QByteArray> shippedBefore = [&] {
            QMap<QString, QByteArray> m;
            QDirIterator it(lib.folders.shipped, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString p = it.next();
                m.insert(p, readAll(p));
            }
            return m;
        }();
        // The cut cases need a slow server, otherwise the transfer could be over before the
        // callback gets to stop it. The other rows pass 0.
        const bool rateLimited = c.server == Server::CutResumed || c.server == Server::CutStaysDown;
        FtpTestServer server(rateLimited ? 150000 : 0);
        for (const auto &[name, bytes] : c.offered)
            server.put(name, bytes);
        LibraryServer where;
        // This server is never started; it only supplies the other connection details, and the
        // port is swapped for a free one so that the connection fails.
        if (c.server == Server::Down) {
            where = server.server();
            where.port = FtpTestServer::freePort();
        } else {
            QString error;
            ASSERT_TRUE(server.start(&error)) << error.toStdString();
            where = server.server();
        }

        Reports reports;
        LibraryUpdateEvents events = recordInto(reports);
        // Set at the cut, so that the reports of the resumed transfer do not stop the server a
        // second time. It also proves afterwards that the cut took place.
        bool cut = false;
        events.bytes = [&](qint64 received, qint64 total) {
            // Cuts at the first report that reaches a third of a known size: with a total of
            // 400000, one of 133333 bytes or more. Some bytes have then arrived, which is what a
            // resume at a later byte needs. Reports without a known total are passed over.
            if (!rateLimited || cut || total <= 0 || received < total / 3)
                return;
            cut = true;
            server.stop();
            // `where` is handed to the update once, so the server has to come back on the same
            // port for a retry to reach it. The callback returns only after the restart, so a
            // server is listening again before the update goes on.
            if (c.server == Server::CutResumed) {
                ASSERT_TRUE(server.start());
            }
        };
        LibraryUpdate update(lib.folders, where, events);
        update.retry_delay_ms = 200;
        if (c.list)
            update.download_list("available_corpora.json", true);
        else
            update.download_corpora(c.downloads);

        // A cut row whose transfer ended too early to be cut would otherwise pass without testing
        // a resume or a loss; the other rows must not cut at all.
        EXPECT_EQ(cut, rateLimited);
        // absolute_path resolves a name as the library does. In the shipped row both the old and
        // the new novel.db exist, and the name must lead to the new one in the user's folder.
        for (const auto &[name, bytes] : c.files)
            EXPECT_TRUE(readAll(lib.folders.absolute_path(name)) == bytes) << name.toStdString();
        for (const QString &name : c.absent)
            EXPECT_FALSE(QFileInfo::exists(lib.folders.absolute_path(name))) << name.toStdString();
        EXPECT_EQ(reports.added, c.added);
        EXPECT_EQ(update.added(), c.added);
        ASSERT_EQ(reports.warnings.size(), c.warnings.size()) << reports.warnings.join("\n---\n").toStdString();
        for (qsizetype i = 0; i < c.warnings.size(); ++i)
            EXPECT_TRUE(reports.warnings[i].contains(c.warnings[i])) << reports.warnings[i].toStdString();
        for (const QString &text : c.status)
            EXPECT_TRUE(std::any_of(reports.status.begin(), reports.status.end(),
                                    [&](const QString &s) { return s.contains(text); }))
                << text.toStdString() << " in " << reports.status.join(" | ").toStdString();
        EXPECT_EQ(partFiles(lib.dir.path()), QStringList());
        // Where the refused names would land: default/../escape.db and default/sub/../../escape.db
        // both resolve to home/corpora/escape.db, and one step further up is home/escape.db.
        EXPECT_FALSE(QFileInfo::exists(lib.dir.filePath("home/corpora/escape.db")));
        EXPECT_FALSE(QFileInfo::exists(lib.dir.filePath("home/escape.db")));
        // The install folder is never written.
        QMap<QString, QByteArray> shippedAfter;
        QDirIterator it(lib.folders.shipped, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            shippedAfter.insert(p, readAll(p));
        }
        EXPECT_TRUE(shippedAfter == shippedBefore);
        if (!c.list && !c.downloads.isEmpty() && c.server != Server::Down) {
            EXPECT_EQ(reports.progress.value(0), 0);
        }
    }
}

// A part file a killed download left beside a corpus (no writer holds it) goes with the next download; the names
// the list offers are read back without the refused ones.
TEST(LibraryUpdate, NextDownloadRemovesALeftoverPartFileAndTheListKeepsOnlySafeNames)
{
    ScratchLibrary lib;
    FtpTestServer server;
    server.put("books/novel.db", corpusBytes("novel"));
    // One good entry, one whose name climbs out of the folder and one whose size is a string; each
    // of the two bad ones has its own reason in the warning.
    server.put("available_corpora.json", R"({"books/novel.db": 10, "a/../../b.db": 1, "x.db": "big"})");
    ASSERT_TRUE(server.start());
    const QString leftover = lib.folders.downloaded + "/books/.novel.db.AbC123.part";
    writeAll(leftover, "half a download");
    Reports reports;
    LibraryUpdate update(lib.folders, server.server(), recordInto(reports));
    update.download_corpora({"default/books/novel.db"});
    EXPECT_EQ(reports.added, QStringList({"default/books/novel.db"}));
    EXPECT_FALSE(QFileInfo::exists(leftover));

    // Refused entries do not make the call fail; it returns success and tells of both in a single
    // warning. As the count covers the corpus download before it too, that one gave no warning.
    ASSERT_TRUE(update.download_list("available_corpora.json", true));
    ASSERT_EQ(reports.warnings.size(), 1);
    EXPECT_TRUE(reports.warnings[0].contains("a/../../b.db: ")) << reports.warnings[0].toStdString();
    EXPECT_TRUE(reports.warnings[0].contains("x.db: the size is not a number of bytes."))
        << reports.warnings[0].toStdString();
    const auto read = read_available_corpora(lib.folders.available_list("available_corpora.json"), true);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->corpora, (QList<OfferedCorpus>{{"books/novel.db", 10}}));
}

// Stop during a transfer: the download ends, nothing further runs, the installed corpus stays.
TEST(LibraryUpdate, StopDuringATransferLeavesTheLibraryAsItWas)
{
    ScratchLibrary lib;
    const QByteArray old = corpusBytes("old");
    writeAll(lib.folders.downloaded + "/big.db", old);
    FtpTestServer server(100000);
    server.put("big.db", corpusBytes("big", 300000));
    server.put("other.db", corpusBytes("other"));
    ASSERT_TRUE(server.start());
    std::atomic_bool stop{false};
    Reports reports;
    LibraryUpdateEvents events = recordInto(reports);
    events.stop = &stop;
    // Sets the flag once more than 50000 bytes have come, so the update is stopped within the
    // first corpus; other.db stands behind it in the queue and must not be fetched.
    events.bytes = [&stop](qint64 received, qint64) {
        if (received > 50000)
            stop = true;
    };
    LibraryUpdate update(lib.folders, server.server(), events);
    update.download_corpora({"default/big.db", "default/other.db"});
    EXPECT_TRUE(update.stopped());
    EXPECT_TRUE(readAll(lib.folders.downloaded + "/big.db") == old);
    EXPECT_FALSE(QFileInfo::exists(lib.folders.downloaded + "/other.db"));
    EXPECT_EQ(reports.warnings, QStringList());
    EXPECT_EQ(reports.status.last(), "The update was stopped.");
    EXPECT_EQ(partFiles(lib.dir.path()), QStringList());
}

TEST(LibraryUpdate, DeletionsReportEachCorpusAndTheirProgress)
{
    ScratchLibrary lib;
    writeAll(lib.folders.user + "/a.db", "a");
    // A journal must go with its corpus: SQLite could take one left behind for that of a later
    // corpus of the same name and roll it back into it.
    writeAll(lib.folders.user + "/a.db-journal", "stale journal");
    writeAll(lib.folders.downloaded + "/sub/b.db", "b");
    writeAll(lib.folders.shipped + "/default/shipped.db", "s");
    Reports reports;
    LibraryUpdate update(lib.folders, LibraryServer{}, recordInto(reports));
    update.delete_corpora({"user/a.db", "default/sub/b.db"});
    // With two corpora each counts for 50. The list ends with 100 twice, so whatever shows the
    // progress must bear a repeated value.
    EXPECT_EQ(reports.progress, (QList<int>{0, 50, 100, 100}));
    EXPECT_EQ(reports.deleted, (QStringList{"user/a.db", "default/sub/b.db"}));
    EXPECT_EQ(reports.status, (QStringList{"Deleting user/a.db", "Deleted user/a.db", "Deleting default/sub/b.db",
                                           "Deleted default/sub/b.db"}));
    EXPECT_FALSE(QFileInfo::exists(lib.folders.user + "/a.db"));
    EXPECT_FALSE(QFileInfo::exists(lib.folders.user + "/a.db-journal"));
    EXPECT_EQ(reports.warnings, QStringList());

    Reports refused;
    LibraryUpdate again(lib.folders, LibraryServer{}, recordInto(refused));
    // Three different grounds for refusal: a file that is gone, a corpus that only the install
    // folder has, and a name that climbs out of the library. Each gives a warning of its own, in
    // the order asked, and none keeps the next from being looked at.
    again.delete_corpora({"user/gone.db", "default/shipped.db", "user/../../x.db"});
    ASSERT_EQ(refused.warnings.size(), 3);
    EXPECT_EQ(refused.warnings[0],
              "The file " + QDir::toNativeSeparators(lib.folders.user + "/gone.db") + " does not exist");
    EXPECT_EQ(refused.warnings[1], "The corpus default/shipped.db comes with the program and cannot be deleted.");
    EXPECT_TRUE(refused.warnings[2].startsWith("The corpus user/../../x.db could not be deleted"));
    EXPECT_TRUE(QFileInfo::exists(lib.folders.shipped + "/default/shipped.db"));

    // Empty folders below the writable folders go; the folders themselves stay.
    remove_empty_library_folders(lib.folders);
    // sub is empty only because b.db was deleted above. The downloaded and user folders are empty
    // apart from that by now, which is what makes the next two checks count: the tidying must
    // spare them even so.
    EXPECT_FALSE(QFileInfo::exists(lib.folders.downloaded + "/sub"));
    EXPECT_TRUE(QFileInfo(lib.folders.downloaded).isDir());
    EXPECT_TRUE(QFileInfo(lib.folders.user).isDir());
}
