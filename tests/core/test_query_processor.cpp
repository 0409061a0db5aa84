// QueryProcessor as text: query strings, WHERE terms and bind values, context and lengths.
#include "query/query_processor.h"

#include <gtest/gtest.h>

namespace {

// The defaults stand for a whole-word search that ignores case and is not a regex; tests that pass
// {} for the flags rely on them.
struct Flags {
    bool words = true;
    bool caseOn = false;
    bool regex = false;
};

// Sets only the text and the three search flags, so every other Params field keeps its default.
// Params(query, {}) style calls therefore depend on the defaults of Flags as well.
Params makeParams(const QString &query, Flags f)
{
    Params p;
    p.search_query = query;
    p.search_with_words = f.words;
    p.search_with_case = f.caseOn;
    p.search_with_regex = f.regex;
    return p;
}

// Unwraps the result for the tests. EXPECT is used because ASSERT cannot return from a function
// with a return value; after an error the list is empty, so s is never dereferenced without a
// value.
QStringList strings(const QueryProcessor &qp)
{
    auto s = qp.get_query_strings();
    EXPECT_TRUE(s) << s.errorText().toStdString();
    return s ? *s : QStringList();
}

// The binds fill the ? placeholders of the terms from left to right. Join terms have no
// placeholder, which is why binds is shorter than terms.
struct TermCase {
    const char *query;
    Flags flags;
    QStringList terms;
    QStringList binds;
};

// Ties the lexicon alias of position 0 to the corpus row alias of position 0. It follows each
// condition on that word, so a word with a tag expects it twice.
const QString J0 = QStringLiteral("LEX0.type_id = R0.type_id");

} // namespace

