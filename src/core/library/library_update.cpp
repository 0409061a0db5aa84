// Deletes, downloads and lists corpora of the library through the library server.
#include "library/library_update.h"

#include "db/corpus_check.h"
#include "db/part_file.h"
#include "library/available_corpora.h"
#include "library/library_names.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

// Changes the library's own folders on request: it deletes corpora, downloads corpora and fetches
// the list of those available. Both downloads run the same way: connect, resolve the target, let
// the fetch loop fill a part file with retries and resumption, check the content, and commit. The
// fetch reports how it failed, and its callers decide from that whether to skip the item or end
// the run. A stop flag from the caller is polled between corpora, during pauses and while bytes
// arrive. Results gather in members and go out through optional callbacks.
QString native(const QString &path) { return QDir::toNativeSeparators(path); }

// The detail follows a line break, so fail() keeps it out of the status text and shows it only in
// the warning.
QString serverError(const char *sentence, const QString &error)
{
    return QString::fromLatin1(sentence) + QStringLiteral("\n\n") + error;
}

// Removes the files SQLite keeps beside a database, so that a stale journal is never played into a later file of
// the same name.
void removeCompanions(const QString &database)
{
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        (void)QFile::remove(database + QLatin1String(suffix));
}

} // namespace

// The failure kind travels with the status because the callers branch on it. A default one means
// success.
struct LibraryUpdate::Fetch {
    Status status;
    FtpFailure failure = FtpFailure::None;
};

LibraryUpdate::LibraryUpdate(CorpusLibraryFolders folders, LibraryServer server, LibraryUpdateEvents events)
    : m_folders(std::move(folders)), m_server(std::move(server)), m_events(std::move(events))
{
}

// Relaxed order is enough because nothing here reads other data on the strength of the flag.
// Without a flag, nothing counts as a stop.
bool LibraryUpdate::stopRequested() const { return m_events.stop && m_events.stop->load(std::memory_order_relaxed); }

// Waits `retry_delay_ms`; false when a stop came meanwhile.
bool LibraryUpdate::pause()
{
    QElapsedTimer clock;
    clock.start();
    // Sleeps in slices of 20 ms, so a stop is noticed within about that time rather than after the
    // whole delay.
    while (clock.elapsed() < retry_delay_ms) {
        if (stopRequested())
            return false;
        QThread::msleep(20);
    }
    return !stopRequested();
}

void LibraryUpdate::fail(const QString &text)
{
    if (m_events.status)
        m_events.status(text.section(QLatin1Char('\n'), 0, 0));
    if (m_events.warning)
        m_events.warning(text);
}

void LibraryUpdate::delete_corpora(const QStringList &paths)
{
    const auto progress = [this](int value) {
        if (m_events.progress)
            m_events.progress(value);
    };
    progress(0);
    for (qsizetype c = 1; c <= paths.size(); ++c) {
        if (stopRequested()) {
            m_stopped = true;
            break;
        }
        const QString &p = paths[c - 1];
        if (m_events.status)
            m_events.status(QStringLiteral("Deleting ") + p);
        // A refused name leaves the path empty, and an empty path is turned away below before
        // anything is removed.
        const QString file = check_library_name(p) ? m_folders.writable_path(p) : QString();
        const QFileInfo info(file);
        if (file.isEmpty()) {
            fail(QStringLiteral("The corpus %1 could not be deleted: it is not in the library's own folders.").arg(p));
        } else if (info.exists() || info.isSymLink()) {
            // A link counts as present even when its target is gone, since exists() alone would
            // miss it. remove() deletes the link, not the file it points to.
            QFile f(file);
            if (f.remove()) {
                // Only after the database itself is gone: while it stays, its journal may hold
                // changes SQLite still needs.
                removeCompanions(file);
                m_deleted << p;
                if (m_events.status)
                    m_events.status(QStringLiteral("Deleted ") + p);
                if (m_events.deleted)
                    m_events.deleted(p);
            } else {
#ifdef Q_OS_WIN
                fail(QStringLiteral("The file %1 could not be deleted because it is being used by another process.")
                         .arg(native(file)));
#else
                fail(QStringLiteral("The file %1 could not be deleted: %2").arg(native(file), f.errorString()));
#endif
            }
        } else if (QFileInfo::exists(m_folders.absolute_path(p))) {
            fail(QStringLiteral("The corpus %1 comes with the program and cannot be deleted.").arg(p));
        } else {
            fail(QStringLiteral("The file %1 does not exist").arg(native(file)));
        }
        // `c` counts from 1, so the first of three corpora reports 33, whether or not it could be
        // deleted.
        progress(int(c * 100 / paths.size()));
    }
    progress(100);
}

