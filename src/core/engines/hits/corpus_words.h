// The search texts of a search as its corpus cuts words: on a corpus built with dictionary word breaks, a typed
// term of a script written without spaces stands for the phrase of its dictionary words.
#pragma once

#include "query/params.h"

class Database;

// Whether the corpus' description names dictionary word breaks (corpus_info word_breaks "dictionary"). False
// for a corpus without that column (every corpus built without the option, word-list corpora) or whose
// description cannot be read.
bool corpus_has_dictionary_words(Database &db);

// The main and the context search texts cut as the corpus cuts its words (query/dictionary_terms.h), each in
// its own Regex mode; unchanged on any other corpus. The cache rules compare the texts as typed: call this on
// copies handed to the query language, never on the records a result table is keyed by.
void cut_search_as_corpus(Database &db, Params &params, ContextParams &context);
// The same for a search without context terms.
void cut_search_as_corpus(Database &db, Params &params);
