// The statuses of the corpus library's databases, the active roles, the pending downloads and deletions, and the
// rules by which the user's clicks and choices change them.
#pragma once

#include "library/available_corpora.h"
#include "library/corpus_library.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

enum class LibraryStatus {
    None,      // neither installed nor offered
    Ready,     // installed
    Available, // offered, not installed
    Download,  // offered, marked for download
    Delete,    // installed, marked for deletion
};
// "", "Ready", "Available", "Download", "Delete".
QString library_status_text(LibraryStatus status);

// One database of the library.
struct LibraryEntry {
    QString path; // library name ("default/books/novel.db", "user/mine.db")
    qint64 size = 0;
    LibraryStatus status = LibraryStatus::None;
    QString role; // "Target", "Reference" or "" (only on Ready rows)

    // Its check box is ticked: installed and kept, or offered and marked for download.
    bool ticked() const { return status == LibraryStatus::Ready || status == LibraryStatus::Download; }
};

// The library as the tree shows it; plain data, used on one thread (the GUI's).
class CorpusLibraryModel {
public:
    // The installed corpora as Ready rows, then the offered ones that are not installed (each key k at "default/" +
    // k) as Available rows; an installed corpus that is also offered stays Ready, and an offered name that would be
    // the folder of another row (or lie below one) is left out. Roles stay on the paths that are still installed; a
    // mark stays on a row that can still carry it (a deletion on an installed row, a download on an offered one
    // that is not installed) and leaves the pending sets otherwise.
    void rebuild(const QList<InstalledCorpus> &installed, const QList<OfferedCorpus> &offered);

    const QList<LibraryEntry> &entries() const { return m_entries; }
    // The row of a library name, or nullptr.
    const LibraryEntry *entry(const QString &path) const;

    // The user ticks or unticks the row `path`: an active corpus is released (it stays Ready); Ready becomes Delete
    // and Delete Ready; Available becomes Download and Download Available; the pending sets follow. False for a
    // path that is no row.
    bool toggle(const QString &path);
    // Choosing the row `path` when a choice gives the role `role`: a row that is not installed gives its warning
    // text and changes nothing; a Ready row takes `role` (from whichever row held it), or releases it when it
    // already holds it. The empty text when nothing is to be said.
    QString choose(const QString &path, const QString &role);

    // Gives `role` to the Ready row `path` (taking it from any other row); false when `path` is no Ready row.
    bool set_role(const QString &path, const QString &role);
    void remove_role(const QString &role);
    // The former reference becomes the target and the former target the reference (an empty side stays empty).
    void swap_roles();
    // The path of the row holding `role`, or the empty text.
    QString path_for_role(const QString &role) const;

    // A folder row's status: "Action" when some database below the folder `prefix` ("default", "default/books")
    // is not Available, else "No Action".
    QString folder_status(const QString &prefix) const;

    // The pending sets, in natural order.
    QStringList to_download() const;
    QStringList to_delete() const;
    bool has_pending() const { return !m_toDownload.isEmpty() || !m_toDelete.isEmpty(); }
    // Empties both pending sets (an update has taken its copies); the rows keep their marks until the next rebuild.
    void clear_pending();

private:
    LibraryEntry *find(const QString &path);

    QList<LibraryEntry> m_entries;
    QHash<QString, qsizetype> m_index;
    QSet<QString> m_toDownload;
    QSet<QString> m_toDelete;
};
