// The result cache rule: when a search may reuse the result and info tables kept in the corpus database.
#pragma once

#include "result.h"

#include <QString>
#include <QVariant>
#include <vector>

class Database;

// One column of an info table: its name, the value of the current search, and whether the cache
// rule compares it. Booleans are stored and compared as INTEGER 0 or 1.
struct InfoField {
    QString column;
    QVariant value;       // bool, integer, real or text (a null text stores ''; an invalid QVariant NULL)
    bool compared = true; // false for values written but not in force (context fields without context search)
};

// A search's cached tables and the parameters that produced them.
struct CacheRule {
    QString resultTable;           // "kwic"
    QString infoTable;             // "kwic_info"
    bool excluded = false;         // the engine's own exclusions apply (a random sample is never reused)
    std::vector<InfoField> fields; // every column of the info row in table order, derived values included
};

// True when the cached tables may be reused: the result table exists, no exclusion applies, the info
// table has a row, and every compared field equals the stored value (a missing column is a difference).
// Any database failure counts as a difference.
bool cache_matches(Database &db, const CacheRule &rule);

// "CREATE TABLE <info> (<column> <type>, ...)" with types taken from the field values.
QString info_table_sql(const CacheRule &rule);

// Drops the info table (when present), creates it and writes the one row. Call only after the result
// table is complete: a result table without info row never matches.
Status write_info_table(Database &db, const CacheRule &rule);

// Drops the result and info tables when present and creates the result table with the given statement.
// Dropping the info table first makes a rebuild that is cut short unusable as a cache.
//
// With `retired`, a result table of kRetireRows rows or more is not dropped but renamed to
// retired_table_name(result table) and *retired set to that name, so that the caller frees its pages after the
// new result was handed out (drop_retired_table), instead of before: dropping a table reads each of its
// pages (11 million lines at 100M tokens: about 2 s). A retired table that a run cut short left behind is
// dropped here. The tables of the file hold the same rows either way once the retired table is gone.
Status recreate_result_table(Database &db, const CacheRule &rule, const QString &createResultSql,
                             QString *retired = nullptr);

// The rows from which an old result table is retired rather than dropped at once.
inline constexpr qint64 kRetireRows = 16384;
// "<table>_retired".
QString retired_table_name(const QString &resultTable);
// Drops a retired table in a transaction of its own.
Status drop_retired_table(Database &db, const QString &retired);

// The text as a JSON string: in double quotes, JSON escapes, every non-ASCII character as \u escape
// (UTF-16 code units). How the SQL condition text is stored in an info row.
QString json_ascii_string(const QString &text);
