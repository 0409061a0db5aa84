// Tests the library's export and import as zip archives (an export imports back whole; zip slip, links, zip bombs,
// lying sizes and entries that are not corpora refused) and adding the user's databases.
#include "../support/ftp_test_server.h"
#include "../support/library_fixture.h"
#include "db/corpus_check.h"
#include "library/library_archive.h"
#include "library/user_corpora.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <zlib.h>

namespace {

using namespace library_fixture;

// Every file below `folder` with its bytes, by its path below `folder`.
QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    QMap<QString, QByteArray> out;
    // Hidden entries are listed too, because a part file left behind starts with a dot; without
    // the flag, the tests that name every file left on disk would miss it. The map sorts by path,
    // so keys() can be compared with a list written in sorted order.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QDir(folder).relativeFilePath(path), readAll(path));
    }
    return out;
}

// One entry of a test archive. `declared` and `crc` other than -1 make a raw entry whose directory says so.
struct Entry {
    QString name;
    QByteArray data;
    // The Unix file type and permissions: 0100644 is a regular file, and 0120777 makes the entry a
    // symbolic link whose target is the data.
    quint32 unixMode = 0100644;
    // Size the directory claims for the unpacked data; at -1 the real size is used. An entry with
    // only `crc` set thus has a true size and a false checksum, and the other way round.
    qint64 declared = -1;
    qint64 crc = -1;
};

// Compresses in one call to a bare deflate stream, the form a zip entry holds: the negative window
// bits leave out zlib's header and trailing checksum. writeZip needs this for raw entries, which
// QuaZip stores as they are given.
QByteArray rawDeflate(const QByteArray &data)
{
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound is the upper limit for the packed size, so a single deflate with Z_FINISH has
    // room for the whole stream; the buffer is cut to total_out afterwards.
    QByteArray out(int(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(int(z.total_out));
    deflateEnd(&z);
    return out;
}

// Writes the entries in list order, which the import tests rely on when they compare the report by
// position. Entries that claim nothing go through QuaZip's own compression, which works out size
// and checksum; entries with a claimed size or checksum are written raw. The ASSERTs end only this
// function, not the test that called it.
void writeZip(const QString &path, const QList<Entry> &entries)
{
    QuaZip zip(path);
    // Without zip64 the size fields have 32 bits, too few for the 1LL << 52 bytes that the disk
    // space case declares.
    zip.setZip64Enabled(true);
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    for (const Entry &e : entries) {
        QuaZipNewInfo info(e.name);
        // Zip keeps the Unix mode in the upper 16 bits of the external attributes: 0120777 is
        // 0xA1FF and becomes 0xA1FF0000.
        info.externalAttr = e.unixMode << 16;
        QuaZipFile file(&zip);
        if (e.declared < 0 && e.crc < 0) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly, info));
            file.write(e.data);
            file.close();
            continue;
        }
        const quint32 realCrc =
            quint32(crc32(0, reinterpret_cast<const Bytef *>(e.data.constData()), uInt(e.data.size())));
        info.uncompressedSize = quint64(e.declared >= 0 ? e.declared : e.data.size());
        const quint32 crc = e.crc >= 0 ? quint32(e.crc) : realCrc;
        // The last argument opens the entry raw: QuaZip then does not compress, and takes the
        // uncompressed size from `info` and the checksum from `crc`. That is what lets the
        // directory say something the data does not bear out.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly, info, nullptr, crc, Z_DEFLATED, Z_BEST_COMPRESSION, true));
        file.write(rawDeflate(e.data));
        file.close();
    }
    zip.close();
    ASSERT_EQ(zip.getZipError(), 0);
}

QStringList zipNames(const QString &path)
{
    QuaZip zip(path);
    zip.open(QuaZip::mdUnzip);
    QStringList names = zip.getFileNameList();
    names.sort();
    return names;
}

Result<LibraryImportReport> importInto(const ScratchLibrary &lib, const QString &zip,
                                       const LibraryImportLimits &limits = {})
{
    return import_library(lib.folders, zip, "available_corpora.json", true, Progress{}, limits);
}

} // namespace

