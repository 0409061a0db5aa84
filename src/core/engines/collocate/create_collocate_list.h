// The collocate list builder: the window counts of the node, the corpus frequencies of the word list's forms,
// the measures and filters, and the `collocates` table with its `collocates_info` row.
#pragma once

#include "engines/collocate/collocate_params.h"

#include <optional>
#include <vector>

class Database;
struct RunContext;

// Built for one run on the run's thread from copies of the records. Nothing is cached: every start() replaces
// both tables.
class CreateCollocateList {
public:
    CreateCollocateList(const CollocateParams &params, const ContextParams &context, const SQLParams &sql);

    // The build on the run's connection `db` (no transaction open on it):
    //   1. the collocate keys and their corpus frequencies: the forms of the word list engine under the list type
    //      and case setting (read_wordlist_forms: the lexicon's stored counts; the cached word list is left alone);
    //   2. the windows of the node's hits counted per key (collocate_windows.h);
    //   3. the candidates: every key met, with o11 = freq_lr, R1 = every window occurrence counted,
    //      N = token_count × (span_left + span_right), C1 = freq_s = corpus frequency × (span_left + span_right),
    //      R2 = N − R1; log-likelihood and the effect size; then min_freq, min_range, the significance threshold
    //      (Bonferroni over the rows left), the effect-size threshold and the rounding;
    //   4. `collocates` and its `collocates_info` row written in one transaction.
    // Returns the rows as stored (rank 0), or nothing when no list was written: a cancel, a list type with a
    // bracketed part, a failed read of the lexicon or a failed write (each warns through ctx; a failed write rolls
    // back and leaves the previous tables). A query that fails warns with the query warning and the list holds
    // what the other query strings gave.
    std::optional<std::vector<CollocateRow>> start(Database &db, RunContext &ctx) const;

private:
    bool write(Database &db, const std::vector<CollocateRow> &rows, RunContext &ctx) const;

    CollocateParams m_params;
    ContextParams m_context;
    SQLParams m_sql;
};
