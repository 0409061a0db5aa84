// Progress reporting and cancellation shared by every long-running core job.
#pragma once

#include "result.h"

#include <QString>
#include <atomic>
#include <functional>

// Owned by the caller; passed by reference into an engine and used on the engine's thread.
// The callbacks are called on that thread; a worker forwards them as queued signals.
struct Progress {
    std::function<void(int)> onValue;              // percent 0..100 (or a job's own scale)
    std::function<void(const QString &)> onStatus; // status-bar text
    const std::atomic_bool *cancel = nullptr;      // set from any thread to stop the job

    void report(int value) const
    {
        if (onValue)
            onValue(value);
    }
    void status(const QString &text) const
    {
        if (onStatus)
            onStatus(text);
    }
    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

// True when there is a progress and its cancel flag is set.
inline bool cancelled(const Progress *progress) { return progress && progress->cancelled(); }

// The error a job returns when it stops because Progress::cancel was set.
inline Error cancelled_error() { return Error{ErrorCode::Cancelled, QStringLiteral("interrupted")}; }
