// The builder of the n-gram base table ngram_<n>: one row per occurrence, an index on each slot's type id, and
// the ngram_<n>_info row.
#pragma once

#include "engines/ngram/ngram_occurrences.h"
#include "engines/ngram/ngram_params.h"
#include "engines/result_cache.h"
#include "result.h"

#include <functional>

class Database;
class NgramLexicon;
struct Progress;

// Created per search from a copy of the base record; runs on the search's thread and connection, inside the
// caller's transaction, so that a build cut short leaves the previous tables and their info row as they were.
class CreateNGramList {
public:
    explicit CreateNGramList(const NgramParams &params) : m_params(params) {}

    // Whether ngram_<n> exists and its info row holds the current only_true_ngrams, ngram_size and list_type.
    bool check_for_matching_ngram_list(Database &db) const;
    // Drops and creates ngram_<n> and ngram_<n>_info, reads the corpus once and writes a row per occurrence (its
    // slots' list-type columns, document and type id), handing each occurrence to `sink` as well, calls
    // `rowsWritten` (when given), then creates the slot indexes and writes the info row last. Fails with the
    // database's message, on cancellation, or for a corpus row whose type id the lexicon lacks; `times` (when given)
    // gets the two steps' seconds.
    Status start(Database &db, const NgramLexicon &lexicon, NgramSink &sink, const Progress *progress,
                 NgramTimes *times = nullptr, const std::function<void()> &rowsWritten = {});

private:
    CacheRule rule() const;

    NgramParams m_params;
};
