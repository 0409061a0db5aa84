// Registers COUNT_FEATURES on a connection through the sqlite3 C API.
#include "engines/wordlist/wordlist_sql_functions.h"

#include "db/database.h"
#include "engines/wordlist/wordlist_list_type.h"

#include <sqlite3.h>

namespace {

// Turns its single SQL argument into a QString, passes it to count_features and hands the summary
// back as UTF-8 text. The registration function binds it to one connection, so it has to run for
// each connection before a query there uses the name.
void countFeatures(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    const QByteArray summary = count_features(QString::fromUtf8(text, bytes)).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `summary` is destroyed
    // on return.
    sqlite3_result_text(context, summary.constData(), int(summary.size()), SQLITE_TRANSIENT);
}

} // namespace

Status register_count_features(Database &db)
{
    const int rc = sqlite3_create_function_v2(db.handle(), "COUNT_FEATURES", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                              nullptr, countFeatures, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return Error{ErrorCode::Database, db.lastErrorText(), rc};
    return {};
}
