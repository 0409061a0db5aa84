// A recursive-descent parser for metadata conditions: column tests joined by AND, OR and NOT.
#include "query/meta_condition.h"

#include "db/database.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Bounds the recursion, so a long run of "(" or NOT cannot exhaust the stack. Depth starts at 0
// and both add one: 64 nested parentheses are accepted, the 65th is refused.
constexpr int kMaxDepth = 64;

// Keywords arrive as Word and are recognised by the grammar. A name in double quotes is a
// QuotedName and so never matches a keyword, which lets a column be called "like". Text is what
// stood in single quotes.
enum class Kind { Word, QuotedName, Text, Number, Symbol, End };

struct Token {
    Kind kind = Kind::End;
    QString text;      // the word, name, text value, number or symbol
    qsizetype pos = 0; // 0-based offset in the condition
};

// ASCII digits only; QChar::isDigit would also accept the digits of other scripts.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Ignores case for ASCII letters only: "Year" equals "YEAR", but "É" and "é" differ. This is how
// SQLite compares identifiers.
bool asciiEqualNoCase(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QChar x = a.at(i), y = b.at(i);
        if (x == y)
            continue;
        if (x.unicode() >= 128 || y.unicode() >= 128 || x.toLower() != y.toLower())
            return false;
    }
    return true;
}

// Works in two passes: tokenize() cuts the whole text, then condition(), term(), factor() and
// test() descend through the tokens and append SQL to m_out as they go. Values typed by the user
// go to bind_values and leave a "?" in the SQL. With alias m, `year >= 1990 AND genre = 'news'`
// becomes a test of m's year column against "?" AND one of its genre column against "?", with 1990
// and "news" bound in that order.
class Parser {
public:
    // The arguments are kept as references and must outlive the parser.
    Parser(const QString &text, const QString &alias, const QString &table, const QStringList &columns)
        : m_text(text), m_alias(alias), m_table(table), m_columns(columns)
    {
    }

    // Meant for one call per parser, since tokens, position and output are not reset. A step that
    // returns false has recorded its error through fail(), which failure() relies on.
    Result<MetaConditionSql> run()
    {
        if (!tokenize())
            return failure();
        // The End token is always present, so a single token means the text was empty or blank.
        if (m_tokens.size() == 1) {
            fail(QStringLiteral("it is empty"));
            return failure();
        }
        if (!condition(0))
            return failure();
        // condition() stops at the first token it cannot use, so leftovers must be refused here.
        // In `a = 1 b` the comparison parses and "b" is reported at position 7.
        if (peek().kind != Kind::End) {
            fail(QStringLiteral("unexpected %1 at position %2").arg(describe(peek())).arg(peek().pos + 1));
            return failure();
        }
        return m_out;
    }

private:
    // ---- tokens ----
    bool tokenize()
    {
        qsizetype i = 0;
        const qsizetype n = m_text.size();
        while (i < n) {
            const QChar c = m_text.at(i);
            if (c.isSpace()) {
                ++i;
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                const qsizetype start = i;
                QString value;
                bool closed = false;
                for (++i; i < n; ++i) {
                    if (m_text.at(i) == c) {
                        // A doubled quote stands for one quote character inside the value: 'it''s'
                        // gives it's. The extra step skips the second of the pair.
                        if (i + 1 < n && m_text.at(i + 1) == c) {
                            value += c;
                            ++i;
                        } else {
                            closed = true;
                            // The break skips the loop's own increment, so the closing quote is
                            // stepped over here; otherwise it would open a new quoted piece.
                            ++i;
                            break;
                        }
                    } else {
                        value += m_text.at(i);
                    }
                }
                if (!closed)
                    return fail(QStringLiteral("the quote at position %1 is not closed").arg(start + 1));
                m_tokens.push_back({c == QLatin1Char('\'') ? Kind::Text : Kind::QuotedName, value, start});
            } else if (isDigit(c) || (c == QLatin1Char('.') && i + 1 < n && isDigit(m_text.at(i + 1)))) {
                const qsizetype start = i;
                while (i < n && isDigit(m_text.at(i)))
                    ++i;
                if (i < n && m_text.at(i) == QLatin1Char('.'))
                    for (++i; i < n && isDigit(m_text.at(i)); ++i) {}
                // The exponent is taken only when a digit follows it, after an optional sign.
                // "1e5" is one number; in "1e" the scan stops before the "e", and the next check
                // refuses it.
                if (i < n && (m_text.at(i) == QLatin1Char('e') || m_text.at(i) == QLatin1Char('E'))) {
                    qsizetype j = i + 1;
                    if (j < n && (m_text.at(j) == QLatin1Char('+') || m_text.at(j) == QLatin1Char('-')))
                        ++j;
                    if (j < n && isDigit(m_text.at(j))) {
                        for (i = j; i < n && isDigit(m_text.at(i)); ++i) {}
                    }
                }
                // Without this, "12abc" would fall apart into the number 12 and the word "abc" and
                // give a misleading error later.
                if (i < n && (m_text.at(i).isLetterOrNumber() || m_text.at(i) == QLatin1Char('_')))
                    return fail(
                        QStringLiteral("\"%1\" at position %2 is not a number").arg(wordAt(start)).arg(start + 1));
                m_tokens.push_back({Kind::Number, m_text.mid(start, i - start), start});
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                const qsizetype start = i;
                while (i < n
                       && (m_text.at(i).isLetterOrNumber() || m_text.at(i) == QLatin1Char('_')
                           || m_text.at(i) == QLatin1Char('$')))
                    ++i;
                m_tokens.push_back({Kind::Word, m_text.mid(start, i - start), start});
            } else {
                // Tried in order, so the two-character symbols must stay ahead of their first
                // characters; otherwise "<=" would be read as "<" and then "=".
                static const QStringList symbols = {QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("<>"),
                                                    QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("="),
                                                    QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("("),
                                                    QStringLiteral(")"),  QStringLiteral(","),  QStringLiteral("-"),
                                                    QStringLiteral("+")};
                bool found = false;
                for (const QString &s : symbols) {
                    if (QStringView(m_text).mid(i).startsWith(s)) {
                        m_tokens.push_back({Kind::Symbol, s, i});
                        i += s.size();
                        found = true;
                        break;
                    }
                }
                if (!found)
                    return fail(QStringLiteral("\"%1\" at position %2 is not allowed").arg(c).arg(i + 1));
            }
        }
        // The closing End token lets peek() return a token at any time, and gives errors at the
        // end of the text a position.
        m_tokens.push_back({Kind::End, QString(), n});
        return true;
    }

