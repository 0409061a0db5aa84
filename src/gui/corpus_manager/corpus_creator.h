// Worker that runs the raw-file corpus creator on its own thread and reports through signals.
#pragma once

#include "creator/corpus_creator_params.h"

#include <QObject>
#include <QString>
#include <atomic>

class QThread;

// Created per build without a parent, moved to a new thread; `create_corpus` runs when the
// thread starts. Every signal is emitted on the worker's thread, so receivers in the GUI thread
// get them queued. Signal order: progress values and processed paths while building, then
// (when needed) the warnings, progress 100, the result path and finished. A failed or cancelled
// build emits no result and leaves an existing database of the same name untouched.
class CorpusCreator : public QObject {
    Q_OBJECT
public:
    explicit CorpusCreator(CorpusCreatorParams params);

    const CorpusCreatorParams &params() const { return m_params; }

    // Creates a thread, moves `creator` onto it, starts the build when the thread starts, quits
    // the thread after signalFinished and deletes worker and thread when the thread ends.
    // Connect to the signals (Qt::QueuedConnection) before calling this; returns the running thread.
    static QThread *start_on_new_thread(CorpusCreator *creator);

public Q_SLOTS:
    // Runs the whole build (on the worker's thread).
    void create_corpus();
    // Asks a running build to stop; safe to call from any thread.
    void cancel();

Q_SIGNALS:
    void signalProgress(int percent);
    void signalProcessedPath(const QString &path);
    // Declared for the callers' wiring; this worker does not emit it.
    void signalWarning(const QString &message);
    void signalWarningScroll(const QString &message, const QString &details);
    void signalWarningNoFiles();
    // The absolute path of the database written.
    void signalResult(const QString &dbPath);
    void signalFinished();

private:
    CorpusCreatorParams m_params;
    std::atomic_bool m_cancel{false};
};
