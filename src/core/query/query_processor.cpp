// QueryProcessor: alternatives, optional gaps, components, parts and their SQL terms.
#include "query/query_processor.h"

#include "db/database.h"
#include "query/meta_condition.h"
#include "tokens/lower_case.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

namespace {

// Turns a typed search text into SQL fragments whose values travel separately as bind values. The
// text is cut at "||" into alternatives, each alternative at white space into components, and a
// component at underscores into type, POS and headword tests. Optional gaps are either written out
// as separate strings (get_query_strings) or kept as counts (get_query_patterns), and both routes
// compile the patterns first so that a bad one comes back as a message. Context and metadata
// conditions build on the same cutting and refer to the hit's first token as R0. Terms and bind
// values are appended in step, so a caller must bind them in the order given.
const QLatin1String kEscapedChars("()[]{}?*+|^$\\.-#&~");
// A "#" sends a value down the pattern route although process_part_value has no translation for
// it: C# becomes ^C\#$ there.
const QLatin1String kWildcardChars("#?*+[,]");
const QLatin1String kSetAsideChars("?*+[,]");

// A wildcard behind a backslash counts too. This is intended to be harmless here, because
// process_part_value is the place that tells \* from * and keeps the former literal.
bool isWildcard(const QString &value)
{
    for (QChar c : value)
        if (kWildcardChars.contains(c))
            return true;
    return false;
}

// Cuts a component at underscores not preceded by a backslash into at most three parts
// (type, POS, headword); further underscores stay inside the headword part.
QStringList splitParts(const QString &component)
{
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < component.size(); ++i) {
        const QChar c = component.at(i);
        // The backslash of an escaped underscore stays in the part; the caller removes it. The
        // size test stops cutting after two parts, so a_b_c_d gives a, b and c_d.
        if (c == QLatin1Char('_') && (i == 0 || component.at(i - 1) != QLatin1Char('\\')) && parts.size() < 2) {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current;
    return parts;
}

bool isHeadwordForm(const QString &component)
{
    // Three characters mean at least one between the braces, so a bare {} is handled as an
    // ordinary component.
    return component.size() >= 3 && component.startsWith(QLatin1Char('{')) && component.endsWith(QLatin1Char('}'));
}

// The alternatives group: the stretch from the first "[" to the last "]" that no backslash
// precedes becomes ((a)|(b)|...), its inside cut at commas that no backslash precedes.
QString squareBracketSplitter(const QString &pattern)
{
    // Expects the output of process_part_value, where live brackets and commas stand bare and
    // escaped ones still carry their backslash. For col[our,or] the group runs from index 3 to 10,
    // the pieces are our and or, and the result is col((our)|(or)).
    auto unescaped = [&](qsizetype i) { return i == 0 || pattern.at(i - 1) != QLatin1Char('\\'); };
    qsizetype open = -1;
    for (qsizetype i = 0; i < pattern.size() && open < 0; ++i)
        if (pattern.at(i) == QLatin1Char('[') && unescaped(i))
            open = i;
    qsizetype close = -1;
    for (qsizetype i = pattern.size() - 1; i >= 0 && close < 0; --i)
        if (pattern.at(i) == QLatin1Char(']') && unescaped(i))
            close = i;
    // Covers no "[", no "]" after it, and nothing between the two. The pattern then goes back
    // unchanged, and patternProblem finds out whether it still compiles.
    if (open < 0 || close <= open + 1)
        return pattern;
    QStringList pieces;
    QString current;
    for (qsizetype i = open + 1; i < close; ++i) {
        if (pattern.at(i) == QLatin1Char(',') && unescaped(i)) {
            pieces << current;
            current.clear();
        } else {
            current += pattern.at(i);
        }
    }
    pieces << current;
    for (QString &piece : pieces)
        piece = QLatin1Char('(') + piece + QLatin1Char(')');
    // The outer parentheses confine the "|" to the group. Without them the text around the group,
    // and the ^ and $ that patternTerm adds, would belong to the first or last alternative alone.
    return pattern.left(open) + QLatin1Char('(') + pieces.join(QLatin1Char('|')) + QLatin1Char(')')
           + pattern.mid(close + 1);
}

// Why the wildcards of a component give no usable pattern, for the user: the square brackets of its group of
// alternatives are all a wildcard pattern can get wrong.
QString wildcardProblem(const QString &component)
{
    // Called once the translated pattern has failed to compile, so this only picks the message.
    // For [a,b][c,d] the opens are 0 and 5 and the closes 4 and 9: the last group is closed, but
    // there are two, which selects the second message.
    QList<qsizetype> opens;
    QList<qsizetype> closes;
    for (qsizetype i = 0; i < component.size(); ++i) {
        if (i > 0 && component.at(i - 1) == QLatin1Char('\\'))
            continue;
        if (component.at(i) == QLatin1Char('['))
            opens << i;
        else if (component.at(i) == QLatin1Char(']'))
            closes << i;
    }
    // Tested before the number of groups, because a missing "]" is the more basic mistake when
    // both apply.
    if (!opens.isEmpty() && (closes.isEmpty() || closes.last() < opens.last()))
        return QStringLiteral(
                   "In \"%1\" a \"[\" has no closing \"]\". Alternatives are written in square brackets, "
                   "as in [colour,color]; type \\[ to search for the character \"[\" itself.")
            .arg(component);
    if (opens.size() > 1 || closes.size() > 1)
        return QStringLiteral(
                   "\"%1\" holds more than one group of alternatives in square brackets; a word can hold "
                   "one, as in [colour,color].")
            .arg(component);
    return QStringLiteral(
               "\"%1\" holds square brackets without alternatives between them; alternatives are "
               "written as in [colour,color].")
        .arg(component);
}

// Number of optional gaps in an alternative whose trailing " *" is already gone: every
// component "*" that is neither the first nor the last one.
int countGaps(const QString &orString)
{
    const QStringList components = QueryProcessor::get_query_components(orString);
    int gaps = 0;
    // The bounds leave out both ends, where a "*" is a component standing for any one token. In "a
    // * b * c" the stars at 1 and 3 give two gaps.
    for (qsizetype i = 1; i + 1 < components.size(); ++i)
        if (components.at(i) == QLatin1String("*"))
            ++gaps;
    return gaps;
}

// Resolves the first gap in two ways, as nothing and as "+", and recurses on each result, so n
// gaps append 2^n strings to out. "a * b" gives "a b" and then "a + b". The depth is bounded
// because each call removes one gap.
void starSplit(const QString &text, QStringList &out)
{
    // White space is required on both sides, so a star at either end of a trimmed text is no gap.
    // The match swallows that white space, which is why the halves are rejoined with blanks: the
    // next star needs them to be found.
    static const QRegularExpression gap(QStringLiteral("\\s+\\*\\s+"));
    const QRegularExpressionMatch m = gap.match(text);
    if (!m.hasMatch()) {
        out << text;
        return;
    }
    const QString left = text.left(m.capturedStart());
    const QString right = text.mid(m.capturedEnd());
    starSplit(left + QLatin1Char(' ') + right, out);
    starSplit(left + QLatin1String(" + ") + right, out);
}

const QChar kSmallSigma(0x03C3); // σ
const QChar kFinalSigma(0x03C2); // ς

// A pattern in which each σ or ς matches either of them.
QString eitherSigma(const QString &pattern)
{
    // Expects a pattern that is already escaped, since the brackets added here must stay live.
    QString out;
    out.reserve(pattern.size() + 8);
    for (QChar c : pattern) {
        if (c == kSmallSigma || c == kFinalSigma)
            out += QLatin1Char('[') + kSmallSigma + kFinalSigma + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

// The context search removes this term from a list by comparing text, so both places must build it
// here to get identical strings.
QString joinTerm(const QString &lex, const QString &corpus)
{
    return lex + QLatin1String(".type_id = ") + corpus + QLatin1String(".type_id");
}

} // namespace

// The record kept is a ContextParams whichever constructor runs. Spans and the two context
// switches stay at their defaults here; they are read when a context condition is built.
QueryProcessor::QueryProcessor(const Params &params)
{
    m_params.search_query = params.search_query;
    m_params.search_with_words = params.search_with_words;
    m_params.search_with_case = params.search_with_case;
    m_params.search_with_regex = params.search_with_regex;
}

QueryProcessor::QueryProcessor(const ContextParams &params) : m_params(params) {}

// The metadata route reads the query text alone, so the word, case and regex switches keep their
// defaults.
QueryProcessor::QueryProcessor(const SQLParams &params) { m_params.search_query = params.search_query; }

QStringList QueryProcessor::get_query_or_strings() const
{
    const QString &text = m_params.search_query;
    QStringList pieces;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Both bars are consumed, the second by the extra step of i. In a||b\||c the first pair
        // cuts; in the second pair the first bar is escaped and the other has no bar after it, so
        // the pieces are a and b\||c.
        if (text.at(i) == QLatin1Char('|') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('|')
            && (i == 0 || text.at(i - 1) != QLatin1Char('\\'))) {
            pieces << current;
            current.clear();
            ++i;
        } else {
            current += text.at(i);
        }
    }
    pieces << current;
    QStringList orStrings;
    for (QString piece : pieces) {
        // The escape is resolved only after cutting; done earlier, b\||c would turn into b||c and
        // be split. Blank pieces are dropped, so "cat || || dog" gives two alternatives and an
        // empty text gives none.
        piece = piece.replace(QLatin1String("\\|"), QLatin1String("|")).trimmed();
        if (!piece.isEmpty())
            orStrings << piece;
    }
    return orStrings;
}

QString QueryProcessor::without_trailing_gap(const QString &or_string)
{
    // One star is cut, and only if white space precedes it. "a *" becomes "a", a lone "*" stays as
    // any one token, and "a * *" becomes "a *", whose star is now a last component.
    static const QRegularExpression trailingGap(QStringLiteral("\\s+\\*$"));
    return QString(or_string).remove(trailingGap);
}

Result<QStringList> QueryProcessor::get_query_strings() const
{
    QStringList orStrings = get_query_or_strings();
    // The number of strings is added up before any is built, because starSplit doubles its output
    // with each gap: "a * b * c||d" counts 4 + 1 = 5.
    qint64 total = 0;
    for (QString &orString : orStrings) {
        orString = without_trailing_gap(orString);
        const int gaps = countGaps(orString);
        // From 31 gaps on, the limit plus one is added instead of a power of two, which is enough
        // to trigger the refusal. As the loop returns as soon as the limit is passed, the sum
        // cannot overflow.
        total += gaps >= 31 ? qint64(kMaxQueryStrings) + 1 : (qint64(1) << gaps);
        if (total > kMaxQueryStrings)
            return Error{ErrorCode::Failed,
                         QStringLiteral("The search text has too many optional gaps (\" * \"): it would "
                                        "expand into more than %1 searches.")
                             .arg(kMaxQueryStrings)};
    }
    // Checking the unexpanded strings is enough: expansion drops stars or puts "+" in their place,
    // and a "+" yields no SQL term.
    if (const QString problem = componentsProblem(orStrings); !problem.isEmpty())
        return Error{ErrorCode::Failed, problem};
    QStringList expanded;
    for (const QString &orString : orStrings)
        starSplit(orString, expanded);
    // A string that comes again (cat||cat, or a * * b, whose two gaps give a + b twice) finds the same hits
    // again: it is searched once, where it first comes.
    QStringList queryStrings;
    // Keyed by the component list and not by the text, so strings that differ only in their white
    // space count as the same.
    QSet<QStringList> seen;
    for (const QString &queryString : expanded) {
        const QStringList components = get_query_components(queryString);
        if (!seen.contains(components)) {
            seen.insert(components);
            queryStrings << queryString;
        }
    }
    return queryStrings;
}

int QueryPattern::max_size() const
{
    // Each optional gap may hold one token more, so the maximum for "a * b * * c" is three above
    // min_size.
    int size = min_size();
    for (int g : gaps)
        size += g;
    return size;
}

// Gaps are counted and not expanded here, so the limit on the number of strings does not apply. "a
// * b * * c" becomes the components a, b, c with the gaps 1, 2, while a "+" stays a component of
// its own.
Result<QList<QueryPattern>> QueryProcessor::get_query_patterns() const
{
    QStringList orStrings = get_query_or_strings();
    for (QString &orString : orStrings)
        orString = without_trailing_gap(orString);
    if (const QString problem = componentsProblem(orStrings); !problem.isEmpty())
        return Error{ErrorCode::Failed, problem};
    QList<QueryPattern> patterns;
    for (const QString &orString : orStrings) {
        // An optional gap is a "*" between two components (one at either end is a component: any one token).
        const QStringList pieces = get_query_components(orString);
        QueryPattern pattern;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            // The test i > 0 also guarantees that a component has been stored before, so
            // gaps.last() exists.
            if (i > 0 && i + 1 < pieces.size() && pieces.at(i) == QLatin1String("*")) {
                ++pattern.gaps.last(); // the gaps after the component before it
                continue;
            }
            pattern.components << pieces.at(i);
            // Each component opens its own counter, which keeps the two lists equally long during
            // the loop.
            pattern.gaps << 0;
        }
        // Guards the removeLast below, which must not run on an empty list.
        if (pattern.components.isEmpty())
            continue;
        // From here on gaps is one shorter than components: gaps[i] lies between components i and
        // i + 1.
        pattern.gaps.removeLast(); // none after the last component
        bool seen = false;
        // Both lists must agree for a duplicate: "a b" and "a * b" share their components but
        // match different stretches of text.
        for (const QueryPattern &earlier : std::as_const(patterns))
            seen = seen || (earlier.components == pattern.components && earlier.gaps == pattern.gaps);
        if (!seen)
            patterns << pattern;
    }
    return patterns;
}

QString QueryProcessor::componentsProblem(const QStringList &orStrings) const
{
    // A component that occurs in several alternatives is compiled once; the first problem found
    // ends the search.
    QSet<QString> checked;
    for (const QString &orString : orStrings) {
        for (const QString &component : get_query_components(orString)) {
            if (checked.contains(component))
                continue;
            checked.insert(component);
            if (const QString problem = patternProblem(component); !problem.isEmpty())
                return problem;
        }
    }
    return {};
}

// Builds the same terms the search will use, with throwaway alias prefixes, so the pattern tested
// is the translated and anchored one and not the typed text.
QString QueryProcessor::patternProblem(const QString &component) const
{
    // The component's terms alone; each value test (a term with a "?") has its bind value, in order.
    const SqlTerms terms =
        generate_query_where_terms_and_bind_values(component, QStringLiteral("L"), QStringLiteral("C"));
    qsizetype bind = 0;
    for (const QString &term : terms.terms) {
        // Join terms end in "type_id" and have no bind value. An "= ?" term has one, so it must
        // advance bind before being skipped, or the later patterns would be paired with the wrong
        // terms.
        if (!term.endsWith(QLatin1Char('?')))
            continue;
        const QString pattern = terms.bind_values.value(bind++);
        if (!term.endsWith(QLatin1String(" REGEXP ?")))
            continue;
        const QRegularExpression regex(pattern, QRegularExpression::UseUnicodePropertiesOption);
        if (regex.isValid())
            continue;
        // In regex mode the user wrote the pattern, so Qt's own error is shown, its zero-based
        // offset counted from 1. Otherwise the message speaks of the typed component, since the
        // user never sees the translated pattern.
        if (m_params.search_with_regex)
            return QStringLiteral("\"%1\" is not a valid regular expression: %2 (at character %3).")
                .arg(pattern, regex.errorString())
                .arg(regex.patternErrorOffset() + 1);
        return wildcardProblem(component);
    }
    return {};
}

QStringList QueryProcessor::get_query_components(const QString &query_string)
{
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    // Skipping empty parts makes a blank string yield an empty list and not one empty component.
    return query_string.split(whitespace, Qt::SkipEmptyParts);
}

// Counts positions, so a "+" and a "*" weigh as much as a word: "a + b" has length 3.
int QueryProcessor::get_query_length(const QString &query_string)
{
    return int(get_query_components(query_string).size());
}

QList<int> QueryProcessor::get_query_lengths() const
{
    QList<int> lengths;
    // Measured on the alternatives as typed, before a trailing gap is cut or gaps are expanded: "a
    // *" gives 2.
    for (const QString &orString : get_query_or_strings())
        lengths << get_query_length(orString);
    return lengths;
}

SqlTerms QueryProcessor::generate_query_where_terms_and_bind_values(const QString &query_string,
                                                                    const QString &lex_prefix,
                                                                    const QString &corpus_prefix) const
{
    SqlTerms out;
    const QStringList components = get_query_components(query_string);
    // The index i numbers the aliases, so it must advance over a "+" as well. "a + b" uses the
    // aliases 0 and 2, and the missing 1 tells that a token lies between them.
    for (qsizetype i = 0; i < components.size(); ++i) {
        const QString &component = components.at(i);
        if (component == QLatin1String("+"))
            continue; // a one-token gap: no alias, but it counts as a position
        const QString lex = lex_prefix + QString::number(i);
        const QString join = joinTerm(lex, corpus_prefix + QString::number(i));
        // Tested before the underscore cut, so {give_up} is one headword test and is not split
        // into type and POS.
        if (isHeadwordForm(component)) {
            get_pos_or_headword_sql(component.mid(1, component.size() - 2), QStringLiteral("headword"), lex, out);
            out.terms << join;
            continue;
        }
        const QStringList parts = splitParts(component);
        for (qsizetype p = 0; p < parts.size(); ++p) {
            QString value = parts.at(p);
            // Needed outside regex mode because the later escaping would double the backslash. In
            // a regular expression \_ already matches an underscore.
            if (!m_params.search_with_regex)
                value.replace(QLatin1String("\\_"), QLatin1String("_"));
            if (p == 0)
                get_type_sql(value, lex, out);
            else
                get_pos_or_headword_sql(value, p == 1 ? QStringLiteral("pos") : QStringLiteral("headword"), lex, out);
            // Added once per part, so run_VERB carries its join twice. Under AND the repetition
            // changes nothing, but code that takes the join out must remove every copy.
            out.terms << join;
        }
    }
    return out;
}

// Returns true when it has added the term and its value; on false nothing was added and the caller
// must choose the test for a plain value.
bool QueryProcessor::patternTerm(const QString &value, const QString &regexpTerm, SqlTerms &out) const
{
    if (m_params.search_with_regex) {
        out.terms << regexpTerm;
        out.bind_values << value; // the user's pattern decides its own anchoring
        return true;
    }
    if (!isWildcard(value))
        return false;
    out.terms << regexpTerm;
    const QString pattern = process_part_value(value);
    // The anchors make the pattern cover the whole value: ca* becomes ^ca.*$ with whole words on
    // and ca.* with them off, which also matches inside a longer word.
    out.bind_values << (m_params.search_with_words ? QLatin1Char('^') + pattern + QLatin1Char('$') : pattern);
    return true;
}

void QueryProcessor::get_type_sql(const QString &value, const QString &lex, SqlTerms &out) const
{
    // With Case on the stored spelling is compared, otherwise the lower-cased column, which is why
    // the "=" test below needs the value lowered in the same way.
    const QString column = lex + (m_params.search_with_case ? QLatin1String(".type") : QLatin1String(".type_lc"));
    const QString regexpTerm = column + QLatin1String(" REGEXP ?");
    if (patternTerm(value, regexpTerm, out))
        return;
    if (m_params.search_with_words && m_params.search_with_case) {
        out.terms << column + QLatin1String(" = ?");
        out.bind_values << value;
    } else if (m_params.search_with_words) {
        // type_lc holds the corpus lower-casing. With Case off σ and ς are one letter, so that a stored form
        // written with σ at its end (as text may be typed, or type_lc held before the final-sigma rule) and
        // the ordinary spelling find each other: such a value is tested by pattern, every other by "=".
        const QString lowered = lower_case(value);
        if (lowered.contains(kSmallSigma) || lowered.contains(kFinalSigma)) {
            out.terms << regexpTerm;
            // Escaping must come first, as escape_pattern would turn the brackets of [σς] into
            // literals. λόγος gives ^λόγο[σς]$.
            out.bind_values << QLatin1Char('^') + eitherSigma(escape_pattern(lowered)) + QLatin1Char('$');
        } else {
            out.terms << column + QLatin1String(" = ?");
            out.bind_values << lowered;
        }
    } else {
        out.terms << regexpTerm;
        // Without anchors the value may stand anywhere in the word, so "at" also finds "cat".
        // Escaping keeps characters such as "." literal.
        out.bind_values << escape_pattern(value);
    }
}

// The column name is pasted into the SQL, so it must come from the code, as "pos" and "headword"
// do; the user's value goes in as a bind value.
void QueryProcessor::get_pos_or_headword_sql(const QString &value, const QString &column, const QString &lex,
                                             SqlTerms &out) const
{
    const QString target = lex + QLatin1Char('.') + column;
    const QString regexpTerm = target + QLatin1String(" REGEXP ?");
    if (patternTerm(value, regexpTerm, out))
        return;
    if (m_params.search_with_words && m_params.search_with_case) {
        out.terms << target + QLatin1String(" = ?");
        out.bind_values << value;
    } else if (m_params.search_with_words) {
        // no lower-cased column: the case-insensitive pattern function does the whole-word test
        out.terms << regexpTerm;
        out.bind_values << QLatin1Char('^') + escape_pattern(value) + QLatin1Char('$');
    } else {
        out.terms << regexpTerm;
        out.bind_values << escape_pattern(value);
    }
}

// Meant for values to be taken literally: wildcards are escaped as well, and 3.5 becomes 3\.5. A
// typed backslash is itself escaped.
QString QueryProcessor::escape_pattern(const QString &value)
{
    QString escaped;
    escaped.reserve(value.size() * 2);
    for (QChar c : value) {
        if (kEscapedChars.contains(c))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

QString QueryProcessor::process_part_value(const QString &value)
{
    // One pass over the typed value does what escaping, setting aside the escaped wildcards,
    // translating the live ones and restoring the set-aside ones does in four.
    QString pattern;
    pattern.reserve(value.size() * 2);
    // Wildcards are translated while everything else special is escaped, so 1.5* becomes 1\.5.*
    // with only the typed star live.
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // Both characters are consumed together; otherwise the backslash would be escaped on its
        // own and the wildcard after it would become live.
        if (c == QLatin1Char('\\') && i + 1 < value.size() && kSetAsideChars.contains(value.at(i + 1))) {
            pattern += QLatin1Char('\\'); // a wildcard the user escaped stays a literal
            pattern += value.at(++i);
        } else if (c == QLatin1Char('?')) {
            pattern += QLatin1Char('.');
        } else if (c == QLatin1Char('*')) {
            pattern += QLatin1String(".*");
        } else if (c == QLatin1Char('+')) {
            pattern += QLatin1String(".+");
        } else if (c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char(',')) {
            // Left bare on purpose: the missing backslash is how squareBracketSplitter knows a
            // live bracket or comma from an escaped one.
            pattern += c; // live bracket syntax, resolved by the alternatives group
        } else {
            if (kEscapedChars.contains(c))
                pattern += QLatin1Char('\\');
            pattern += c;
        }
    }
    return squareBracketSplitter(pattern);
}

Result<SqlCondition> QueryProcessor::create_sql_context_where_and_bind_values() const
{
    auto strings = get_query_strings();
    if (!strings)
        return strings.error();
    if (strings->isEmpty())
        return Error{ErrorCode::Failed, QStringLiteral("No context term has been entered.")};

    // R0.id is the hit's first token, and the range includes it: spans of 5 and 5 cover eleven
    // ids. The spans are integers, so they are written into the SQL and need no bind value.
    const QString window =
        QStringLiteral("(CC0.id BETWEEN R0.id - %1 AND R0.id + %2)").arg(m_params.span_left).arg(m_params.span_right);
    // The id range alone could reach into a neighbouring document when the hit stands near the
    // start or end of its own.
    const QString sameDoc = QStringLiteral("(CC0.doc_id = R0.doc_id)");
    const QString contextJoin = joinTerm(QStringLiteral("CLEX0"), QStringLiteral("CC0"));

    SqlCondition result;
    QString from;
    QString where;
    // One token that meets any of the terms is enough, so all of them share the single alias pair
    // CLEX0 and CC0.
    if (m_params.or_condition) {
        QStringList tests;
        for (const QString &s : *strings) {
            const QStringList components = get_query_components(s);
            // A second word would need an alias the FROM list lacks, and a lone "+" yields no term
            // at all, which would leave a hole in the SQL.
            if (components.size() != 1 || components.first() == QLatin1String("+"))
                return Error{ErrorCode::Failed,
                             QStringLiteral("Each context term must be a single word: \"%1\".").arg(s)};
            SqlTerms terms =
                generate_query_where_terms_and_bind_values(s, QStringLiteral("CLEX"), QStringLiteral("CC"));
            // The join is stated once outside the OR list, so every copy goes. For cat||run_VERB
            // the tests left are one bare term and one pair in parentheses joined by AND.
            terms.terms.removeAll(contextJoin);
            tests << (terms.terms.size() >= 2
                          ? QLatin1Char('(') + terms.terms.join(QLatin1String(" AND ")) + QLatin1Char(')')
                          : terms.terms.join(QString()));
            result.bind_values << terms.bind_values;
        }
        from = QStringLiteral("lexicon AS CLEX0,corpus AS CC0");
        where = QLatin1Char('(') + tests.join(QLatin1String(" OR ")) + QLatin1String(") AND (") + contextJoin
                + QLatin1String(") AND ") + window + QLatin1String(" AND ") + sameDoc;
    } else {
        // Different tokens may satisfy different terms, so each term gets its own alias pair,
        // window and document test.
        QStringList fromItems;
        QStringList blocks;
        for (qsizetype k = 0; k < strings->size(); ++k) {
            const QString &s = strings->at(k);
            const QStringList components = get_query_components(s);
            if (components.size() != 1 || components.first() == QLatin1String("+"))
                return Error{ErrorCode::Failed,
                             QStringLiteral("Each context term must be a single word: \"%1\".").arg(s)};
            SqlTerms terms =
                generate_query_where_terms_and_bind_values(s, QStringLiteral("CLEX"), QStringLiteral("CC"));
            terms.terms << window << sameDoc;
            const QString n = QString::number(k);
            QString block = terms.terms.join(QLatin1String(" AND "));
            // Each block is generated with index 0 and then renumbered to k. Plain replacement
            // works because typed values are not in the text, only "?", and the R0 references do
            // not contain either search string.
            block.replace(QLatin1String("CLEX0."), QLatin1String("CLEX") + n + QLatin1Char('.'));
            block.replace(QLatin1String("CC0."), QLatin1String("CC") + n + QLatin1Char('.'));
            blocks << QLatin1Char('(') + block + QLatin1Char(')');
            fromItems << QLatin1String("lexicon AS CLEX") + n + QLatin1String(",corpus AS CC") + n;
            // Appended in block order, which is the order of the "?" marks in the joined WHERE
            // text.
            result.bind_values << terms.bind_values;
        }
        from = fromItems.join(QLatin1Char(','));
        where = blocks.join(QLatin1String(" AND "));
    }
    // The negation covers the whole subquery: with OR, no term may occur in the window; with AND,
    // a hit is dropped only when all the terms occur there.
    result.term = (m_params.not_in_context ? QLatin1String("NOT EXISTS (SELECT 1 FROM ")
                                           : QLatin1String("EXISTS (SELECT 1 FROM "))
                  + from + QLatin1String(" WHERE ") + where + QLatin1Char(')');
    return result;
}

Result<MetaSql> QueryProcessor::create_kwic_sql_meta_elements(Database &db) const
{
    MetaSql result;
    // The corpus's own tables: those of its file (never a temporary table of the connection), without the ones
    // SQLite keeps for itself.
    QStringList tables = db.tableNames(db.corpusSchema());
    tables.removeIf([](const QString &t) { return t.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive); });
    const QStringList corpusColumns = db.columnNames(QStringLiteral("corpus"));
    const QStringList orStrings = get_query_or_strings();
    // The index k names the alias, so two conditions on the same table get separate aliases, META0
    // and META1.
    for (qsizetype k = 0; k < orStrings.size(); ++k) {
        const QString &text = orStrings.at(k);
        QJsonParseError parseError;
        const QJsonDocument json = QJsonDocument::fromJson(text.toUtf8(), &parseError);
        const QJsonArray array = json.array();
        if (parseError.error != QJsonParseError::NoError || !json.isArray() || array.size() != 3
            || !array.at(0).isString() || !array.at(1).isString() || !array.at(2).isString())
            return Error{ErrorCode::Failed,
                         QStringLiteral("The metadata condition %1 is not a list of three texts in JSON: "
                                        "a table name, a condition and a join column.")
                             .arg(text)};
        const QString tableName = array.at(0).toString();
        // What goes into the SQL is the name as the database lists it, not the text from the
        // condition; a name that matches none is refused.
        const QString table = find_identifier(tables, tableName);
        if (table.isEmpty())
            return Error{ErrorCode::Failed,
                         QStringLiteral("The metadata table \"%1\" does not exist in the corpus.").arg(tableName)};
        const QStringList columns = db.columnNames(table);
        const QString joinName = array.at(2).toString();
        // The join compares the metadata row with R0, so the column must exist on both sides. Each
        // side keeps its own spelling, which may differ in letter case.
        const QString joinColumn = find_identifier(columns, joinName);
        const QString corpusJoinColumn = find_identifier(corpusColumns, joinName);
        if (joinColumn.isEmpty() || corpusJoinColumn.isEmpty())
            return Error{ErrorCode::Failed,
                         QStringLiteral("The join column \"%1\" must be a column of both \"%2\" and \"corpus\".")
                             .arg(joinName, table)};
        const QString alias = QStringLiteral("META") + QString::number(k);
        auto condition = compile_meta_condition(array.at(1).toString(), alias, table, columns);
        if (!condition)
            return condition.error();
        result.from_items << db.corpusSchema() + QLatin1Char('.') + quoteIdentifier(table) + QLatin1String(" AS ")
                                 + alias;
        // The condition may contain OR at its top level; without the parentheses, AND would bind
        // one branch to the join and leave the other unjoined.
        result.where_terms << QLatin1Char('(') + condition->sql + QLatin1Char(')');
        result.where_terms << alias + QLatin1Char('.') + quoteIdentifier(joinColumn) + QLatin1String(" = R0.")
                                  + quoteIdentifier(corpusJoinColumn);
        // The join terms hold no "?", so appending condition by condition keeps the values in step
        // with where_terms.
        result.bind_values << condition->bind_values;
    }
    return result;
}

// Runs the whole compilation and keeps one part of it. A caller that needs FROM items, WHERE terms
// and values together gets them from one call of create_kwic_sql_meta_elements.
Result<QStringList> QueryProcessor::create_kwic_sql_meta_from_elements(Database &db) const
{
    auto meta = create_kwic_sql_meta_elements(db);
    if (!meta)
        return meta.error();
    return meta->from_items;
}

// The terms contain "?" marks whose values are not returned here; they are in the bind_values of
// create_kwic_sql_meta_elements.
Result<QStringList> QueryProcessor::create_kwic_sql_meta_where_elements(Database &db) const
{
    auto meta = create_kwic_sql_meta_elements(db);
    if (!meta)
        return meta.error();
    return meta->where_terms;
}

// Returns the next free index, so calls can be chained over several lists: starting at 1 with
// three values gives 4, and an empty list returns first unchanged.
int bind_values(Statement &stmt, int first, const QStringList &values)
{
    for (const QString &value : values)
        stmt.bind(first++, value);
    return first;
}

// Hands each QVariant on as it is, so the integers, reals and texts of a metadata condition are
// not turned into strings on the way.
int bind_values(Statement &stmt, int first, const QVariantList &values)
{
    for (const QVariant &value : values)
        stmt.bind(first++, value);
    return first;
}
