// The generated SQL run on a small tagged corpus: each query finds the hits a reader expects.
#include "query/query_processor.h"
#include "query_test_support.h"

#include <QRandomGenerator>
#include <functional>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs search texts against a small tagged corpus and compares either the ordered hits, written as
// document id, colon and matched tokens, or the text of the refusal. The suite builds one corpus
// file and adds a table of document metadata; the fixture then opens a new connection to that file
// before each test. Most cases go through search(), which copies a query and a Flags value into
// Params and can pass context and metadata parameters along. The tests share the file, so a test
// that changed its tables would alter what the later ones find.
struct Flags {
    // The order of the three fields matters: the constants below and the inline {true, true, true}
    // fill them by position, and as each is a bool, a swap would compile and quietly change the
    // cases.
    bool words = true;
    bool caseOn = false;
    bool regex = false;
};

class QuerySearch : public ::testing::Test {
protected:
    // GoogleTest calls this once, before the first test of the suite, so the corpus is built a
    // single time. If the build fails, the assertion returns before s_path is set.
    static void SetUpTestSuite()
    {
        // Held by pointer so that TearDownTestSuite decides when the directory goes, instead of
        // leaving it to the destruction of static objects at exit.
        s_dir = new QTemporaryDir;
        auto path = build_test_corpus(s_dir->path(), "query", query_test_documents(), true);
        ASSERT_TRUE(path) << path.errorText().toStdString();
        s_path = *path;
        auto db = Database::open(s_path, OpenMode::ReadWrite);
        ASSERT_TRUE(db);
        // The ids 0 to 2 match the corpus documents, which lets doc_id link the two tables.
        // Document 1 has a NULL author for the IS NULL case, 'O''Neil' stores a name with a quote
        // in it, and the column "first author" has a space, so a condition can reach it only in
        // double quotes.
        ASSERT_TRUE(
            db->exec("CREATE TABLE meta_docs (doc_id INTEGER, genre TEXT, year INTEGER, \"first author\" TEXT);"
                     "INSERT INTO meta_docs VALUES (0, 'news', 1999, 'Ann'), (1, 'blog', 2004, NULL), "
                     "(2, 'news', 2010, 'O''Neil');"));
    }
    // Deleting the QTemporaryDir also removes the directory from disk, with the files in it.
    static void TearDownTestSuite() { delete s_dir; }

    void SetUp() override
    {
        auto db = Database::open(s_path, OpenMode::ReadWrite);
        ASSERT_TRUE(db);
        m_db.emplace(std::move(*db));
    }

    // Null for context or sql means a search without that part. The flags reach the main query
    // alone; a context carries its own set in ContextParams.
    Result<QStringList> search(const QString &query, Flags f, const ContextParams *context = nullptr,
                               const SQLParams *sql = nullptr)
    {
        Params p;
        p.search_query = query;
        p.search_with_words = f.words;
        p.search_with_case = f.caseOn;
        p.search_with_regex = f.regex;
        return run_test_search(*m_db, p, context, sql);
    }

    static QTemporaryDir *s_dir;
    static QString s_path;
    // Optional because the fixture object exists before SetUp has opened the connection.
    std::optional<Database> m_db;
};

QTemporaryDir *QuerySearch::s_dir = nullptr;
QString QuerySearch::s_path;

const Flags kWords{true, false, false};
const Flags kWordsCase{true, true, false};
const Flags kNoWords{false, false, false};
// Regex mode is used with words on, yet the pattern is not tied to the whole token: in the
// underscore test a\_b also finds "a_bc" under these flags.
const Flags kRegex{true, false, true};

} // namespace

