// A second, read-only connection that reads the same file beside a search connection on another thread, and
// column texts read without a copy.
#pragma once

#include "db/database.h"

#include <QByteArrayView>
#include <sqlite3.h>

// Whether a second connection may read beside `db` on another thread: a file on disk, no transaction open on
// `db` (its locks could keep the second connection waiting while `db` waits for it) and a second core.
bool can_read_beside(Database &db);

// A read-only connection to the file at `path` that fails rather than waits where another connection holds a
// lock (its busy timeout is 0). The caller may set a busy timeout once it has what it needed at once.
Result<Database> open_beside(const QString &path);

// The text of a result column as UTF-8 bytes, valid until the statement steps or resets; NULL gives "".
inline QByteArrayView column_bytes(sqlite3_stmt *stmt, int col)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, col));
    if (!text)
        return QByteArrayView("", 0);
    return QByteArrayView(text, sqlite3_column_bytes(stmt, col));
}
