// LOWER, REGEXP and STR_REV as SQLite user functions.
#include "db/sql_functions.h"

#include "db/database.h"
#include "tokens/get_regex.h"
#include "tokens/lower_case.h"

#include <QRegularExpression>
#include <algorithm>
#include <memory>
#include <sqlite3.h>

namespace {

const int kCaseSensitive = 1;
const int kCaseInsensitive = 0;

QString argText(sqlite3_value *value)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

void deleteRegex(void *p) { delete static_cast<QRegularExpression *>(p); }

// The result of one match: 1 or 0, or the statement fails where the engine gave up without an answer (a
// match that hit the backtracking limit is invalid), so that it never counts as "no match".
void matchResult(sqlite3_context *ctx, const QRegularExpression &regex, const QString &value)
{
    const QRegularExpressionMatch match = regex.match(value);
    if (!match.isValid()) {
        const QByteArray message = regexLimitMessage(regex.pattern(), value).toUtf8();
        sqlite3_result_error(ctx, message.constData(), int(message.size()));
        return;
    }
    sqlite3_result_int(ctx, match.hasMatch() ? 1 : 0);
}

// REGEXP(pattern, value). The compiled pattern lives in the statement's auxiliary data of
// argument 0 for as long as SQLite keeps that argument constant.
void regexpFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString value = argText(argv[1]);
    if (auto *cached = static_cast<QRegularExpression *>(sqlite3_get_auxdata(ctx, 0))) {
        matchResult(ctx, *cached, value);
        return;
    }
    const bool caseSensitive = *static_cast<const int *>(sqlite3_user_data(ctx)) == kCaseSensitive;
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!caseSensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    const QString pattern = argText(argv[0]);
    auto regex = std::make_unique<QRegularExpression>(pattern, options);
    if (!regex->isValid()) {
        const QByteArray message = QStringLiteral("invalid regular expression \"%1\": %2 at offset %3")
                                       .arg(pattern, regex->errorString())
                                       .arg(regex->patternErrorOffset())
                                       .toUtf8();
        sqlite3_result_error(ctx, message.constData(), int(message.size()));
        return;
    }
    matchResult(ctx, *regex, value);
    // SQLite may destroy the object at once (when the pattern is not a constant), so it is
    // handed over only after its last use here.
    sqlite3_set_auxdata(ctx, 0, regex.release(), deleteRegex);
}

// STR_REV(text): reverses by code points, so characters outside the BMP stay whole.
void strRevFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray utf8 = reverse_code_points(argText(argv[0])).toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// LOWER(text): NULL stays NULL; any other value is lower-cased as text.
void lowerFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QByteArray lowered = lower_case_utf8(QByteArrayView(text, sqlite3_value_bytes(argv[0])));
    sqlite3_result_text(ctx, lowered.constData(), int(lowered.size()), SQLITE_TRANSIENT);
}

} // namespace

int register_lower_function(sqlite3 *db)
{
    return sqlite3_create_function_v2(db, "LOWER", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                      lowerFunction, nullptr, nullptr, nullptr);
}

QString reverse_code_points(const QString &text)
{
    QList<uint> codePoints = text.toUcs4();
    std::reverse(codePoints.begin(), codePoints.end());
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(codePoints.constData()), codePoints.size());
}

Status register_sql_functions(Database &db, bool case_sensitive)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    void *caseFlag = const_cast<int *>(case_sensitive ? &kCaseSensitive : &kCaseInsensitive);
    int rc = sqlite3_create_function_v2(db.handle(), "REGEXP", 2, flags, caseFlag, regexpFunction, nullptr, nullptr,
                                        nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db.handle(), "STR_REV", 1, flags, nullptr, strRevFunction, nullptr, nullptr,
                                        nullptr);
    if (rc != SQLITE_OK)
        return Error{ErrorCode::Database, db.lastErrorText(), rc};
    return {};
}