TEST_F(QuerySearch, WorkedExamplesAndEdgeCasesFindTheExpectedHits)
{
    struct Case {
        const char *query;
        Flags flags;
        // Compared as a list, so order and duplicates count: "cat||dog" expects 2:cat before the
        // two 0:dog hits, following the alternatives and not the documents.
        QStringList hits;
    };
    // Several rows guard against a character being read with its regex meaning. The corpus holds
    // "exgy" and "whyx", which e.g. and why\? must not find, and *_PRP$ gives "his" while *_PRP
    // gives "he", so the $ belongs to the tag. In wildcard mode ? stands for exactly one
    // character: a? finds "cat" but not "media", where nothing follows the a. Between two tokens *
    // may stay empty, as "the goes" and "the dog went" show. Without the case flag the tag ignores
    // case too, so *_nn finds nouns, and with it none.
    const Case cases[] = {
        {"walk", kWords, {"0:Walk", "2:walk"}},
        {"Walk", kWordsCase, {"0:Walk"}},
        {"well-known", kWords, {"1:well-known"}},
        {"well-known", kNoWords, {"1:well-known"}},
        {"walk*_VB", kWords, {"0:Walk", "2:walk"}},
        {"walk*_VB", kWordsCase, {"2:walk"}},
        {"[colour,color]", kWordsCase, {"1:colour", "1:color"}},
        {"[colour,color]", kWords, {"1:colour", "1:color", "1:Colour"}},
        {"why\\?", kWords, {"1:why?"}},
        {"{go}", kWords, {"0:went", "1:goes", "2:go"}},
        {"the * {go}", kWords, {"1:the goes", "2:the go", "0:the dog went"}},
        {"cat||dog", kWords, {"2:cat", "0:dog", "0:dog"}},
        {"^walk(s|ed)?$", kRegex, {"0:Walk", "0:walks", "1:walked", "2:walk"}},
        {"a?", kNoWords, {"0:Walk", "0:said", "0:walks", "1:walked", "2:walk", "2:cat"}},
        {"e.g.", kWords, {"0:e.g."}},
        {"e.g.", kWordsCase, {"0:e.g."}},
        {"e.g.", kNoWords, {"0:e.g."}},
        {"*_PRP$", kWords, {"0:his"}},
        {"*_PRP$", kWordsCase, {"0:his"}},
        {"*_PRP", kWords, {"0:he"}},
        {"1,000", kWords, {"1:1,000"}},
        {"1,000", kNoWords, {"1:1,000"}},
        {"a_b", kWords, {}},
        {"walk_VB", kRegex, {"0:Walk", "0:walks", "1:walked", "2:walk"}}, // VB unanchored
        {"walk *", kWords, {"0:Walk", "2:walk"}},
        {"* walk", kWords, {"2:media walk"}},
        {"went_VBD_go", kWords, {"0:went"}},
        {"went_VBD_walk", kWords, {}},
        {"*_nn", kWords, {"0:dog", "0:dog", "0:home", "0:exgy", "1:b", "1:whyx", "1:colour", "1:color", "2:cat"}},
        {"*_nn", kWordsCase, {}},
        {"colour", kNoWords, {"1:colour", "1:colours", "1:Colour"}},
        {"\\p{Lu}", {true, true, true}, {"0:Walk", "1:Colour"}},
        {"a\\||b", kWords, {}},
    };
    for (const auto &c : cases) {
        auto hits = search(QString::fromUtf8(c.query), c.flags);
        // A fatal assertion, since the next line dereferences the result and a failed one has no
        // hits to give. The comparison after it does not stop the loop, so one run reports each
        // wrong row.
        ASSERT_TRUE(hits) << c.query << ": " << hits.errorText().toStdString();
        EXPECT_EQ(*hits, c.hits) << c.query;
    }
}

TEST_F(QuerySearch, EscapedUnderscoreFindsATypeWithAnUnderscore)
{
    // Tagged text cannot hold a type with "_", so this corpus takes letters and "_" as tokens.
    auto path = build_test_corpus(s_dir->path(), "underscore", {"a_b a b x_y a_bc"}, false);
    ASSERT_TRUE(path) << path.errorText().toStdString();
    // A connection of its own, because m_db points at the shared tagged corpus.
    auto db = Database::open(*path, OpenMode::ReadWrite);
    ASSERT_TRUE(db);
    struct Case {
        const char *query;
        Flags flags;
        QStringList hits;
    };
    // The doubled backslash is C++ spelling; the search text is a\_b. Escaped, the underscore is
    // part of the type: word mode finds "a_b" alone, and substring and regex mode add "a_bc".
    // Unescaped, it splits type from POS and nothing matches.
    const Case cases[] = {
        {"a\\_b", kWords, {"0:a_b"}},
        {"a\\_b", kWordsCase, {"0:a_b"}},
        {"a\\_b", kNoWords, {"0:a_b", "0:a_bc"}},
        {"a\\_b", kRegex, {"0:a_b", "0:a_bc"}},
        {"a_b", kWords, {}}, // type "a" with POS "b"
    };
    // Params are filled here by hand because search() runs on m_db.
    for (const auto &c : cases) {
        Params p;
        p.search_query = c.query;
        p.search_with_words = c.flags.words;
        p.search_with_case = c.flags.caseOn;
        p.search_with_regex = c.flags.regex;
        auto hits = run_test_search(*db, p);
        ASSERT_TRUE(hits) << c.query << ": " << hits.errorText().toStdString();
        EXPECT_EQ(*hits, c.hits) << c.query;
    }
}

