// Search start: the parameter records from a tool's settings and the guards in their order.
#include "engines/search_start.h"

#include <gtest/gtest.h>

namespace {

// Checks what happens before a search starts: which message refuses it, and how the settings of a
// tool become the parameter, context and SQL records. The guard test runs a table of cases through
// search_guard_message, where an empty text means the search may start. The record test changes
// one set of inputs step by step and rebuilds the records after each step, so later checks depend
// on the earlier changes.
const QString kSpanMessage = QStringLiteral("The number of search terms exceeds the span size setting.");

TEST(SearchStart, GuardsApplyInOrderWithTheirTexts)
{
    struct Case {
        const char *name;
        SearchGuards guards;
        QString corpus, query, expected;
    };
    const SearchGuards sized{false, true, 2, kSpanMessage};
    // The first rows break several guards at once, so they fix the order as well as the texts. The
    // term limit applies to the longest alternative: "a b||c d e" has alternatives of 2 and 3
    // terms, and 3 exceeds the limit of 2, while "a b||c" just fits.
    const std::vector<Case> cases = {
        {"running beats everything", {true, true, 2, kSpanMessage}, "", "", kWaitMessage},
        {"no corpus before empty query", sized, "", "", kNoCorpusMessage},
        {"empty query", sized, "c.db", "  ", kNoSearchTermMessage},
        {"empty query allowed", {false, false, -1, {}}, "c.db", "", QString()},
        {"longest alternative too long", sized, "c.db", "a b||c d e", kSpanMessage},
        {"at the limit", sized, "c.db", "a b||c", QString()},
        {"size 0 refuses every query", {false, true, 0, kSpanMessage}, "c.db", "a", kSpanMessage},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Params p;
        p.corpus_path = c.corpus;
        p.search_query = c.query;
        EXPECT_EQ(search_guard_message(c.guards, p), c.expected);
    }
}

TEST(SearchStart, RecordsFollowAdvancedSearchAndTextDirection)
{
    SearchInputs in;
    in.corpus_path = "c.db";
    in.search_text = "  dog  ";
    in.list_type = "Type+POS";
    in.search_terms = {" cat ", "bird"};
    in.context_terms = {" the ", "a"};
    in.sql_conditions = {R"( ["docs", "doc_id = 1", "doc_id"] )"};
    in.span_from = 2;
    in.span_to = 7;
    in.list_search = in.context_search = in.sql_search = true;

    // Adv Search off: the search box, and no context or SQL condition even though they are set up.
    SearchRecords r = build_search_records(in);
    EXPECT_EQ(r.params.search_query, "dog");
    EXPECT_EQ(r.params.list_type, "type+pos");
    EXPECT_FALSE(r.params.use_context);
    EXPECT_FALSE(r.params.use_sql);
    EXPECT_EQ(r.context.search_query, "the||a");
    EXPECT_EQ(r.sql.search_query, R"(["docs", "doc_id = 1", "doc_id"])");
    EXPECT_EQ(std::pair(r.context.span_left, r.context.span_right), std::pair(2, 7));

    in.adv_search = true;
    // Swapping exchanges the two sides, so the span 2 and 7 is recorded as 7 and 2.
    in.swap_spans = true;
    r = build_search_records(in);
    EXPECT_EQ(r.params.search_query, "cat||bird");
    EXPECT_TRUE(r.params.use_context);
    EXPECT_TRUE(r.params.use_sql);
    EXPECT_EQ(std::pair(r.context.span_left, r.context.span_right), std::pair(7, 2));

    // With the list off, the query comes from the search box again even in advanced mode; the SQL
    // condition has its own switch and stays on.
    in.list_search = in.context_search = false;
    r = build_search_records(in);
    EXPECT_EQ(r.params.search_query, "dog");
    EXPECT_FALSE(r.params.use_context);
    EXPECT_TRUE(r.params.use_sql);
}

} // namespace