// Each row holds one word at position 0, apart from "+ +", which has only placeholders and gives
// no terms. In walk*_VB the underscore splits word from tag: the wildcard turns the word into the
// pattern ^walk.*$, and the tag is bound as ^VB$ when case is ignored but compared by = when case
// counts.
TEST(QueryProcessor, WorkedExamplesGiveTheirTermsAndBinds)
{
    // The flags are positional: whole words, case, regex.
    const Flags wordsNoCase{true, false, false};
    const Flags wordsCase{true, true, false};
    const Flags noWords{false, false, false};
    // An equality bind is plain text with its escape removed, so a\_b is bound as a_b, while a
    // pattern bind keeps the backslash. Without whole words the pattern has no ^ and $. Only the
    // first two underscores split: ice_NN_ice_cream leaves ice_cream as the headword.
    const TermCase cases[] = {
        {"walk", wordsNoCase, {"LEX0.type_lc = ?", J0}, {"walk"}},
        {"Walk", wordsCase, {"LEX0.type = ?", J0}, {"Walk"}},
        {"well-known", wordsNoCase, {"LEX0.type_lc = ?", J0}, {"well-known"}},
        {"well-known", noWords, {"LEX0.type_lc REGEXP ?", J0}, {"well\\-known"}},
        {"walk*_VB", wordsNoCase, {"LEX0.type_lc REGEXP ?", J0, "LEX0.pos REGEXP ?", J0}, {"^walk.*$", "^VB$"}},
        {"walk*_VB", wordsCase, {"LEX0.type REGEXP ?", J0, "LEX0.pos = ?", J0}, {"^walk.*$", "VB"}},
        {"[colour,color]", wordsCase, {"LEX0.type REGEXP ?", J0}, {"^((colour)|(color))$"}},
        {"why\\?", wordsNoCase, {"LEX0.type_lc REGEXP ?", J0}, {"^why\\?$"}},
        {"{go}", wordsNoCase, {"LEX0.headword REGEXP ?", J0}, {"^go$"}},
        {"^walk(s|ed)?$", {true, false, true}, {"LEX0.type_lc REGEXP ?", J0}, {"^walk(s|ed)?$"}},
        {"a?", noWords, {"LEX0.type_lc REGEXP ?", J0}, {"a."}},
        // edge cases
        {"Walk", wordsNoCase, {"LEX0.type_lc = ?", J0}, {"walk"}},
        {"e.g.", wordsNoCase, {"LEX0.type_lc = ?", J0}, {"e.g."}},
        {"e.g.", noWords, {"LEX0.type_lc REGEXP ?", J0}, {"e\\.g\\."}},
        {"x_PRP$", wordsNoCase, {"LEX0.type_lc = ?", J0, "LEX0.pos REGEXP ?", J0}, {"x", "^PRP\\$$"}},
        {"x_PRP$", wordsCase, {"LEX0.type = ?", J0, "LEX0.pos = ?", J0}, {"x", "PRP$"}},
        {"AT&T", noWords, {"LEX0.type_lc REGEXP ?", J0}, {"AT\\&T"}},
        {"1,000", wordsNoCase, {"LEX0.type_lc REGEXP ?", J0}, {"^1,000$"}},
        {"a\\_b", wordsNoCase, {"LEX0.type_lc = ?", J0}, {"a_b"}},
        {"a\\_b", {true, false, true}, {"LEX0.type_lc REGEXP ?", J0}, {"a\\_b"}},
        {"ran_VBD_run",
         wordsCase,
         {"LEX0.type = ?", J0, "LEX0.pos = ?", J0, "LEX0.headword = ?", J0},
         {"ran", "VBD", "run"}},
        {"walk_VB", {true, false, true}, {"LEX0.type_lc REGEXP ?", J0, "LEX0.pos REGEXP ?", J0}, {"walk", "VB"}},
        {"walk", {true, false, true}, {"LEX0.type_lc REGEXP ?", J0}, {"walk"}}, // regex adds no anchors
        {"[walk*,run]", noWords, {"LEX0.type_lc REGEXP ?", J0}, {"((walk.*)|(run))"}},
        {"[abc]", noWords, {"LEX0.type_lc REGEXP ?", J0}, {"((abc))"}},
        {"a#b", wordsNoCase, {"LEX0.type_lc REGEXP ?", J0}, {"^a\\#b$"}},
        {"\\[x\\,y\\]", noWords, {"LEX0.type_lc REGEXP ?", J0}, {"\\[x\\,y\\]"}},
        {"[a\\,b,c]", noWords, {"LEX0.type_lc REGEXP ?", J0}, {"((a\\,b)|(c))"}},
        {"\\*+", noWords, {"LEX0.type_lc REGEXP ?", J0}, {"\\*.+"}},
        {"*", wordsNoCase, {"LEX0.type_lc REGEXP ?", J0}, {"^.*$"}},
        {"{a_b}", wordsCase, {"LEX0.headword = ?", J0}, {"a_b"}}, // braces text is not cut
        {"{}", wordsNoCase, {"LEX0.type_lc = ?", J0}, {"{}"}},    // no headword form
        {"ice_NN_ice_cream",
         wordsCase,
         {"LEX0.type = ?", J0, "LEX0.pos = ?", J0, "LEX0.headword = ?", J0},
         {"ice", "NN", "ice_cream"}},
        {"+ +", wordsNoCase, {}, {}},
    };
    for (const auto &c : cases) {
        QueryProcessor qp(makeParams(QString::fromUtf8(c.query), c.flags));
        const SqlTerms t = qp.generate_query_where_terms_and_bind_values(QString::fromUtf8(c.query), "LEX", "R");
        EXPECT_EQ(t.terms, c.terms) << c.query;
        EXPECT_EQ(t.bind_values, c.binds) << c.query;
    }
}

// The number in an alias is the word's position in the expanded string, so neighbouring words and
// words with a gap between them need different aliases.
TEST(QueryProcessor, ComponentsAreJoinedToTheirOwnPosition)
{
    QueryProcessor qp(makeParams("the * {go}", {}));
    EXPECT_EQ(strings(qp), QStringList({"the {go}", "the + {go}"}));
    SqlTerms t = qp.generate_query_where_terms_and_bind_values("the {go}", "LEX", "R");
    EXPECT_EQ(t.terms, QStringList({"LEX0.type_lc = ?", J0, "LEX1.headword REGEXP ?", "LEX1.type_id = R1.type_id"}));
    EXPECT_EQ(t.bind_values, QStringList({"the", "^go$"}));
    // The + takes position 1 without adding a term or a bind, so {go} moves from LEX1 and R1 to
    // LEX2 and R2.
    t = qp.generate_query_where_terms_and_bind_values("the + {go}", "LEX", "R");
    EXPECT_EQ(t.terms, QStringList({"LEX0.type_lc = ?", J0, "LEX2.headword REGEXP ?", "LEX2.type_id = R2.type_id"}));
    EXPECT_EQ(t.bind_values, QStringList({"the", "^go$"}));
    // the engine's prefixes are used as given
    t = qp.generate_query_where_terms_and_bind_values("a b", "L", "C");
    EXPECT_EQ(t.terms,
              QStringList({"L0.type_lc = ?", "L0.type_id = C0.type_id", "L1.type_lc = ?", "L1.type_id = C1.type_id"}));
}

