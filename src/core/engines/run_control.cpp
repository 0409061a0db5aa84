// Implements cancellation through an atomic flag and sqlite3_interrupt.
#include "engines/run_control.h"

#include "db/database.h"

#include <sqlite3.h>

// Cancels a run by setting a flag and interrupting its attached SQLite connection. The mutex makes
// detach wait for an interrupt in progress, so the connection can be closed afterwards.
void RunControl::cancel()
{
    m_cancel.store(true);
    std::lock_guard lock(m_mutex);
    if (m_db)
        sqlite3_interrupt(m_db);
}

sqlite3 *RunControl::attach(Database &db)
{
    std::lock_guard lock(m_mutex);
    sqlite3 *previous = m_db;
    m_db = db.handle();
    if (m_cancel.load() && m_db)
        sqlite3_interrupt(m_db);
    return previous;
}

void RunControl::detach(sqlite3 *previous)
{
    std::lock_guard lock(m_mutex);
    m_db = previous;
}