// An export holds every file of the library under its library name (a downloaded corpus in place of the shipped one
// it updates; no links, part files or journals) and imports back whole into an empty library.
TEST(LibraryArchive, AnExportImportsBackWhole)
{
    ScratchLibrary lib;
    const QByteArray shipped = corpusBytes("shipped");
    const QByteArray updated = corpusBytes("updated");
    const QByteArray mine = corpusBytes("mine");
    writeAll(lib.folders.shipped + "/default/kjv.db", shipped);
    // novel.db lies in both the shipped and the downloaded folder with different bytes, so the
    // export has to choose; kjv.db is shipped only. The shipped folder has a `default` folder of
    // its own, while the downloaded folder itself stands for `default/`.
    writeAll(lib.folders.shipped + "/default/books/novel.db", shipped);
    writeAll(lib.folders.downloaded + "/books/novel.db", updated);
    writeAll(lib.folders.downloaded + "/available_corpora.json", R"({"books/novel.db": 10})");
    writeAll(lib.folders.user + "/mine.db", mine);
    writeAll(lib.folders.user + "/sub/deeper/mine2.db", mine);
    writeAll(lib.folders.user + "/mine.db-journal", "journal");
    writeAll(lib.folders.user + "/.mine.db.AbC123.part", "half");
    ASSERT_TRUE(QFile::link(lib.folders.user + "/mine.db", lib.folders.user + "/alias.db"));
    const QString zip = lib.dir.filePath("out/library.zip");
    QDir().mkpath(lib.dir.filePath("out"));
    writeAll(zip, "an earlier export");

    ASSERT_TRUE(export_library(lib.folders, zip, Progress{}));
    const QStringList expected = {"default/available_corpora.json", "default/books/novel.db", "default/kjv.db",
                                  "user/mine.db", "user/sub/deeper/mine2.db"};
    EXPECT_EQ(zipNames(zip), expected);
    EXPECT_TRUE(filesBelow(lib.dir.filePath("out")).keys() == QStringList({"library.zip"}));

    ScratchLibrary fresh;
    const auto report = importInto(fresh, zip);
    ASSERT_TRUE(report) << report.errorText().toStdString();
    QStringList imported = report->imported;
    imported.sort();
    EXPECT_EQ(imported, expected);
    EXPECT_EQ(report->refused, QStringList());
    EXPECT_TRUE(readAll(fresh.folders.absolute_path("default/books/novel.db")) == updated);
    EXPECT_TRUE(readAll(fresh.folders.absolute_path("default/kjv.db")) == shipped);
    EXPECT_TRUE(readAll(fresh.folders.absolute_path("user/sub/deeper/mine2.db")) == mine);
    // The link is not exported, so it is taken out of the source's scan before the two are
    // compared. kjv.db lies in the shipped folder here and in the user's folders there, so the
    // scans match only if entries compare equal wherever the file lies.
    QList<InstalledCorpus> before = lib.folders.scan();
    before.removeIf([](const InstalledCorpus &c) { return c.relative_path == "user/alias.db"; });
    EXPECT_EQ(fresh.folders.scan(), before);
    // The import went into the user's folders only.
    EXPECT_FALSE(QFileInfo::exists(fresh.folders.shipped));
}

// Each bad entry is refused on its own, with the rest of the archive imported (the list of available corpora
// included); nothing lands outside the library and a corpus that a bad entry would replace stays as it was.
TEST(LibraryArchive, BadEntriesAreRefusedOnTheirOwn)
{
    ScratchLibrary lib;
    const QByteArray good = corpusBytes("good");
    const QByteArray kept = corpusBytes("kept");
    writeAll(lib.folders.user + "/bad.db", kept);
    const QByteArray list = R"({"books/novel.db": 10})";
    const QString zip = lib.dir.filePath("in.zip");
    // The order of the entries is the order of both lists in the report, and the indexes used
    // below (7 for the link, 8 for bad.db, 10 and 11 for the two damaged ones) count refused
    // entries only. Moving or adding a bad entry shifts them. user/lying.db claims 100 bytes;
    // user/badcrc.db has its true size but the checksum 12345.
    writeZip(zip, {
                      {"../escape.db", good},
                      {"/abs.db", good},
                      {"default/../../escape.db", good},
                      {"user/a/../../../escape.db", good},
                      {"C:/windows.db", good},
                      {"user\\back.db", good},
                      {"elsewhere/x.db", good},
                      {"user/link.db", "../../outside", 0120777},
                      {"user/bad.db", "this is not a database"},
                      {"user/empty.db", ""},
                      {"default/available_corpora.json", list},
                      {"user/lying.db", good, 0100644, 100},
                      {"user/badcrc.db", good, 0100644, -1, 12345},
                      {"default/books/novel.db", good},
                      {"user/notes/readme.txt", "notes"},
                      {"user/folder/", ""},
                  });
    const auto report = importInto(lib, zip);
    ASSERT_TRUE(report) << report.errorText().toStdString();
    // A file that is no corpus, readme.txt, is imported as it is, while the folder entry
    // user/folder/ shows up neither here nor among the refused.
    EXPECT_EQ(report->imported,
              (QStringList{"default/available_corpora.json", "default/books/novel.db", "user/notes/readme.txt"}));
    QStringList refusedNames;
    // Each refusal reads "name: reason". Cutting at colon plus space keeps C:/windows.db whole,
    // since its colon is followed by a slash.
    for (const QString &r : report->refused)
        refusedNames << r.section(": ", 0, 0);
    EXPECT_EQ(refusedNames,
              (QStringList{"../escape.db", "/abs.db", "default/../../escape.db", "user/a/../../../escape.db",
                           "C:/windows.db", "user\\back.db", "elsewhere/x.db", "user/link.db", "user/bad.db",
                           "user/empty.db", "user/lying.db", "user/badcrc.db"}))
        << report->refused.join("\n").toStdString();
    EXPECT_TRUE(report->refused[0].contains("would leave the library folder")) << report->refused[0].toStdString();
    EXPECT_TRUE(report->refused[1].contains("absolute path")) << report->refused[1].toStdString();
    EXPECT_TRUE(report->refused[7].contains("link")) << report->refused[7].toStdString();
    EXPECT_TRUE(report->refused[8].contains("is not a corpus database")) << report->refused[8].toStdString();
    // The unzip library stops at the declared size; the checksum then fails.
    EXPECT_TRUE(report->refused[10].contains("damaged")) << report->refused[10].toStdString();
    EXPECT_TRUE(report->refused[11].contains("damaged")) << report->refused[11].toStdString();

    EXPECT_TRUE(readAll(lib.folders.user + "/bad.db") == kept);
    EXPECT_TRUE(readAll(lib.folders.downloaded + "/available_corpora.json") == list);
    EXPECT_TRUE(readAll(lib.folders.downloaded + "/books/novel.db") == good);
    // The walk starts at the scratch folder, two levels above home/corpora, so it would also show
    // an escape: user/a/../../../escape.db, for one, would land at home/escape.db.
    const QMap<QString, QByteArray> all = filesBelow(lib.dir.path());
    EXPECT_EQ(all.keys(),
              (QStringList{"home/corpora/default/available_corpora.json", "home/corpora/default/books/novel.db",
                           "home/corpora/user/bad.db", "home/corpora/user/notes/readme.txt", "in.zip"}));
}

