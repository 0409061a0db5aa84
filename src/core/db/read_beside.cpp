// Implements the checks and the opening of a read-only connection beside a search connection.
#include "db/read_beside.h"

#include <thread>

bool can_read_beside(Database &db)
{
    const QString &path = db.path();
    return !path.isEmpty() && path != QStringLiteral(":memory:") && sqlite3_get_autocommit(db.handle()) != 0
           && std::thread::hardware_concurrency() > 1;
}

Result<Database> open_beside(const QString &path)
{
    auto opened = Database::open(path, OpenMode::ReadOnly);
    if (opened)
        sqlite3_busy_timeout(opened->handle(), 0);
    return opened;
}
