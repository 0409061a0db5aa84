// Changes the corpus library: deletes corpora, downloads corpora and the list of available corpora from the library
// server.
#pragma once

#include "library/corpus_library.h"
#include "library/ftp_client.h"

#include <QStringList>
#include <atomic>
#include <functional>

// What an update reports, on the thread it runs on.
struct LibraryUpdateEvents {
    std::function<void(int)> progress;            // percent 0..100
    std::function<void(const QString &)> status;  // each step ("Deleting ...", "Added ...")
    std::function<void(const QString &)> warning; // each failure, as the user reads it
    std::function<void(const QString &)> deleted; // the library name of a corpus deleted
    std::function<void(const QString &)> added;   // the library name of a corpus installed
    // The bytes of the current download received so far and in all (-1 when the server does not say); at most
    // every 100 ms, and once at the end of each download.
    std::function<void(qint64, qint64)> bytes;
    const std::atomic_bool *stop = nullptr; // set from any thread: the current download ends, nothing further runs
};

// The warnings that open the server's errors.
inline constexpr const char *kLibraryConnectionError = "A Internet connection error was found. See the error below:";
inline constexpr const char *kLibraryDownloadError = "A Internet download error was found. See the error below:";

// One update's work, run on one thread (a worker's, or the command line's). A download goes to a part file beside
// its target (db/part_file.h) and takes the target's place only once it is whole and is a corpus database of a
// known format (db/corpus_check.h); a failed, refused or stopped download leaves the target as it was and no part
// file behind. A transfer cut short is continued from where it stopped (or started again when the server cannot
// continue), up to `attempts` tries, `retry_delay_ms` apart.
class LibraryUpdate {
public:
    LibraryUpdate(CorpusLibraryFolders folders, LibraryServer server, LibraryUpdateEvents events);

    // Deletes the corpora named in `paths` (library names); progress 0, after each the share done, then 100.
    void delete_corpora(const QStringList &paths);
    // Downloads each name "default/" + r of `paths` from r in the server folder to r below the downloads folder.
    // A failure of the connection ends the downloads (those done stay installed); a file the server lacks, or
    // that is not a corpus, is refused on its own.
    void download_corpora(const QStringList &paths);
    // Downloads the list `name` of the server folder to the downloads folder. A list that is not a JSON object of
    // corpus names and sizes is refused and the installed list stays; names that would leave the library are left
    // out with a warning. False when the list was not replaced.
    bool download_list(const QString &name, bool strict);

    int attempts = 3;
    int retry_delay_ms = 1000;

    // What the update did.
    const QStringList &deleted() const { return m_deleted; }
    const QStringList &added() const { return m_added; }
    bool stopped() const { return m_stopped; }

private:
    struct Fetch;
    Fetch fetch(FtpClient &client, const QString &remote, const QString &part, const QString &name, qint64 cap,
                const std::function<void(qint64, qint64)> &on_bytes);
    bool stopRequested() const;
    bool pause();
    void fail(const QString &text);

    CorpusLibraryFolders m_folders;
    LibraryServer m_server;
    LibraryUpdateEvents m_events;
    QStringList m_deleted;
    QStringList m_added;
    bool m_stopped = false;
};

// Removes the empty folders that downloads, deletions and imports leave in the library's writable folders (the
// folders "default" and "user" themselves stay).
void remove_empty_library_folders(const CorpusLibraryFolders &folders);
