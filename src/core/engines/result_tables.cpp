// Implements the one-transaction write of a result table and its info row.
#include "engines/result_tables.h"

#include "db/database.h"
#include "engines/database_errors.h"
#include "engines/search_run.h"

// Replaces a search's result table and info row as one unit: recreate the tables, insert the rows,
// write the info row, commit. The info row comes after the rows because cache_matches accepts a
// result table only with one. Each failing step warns and returns before the commit.
bool write_result_tables(Database &db, const CacheRule &info, const QString &createResultSql,
                         const std::string &insertSql, size_t rowCount,
                         const std::function<void(Statement &, size_t)> &bindRow, RunContext &ctx)
{
    Transaction write(db, Transaction::Kind::Immediate);
    if (Status st = write.begin(); !st) {
        ctx.warn(DatabaseErrors::kCreateTable, st.errorText());
        return false;
    }
    if (Status st = recreate_result_table(db, info, createResultSql); !st) {
        ctx.warn(DatabaseErrors::kCreateTable, st.errorText());
        return false;
    }
    auto insert = db.prepare(insertSql);
    if (!insert) {
        ctx.warn(DatabaseErrors::kUpdate, insert.errorText());
        return false;
    }
    for (size_t i = 0; i < rowCount; ++i) {
        bindRow(*insert, i);
        Status st = insert->exec();
        // The statement is reused for the next row, and SQLite refuses new bindings on one that
        // has been stepped but not reset.
        if (st)
            st = insert->reset();
        if (!st) {
            ctx.warn(DatabaseErrors::kUpdate, st.errorText());
            return false;
        }
        // Row 0 passes this test too, so a cancel is first noticed after one insert; it returns
        // false without a warning.
        if (i % 4096 == 0 && ctx.cancelled())
            return false;
    }
    if (Status st = write_info_table(db, info); !st) {
        ctx.warn(DatabaseErrors::kInsertInfo, st.errorText());
        return false;
    }
    if (Status st = write.commit(); !st) {
        ctx.warn(DatabaseErrors::kUpdate, st.errorText());
        return false;
    }
    return true;
}