// An inner * may match no word or one word, so each one doubles the number of query strings, while
// the length counts every gap as filled.
TEST(QueryProcessor, AlternativesGapsAndLengths)
{
    // lengths runs parallel to orStrings, not to queryStrings: "a * b" has one length, 3, but two
    // query strings. Repeated alternatives stay in orStrings and lengths and are dropped only from
    // queryStrings.
    struct Case {
        const char *query;
        QStringList orStrings;
        QStringList queryStrings;
        QList<int> lengths;
    };
    // "a * * b" has four combinations, but filling either gap alone gives the same "a + b", so
    // three strings remain. A gap at the start stays as written; at the end one * is cut, yet
    // still counts in the length. "a  b" and "a b" count as the same string and the first spelling
    // is kept.
    const Case cases[] = {
        {"cat||dog", {"cat", "dog"}, {"cat", "dog"}, {1, 1}},
        {"a\\||b", {"a||b"}, {"a||b"}, {1}},
        {"a|\\|b", {"a||b"}, {"a||b"}, {1}},
        {" walk * ", {"walk *"}, {"walk"}, {2}},
        {"* walk", {"* walk"}, {"* walk"}, {2}},
        {"walk * *", {"walk * *"}, {"walk *"}, {3}},
        {"a * b", {"a * b"}, {"a b", "a + b"}, {3}},
        {"a * b * c", {"a * b * c"}, {"a b c", "a b + c", "a + b c", "a + b + c"}, {5}},
        {"a * * b", {"a * * b"}, {"a b", "a + b", "a + + b"}, {4}}, // a + b once
        {"cat||dog||cat||a  b||a b", {"cat", "dog", "cat", "a  b", "a b"}, {"cat", "dog", "a  b"}, {1, 1, 1, 2, 2}},
        {"a||b c", {"a", "b c"}, {"a", "b c"}, {1, 2}},
        {"a||  ||b", {"a", "b"}, {"a", "b"}, {1, 1}}, // empty alternatives are dropped
        {"", {}, {}, {}},
    };
    for (const auto &c : cases) {
        QueryProcessor qp(makeParams(QString::fromUtf8(c.query), {}));
        EXPECT_EQ(qp.get_query_or_strings(), c.orStrings) << c.query;
        EXPECT_EQ(strings(qp), c.queryStrings) << c.query;
        EXPECT_EQ(qp.get_query_lengths(), c.lengths) << c.query;
    }
    // Components are split at runs of spaces and tabs, and + is a component of its own.
    EXPECT_EQ(QueryProcessor::get_query_components("  a \t+  b "), QStringList({"a", "+", "b"}));
    EXPECT_EQ(QueryProcessor::get_query_length("a + b"), 3);
}

// With n inner gaps there are 2^n strings: 12 gaps give 4096 and are accepted, 13 would give 8192
// and are refused with an error instead of a shortened list.
TEST(QueryProcessor, RefusesAnExplosionOfOptionalGaps)
{
    QString query = "a";
    for (int i = 0; i < 12; ++i)
        query += " * a";
    EXPECT_EQ(strings(QueryProcessor(makeParams(query, {}))).size(), 4096);
    auto tooMany = QueryProcessor(makeParams(query + " * a", {})).get_query_strings();
    ASSERT_FALSE(tooMany);
    EXPECT_TRUE(tooMany.errorText().contains("optional gaps"));
    // 2^5000 fits no integer type, so the refusal must not depend on computing the full count or
    // on building the strings first.
    query = "a";
    for (int i = 0; i < 5000; ++i)
        query += " * a";
    EXPECT_FALSE(QueryProcessor(makeParams(query, {})).get_query_strings());
}

namespace {
// Both spans are 2, which is where R0.id - 2 and R0.id + 2 in the expected SQL come from.
ContextParams contextParams(const QString &query, bool orCondition, bool notInContext = false)
{
    ContextParams c;
    c.search_query = query;
    c.span_left = 2;
    c.span_right = 2;
    c.or_condition = orCondition;
    c.not_in_context = notInContext;
    return c;
}
} // namespace

