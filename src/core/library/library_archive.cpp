// Writes the library to a zip archive and unpacks such an archive into the library, entry by entry.
#include "library/library_archive.h"

#include "db/corpus_check.h"
#include "db/part_file.h"
#include "library/available_corpora.h"
#include "library/library_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStorageInfo>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>
#include <zlib.h>

namespace {

// Packs the library's folders into one zip archive and restores such an archive, copying in chunks
// of this size. An export first maps library names to files, then streams them in name order into
// a part file that is committed once the archive is closed. An import goes through the archive
// twice: the first pass reads only its directory and plans or refuses each entry, and the second
// unpacks the planned entries, checks their content and commits them one by one. Trouble in the
// directory as a whole ends the import, while trouble with one entry goes into the report.
constexpr qint64 kChunk = 1 << 20;
const QString kDefaultPrefix = QStringLiteral("default/");
const QString kUserPrefix = QStringLiteral("user/");

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

// Files the library keeps for a moment or for SQLite, never part of an export.
bool isPrivateFile(const QString &name)
{
    if (name.startsWith(QLatin1Char('.')) && name.contains(QLatin1String(".part")))
        return true;
    return name.endsWith(QLatin1String(".db-journal")) || name.endsWith(QLatin1String(".db-wal"))
           || name.endsWith(QLatin1String(".db-shm"));
}

struct LibraryFile {
    QString path;
    qint64 size = 0;
};

// The files below `folder` (links left out) under `prefix` + their path; an earlier entry of a name is replaced.
void collect(const QString &folder, const QString &prefix, QMap<QString, LibraryFile> &out, int depth = 0)
{
    // The folder first given has depth 0, so folders down to depth 64 are listed and deeper ones
    // are left out without an error.
    if (depth > 64)
        return;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &info : entries) {
        // Asked before isDir() and isFile(), which follow a link and would report the kind of its
        // target.
        if (info.isSymLink())
            continue;
        if (info.isDir())
            collect(info.filePath(), prefix + info.fileName() + QLatin1Char('/'), out, depth + 1);
        else if (info.isFile() && !isPrivateFile(info.fileName()))
            out.insert(prefix + info.fileName(), {info.absoluteFilePath(), info.size()});
    }
}

QString canonicalOrClean(const QString &path)
{
    // Qt returns an empty canonical path for a file that does not exist, as with a new archive, so
    // the cleaned absolute path is used then.
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : c;
}

} // namespace

Status export_library(const CorpusLibraryFolders &folders, const QString &zip_path, const Progress &progress)
{
    QMap<QString, LibraryFile> files;
    // The order decides which file wins: a downloaded corpus has the same key as a shipped one of
    // that name and replaces it in the map, so the archive holds the name once.
    collect(folders.shipped + QStringLiteral("/default"), kDefaultPrefix, files);
    collect(folders.downloaded, kDefaultPrefix, files);
    collect(folders.user, kUserPrefix, files);
    const QString zipFile = canonicalOrClean(zip_path);
    qint64 total = 0;
    // An earlier archive may lie inside a library folder, and without this step the export would
    // pack it into its successor. erase() returns the next element, so the loop advances by hand
    // only when it keeps an entry.
    for (auto it = files.begin(); it != files.end();) {
        if (canonicalOrClean(it->path) == zipFile) {
            it = files.erase(it);
        } else {
            total += it->size;
            ++it;
        }
    }

    auto part = PartFile::create(zip_path);
    if (!part)
        return part.error();
    const auto failed = [&zip_path](const QString &why) {
        return Status(Error{ErrorCode::FileWrite,
                            QStringLiteral("The library could not be exported to %1: %2").arg(native(zip_path), why)});
    };
    // Declared after `part` and therefore destroyed before it, so an early return closes the
    // archive before the part file's owner goes.
    QuaZip zip((*part)->path());
    zip.setZip64Enabled(true);
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdCreate))
        return failed(QStringLiteral("the archive could not be created (error %1).").arg(zip.getZipError()));
    qint64 done = 0;
    QByteArray chunk;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        progress.status(QStringLiteral("Exporting ") + it.key());
        QFile in(it->path);
        if (!in.open(QIODevice::ReadOnly))
            return failed(QStringLiteral("%1 could not be read: %2").arg(native(it->path), in.errorString()));
        QuaZipFile out(&zip);
        if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(it.key(), it->path), nullptr, 0, Z_DEFLATED, Z_BEST_SPEED))
            return failed(QStringLiteral("%1 could not be added (error %2).").arg(it.key()).arg(out.getZipError()));
        for (;;) {
            if (progress.cancelled())
                return cancelled_error();
            // An empty chunk means the end of the file or a failed read; the check of in.error()
            // after the loop tells them apart.
            chunk = in.read(kChunk);
            if (chunk.isEmpty())
                break;
            if (out.write(chunk) != chunk.size())
                return failed(
                    QStringLiteral("%1 could not be written (error %2).").arg(it.key()).arg(out.getZipError()));
            done += chunk.size();
            progress.report(total > 0 ? int(done * 100 / total) : 100);
        }
        if (in.error() != QFileDevice::NoError)
            return failed(QStringLiteral("%1 could not be read: %2").arg(native(it->path), in.errorString()));
        // Closing writes what the compressor still holds, so an error may show only now.
        out.close();
        if (out.getZipError() != ZIP_OK)
            return failed(QStringLiteral("%1 could not be written (error %2).").arg(it.key()).arg(out.getZipError()));
    }
    // Writes the archive's directory, without which the zip cannot be read, so it must succeed
    // before the commit.
    zip.close();
    if (zip.getZipError() != ZIP_OK)
        return failed(QStringLiteral("the archive could not be completed (error %1).").arg(zip.getZipError()));
    progress.report(100);
    return (*part)->commit();
}

