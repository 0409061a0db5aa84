// Cancellation of a running search: an atomic flag plus an interrupt of the run's open connection.
#pragma once

#include <atomic>
#include <mutex>

class Database;
struct sqlite3;

// Shared between the thread that asks for a stop and the thread that runs the search. The run attaches
// its connection while it is open and detaches it before closing it, so cancel() never touches a closed one.
// A run nested in another (the keyword list's word lists) attaches its own connection for its length and
// gives the outer run's connection back when it ends.
class RunControl {
public:
    // Any thread: sets the flag and interrupts the statement running on the attached connection.
    void cancel();
    bool cancelled() const { return m_cancel.load(); }
    // The flag for Progress::cancel.
    const std::atomic_bool *flag() const { return &m_cancel; }

    // The run's thread only. attach returns the connection attached before, which detach attaches again.
    sqlite3 *attach(Database &db);
    void detach(sqlite3 *previous);

private:
    std::atomic_bool m_cancel{false};
    std::mutex m_mutex;
    sqlite3 *m_db = nullptr;
};

// Attaches a connection for the lifetime of a scope.
class RunControlAttach {
public:
    RunControlAttach(RunControl *control, Database &db) : m_control(control)
    {
        if (m_control)
            m_previous = m_control->attach(db);
    }
    ~RunControlAttach()
    {
        if (m_control)
            m_control->detach(m_previous);
    }
    RunControlAttach(const RunControlAttach &) = delete;
    RunControlAttach &operator=(const RunControlAttach &) = delete;

private:
    RunControl *m_control;
    sqlite3 *m_previous = nullptr;
};