    // Only for the error message: takes in dots as well, so that "1.5abc" is quoted whole.
    QString wordAt(qsizetype start) const
    {
        qsizetype end = start;
        while (end < m_text.size()
               && (m_text.at(end).isLetterOrNumber() || m_text.at(end) == QLatin1Char('.')
                   || m_text.at(end) == QLatin1Char('_')))
            ++end;
        return m_text.mid(start, end - start);
    }

    const Token &peek(int ahead = 0) const
    {
        const qsizetype i = std::min<qsizetype>(m_index + ahead, qsizetype(m_tokens.size()) - 1);
        return m_tokens[size_t(i)];
    }
    // Never moves past End, so calling it again at the end returns End again.
    Token next()
    {
        Token t = peek();
        if (m_index + 1 < qsizetype(m_tokens.size()))
            ++m_index;
        return t;
    }
    bool isKeyword(const Token &t, const char *keyword) const
    {
        return t.kind == Kind::Word && asciiEqualNoCase(t.text, QLatin1String(keyword));
    }
    bool isSymbol(const Token &t, const char *symbol) const
    {
        return t.kind == Kind::Symbol && t.text == QLatin1String(symbol);
    }
    // Consumes the token only on a match; on false the caller can try another keyword at the same
    // place.
    bool acceptKeyword(const char *keyword)
    {
        if (!isKeyword(peek(), keyword))
            return false;
        next();
        return true;
    }
    QString describe(const Token &t) const
    {
        switch (t.kind) {
        case Kind::End: return QStringLiteral("the end");
        case Kind::Text: return QStringLiteral("the text '%1'").arg(t.text);
        default: return QStringLiteral("\"%1\"").arg(t.text);
        }
    }

    // ---- grammar ----
    bool condition(int depth)
    {
        // OR binds loosest, then AND, then NOT, as in SQLite. The SQL keeps the typed order and
        // parentheses, so `a = 1 OR b = 2 AND c = 3` needs no added ones: both read it as a = 1 OR
        // (b = 2 AND c = 3).
        if (depth > kMaxDepth)
            return fail(QStringLiteral("it is nested too deeply"));
        if (!term(depth))
            return false;
        while (acceptKeyword("OR")) {
            m_out.sql += QLatin1String(" OR ");
            if (!term(depth))
                return false;
        }
        return true;
    }