// Archives that would unpack far more than they hold, or more than the disk has, or too many entries, are refused
// whole by the sizes they declare: nothing at all is unpacked.
TEST(LibraryArchive, ZipBombsAreRefusedWholeBeforeUnpacking)
{
    const QByteArray good = corpusBytes("good");
    struct BombCase {
        const char *name;
        QList<Entry> entries;
        LibraryImportLimits limits;
        const char *error;
    };
    LibraryImportLimits noRatio;
    // huge.db packs a few bytes but declares 1LL << 52, which is also far beyond any normal ratio;
    // raising that limit leaves the disk space check as the one to refuse it.
    noRatio.max_ratio = 1e30;
    LibraryImportLimits fewEntries;
    fewEntries.max_entries = 2;
    // A good corpus comes first in each archive, so unpacking entry by entry would leave a file
    // behind. 8 << 20 is 8388608, the size of zeros.db alone: the message gives that entry's
    // bytes, not the archive's sum. The last case breaks the limit of 2 with 3 good entries.
    const BombCase cases[] = {
        {"an entry of zeros a thousand times its packed size",
         {{"user/good.db", good}, {"user/zeros.db", QByteArray(8 << 20, '\0')}},
         {},
         "would unpack 8388608 bytes from"},
        {"sizes declared beyond the free disk space",
         {{"user/good.db", good}, {"user/huge.db", "tiny", 0100644, 1LL << 52}},
         noRatio,
         "but the disk has"},
        {"more entries than an import takes",
         {{"user/a.db", good}, {"user/b.db", good}, {"user/c.db", good}},
         fewEntries,
         "has 3 entries, more than the 2"},
    };
    for (const BombCase &c : cases) {
        SCOPED_TRACE(c.name);
        ScratchLibrary lib;
        const QString zip = lib.dir.filePath("bomb.zip");
        writeZip(zip, c.entries);
        const auto report = importInto(lib, zip, c.limits);
        ASSERT_FALSE(report);
        EXPECT_TRUE(
            report.errorText().startsWith("The archive " + QDir::toNativeSeparators(zip) + " cannot be imported: "))
            << report.errorText().toStdString();
        EXPECT_TRUE(report.errorText().contains(c.error)) << report.errorText().toStdString();
        EXPECT_EQ(filesBelow(lib.dir.path()).keys(), QStringList({"bomb.zip"}));
    }
    ScratchLibrary lib;
    writeAll(lib.dir.filePath("not.zip"), "no archive");
    const auto notZip = importInto(lib, lib.dir.filePath("not.zip"));
    ASSERT_FALSE(notZip);
    EXPECT_TRUE(notZip.errorText().contains("it is not a zip archive")) << notZip.errorText().toStdString();
}