// A part that gives no usable pattern is refused before any statement runs, with a message about what was
// typed (never the generated pattern); the main search and the context terms alike.
TEST_F(QuerySearch, InvalidPatternsAreRefusedInTheTermsOfTheSearchText)
{
    struct Case {
        const char *query;
        Flags flags;
        const char *message;
    };
    // The message quotes the part at fault and not the whole search: "the x_[VB" is reported as
    // "x_[VB", and "cat||]a[" as "]a[". Positions count from 1 in the typed text, so the
    // parenthesis missing from the five characters of "walk(" is reported at character 6.
    const Case cases[] = {
        {"[abc", kWords, "In \"[abc\" a \"[\" has no closing \"]\"."},
        {"[abc", kNoWords, "In \"[abc\" a \"[\" has no closing \"]\"."},
        {"the x_[VB", kWords, "In \"x_[VB\" a \"[\" has no closing \"]\"."},
        {"cat||]a[", kWords, "In \"]a[\" a \"[\" has no closing \"]\"."},
        {"[a,b]x[c,d]", kWords, "\"[a,b]x[c,d]\" holds more than one group of alternatives in square brackets"},
        {"[]", kWords, "\"[]\" holds square brackets without alternatives between them"},
        {"walk(", kRegex, "\"walk(\" is not a valid regular expression: missing closing parenthesis (at character 6)."},
        {"*a", kRegex, "\"*a\" is not a valid regular expression: quantifier does not follow a repeatable item"},
    };
    for (const Case &c : cases) {
        auto hits = search(c.query, c.flags);
        ASSERT_FALSE(hits) << c.query;
        EXPECT_TRUE(hits.errorText().startsWith(QString::fromUtf8(c.message))) << hits.errorText().toStdString();
        // None of the queries above contains a $, so one in the message could only have come from
        // the generated pattern.
        EXPECT_FALSE(hits.errorText().contains("$")) << hits.errorText().toStdString();

        // The same text now serves as a context term beside the valid main query "the", so a
        // refusal must come from the context. The case flag is not copied, as it is off in each of
        // these rows.
        ContextParams context;
        context.search_query = c.query;
        context.search_with_words = c.flags.words;
        context.search_with_regex = c.flags.regex;
        context.span_left = context.span_right = 2;
        hits = search("the", kWords, &context);
        ASSERT_FALSE(hits) << c.query;
        EXPECT_TRUE(hits.errorText().startsWith(QString::fromUtf8(c.message))) << hits.errorText().toStdString();
    }
    // Near misses that must stay accepted: a closing bracket without an opening one, an escaped
    // opening bracket, and an escaped comma inside a group. Only acceptance is checked here, not
    // the hits.
    for (const char *usable : {"[a,b]", "a]", "\\[a", "[a\\,b]"})
        EXPECT_TRUE(search(usable, kWords)) << usable;
}

