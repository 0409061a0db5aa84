// Worker that changes the corpus library on its own thread: deletions and downloads, or the list of available
// corpora.
#pragma once

#include "library/corpus_library.h"
#include "library/ftp_client.h"
#include "library/library_update.h"

#include <QObject>
#include <QStringList>
#include <atomic>

// What one update works on: copies of the tree's pending sets and the library's configuration.
struct UpdateLibraryParams {
    QStringList deletions;        // library names
    QStringList downloads;        // library names ("default/" + the server path)
    CorpusLibraryFolders folders; // where the library lies
    bool connect = false;         // "Connect online": the network may be used
    QString list_name = QStringLiteral("available_corpora.json");
    LibraryServer server;
    bool strict = true; // the list of available corpora is decoded strictly
};

// Created per job without a parent and run by a WorkerLauncher (start or download_network_corpora_list when its
// thread starts; signalFinished ends the thread). Every signal is emitted on the worker's thread. A failed or
// stopped download leaves the library as it was (LibraryUpdate).
class UpdateLibrary : public QObject {
    Q_OBJECT
public:
    explicit UpdateLibrary(UpdateLibraryParams params) : m_params(std::move(params)) {}

    // Deletes, then downloads (only with `connect`), then signalFinished.
    void start();
    // Downloads the list of available corpora (only with `connect`), then signalFinished.
    void download_network_corpora_list();
    // Ends the current download and what would follow; safe from any thread.
    void cancel() { m_stop = true; }

Q_SIGNALS:
    void signalProgress(int value);
    void signalStatus(const QString &text);
    void signalWarning(const QString &text);
    void signalDeletedCorpus(const QString &path);
    void signalAddedNetworkCorpus(const QString &path);
    // The bytes of the current download received and in all (-1: unknown).
    void signalBytes(qint64 received, qint64 total);
    // The list of available corpora has been replaced.
    void signalListDownloaded();
    void signalFinished();

private:
    LibraryUpdateEvents events();

    UpdateLibraryParams m_params;
    std::atomic_bool m_stop{false};
};