    bool term(int depth)
    {
        if (!factor(depth))
            return false;
        while (acceptKeyword("AND")) {
            m_out.sql += QLatin1String(" AND ");
            if (!factor(depth))
                return false;
        }
        return true;
    }

    bool factor(int depth)
    {
        // Checked here too because NOT calls factor() directly, without passing through
        // condition().
        if (depth > kMaxDepth)
            return fail(QStringLiteral("it is nested too deeply"));
        if (acceptKeyword("NOT")) {
            m_out.sql += QLatin1String("NOT ");
            return factor(depth + 1);
        }
        if (isSymbol(peek(), "(")) {
            next();
            m_out.sql += QLatin1Char('(');
            if (!condition(depth + 1))
                return false;
            if (!isSymbol(peek(), ")"))
                return fail(QStringLiteral("expected \")\" but found %1").arg(describe(peek())));
            next();
            m_out.sql += QLatin1Char(')');
            return true;
        }
        return test();
    }

    bool test()
    {
        const Token name = next();
        if (name.kind != Kind::Word && name.kind != Kind::QuotedName)
            return fail(QStringLiteral("expected a column name but found %1").arg(describe(name)));
        // Catches an unquoted keyword where a column belongs, as in `a = 1 AND OR b = 2`. In
        // double quotes the same word is looked up as a column.
        if (name.kind == Kind::Word && isReserved(name.text))
            return fail(QStringLiteral("expected a column name but found \"%1\"").arg(name.text));
        const QString column = find_identifier(m_columns, name.text);
        if (column.isEmpty())
            return fail(QStringLiteral("\"%1\" is not a column of the table \"%2\"").arg(name.text, m_table));
        // The name written is the one from the column list, in its spelling there, not the text
        // the user typed. The alias goes in as given, so it must already be valid in SQL.
        m_out.sql += m_alias + QLatin1Char('.') + quoteIdentifier(column);

        static const char *const comparisons[] = {"=", "==", "!=", "<>", "<", "<=", ">", ">="};
        for (const char *op : comparisons) {
            if (isSymbol(peek(), op)) {
                next();
                m_out.sql += QLatin1Char(' ') + QLatin1String(op) + QLatin1Char(' ');
                return literal();
            }
        }
        // IS takes NULL or NOT NULL and nothing else; other values are compared with the operators
        // above.
        if (acceptKeyword("IS")) {
            m_out.sql += QLatin1String(" IS ");
            if (acceptKeyword("NOT"))
                m_out.sql += QLatin1String("NOT ");
            if (!acceptKeyword("NULL"))
                return fail(QStringLiteral("expected NULL after IS but found %1").arg(describe(peek())));
            m_out.sql += QLatin1String("NULL");
            return true;
        }
        // This NOT belongs to the LIKE, GLOB, BETWEEN or IN that follows. Before anything else, as
        // in `a NOT = 1`, the test falls through to the error at the end, and the SQL written so
        // far is dropped with it.
        if (acceptKeyword("NOT"))
            m_out.sql += QLatin1String(" NOT");
        if (acceptKeyword("LIKE")) {
            m_out.sql += QLatin1String(" LIKE ");
            if (!literal())
                return false;
            if (acceptKeyword("ESCAPE")) {
                m_out.sql += QLatin1String(" ESCAPE ");
                return literal();
            }
            return true;
        }
        if (acceptKeyword("GLOB")) {
            m_out.sql += QLatin1String(" GLOB ");
            return literal();
        }
        if (acceptKeyword("BETWEEN")) {
            m_out.sql += QLatin1String(" BETWEEN ");
            if (!literal())
                return false;
            // The AND between the bounds is consumed here, before term() can take it for a joining
            // AND. In `year BETWEEN 1990 AND 1999 AND x = 1` only the second AND joins two tests.
            if (!acceptKeyword("AND"))
                return fail(QStringLiteral("expected AND in BETWEEN but found %1").arg(describe(peek())));
            m_out.sql += QLatin1String(" AND ");
            return literal();
        }
        if (acceptKeyword("IN")) {
            m_out.sql += QLatin1String(" IN (");
            if (!isSymbol(peek(), "("))
                return fail(QStringLiteral("expected \"(\" after IN but found %1").arg(describe(peek())));
            next();
            // A literal is required before a comma or ")" is looked for, so `IN ()` and a trailing
            // comma are refused. `IN (1, 2)` becomes `IN (?, ?)`.
            for (bool first = true;; first = false) {
                if (!first)
                    m_out.sql += QLatin1String(", ");
                if (!literal())
                    return false;
                if (isSymbol(peek(), ",")) {
                    next();
                    continue;
                }
                if (isSymbol(peek(), ")")) {
                    next();
                    m_out.sql += QLatin1Char(')');
                    return true;
                }
                return fail(
                    QStringLiteral("expected \",\" or \")\" in the IN list but found %1").arg(describe(peek())));
            }
        }
        return fail(QStringLiteral("expected a comparison (=, !=, <, <=, >, >=, LIKE, GLOB, IN, BETWEEN or IS) "
                                   "after \"%1\" but found %2")
                        .arg(name.text, describe(peek())));
    }