TEST_F(QuerySearch, ContextWindowsInOrAndAndModeStayInsideTheDocument)
{
    struct Case {
        const char *main;
        const char *terms;
        bool orCondition;
        bool notInContext;
        QStringList hits;
    };
    // walk* has four hits: 0:Walk, 0:walks, 1:walked and 2:walk. "walked" has both terms near it,
    // "walk" in document 2 has just "media", and the two in document 0 have neither. Or mode
    // therefore keeps two hits and And mode one, and with notInContext each mode returns exactly
    // the hits it left out before: two and three.
    const Case cases[] = {
        {"walk*", "other||media", true, false, {"1:walked", "2:walk"}},
        {"walk*", "other||media", false, false, {"1:walked"}},
        {"walk*", "other||media", true, true, {"0:Walk", "0:walks"}},
        {"walk*", "other||media", false, true, {"0:Walk", "0:walks", "2:walk"}},
        {"the", "walk_VB||cat", true, false, {"0:the", "2:the"}},
        {"the", "walk_VB||cat", false, false, {"2:the"}},
        // doc 1 ends with "well-known wellxknown" and doc 2 starts with "media": no crossing
        {"media", "well-known", true, false, {}},
        {"media", "well-known", true, true, {"1:media", "2:media"}},
        {"media", "{walk}", true, false, {"1:media", "2:media"}},
    };
    for (const auto &c : cases) {
        ContextParams context;
        context.search_query = c.terms;
        // Two tokens on each side is just wide enough to reach from "media" at the start of
        // document 2 back to "well-known", so the empty result for that pair depends on the
        // document boundary and not on the distance.
        context.span_left = 2;
        context.span_right = 2;
        context.or_condition = c.orCondition;
        context.not_in_context = c.notInContext;
        auto hits = search(c.main, kWords, &context);
        ASSERT_TRUE(hits) << c.main << " / " << c.terms << ": " << hits.errorText().toStdString();
        EXPECT_EQ(*hits, c.hits) << c.main << " / " << c.terms << " or " << c.orCondition << " not " << c.notInContext;
    }
    // the window is one-sided when one span is 0: "other" is 2 before "walked", never after
    ContextParams right;
    right.search_query = "other";
    // With no span on the left, the three tokens on the right must not make up for it. The search
    // succeeds with an empty list, which is not an error.
    right.span_left = 0;
    right.span_right = 3;
    auto hits = search("walked", kWords, &right);
    ASSERT_TRUE(hits);
    EXPECT_TRUE(hits->isEmpty());
}

TEST_F(QuerySearch, MetadataConditionsRestrictHitsWithBoundLiterals)
{
    struct Case {
        const char *conditions;
        QStringList hits;
    };
    // Each condition is a JSON list of table, condition and linking column. The raw strings use
    // the delimiter j because a condition ending in a parenthesis, such as BETWEEN 2000 AND 2010),
    // puts )" into the text, which would close a plain raw string. "the" occurs four times, twice
    // in document 0. BETWEEN includes its bounds, so NOT over 2000 to 2010 drops documents 1
    // (2004) and 2 (2010) and leaves document 0 (1999). LIKE ignores ASCII case, so 'o''%' finds
    // O'Neil, and column names may be written in any case.
    const Case cases[] = {
        {R"j(["docs", "doc_id = 1", "doc_id"])j", {"1:the"}},
        {R"j(["meta_docs", "genre = 'news'", "doc_id"])j", {"0:the", "0:the", "2:the"}},
        {R"j(["meta_docs", "genre = 'news' AND year >= 2000", "doc_id"])j", {"2:the"}},
        {R"j(["meta_docs", "genre IN ('blog', 'x') OR year < 1999.5", "doc_id"])j", {"0:the", "0:the", "1:the"}},
        {R"j(["meta_docs", "NOT (year BETWEEN 2000 AND 2010)", "doc_id"])j", {"0:the", "0:the"}},
        {R"j(["meta_docs", "\"first author\" IS NULL", "doc_id"])j", {"1:the"}},
        {R"j(["meta_docs", "\"first author\" LIKE 'o''%'", "doc_id"])j", {"2:the"}},
        {R"j(["meta_docs", "genre GLOB 'n*' and YEAR > -1", "DOC_ID"])j", {"0:the", "0:the", "2:the"}},
        // several conditions are all required
        {R"j(["meta_docs", "genre = 'news'", "doc_id"]||["docs", "doc_id != 0", "doc_id"])j", {"2:the"}},
        // a condition whose literal contains the separator, escaped as \|\|
        {R"j(["meta_docs", "genre != 'a\|\|b'", "doc_id"])j", {"0:the", "0:the", "1:the", "2:the"}},
    };
    for (const auto &c : cases) {
        SQLParams sql;
        sql.search_query = c.conditions;
        auto hits = search("the", kWords, nullptr, &sql);
        ASSERT_TRUE(hits) << c.conditions << ": " << hits.errorText().toStdString();
        EXPECT_EQ(*hits, c.hits) << c.conditions;
    }
}

