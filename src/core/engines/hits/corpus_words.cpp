// Cuts the search texts of a search as its corpus cuts words.
#include "engines/hits/corpus_words.h"

#include "db/corpus_schema.h"
#include "query/dictionary_terms.h"
#include "tokens/word_breaks.h"

// Gates the rewriting of search texts in place: the corpus description is read again on each call,
// and a failed read counts as no.
bool corpus_has_dictionary_words(Database &db)
{
    auto info = corpus_schema::read_corpus_info(db);
    return info && info->value(kWordBreaksKey).toString() == kDictionaryWordBreaks;
}

void cut_search_as_corpus(Database &db, Params &params, ContextParams &context)
{
    if (!corpus_has_dictionary_words(db))
        return;
    // Constructed only after the check has passed, then shared by both texts.
    DictionaryWordBreaker breaker;
    params.search_query = cut_terms_by_dictionary(params.search_query, params.search_with_regex, breaker);
    context.search_query = cut_terms_by_dictionary(context.search_query, context.search_with_regex, breaker);
}

void cut_search_as_corpus(Database &db, Params &params)
{
    // A default context fills the other overload's parameter and is dropped on return.
    ContextParams none;
    cut_search_as_corpus(db, params, none);
}