    // Reads one value, binds it and writes its "?". The two must stay paired, because placeholders
    // are matched to bind_values by their order.
    bool literal()
    {
        QString sign;
        if (isSymbol(peek(), "-") || isSymbol(peek(), "+")) {
            sign = next().text;
            if (peek().kind != Kind::Number)
                return fail(QStringLiteral("expected a number after \"%1\" but found %2").arg(sign, describe(peek())));
        }
        const Token t = next();
        if (t.kind == Kind::Text) {
            m_out.bind_values << QVariant(t.text);
        } else if (t.kind == Kind::Number) {
            // The sign is joined before converting, so that -9223372036854775808 still fits a
            // qint64, which its digits alone do not. A "+" is dropped. Fractions, exponents and
            // integers out of range are bound as double.
            const QString number = (sign == QLatin1String("-") ? sign : QString()) + t.text;
            bool isInteger = false;
            const qint64 integer = number.toLongLong(&isInteger);
            if (isInteger)
                m_out.bind_values << QVariant(integer);
            else
                m_out.bind_values << QVariant(number.toDouble());
        } else {
            // Words and double-quoted names end here, so a column cannot be compared with another
            // column. The text '1990' and the number 1990 are bound as different types.
            return fail(QStringLiteral("expected a number or a text in single quotes but found %1").arg(describe(t)));
        }
        m_out.sql += QLatin1Char('?');
        return true;
    }

    static bool isReserved(const QString &word)
    {
        static const char *const reserved[] = {"AND", "OR",      "NOT", "LIKE", "GLOB",
                                               "IN",  "BETWEEN", "IS",  "NULL", "ESCAPE"};
        for (const char *r : reserved)
            if (asciiEqualNoCase(word, QLatin1String(r)))
                return true;
        return false;
    }

    // Records the first failure; returns false so that a parsing step can `return fail(...)`.
    bool fail(const QString &reason)
    {
        // Later calls keep the first reason, which is the one nearest to the cause.
        if (!m_error)
            m_error = Error{ErrorCode::Failed,
                            QStringLiteral("The metadata condition \"%1\" cannot be used: %2.").arg(m_text, reason)};
        return false;
    }
    // Valid only after fail(), as it reads m_error without checking it.
    Error failure() const { return *m_error; }

    const QString &m_text;
    const QString &m_alias;
    const QString &m_table;
    const QStringList &m_columns;
    std::vector<Token> m_tokens;
    qsizetype m_index = 0;
    // Holds partial SQL while parsing; run() returns it only once the whole text has been
    // accepted.
    MetaConditionSql m_out;
    std::optional<Error> m_error;
};

} // namespace

Result<MetaConditionSql> compile_meta_condition(const QString &condition, const QString &alias, const QString &table,
                                                const QStringList &columns)
{
    return Parser(condition, alias, table, columns).run();
}

// An exact match anywhere in the list wins over one that differs in case: with "Year" and "year"
// both present, "year" finds the second. Otherwise the first match ignoring ASCII case is returned
// in the list's spelling, or an empty string when there is none.
QString find_identifier(const QStringList &names, const QString &name)
{
    for (const QString &candidate : names)
        if (candidate == name)
            return candidate;
    for (const QString &candidate : names)
        if (asciiEqualNoCase(candidate, name))
            return candidate;
    return QString();
}