TEST_F(QuerySearch, MalformedOrUnsafeMetadataConditionsAreRefusedAndNothingRuns)
{
    struct Case {
        const char *conditions;
        const char *message;
    };
    // Positions count from 1 within the condition, not within the JSON: "doc_id = 1" is ten
    // characters long, so the semicolon after it stands at 11. The left side of a comparison must
    // be a column and the right side a literal, which rules out 1 = 1, subqueries, function calls
    // and column against column. Double quotes mark a name, so "x" is refused as a value.
    const Case cases[] = {
        {"docs, doc_id = 1, doc_id", "is not a list of three texts in JSON"},
        {R"j(["docs", "doc_id = 1"])j", "is not a list of three texts in JSON"},
        {R"j(["docs", 1, "doc_id"])j", "is not a list of three texts in JSON"},
        // one malformed condition among valid ones refuses the whole search
        {R"j(["docs", "doc_id = 1", "doc_id"]||["docs", "doc_id = 1"])j", "is not a list of three texts in JSON"},
        {R"j(["nowhere", "doc_id = 1", "doc_id"])j", "The metadata table \"nowhere\" does not exist"},
        {R"j(["docs AS x, corpus", "doc_id = 1", "doc_id"])j", "does not exist"},
        {R"j(["meta_docs", "year = 1", "genre"])j", "must be a column of both \"meta_docs\" and \"corpus\""},
        {R"j(["meta_docs", "year = 1", "doc_id = 1 OR 1"])j", "must be a column of both"},
        {R"j(["docs", "", "doc_id"])j", "it is empty"},
        {R"j(["docs", "colour = 1", "doc_id"])j", "\"colour\" is not a column of the table \"docs\""},
        {R"j(["docs", "doc_id = 1; DROP TABLE corpus", "doc_id"])j", "\";\" at position 11 is not allowed"},
        {R"j(["docs", "doc_id = 1 OR 1 = 1", "doc_id"])j", "expected a column name but found \"1\""},
        {R"j(["docs", "doc_id = (SELECT 1)", "doc_id"])j", "expected a number or a text in single quotes"},
        {R"j(["docs", "doc_id = doc_id", "doc_id"])j", "expected a number or a text in single quotes"},
        {R"j(["docs", "doc_id = 1 -- comment", "doc_id"])j", "unexpected \"-\" at position 12"},
        {R"j(["docs", "doc_file_name = 'x' | 'y'", "doc_id"])j", "\"|\" at position"},
        {R"j(["docs", "doc_file_name = \"x\"", "doc_id"])j", "expected a number or a text in single quotes"},
        {R"j(["docs", "doc_file_name = 'x", "doc_id"])j", "the quote at position 17 is not closed"},
        {R"j(["docs", "doc_id IN ()", "doc_id"])j", "expected a number or a text"},
        {R"j(["docs", "doc_id BETWEEN 1 OR 2", "doc_id"])j", "expected AND in BETWEEN"},
        {R"j(["docs", "(doc_id = 1", "doc_id"])j", "expected \")\" but found the end"},
        {R"j(["docs", "doc_id = 1)", "doc_id"])j", "unexpected \")\" at position 11"},
        {R"j(["docs", "doc_id", "doc_id"])j", "expected a comparison"},
        {R"j(["docs", "doc_id = 1e", "doc_id"])j", "is not a number"},
        {R"j(["docs", "abs(doc_id) = 1", "doc_id"])j", "\"abs\" is not a column"},
        {R"j(["docs", "doc_id = -x", "doc_id"])j", "expected a number after \"-\""},
        {R"j(["docs", "doc_id IS 1", "doc_id"])j", "expected NULL after IS"},
        {R"j(["docs", "and = 1", "doc_id"])j", "expected a column name but found \"and\""},
    };
    for (const auto &c : cases) {
        SQLParams sql;
        sql.search_query = c.conditions;
        auto hits = search("the", kWords, nullptr, &sql);
        ASSERT_FALSE(hits) << c.conditions;
        // Searches for a fragment anywhere in the message, so the words around it can change
        // without breaking the row.
        EXPECT_TRUE(hits.errorText().contains(QString::fromUtf8(c.message)))
            << c.conditions << "\n  gave: " << hits.errorText().toStdString();
    }
    // One of the conditions held DROP TABLE corpus; had it run, this count would fail.
    auto corpusRows = m_db->scalar("SELECT COUNT(*) FROM corpus");
    ASSERT_TRUE(corpusRows);
    EXPECT_GT(corpusRows->toInt(), 100);

    // Wrapped from the inside out 200 times, which gives a valid condition of 1210 characters. Its
    // depth alone must get it refused, with an error in place of unbounded recursion.
    QString deep = "doc_id = 1";
    for (int i = 0; i < 200; ++i)
        deep = "NOT (" + deep + ")";
    SQLParams sql;
    sql.search_query = QString(R"j(["docs", "%1", "doc_id"])j").arg(deep);
    auto hits = search("the", kWords, nullptr, &sql);
    ASSERT_FALSE(hits);
    EXPECT_TRUE(hits.errorText().contains("nested too deeply"));
}

