// The search worker: created for one search, moved to a thread of its own, runs a core engine there.
#pragma once

#include "engines/run_control.h"

#include <QObject>
#include <QVariant>
#include <memory>

class SearchEngine;

// An object without parent. The tool creates it with an engine built from the copied parameter
// records, moves it to a new thread and lets the thread's started signal call start(). Every signal
// reaches the tool queued. After cancel() the run ends at the next step or interrupted statement and
// no result is emitted; the result tables are left without their info row.
class Searcher : public QObject {
    Q_OBJECT
public:
    explicit Searcher(std::unique_ptr<SearchEngine> engine);
    ~Searcher() override;

    // Any thread.
    void cancel();
    bool wasCancelled() const { return m_control.cancelled(); }

public Q_SLOTS:
    // The worker run (on the worker's thread).
    void start();

Q_SIGNALS:
    void signalProgress(int value); // -1 at start, 100 at the end
    void signalWarning(const QString &message);
    void signalResult(const QVariant &result);        // the engine's result record
    void signalPartialResult(const QVariant &result); // its first part while the rest is being made
    void signalTime(const QString &label, double seconds);
    void signalStatus(const QString &text);
    void signalCancelled(); // the run was cancelled (before signalFinished)
    void signalFinished();

private:
    std::unique_ptr<SearchEngine> m_engine;
    RunControl m_control;
};
