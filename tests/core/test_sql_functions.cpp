// LOWER, REGEXP and STR_REV on a real connection: lower-casing, unanchored search, case modes, Unicode, bad
// patterns.
#include "db/database.h"
#include "db/sql_functions.h"
#include "tokens/lower_case.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The strings are UTF-8 bytes and are decoded with fromUtf8 before use, which the non-ASCII rows
// rely on.
struct RegexpCase {
    bool case_sensitive;
    const char *pattern;
    const char *value;
    int expected;
};

QVariant evalRegexp(Database &db, const QString &pattern, const QString &value)
{
    auto stmt = db.prepare("SELECT ? REGEXP ?");
    EXPECT_TRUE(stmt) << stmt.errorText().toStdString();
    // The tested text is the left operand and the pattern the right one, so the value binds to 1
    // and the pattern to 2, the reverse of this helper's argument order.
    stmt->bind(1, value).bind(2, pattern);
    EXPECT_TRUE(stmt->step()) << stmt->error().text.toStdString();
    return stmt->columnValue(0);
}

} // namespace

TEST(SqlFunctions, RegexpSearchesUnanchoredWithCaseAndUnicode)
{
    auto db = Database::open(":memory:", OpenMode::Create);
    ASSERT_TRUE(db);
    // An empty pattern matches at the start of any text. "ß" does not match "STRASSE" even without
    // case, because matching folds one character to one and does not expand it to "SS".
    const RegexpCase cases[] = {
        {false, "alk", "walked", 1},                                    // a search, not a whole-value match
        {false, "^alk", "walked", 0},     {false, "WALK", "walked", 1}, // case-insensitive variant
        {true, "WALK", "walked", 0},      {true, "Walk", "Walked", 1},
        {false, "^\\w+$", "Straße", 1}, // \w beyond ASCII
        {false, "^\\p{Lu}", "Émile", 1},  {true, "^\\p{Lu}", "émile", 0},
        {false, "(?<=e)d$", "walked", 1}, // look-behind
        {false, "ß", "STRASSE", 0},       {false, "", "anything", 1},
    };
    for (const auto &c : cases) {
        // Registering again on the same connection has to replace the earlier case mode, since the
        // rows switch between both modes on one database.
        ASSERT_TRUE(register_sql_functions(*db, c.case_sensitive));
        EXPECT_EQ(evalRegexp(*db, QString::fromUtf8(c.pattern), QString::fromUtf8(c.value)).toInt(), c.expected)
            << c.pattern << " on " << c.value << " case " << c.case_sensitive;
    }
    auto null = db->scalar("SELECT NULL REGEXP 'a'");
    ASSERT_TRUE(null);
    EXPECT_TRUE(null->isNull());
}

TEST(SqlFunctions, RegexpOverTableRowsReusesThePatternAndFailsCleanlyOnABadOne)
{
    QTemporaryDir dir;
    auto db = Database::open(dir.filePath("t.db"), OpenMode::Create);
    ASSERT_TRUE(db);
    ASSERT_TRUE(register_sql_functions(*db, false));
    ASSERT_TRUE(db->exec("CREATE TABLE w (t TEXT); INSERT INTO w VALUES ('Walk'),('walks'),('run'),('ran'),('');"));
    auto stmt = db->prepare("SELECT COUNT(*) FROM w WHERE t REGEXP ?");
    ASSERT_TRUE(stmt);
    stmt->bind(1, QStringLiteral("^walk"));
    ASSERT_TRUE(stmt->step());
    EXPECT_EQ(stmt->columnInt(0), 2);
    // A statement that has been stepped must be reset before it takes a new binding.
    ASSERT_TRUE(stmt->reset());
    stmt->bind(1, QStringLiteral("^r.n$")); // a new bound pattern replaces the cached one
    ASSERT_TRUE(stmt->step());
    EXPECT_EQ(stmt->columnInt(0), 2);

    ASSERT_TRUE(stmt->reset());
    // The unclosed group is noticed only when the function runs, so it is step that fails. Since
    // step also returns false when no row is left, hasError is what tells the two apart.
    stmt->bind(1, QStringLiteral("walk(s"));
    EXPECT_FALSE(stmt->step());
    ASSERT_TRUE(stmt->hasError());
    EXPECT_TRUE(stmt->error().text.contains("walk(s")) << stmt->error().text.toStdString();
    EXPECT_TRUE(stmt->error().text.contains("invalid regular expression"));

    // the connection stays usable after the failure
    auto again = db->scalar("SELECT COUNT(*) FROM w WHERE t REGEXP '[ae]'");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->toInt(), 3); // Walk, walks, ran
}