TEST_F(QuerySearch, MetadataTermsQuoteIdentifiersAndBindLiterals)
{
    SQLParams sql;
    // Two levels of escaping meet here: the raw string leaves '\\' as it is, and JSON turns it
    // into a single backslash, the value bound for ESCAPE.
    sql.search_query =
        R"j(["Meta_Docs", "Genre = 'news' AND (year > -5 OR \"first author\" NOT LIKE 'a%' ESCAPE '\\')", "doc_id"]||["docs", "doc_id IN (1, 2.5, 'x')", "doc_id"])j";
    auto meta = QueryProcessor(sql).create_kwic_sql_meta_elements(*m_db);
    ASSERT_TRUE(meta) << meta.errorText().toStdString();
    // Aliases are numbered by the order of the conditions. Names come back in the spelling of the
    // table, so Meta_Docs and Genre turn into meta_docs and genre.
    EXPECT_EQ(meta->from_items, QStringList({"main.\"meta_docs\" AS META0", "main.\"docs\" AS META1"}));
    // Each condition yields two terms, its own text and the link to R0. The outer parentheses keep
    // an OR inside a condition from spilling over when the terms are joined.
    EXPECT_EQ(
        meta->where_terms,
        QStringList({"(META0.\"genre\" = ? AND (META0.\"year\" > ? OR META0.\"first author\" NOT LIKE ? ESCAPE ?))",
                     "META0.\"doc_id\" = R0.\"doc_id\"", "(META1.\"doc_id\" IN (?, ?, ?))",
                     "META1.\"doc_id\" = R0.\"doc_id\""}));
    // One value per question mark, in reading order over both conditions: four, then three. The
    // minus sign is folded into the number, and whole numbers are bound as integers.
    EXPECT_EQ(meta->bind_values, QVariantList({"news", qint64(-5), "a%", "\\", qint64(1), 2.5, "x"}));
}

