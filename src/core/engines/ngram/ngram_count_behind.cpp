// Implements the counting thread of the n-gram engine.
#include "engines/ngram/ngram_count_behind.h"

namespace {

// Passes n-gram occurrences from the reading thread to a counting thread through a bounded queue.
// occurrence() fills a block, submit() wraps the full block as a work item, then() queues it, and
// run() takes the items one at a time in order. The mutex guards the queue, the busy and stop
// flags and the status, while the block being filled belongs to the reading thread alone.
constexpr size_t kOccurrencesPerBlock = 1 << 15;
constexpr size_t kMostWaiting = 4; // blocks (and work) waiting for the thread

} // namespace

NgramCountBehind::NgramCountBehind(int n, NgramSink &target)
    : m_width(n + 1), m_target(target), m_thread([this] { run(); })
{
    m_block.reserve(kOccurrencesPerBlock * size_t(m_width));
}

// Items still queued run before the join, but a partly filled m_block is not handed over, so its
// occurrences are dropped unless wait() or then() came first.
NgramCountBehind::~NgramCountBehind()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void NgramCountBehind::occurrence(const qint32 *typeIds, qint32 doc, bool)
{
    m_block.insert(m_block.end(), typeIds, typeIds + m_width - 1);
    m_block.push_back(doc);
    if (m_block.size() >= kOccurrencesPerBlock * size_t(m_width))
        submit();
}

void NgramCountBehind::submit()
{
    if (m_block.empty())
        return;
    auto block = std::make_shared<std::vector<qint32>>(std::move(m_block));
    m_block = {};
    m_block.reserve(kOccurrencesPerBlock * size_t(m_width));
    then([this, block]() -> Status {
        const int n = m_width - 1;
        for (size_t at = 0; at < block->size(); at += size_t(m_width))
            m_target.occurrence(block->data() + at, (*block)[at + size_t(n)], false);
        return {};
    });
}

void NgramCountBehind::then(std::function<Status()> work)
{
    // Occurrences still in m_block go first, so the work finds them counted; submit() calls back
    // here with m_block already emptied, which ends the recursion.
    if (!m_block.empty() && work)
        submit();
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.size() < kMostWaiting; });
    m_queue.push_back(std::move(work));
    m_changed.notify_all();
}

Status NgramCountBehind::wait()
{
    submit();
    std::unique_lock lock(m_mutex);
    // An item leaves the queue before it runs, so an empty queue alone does not mean the work is
    // done.
    m_changed.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    return m_status;
}

void NgramCountBehind::restart()
{
    (void)wait();
    m_target.restart();
    m_status = {};
}

void NgramCountBehind::run()
{
    while (true) {
        std::function<Status()> work;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            work = std::move(m_queue.front());
            m_queue.pop_front();
            m_busy = true;
        }
        m_changed.notify_all();
        // After a failure the rest is dropped, as a failed run's result is.
        const bool failed = [&] {
            const std::lock_guard lock(m_mutex);
            return !m_status.isOk();
        }();
        const Status st = failed ? Status() : without_throwing<Status>(work, "the n-grams could not be counted");
        {
            const std::lock_guard lock(m_mutex);
            if (!st.isOk() && m_status.isOk())
                m_status = st;
            m_busy = false;
        }
        m_changed.notify_all();
    }
}
