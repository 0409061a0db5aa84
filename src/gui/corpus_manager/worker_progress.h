// The progress record of a corpus build worker.
#pragma once

#include "progress.h"

#include <atomic>
#include <functional>
#include <utility>

// Passes each value on once (repeats are dropped, so that the queued signals stay few) and stops the build when
// `cancel` is set. Used on the worker's thread.
inline Progress worker_progress(const std::atomic_bool &cancel, std::function<void(int)> forward)
{
    Progress progress;
    progress.cancel = &cancel;
    progress.onValue = [forward = std::move(forward), last = -1](int value) mutable {
        if (value != last) {
            last = value;
            forward(value);
        }
    };
    return progress;
}