namespace {

// One entry of an archive to import and where it goes.
struct PlannedEntry {
    // Stays false for folders and refused entries. The plan has a slot for them too, so that its
    // indexes match the archive's entries.
    bool accepted = false;
    QString root;     // the folder it goes below
    QString relative; // its path below `root`
};

// Why an entry is left out, or the empty text.
QString refusal(const QuaZipFileInfo64 &info)
{
    if (Status st = check_library_name(info.name); !st)
        return st.errorText();
    if (!info.name.startsWith(kDefaultPrefix) && !info.name.startsWith(kUserPrefix))
        return QStringLiteral("it lies outside the library's folders \"default\" and \"user\".");
    if (info.isSymbolicLink())
        return QStringLiteral("it is a link.");
    if (info.isEncrypted())
        return QStringLiteral("it is encrypted.");
    return {};
}

// The free bytes of the disk that holds `folder`.
qint64 freeBytes(const QString &folder)
{
    const QStorageInfo storage(folder);
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

// Unpacks the current entry of `zip` to `part`; the empty text when its data match what the archive declares.
QString unpack(QuaZip &zip, const QuaZipFileInfo64 &info, const QString &part, const Progress &progress, qint64 &done,
               qint64 total)
{
    // Reads whichever entry `zip` stands on, so the caller must have moved it to the one that
    // `info` describes.
    QuaZipFile in(&zip);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("it cannot be read (error %1).").arg(in.getZipError());
    QFile out(part);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("it could not be written: ") + out.errorString();
    const qint64 declared = qint64(info.uncompressedSize);
    qint64 written = 0;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    bool readFailed = false;
    for (;;) {
        if (progress.cancelled())
            return QStringLiteral("the import was stopped.");
        const qint64 n = in.read(chunk.data(), chunk.size());
        if (n <= 0) {
            readFailed = n < 0;
            break;
        }
        written += n;
        // Tested before the write, so the part file does not grow past the declared size, on which
        // the ratio and space checks relied.
        if (written > declared)
            return QStringLiteral("it holds more data than the archive declares (a possible zip bomb).");
        if (out.write(chunk.constData(), n) != n)
            return QStringLiteral("it could not be written: ") + out.errorString();
        // `done` runs on across entries, so the percentage is that of the whole archive: 50 MiB of
        // 200 MiB gives 25 in whichever entry it is reached.
        done += n;
        progress.report(total > 0 ? int(std::min<qint64>(done, total) * 100 / total) : 100);
    }
    // The zip library compares the checksum when an entry read to its end is closed, so the error
    // code counts only after this. `readFailed` keeps a failed read known even if closing sets a
    // new code.
    in.close();
    if (readFailed || in.getZipError() != UNZ_OK)
        return QStringLiteral("it is damaged (error %1).").arg(in.getZipError());
    if (written != declared)
        return QStringLiteral("it holds %1 bytes, not the %2 the archive declares.").arg(written).arg(declared);
    out.close();
    if (out.error() != QFileDevice::NoError)
        return QStringLiteral("it could not be written: ") + out.errorString();
    return {};
}

} // namespace

Result<LibraryImportReport> import_library(const CorpusLibraryFolders &folders, const QString &zip_path,
                                           const QString &list_name, bool strict, const Progress &progress,
                                           const LibraryImportLimits &limits)
{
    const auto refusedWhole = [&zip_path](const QString &why) {
        return Error{ErrorCode::FileDamaged,
                     QStringLiteral("The archive %1 cannot be imported: %2").arg(native(zip_path), why)};
    };
    if (!QFileInfo(zip_path).isFile())
        return refusedWhole(QStringLiteral("there is no such file."));
    QuaZip zip(zip_path);
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdUnzip))
        return refusedWhole(QStringLiteral("it is not a zip archive (error %1).").arg(zip.getZipError()));
    const QList<QuaZipFileInfo64> infos = zip.getFileInfoList64();
    if (zip.getZipError() != UNZ_OK)
        return refusedWhole(QStringLiteral("its directory is damaged (error %1).").arg(zip.getZipError()));
    if (infos.size() > limits.max_entries)
        return refusedWhole(QStringLiteral("it has %1 entries, more than the %2 a library import takes.")
                                .arg(infos.size())
                                .arg(limits.max_entries));

    LibraryImportReport report;
    QList<PlannedEntry> plan(infos.size());
    qint64 total = 0;
    for (qsizetype i = 0; i < infos.size(); ++i) {
        const QuaZipFileInfo64 &info = infos[i];
        // Passed over without a line in the report; library_target() makes the folders that files
        // need. A folder entry with a bad name such as "../" fails the check here and is reported
        // through refusal().
        if (info.name.endsWith(QLatin1Char('/')) && check_library_name(info.name.chopped(1)))
            continue; // a folder
        if (const QString why = refusal(info); !why.isEmpty()) {
            report.refused << info.name + QStringLiteral(": ") + why;
            continue;
        }
        const qint64 size = qint64(info.uncompressedSize);
        const qint64 packed = std::max<qint64>(qint64(info.compressedSize), 1);
        // A size above the qint64 range turns negative and is caught first. With the default
        // limits, 300 MiB from 1 MiB is refused as more than 200 times, while 1 MiB from 100 bytes
        // passes because it does not exceed `ratio_floor`.
        if (size < 0 || (size > limits.ratio_floor && double(size) > limits.max_ratio * double(packed)))
            return refusedWhole(QStringLiteral("its entry %1 would unpack %2 bytes from %3 (a possible zip bomb).")
                                    .arg(info.name)
                                    .arg(info.uncompressedSize)
                                    .arg(info.compressedSize));
        const bool user = info.name.startsWith(kUserPrefix);
        // "user/a/b.db" becomes the user folder and "a/b.db"; "default/" names go to the downloads
        // folder, not to the shipped one.
        plan[i] = {true, user ? folders.user : folders.downloaded,
                   info.name.mid(user ? kUserPrefix.size() : kDefaultPrefix.size())};
        total += size;
    }
    for (const QString &root : {folders.downloaded, folders.user}) {
        if (!QDir().mkpath(root))
            return refusedWhole(QStringLiteral("the folder %1 could not be created.").arg(native(root)));
        const qint64 free = freeBytes(root);
        // The whole total is held against the disk of each root, however the entries are divided.
        // With 100 MiB free and the default reserve of 64 MiB, up to 36 MiB may be unpacked. A
        // free size of -1 is unknown and skips the test.
        if (free >= 0 && total > free - limits.reserve_bytes)
            return refusedWhole(
                QStringLiteral("it would unpack %1 bytes, but the disk has %2 bytes free.").arg(total).arg(free));
    }

    qint64 done = 0;
    qsizetype i = 0;
    // Walks the entries in the order of getFileInfoList64(), so `i` fits both `infos` and `plan`;
    // both steps in the loop header run on `continue` too.
    for (bool more = zip.goToFirstFile(); more && i < plan.size(); more = zip.goToNextFile(), ++i) {
        if (!plan[i].accepted)
            continue;
        if (progress.cancelled())
            return cancelled_error();
        const QuaZipFileInfo64 &info = infos[i];
        const auto refuse = [&](const QString &why) { report.refused << info.name + QStringLiteral(": ") + why; };
        progress.status(QStringLiteral("Importing ") + info.name);
        auto target = library_target(plan[i].root, plan[i].relative);
        if (!target) {
            refuse(target.errorText());
            continue;
        }
        auto part = PartFile::create(*target);
        if (!part) {
            refuse(part.errorText());
            continue;
        }
        if (const QString why = unpack(zip, info, (*part)->path(), progress, done, total); !why.isEmpty()) {
            // A stop also comes back from unpack() as a text, but it ends the import instead of
            // counting as a refused entry. Entries committed earlier remain in the library.
            if (progress.cancelled())
                return cancelled_error();
            refuse(why);
            continue;
        }
        if (info.name.endsWith(QLatin1String(".db"))) {
            // Checked in the part file, so a refused database leaves the installed one of that
            // name in place.
            if (const auto corpus = check_corpus_file((*part)->path(), info.name); !corpus) {
                refuse(corpus.errorText());
                continue;
            }
        } else if (info.name == kDefaultPrefix + list_name) {
            QFile list((*part)->path());
            if (!list.open(QIODevice::ReadOnly) || list.size() > kMaxAvailableListBytes) {
                refuse(QStringLiteral("the list of available corpora cannot be read."));
                continue;
            }
            if (const auto parsed = parse_available_corpora(list.readAll(), strict); !parsed) {
                refuse(parsed.errorText());
                continue;
            }
        }
        if (Status st = (*part)->commit(); !st) {
            refuse(st.errorText());
            continue;
        }
        report.imported << info.name;
    }
    // Both codes are a normal end of the walk; another one means that the entries after this point
    // were not reached.
    if (zip.getZipError() != UNZ_OK && zip.getZipError() != UNZ_END_OF_LIST_OF_FILE)
        report.refused << QStringLiteral("The rest of the archive is damaged (error %1).").arg(zip.getZipError());
    progress.report(100);
    return report;
}
