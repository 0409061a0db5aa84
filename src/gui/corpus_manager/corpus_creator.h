// Worker that runs the raw-file corpus creator on its own thread and reports through signals.
#pragma once

#include "creator/corpus_creator_params.h"

#include <QObject>
#include <QString>
#include <atomic>

// Created per build without a parent and run by a WorkerLauncher: `create_corpus` runs when its
// thread starts, signalFinished ends the thread. Every signal is emitted on the worker's thread,
// so receivers in the GUI thread get them queued. Signal order: progress values and processed
// paths while building, then (when needed) the warnings, progress 100, the result path and
// finished. A failed or cancelled build emits no result and leaves an existing database of the
// same name untouched.
class CorpusCreator : public QObject {
    Q_OBJECT
public:
    explicit CorpusCreator(CorpusCreatorParams params);

    const CorpusCreatorParams &params() const { return m_params; }

public Q_SLOTS:
    // Runs the whole build (on the worker's thread).
    void create_corpus();
    // Asks a running build to stop; safe to call from any thread.
    void cancel();

Q_SIGNALS:
    void signalProgress(int percent);
    void signalProcessedPath(const QString &path);
    void signalWarningScroll(const QString &message, const QString &details);
    void signalWarningNoFiles();
    // The absolute path of the database written.
    void signalResult(const QString &dbPath);
    void signalFinished();

private:
    CorpusCreatorParams m_params;
    std::atomic_bool m_cancel{false};
};