TEST_F(QuerySearch, RandomSearchTextsNeverCrashOrHang)
{
    // Arbitrary search texts, context lists and metadata conditions from alphabets rich in the
    // languages' own characters; every case must end, with hits or with an error text, and the
    // SQL the processor writes must never be malformed itself.
    const QString alphabet = QString::fromUtf8("ab \\_*+?[],{}#|^$().-&~:;'\"%\t\n\x7f\u00e9\u00df\U0001F600_ *||");
    // The order is relied on below: indexes 0 to 2 are plain column names and 22 to 26 are the
    // literals from 1 to 'x''y'. A word inserted before them shifts what the grammar picks.
    const QStringList conditionWords = {
        "doc_id",  "token_count", "doc_file_name", "\"doc_id\"", "nope",   "AND", "OR", "NOT", "LIKE", "GLOB",   "IN",
        "BETWEEN", "IS",          "NULL",          "ESCAPE",     "=",      "<>",  "<=", "(",   ")",    ",",      "-",
        "1",       "2.5",         "1e3",           "'a%'",       "'x''y'", "'",   ";",  "--",  "||",   "SELECT", "*"};
    // A fixed seed gives the same 3000 cases on each run, so a failure can be repeated.
    QRandomGenerator rng(20261215);
    int failures = 0;
    for (int i = 0; i < 3000; ++i) {
        QByteArray bytes;
        bytes.append(char(rng.bounded(256)));
        bytes.append(char(rng.bounded(256)));
        // The upper bound is exclusive, so addText(14) adds 0 to 13 pieces and a part can be
        // empty. Raw bytes are drawn from 1 to 255, which keeps zero free as the separator between
        // parts.
        auto addText = [&](int maxLen) {
            const int len = rng.bounded(maxLen);
            for (int k = 0; k < len; ++k) {
                if (rng.bounded(20) == 0)
                    bytes.append(char(rng.bounded(1, 256))); // raw bytes, also invalid UTF-8
                else
                    bytes.append(QString(alphabet.at(rng.bounded(int(alphabet.size())))).toUtf8());
            }
        };
        addText(14);
        // 0 leaves the search text alone, 1 adds a context list, and 2 adds a context list and a
        // condition, so the condition is the third part whenever there is one.
        const int extras = rng.bounded(3);
        if (extras >= 1) {
            bytes.append('\0');
            addText(10);
        }
        if (extras == 2) {
            // a condition from the grammar, then as often as not a token changed to any word
            QStringList tokens;
            // A std::function, because a lambda held in auto could not call itself by name.
            std::function<void(int)> condition = [&](int depth) {
                // From depth 3 on a comparison is forced, which ends the recursion with at most
                // eight comparisons. Kinds 0 and 3 both lead there as well.
                const int kind = depth > 2 ? 0 : rng.bounded(4);
                if (kind == 1) {
                    condition(depth + 1);
                    tokens << (rng.bounded(2) ? "AND" : "OR");
                    condition(depth + 1);
                } else if (kind == 2) {
                    tokens << "NOT"
                           << "(";
                    condition(depth + 1);
                    tokens << ")";
                } else {
                    tokens << conditionWords.at(rng.bounded(3));
                    tokens << QStringList{"=", "<>", "<=", "LIKE", "IN", "BETWEEN", "IS"}.at(rng.bounded(7));
                    if (tokens.last() == "IN")
                        tokens << "("
                               << "1"
                               << ","
                               << "'a%'"
                               << ")";
                    else if (tokens.last() == "BETWEEN")
                        tokens << "-"
                               << "1"
                               << "AND"
                               << "2.5";
                    else if (tokens.last() == "IS")
                        tokens << "NOT"
                               << "NULL";
                    else
                        tokens << conditionWords.at(rng.bounded(22, 27));
                }
            };
            condition(0);
            // About half of the conditions stay as the grammar built them, so valid ones get
            // through as well as broken ones.
            if (rng.bounded(2))
                tokens[rng.bounded(int(tokens.size()))] = conditionWords.at(rng.bounded(int(conditionWords.size())));
            bytes.append('\0');
            bytes.append(tokens.join(' ').toUtf8());
        }
        // The size is passed along because the bytes contain zeros and cannot be measured as a C
        // string.
        const QString error =
            run_query_fuzz_case(*m_db, reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
        if (!error.isEmpty())
            ++failures;
        // A refusal with an error text is a fine outcome. These three phrases are how SQLite
        // complains about a statement, which would mean the processor had written bad SQL. The
        // bytes are printed in hex, as they may hold zeros or invalid UTF-8.
        EXPECT_FALSE(error.contains("syntax error") || error.contains("no such") || error.contains("ambiguous"))
            << bytes.toHex().constData() << ": " << error.toStdString();
    }
    // Not every random text is a valid pattern: errors happen, and they come back as text.
    EXPECT_GT(failures, 0);
    // Fails if each case ended in an error, since the loop would then not have exercised a
    // successful search.
    EXPECT_LT(failures, 3000);
}