// A match the engine gives up on at its backtracking limit fails the statement with a message naming the
// pattern; it never counts as "no match". Patterns that backtrack little still answer 1 or 0.
TEST(SqlFunctions, RegexBacktrackingLimitFailsTheStatementInsteadOfNoMatch)
{
    auto db = Database::open(":memory:", OpenMode::Create);
    ASSERT_TRUE(db);
    ASSERT_TRUE(register_sql_functions(*db, false));
    const QString longA = QString(1000, QLatin1Char('a')) + QLatin1Char('x');
    const QString shortA = QString(12, QLatin1Char('a'));
    const struct {
        QString pattern;
        QString value;
        int expected; // 1 or 0; -1: the statement fails
    } cases[] = {
        {"x$", longA, 1},         {"a+b|x$", longA, 1},      {"(a+)+b", shortA, 0},
        {"(a+)+b|x$", longA, -1}, {"(a|aa)+b|x", longA, -1}, {"(a+)+b", longA, 0},
    };
    for (const auto &c : cases) {
        auto stmt = db->prepare("SELECT ? REGEXP ?");
        ASSERT_TRUE(stmt);
        stmt->bind(1, c.value).bind(2, c.pattern);
        const bool row = stmt->step();
        if (c.expected < 0) {
            EXPECT_FALSE(row) << c.pattern.toStdString();
            EXPECT_TRUE(stmt->hasError()) << c.pattern.toStdString();
            EXPECT_TRUE(stmt->error().text.contains("needs more backtracking")) << stmt->error().text.toStdString();
            EXPECT_TRUE(stmt->error().text.contains(c.pattern)) << stmt->error().text.toStdString();
        } else {
            ASSERT_TRUE(row) << c.pattern.toStdString() << ": " << stmt->error().text.toStdString();
            EXPECT_EQ(stmt->columnInt(0), c.expected) << c.pattern.toStdString();
        }
    }
}

TEST(SqlFunctions, StrRevReversesCodePoints)
{
    auto db = Database::open(":memory:", OpenMode::Create);
    ASSERT_TRUE(db);
    ASSERT_TRUE(register_sql_functions(*db, true));
    auto stmt = db->prepare("SELECT STR_REV(?), STR_REV(''), STR_REV(NULL), STR_REV(123)");
    ASSERT_TRUE(stmt);
    // The four escaped bytes are one code point that needs two UTF-16 units. Reversing unit by
    // unit would swap the surrogates and destroy it.
    stmt->bind(1, QString::fromUtf8("ab\xF0\x9D\x90\x80"
                                    "ç")); // a character outside the BMP stays whole
    ASSERT_TRUE(stmt->step());
    // The literal is split before "ba" because b and a are hex digits and would be taken into the
    // \x80 escape.
    EXPECT_EQ(stmt->columnText(0), QString::fromUtf8("ç\xF0\x9D\x90\x80"
                                                     "ba"));
    // An empty text stays an empty text while NULL stays NULL, and a number is reversed through
    // its text form: 123 gives "321".
    EXPECT_EQ(stmt->columnText(1), QString(""));
    EXPECT_TRUE(stmt->isNull(2));
    EXPECT_EQ(stmt->columnText(3), QString("321"));
}

// Every connection's LOWER() is the corpus lower-casing, so that an ORDER BY LOWER(...) stored with a result
// orders the same wherever it is read; NULL stays NULL.
TEST(SqlFunctions, LowerOnEveryConnectionIsTheCorpusLowerCasing)
{
    auto db = Database::open(QStringLiteral(":memory:"), OpenMode::Create);
    ASSERT_TRUE(db);
    for (const char *text : {"ΟΔΟΣ", "БОГ", "Straße", "İstanbul", "ABC"}) {
        auto stmt = db->prepare("SELECT LOWER(?)");
        ASSERT_TRUE(stmt);
        stmt->bind(1, QString::fromUtf8(text));
        ASSERT_TRUE(stmt->step());
        EXPECT_EQ(stmt->columnText(0), lower_case(QString::fromUtf8(text))) << text;
    }
    EXPECT_TRUE(db->scalar("SELECT LOWER(NULL)")->isNull());
}
