// Registers the program's SQL functions: LOWER on every connection, REGEXP and STR_REV on search connections.
#pragma once

#include "result.h"

#include <QString>

class Database;
struct sqlite3;

// Replaces SQLite's ASCII-only LOWER(text) by the corpus lower-casing (tokens/lower_case.h, what type_lc
// holds), so that an ORDER BY LOWER(<column>) stored with a result (kwic_info.sort_values) orders alike on
// every connection that reads it. Database::open registers it on every connection it opens. Returns
// SQLite's result code.
int register_lower_function(sqlite3 *db);

// Registers on this connection:
//   REGEXP(pattern, value): 1 when the pattern matches anywhere in the value (an unanchored
//     search), else 0; NULL when either argument is NULL. SQLite calls it for
//     `value REGEXP pattern`. Patterns are Perl-style with Unicode property classes
//     (\p{L}, and \w, \b beyond ASCII); letter case is ignored unless case_sensitive is true.
//     The compiled pattern is cached per statement, so a pattern bound once is compiled once.
//     A pattern that does not compile makes the statement fail with the pattern's error; so does a match
//     the engine gives up on at its backtracking limit (regexLimitMessage), which is never "no match".
//   STR_REV(text): the text with its characters (code points) in reverse order.
// Registering again replaces both functions (e.g. to switch the case mode). Runs on the
// connection's thread; a failure leaves the connection usable without the functions.
Status register_sql_functions(Database &db, bool case_sensitive);

// The text with its characters (code points) in reverse order, as STR_REV gives it: characters outside
// the BMP stay whole.
QString reverse_code_points(const QString &text);