LibraryUpdate::Fetch LibraryUpdate::fetch(FtpClient &client, const QString &remote, const QString &part,
                                          const QString &name, qint64 cap,
                                          const std::function<void(qint64, qint64)> &on_bytes)
{
    const auto size = client.remote_size(remote);
    if (!size)
        return {size.status(), client.last_failure()};
    // Is -1 when the server gives no size. The test below then passes, and `onReceived` enforces
    // the cap while bytes arrive.
    const qint64 total = *size;
    if (cap > 0 && total > cap)
        return {Error{ErrorCode::Failed, QStringLiteral("%1 is %2 bytes long, more than the %3 bytes it may have.")
                                             .arg(name)
                                             .arg(total)
                                             .arg(cap)},
                FtpFailure::Refused};
    QFile out(part);
    // Truncating drops anything in the part file, so the first attempt starts at offset 0.
    // Unbuffered writes go straight to the file, which keeps its size a true resume offset.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return {Error{ErrorCode::FileWrite, QStringLiteral("The file could not be written: ") + out.errorString()},
                FtpFailure::LocalWrite};
    bool tooLong = false;
    const std::function<bool(qint64)> onReceived = [&](qint64 received) {
        if (cap > 0 && received > cap) {
            // Returning false makes the client report a stop, so this flag tells an overlong file
            // from a requested stop. It is therefore tested before the failure kind is.
            tooLong = true;
            return false;
        }
        on_bytes(received, total);
        return !stopRequested();
    };
    for (int attempt = 1;; ++attempt) {
        // The offset is what the file already holds: 0 at first, and after a cut the bytes
        // received so far.
        Status st = client.download(remote, out, out.size(), onReceived);
        FtpFailure failure = client.last_failure();
        // A transfer may end without an error and still have the wrong length. With 1000 bytes
        // expected, 600 counts as a cut connection and resumes at 600, while 1200 cannot be
        // continued and starts again from 0. An unknown size of -1 skips the test.
        if (st && total >= 0 && out.size() != total) {
            st = Error{
                ErrorCode::Failed,
                QStringLiteral("The transfer of %1 ended after %2 of %3 bytes.").arg(name).arg(out.size()).arg(total)};
            failure = out.size() > total ? FtpFailure::NotResumed : FtpFailure::Connection;
        }
        if (st) {
            on_bytes(out.size(), total);
            return {};
        }
        if (tooLong)
            return {Error{ErrorCode::Failed,
                          QStringLiteral("%1 is longer than the %2 bytes it may have.").arg(name).arg(cap)},
                    FtpFailure::Refused};
        if (failure != FtpFailure::Connection && failure != FtpFailure::NotResumed)
            return {st, failure};
        // Once the attempts are used up, a server that cannot resume is reported as a connection
        // failure too, so callers do not meet NotResumed.
        if (attempt >= attempts || !pause())
            return {st, stopRequested() ? FtpFailure::Stopped : FtpFailure::Connection};
        if (failure == FtpFailure::NotResumed) {
            // download() expects the file to be positioned at the offset, so length and position
            // both go back to 0.
            if (!out.resize(0) || !out.seek(0))
                return {
                    Error{ErrorCode::FileWrite, QStringLiteral("The file could not be written: ") + out.errorString()},
                    FtpFailure::LocalWrite};
            if (m_events.status)
                m_events.status(QStringLiteral("Starting the download of %1 again").arg(name));
        } else if (m_events.status) {
            m_events.status(QStringLiteral("Resuming the download of %1 at byte %2").arg(name).arg(out.size()));
        }
    }
}