// In OR mode one lexicon and corpus pair is enough, as a single row matching either word satisfies
// the condition. AND mode needs a pair for each term, because one corpus row cannot be two
// different words. The window is measured from R0, the first position of the hit, and the doc_id
// comparison keeps it from reaching into a neighbouring document.
TEST(QueryProcessor, ContextConditionInOrAndAndMode)
{
    struct Case {
        const char *terms;
        bool orCondition;
        bool notInContext;
        const char *sql;
        QStringList binds;
    };
    // The SQL is compared as exact text, spaces included. For walk_VB||run the word and its tag
    // are grouped in their own brackets, and the binds follow in the same order: walk, ^VB$, run.
    // Negation only puts NOT in front of EXISTS.
    const Case cases[] = {
        {"other||media",
         true,
         false,
         "EXISTS (SELECT 1 FROM lexicon AS CLEX0,corpus AS CC0 WHERE (CLEX0.type_lc = ? OR CLEX0.type_lc = ?) AND "
         "(CLEX0.type_id = CC0.type_id) AND (CC0.id BETWEEN R0.id - 2 AND R0.id + 2) AND (CC0.doc_id = R0.doc_id))",
         {"other", "media"}},
        {"other||media",
         false,
         false,
         "EXISTS (SELECT 1 FROM lexicon AS CLEX0,corpus AS CC0,lexicon AS CLEX1,corpus AS CC1 WHERE "
         "(CLEX0.type_lc = ? AND CLEX0.type_id = CC0.type_id AND (CC0.id BETWEEN R0.id - 2 AND R0.id + 2) AND "
         "(CC0.doc_id = R0.doc_id)) AND (CLEX1.type_lc = ? AND CLEX1.type_id = CC1.type_id AND "
         "(CC1.id BETWEEN R0.id - 2 AND R0.id + 2) AND (CC1.doc_id = R0.doc_id)))",
         {"other", "media"}},
        {"walk_VB||run",
         true,
         false,
         "EXISTS (SELECT 1 FROM lexicon AS CLEX0,corpus AS CC0 WHERE ((CLEX0.type_lc = ? AND CLEX0.pos REGEXP ?) OR "
         "CLEX0.type_lc = ?) AND (CLEX0.type_id = CC0.type_id) AND (CC0.id BETWEEN R0.id - 2 AND R0.id + 2) AND "
         "(CC0.doc_id = R0.doc_id))",
         {"walk", "^VB$", "run"}},
        {"other||media",
         true,
         true,
         "NOT EXISTS (SELECT 1 FROM lexicon AS CLEX0,corpus AS CC0 WHERE (CLEX0.type_lc = ? OR CLEX0.type_lc = ?) AND "
         "(CLEX0.type_id = CC0.type_id) AND (CC0.id BETWEEN R0.id - 2 AND R0.id + 2) AND (CC0.doc_id = R0.doc_id))",
         {"other", "media"}},
        {"walk *",
         true,
         false, // the trailing gap is dropped as in a search text
         "EXISTS (SELECT 1 FROM lexicon AS CLEX0,corpus AS CC0 WHERE (CLEX0.type_lc = ?) AND "
         "(CLEX0.type_id = CC0.type_id) AND (CC0.id BETWEEN R0.id - 2 AND R0.id + 2) AND (CC0.doc_id = R0.doc_id))",
         {"walk"}},
    };
    for (const auto &c : cases) {
        auto sql = QueryProcessor(contextParams(c.terms, c.orCondition, c.notInContext))
                       .create_sql_context_where_and_bind_values();
        // ASSERT ends the whole test here, since the lines below dereference the result.
        ASSERT_TRUE(sql) << sql.errorText().toStdString();
        EXPECT_EQ(sql->term, QString(c.sql)) << c.terms;
        EXPECT_EQ(sql->bind_values, c.binds) << c.terms;
    }
}

// One unsuitable alternative refuses the whole list, in both modes. "a * b" fails because its gap
// lies between two words, whereas "walk *" in the test above passes because its trailing gap is
// dropped.
TEST(QueryProcessor, ContextTermsMustBeSingleWords)
{
    for (const char *terms : {"", "a b", "a * b", "+", "x||big dog"}) {
        for (bool orCondition : {true, false}) {
            auto sql = QueryProcessor(contextParams(terms, orCondition)).create_sql_context_where_and_bind_values();
            EXPECT_FALSE(sql) << terms;
        }
    }
    auto sql = QueryProcessor(contextParams("x||big dog", true)).create_sql_context_where_and_bind_values();
    // The message quotes only the offending alternative, not the full context text.
    EXPECT_EQ(sql.errorText(), QString("Each context term must be a single word: \"big dog\"."));
}
