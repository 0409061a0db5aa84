// Runs the library update of the core on the worker's thread and reports through signals.
#include "corpus_manager/update_library.h"

#include "library/library_update.h"

// The callbacks capture this and the stop pointer refers to m_stop, so the returned events must
// not outlive the worker. Because the update shares that flag by address, a cancel from the GUI
// thread reaches a job already under way.
LibraryUpdateEvents UpdateLibrary::events()
{
    LibraryUpdateEvents e;
    e.progress = [this](int v) { Q_EMIT signalProgress(v); };
    e.status = [this](const QString &t) { Q_EMIT signalStatus(t); };
    e.warning = [this](const QString &t) { Q_EMIT signalWarning(t); };
    e.deleted = [this](const QString &p) { Q_EMIT signalDeletedCorpus(p); };
    e.added = [this](const QString &p) { Q_EMIT signalAddedNetworkCorpus(p); };
    e.bytes = [this](qint64 received, qint64 total) { Q_EMIT signalBytes(received, total); };
    e.stop = &m_stop;
    return e;
}

void UpdateLibrary::start()
{
    const Status st = without_throwing<Status>(
        [this] {
            LibraryUpdate update(m_params.folders, m_params.server, events());
            update.delete_corpora(m_params.deletions);
            // A stop during the deletions is checked here, so that no download begins after it.
            if (m_params.connect && !update.stopped())
                update.download_corpora(m_params.downloads);
            return Status();
        },
        "The update failed.");
    if (!st)
        Q_EMIT signalWarning(st.errorText());
    // Emitted after success and failure alike, since the worker's thread ends on this signal; a
    // path that skipped it would leave the tree busy.
    Q_EMIT signalFinished();
}

void UpdateLibrary::download_network_corpora_list()
{
    if (m_params.connect) {
        const Status st = without_throwing<Status>(
            [this] {
                LibraryUpdate update(m_params.folders, m_params.server, events());
                // The tree announces a new list only on this signal, so it must depend on the
                // download's result.
                if (update.download_list(m_params.list_name, m_params.strict))
                    Q_EMIT signalListDownloaded();
                return Status();
            },
            "The list download failed.");
        if (!st)
            Q_EMIT signalWarning(st.errorText());
    }
    // Reached without the connect permission too, so a job that does nothing still ends its
    // thread.
    Q_EMIT signalFinished();
}
