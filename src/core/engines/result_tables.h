// Writes a search's result table and its info row in one transaction, with the fixed warning of the step that fails.
#pragma once

#include "engines/result_cache.h"

#include <functional>
#include <string>

class Database;
class Statement;
struct RunContext;

// Drops the result and info tables of `info`, creates the result table with `createResultSql`, inserts `rowCount`
// rows through `insertSql` (bindRow binds row i's values; the statement is run and reset after it), writes the
// info row and commits, all in one transaction on `db` (on the run's thread, no other transaction open on it). A
// failure warns through ctx with the sentence of the step that failed (creating the tables, inserting a row, the
// info row, the commit) and the database's message; it and a cancel (checked every 4096 rows) roll back and leave
// the previous tables. Returns whether the tables were written.
bool write_result_tables(Database &db, const CacheRule &info, const QString &createResultSql,
                         const std::string &insertSql, size_t rowCount,
                         const std::function<void(Statement &, size_t)> &bindRow, RunContext &ctx);