void LibraryUpdate::download_corpora(const QStringList &paths)
{
    if (m_events.progress)
        m_events.progress(0);
    if (paths.isEmpty())
        return;
    FtpClient client(m_server);
    if (Status st = client.connect(); !st) {
        fail(serverError(kLibraryConnectionError, st.errorText()));
        return;
    }
    const qsizetype n = paths.size();
    QElapsedTimer sinceReport;
    for (qsizetype c = 1; c <= n; ++c) {
        if (stopRequested()) {
            m_stopped = true;
            break;
        }
        const QString &p = paths[c - 1];
        // Drops the first part: "default/news/en.db" becomes "news/en.db", which is both the
        // remote path and the path below the downloads folder.
        const QString r = p.section(QLatin1Char('/'), 1);
        if (m_events.status)
            m_events.status(QStringLiteral("Adding ") + p);
        const auto report = [&](qint64 received, qint64 total) {
            // Lets through at most one report per 100 ms, except one with all bytes received. The
            // timer is not valid before its first start, so the first report of the run passes.
            if (sinceReport.isValid() && sinceReport.elapsed() < 100 && received != total)
                return;
            sinceReport.start();
            if (m_events.bytes)
                m_events.bytes(received, total);
            // Each corpus has an equal share whatever its size: halfway through the second of four
            // gives (100 + 50) / 4 = 37.
            if (m_events.progress && total > 0)
                m_events.progress(int(((c - 1) * 100 + std::min<qint64>(received, total) * 100 / total) / n));
        };
        const Status name = check_library_name(r);
        if (!name || !r.endsWith(QLatin1String(".db"))) {
            fail(QStringLiteral("The corpus %1 could not be added: %2")
                     .arg(p, name ? QStringLiteral("the name does not end in \".db\".") : name.errorText()));
            continue;
        }
        const auto target = library_target(m_folders.downloaded, r);
        if (!target) {
            fail(QStringLiteral("The file %1 could not be added: %2")
                     .arg(native(m_folders.writable_path(p)), target.errorText()));
            continue;
        }
        auto part = PartFile::create(*target);
        if (!part) {
            fail(QStringLiteral("The file %1 could not be added: %2").arg(native(*target), part.errorText()));
            continue;
        }
        // A cap of 0 sets no limit on the size.
        const Fetch got = fetch(client, r, (*part)->path(), p, 0, report);
        if (!got.status) {
            if (got.failure == FtpFailure::Stopped) {
                m_stopped = true;
                break;
            }
            // A missing remote file or a local problem concerns this corpus alone, so the loop
            // goes on with the next. What remains after these two cases is a connection failure
            // that outlasted the retries, which ends the run.
            if (got.failure == FtpFailure::RemoteFile) {
                fail(serverError(kLibraryDownloadError, got.status.errorText()));
                continue;
            }
            if (got.failure == FtpFailure::LocalWrite || got.failure == FtpFailure::Refused) {
                fail(QStringLiteral("The file %1 could not be added: %2").arg(native(*target), got.status.errorText()));
                continue;
            }
            fail(serverError(kLibraryConnectionError, got.status.errorText()));
            break;
        }
        // Works on the part file, so an invalid download does not replace an installed corpus.
        if (const auto corpus = check_corpus_file((*part)->path(), native(*target)); !corpus) {
            fail(QStringLiteral("The file %1 could not be added: %2").arg(native(*target), corpus.errorText()));
            continue;
        }
        if (Status st = (*part)->commit(); !st) {
            fail(QStringLiteral("The file %1 could not be added: %2").arg(native(*target), st.errorText()));
            continue;
        }
        m_added << p;
        if (m_events.status)
            m_events.status(QStringLiteral("Added ") + p);
        if (m_events.added)
            m_events.added(p);
        if (m_events.progress)
            m_events.progress(int(c * 100 / n));
    }
    if (m_stopped && m_events.status)
        m_events.status(QStringLiteral("The update was stopped."));
}

bool LibraryUpdate::download_list(const QString &name, bool strict)
{
    FtpClient client(m_server);
    if (Status st = client.connect(); !st) {
        fail(serverError(kLibraryConnectionError, st.errorText()));
        return false;
    }
    const auto target = library_target(m_folders.downloaded, name);
    if (!target) {
        fail(serverError(kLibraryDownloadError, target.errorText()));
        return false;
    }
    auto part = PartFile::create(*target);
    if (!part) {
        fail(serverError(kLibraryDownloadError, part.errorText()));
        return false;
    }
    const Fetch got =
        fetch(client, name, (*part)->path(), name, kMaxAvailableListBytes, [this](qint64 received, qint64 total) {
            if (m_events.bytes)
                m_events.bytes(received, total);
        });
    if (!got.status) {
        // A stop is only recorded, with no warning shown.
        if (got.failure == FtpFailure::Stopped)
            m_stopped = true;
        else
            fail(serverError(got.failure == FtpFailure::Connection ? kLibraryConnectionError : kLibraryDownloadError,
                             got.status.errorText()));
        return false;
    }
    QFile file((*part)->path());
    if (!file.open(QIODevice::ReadOnly)) {
        fail(serverError(kLibraryDownloadError, file.errorString()));
        return false;
    }
    const auto list = parse_available_corpora(file.readAll(), strict);
    // Windows may not replace a file that is still open, so the reader lets go before the commit.
    file.close();
    if (!list) {
        fail(serverError(kLibraryDownloadError, list.errorText()));
        return false;
    }
    if (Status st = (*part)->commit(); !st) {
        fail(serverError(kLibraryDownloadError, st.errorText()));
        return false;
    }
    // The new list is already in place here: names it refuses cost a warning, not the download.
    if (!list->refused.isEmpty() && m_events.warning)
        m_events.warning(
            QStringLiteral("The list of available corpora names corpora that the library cannot take; they "
                           "are left out:\n\n")
            + list->refused.join(QLatin1Char('\n')));
    return true;
}

void remove_empty_library_folders(const CorpusLibraryFolders &folders)
{
    // The shipped folder is not touched.
    remove_empty_folders(folders.downloaded);
    remove_empty_folders(folders.user);
}
