// Counts n-gram occurrences on a thread of its own while the reading thread goes on writing.
#pragma once

#include "engines/ngram/ngram_occurrences.h"
#include "result.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A sink that copies the occurrences into blocks and hands the blocks to a thread of its own, which passes them on
// to `target` in order; at most a few blocks wait, so memory stays bounded. Work handed over with then() runs on
// that thread after every occurrence handed over before it. The reading thread calls occurrence(), restart(),
// then() and wait(); `target` is used on the counting thread only, until wait() has returned.
class NgramCountBehind final : public NgramSink {
public:
    NgramCountBehind(int n, NgramSink &target);
    // Waits for the thread, which stops after what was handed over.
    ~NgramCountBehind() override;
    NgramCountBehind(const NgramCountBehind &) = delete;
    NgramCountBehind &operator=(const NgramCountBehind &) = delete;

    void occurrence(const qint32 *typeIds, qint32 doc, bool follows) override;
    // Waits until the thread has passed on everything, then restarts the target.
    void restart() override;
    // Runs `work` on the counting thread after every occurrence so far; returns at once.
    void then(std::function<Status()> work);
    // Waits until everything handed over has run; the first failure of the work (or an exception in it).
    Status wait();

private:
    void submit();
    void run();

    const int m_width; // values per occurrence: n type ids, then the document
    NgramSink &m_target;
    std::vector<qint32> m_block;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<Status()>> m_queue; // blocks to pass on and work to run, in order
    bool m_busy = false;                         // the thread runs an item taken from the queue
    bool m_stop = false;
    Status m_status;
    std::thread m_thread; // last: started when the rest is in place
};
