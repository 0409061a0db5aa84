// Implements the parameter records of a search start and its guards.
#include "engines/search_start.h"

#include "query/query_processor.h"
#include "query/term_list.h"

#include <algorithm>

// Turns a tool's copied settings into the records a search runs on, then checks whether that
// search may start. The guard takes the finished Params, so the records are built first and its
// tests see the joined term list when that has replaced the typed text.
SearchRecords build_search_records(const SearchInputs &in)
{
    SearchRecords r;
    r.params.corpus_path = in.corpus_path;
    r.params.search_query = in.search_text.trimmed();
    r.params.search_with_words = in.words;
    r.params.search_with_case = in.case_sensitive;
    r.params.search_with_regex = in.regex;
    r.params.list_types = in.list_types;
    r.params.list_type = in.list_type.toLower();

    r.context.search_query = join_terms(in.context_terms);
    r.context.search_with_words = in.context_words;
    r.context.search_with_case = in.context_case;
    r.context.search_with_regex = in.context_regex;
    // With span_from 5 and span_to 2, swapping gives 2 on the left and 5 on the right.
    r.context.span_left = in.swap_spans ? in.span_to : in.span_from;
    r.context.span_right = in.swap_spans ? in.span_from : in.span_to;
    r.context.not_in_context = in.not_in_context;
    r.context.or_condition = in.or_condition;

    r.sql.search_query = join_terms(in.sql_conditions);

    if (in.adv_search && in.list_search)
        r.params.search_query = join_terms(in.search_terms);
    r.params.use_context = in.adv_search && in.context_search;
    r.params.use_sql = in.adv_search && in.sql_search;
    return r;
}

QString search_guard_message(const SearchGuards &guards, const Params &params)
{
    // The first failing guard decides the message, so the query is parsed only after the cheap
    // tests have passed.
    if (guards.running)
        return kWaitMessage;
    if (params.corpus_path.isEmpty())
        return kNoCorpusMessage;
    if (guards.refuse_empty_query && params.search_query.trimmed().isEmpty())
        return kNoSearchTermMessage;
    if (guards.size_limit >= 0) {
        // The longest query counts: lengths 2 and 6 against a limit of 5 are refused. No lengths
        // count as 0, which passes.
        const QList<int> lengths = QueryProcessor(params).get_query_lengths();
        const int largest = lengths.isEmpty() ? 0 : *std::max_element(lengths.begin(), lengths.end());
        if (largest > guards.size_limit)
            return guards.size_message;
    }
    return {};
}
