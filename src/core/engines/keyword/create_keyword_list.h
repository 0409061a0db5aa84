// The keyword list builder: joins a target and a reference word list, computes keyness and effect size,
// filters, orders and rounds the rows, and writes them as `keywordlist` with its `keywordlist_info` row.
#pragma once

#include "engines/keyword/keyword_params.h"
#include "result.h"

#include <vector>

class Database;
struct RunContext;
struct WordListResult;

// Built for one run on the run's thread from the two word lists the word list engine returned (rows in
// stored order, whole-corpus counts), which it only reads and must outlive it. Nothing is cached: every
// write() replaces both tables.
class CreateKeywordList {
public:
    CreateKeywordList(const KeywordListParams &params, const WordListResult &target, const WordListResult &reference);

    // The rows of `keywordlist` in stored order (likelihood, largest first; rank 0): the join on the list
    // type's key, the sign filter (positive or negative keywords), both measures, both thresholds and the
    // rounding. No I/O.
    std::vector<KeywordListRow> rows() const;

    // Drops and creates `keywordlist` and `keywordlist_info` and writes the rows (as rows() gives them)
    // and the info row in one transaction on the target's connection. A failure warns through ctx with
    // the fixed sentence of the step that failed and rolls back, leaving the previous tables; so does a
    // cancel. Returns whether the tables were written.
    bool write(Database &target, const std::vector<KeywordListRow> &rows, RunContext &ctx) const;

    // The counts of the info row, for the result record.
    void copyCounts(KeywordListResult &result) const;

private:
    const KeywordListParams &m_params;
    const WordListResult &m_target;
    const WordListResult &m_reference;
};

// Drops both tables and creates an empty `keywordlist` without info row: what a run that could make no
// list leaves, so that no earlier list stays behind as if it were this run's.
Status clear_keyword_tables(Database &target);