// A stopped export leaves the file it would replace as it was, and no part file.
TEST(LibraryArchive, AStoppedExportLeavesTheEarlierFile)
{
    ScratchLibrary lib;
    writeAll(lib.folders.user + "/mine.db", corpusBytes("mine", 3 << 20));
    const QString zip = lib.dir.filePath("library.zip");
    writeAll(zip, "an earlier export");
    std::atomic_bool stop{false};
    Progress progress;
    progress.cancel = &stop;
    // Stop is set by the first progress report, so the export is already running when it is told
    // to end; a flag set beforehand would test only an export that never began.
    progress.onValue = [&stop](int) { stop = true; };
    const Status st = export_library(lib.folders, zip, progress);
    ASSERT_FALSE(st);
    EXPECT_EQ(st.error().code, ErrorCode::Cancelled);
    EXPECT_EQ(readAll(zip), "an earlier export");
    EXPECT_EQ(filesBelow(lib.dir.path()).keys(), (QStringList{"home/corpora/user/mine.db", "library.zip"}));
}

// "Add Database File(s)" takes only ".db" exactly; "Add Database Dir" keeps the folder's name and layout.
TEST(UserCorpora, FilesAndFoldersAreCopiedIntoTheUserFolder)
{
    ScratchLibrary lib;
    const QByteArray a = corpusBytes("a");
    const QByteArray b = corpusBytes("b");
    const QString picked = lib.dir.filePath("picked");
    // Same bytes as one.db, so its refusal can come only from the capital extension.
    writeAll(picked + "/x.DB", a);
    writeAll(picked + "/one.db", a);
    writeAll(picked + "/notes.txt", "t");
    writeAll(lib.folders.user + "/one.db", "an older file of that name");
    const AddCorporaReport files =
        add_corpus_files(lib.folders, {picked + "/x.DB", picked + "/one.db", picked + "/notes.txt"}, Progress{});
    EXPECT_EQ(files.added, QStringList({"user/one.db"}));
    EXPECT_EQ(files.wrong_extension, (QStringList{picked + "/x.DB", picked + "/notes.txt"}));
    EXPECT_EQ(files.failed, QStringList());
    EXPECT_TRUE(readAll(lib.folders.user + "/one.db") == a);

    const QString texts = lib.dir.filePath("texts");
    writeAll(texts + "/a.db", a);
    writeAll(texts + "/sub/b.db", b);
    writeAll(texts + "/sub/c.txt", "c");
    const AddCorporaReport folder = add_corpus_folder(lib.folders, texts, Progress{});
    EXPECT_EQ(folder.added, (QStringList{"user/texts/a.db", "user/texts/sub/b.db"}));
    EXPECT_TRUE(readAll(lib.folders.user + "/texts/a.db") == a);
    EXPECT_TRUE(readAll(lib.folders.user + "/texts/sub/b.db") == b);
    EXPECT_FALSE(QFileInfo::exists(lib.folders.user + "/texts/sub/c.txt"));

    // A folder inside the user folder is listed before anything is copied into it.
    const AddCorporaReport inside = add_corpus_folder(lib.folders, lib.folders.user + "/texts", Progress{});
    // The folder is called texts, so its target is user/texts, the folder it is read from. Each
    // corpus goes onto itself: the same two names as before come back, and no user/texts/texts
    // appears in the report.
    EXPECT_EQ(inside.added, (QStringList{"user/texts/a.db", "user/texts/sub/b.db"}));

    const AddCorporaReport missing = add_corpus_files(lib.folders, {picked + "/gone.db"}, Progress{});
    ASSERT_EQ(missing.failed.size(), 1);
    EXPECT_TRUE(missing.failed[0].startsWith(QDir::toNativeSeparators(picked + "/gone.db") + "\n"));
    EXPECT_FALSE(QFileInfo::exists(lib.folders.user + "/gone.db"));
}

// A corpus cut short by its last page (whose padding nothing of the check reads) is refused.
TEST(CorpusCheck, ACorpusCutShortIsRefused)
{
    QTemporaryDir dir;
    const QByteArray whole = corpusBytes("whole", 200000);
    writeAll(dir.filePath("whole.db"), whole);
    // 4096 bytes are one page here, so the cut file still consists of whole pages and its start is
    // intact. whole.db is checked first to show that the cut alone causes the refusal.
    writeAll(dir.filePath("cut.db"), whole.left(whole.size() - 4096));
    EXPECT_TRUE(check_corpus_file(dir.filePath("whole.db")));
    // The second argument is the name the error shows in place of the path.
    const auto cut = check_corpus_file(dir.filePath("cut.db"), "shown.db");
    ASSERT_FALSE(cut);
    EXPECT_TRUE(cut.errorText().startsWith("shown.db is not a corpus database: ")) << cut.errorText().toStdString();
}
