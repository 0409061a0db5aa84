// The kwic table: its CREATE statement, the writing of lines into it and the reading of it back.
#pragma once

#include "engines/kwic/kwic_lines.h"
#include "result.h"

#include <QString>
#include <vector>

class Database;
struct Progress;

// "CREATE TABLE kwic (...)" for a context of spanSize tokens per side.
QString kwic_create_table_sql(int spanSize, const QString &table = QStringLiteral("kwic"));

// Writes lines into a kwic table of the same span (kwic_id and scores as the lines hold them, in their order), on
// the caller's connection and inside the caller's transaction if one is open. Only reads the lines.
Status kwic_insert_lines(Database &db, const KwicLines &lines, const QString &table = QStringLiteral("kwic"),
                         const Progress *progress = nullptr);

// Reads a kwic table in kwic_id order under one read transaction of `db`. A large table (not in memory, not in
// WAL mode, not inside a caller's transaction, on more than one core) has its later half read meanwhile by a
// second, read-only connection on another thread, which sees the same table; should that fail, `db` reads that
// half too.
Result<KwicLines> kwic_read_table(Database &db, int spanSize, const QString &table = QStringLiteral("kwic"),
                                  const Progress *progress = nullptr);
