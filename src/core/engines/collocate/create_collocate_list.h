// The collocate list builder: the window counts of the node, the corpus frequencies of the word list, the
// measures and filters, and the `collocates` table with its `collocates_info` row.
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
    //   1. the windows of the node's hits counted per collocate key (collocate_windows.h);
    //   2. the corpus frequency of every key from the word list engine's full list of the corpus under the list
    //      type and case setting (which replaces the corpus' cached word list; its own connection);
    //   3. the candidates: the keys met that have a corpus frequency, with o11 = freq_lr, R1 = every window
    //      occurrence counted (dropped keys included), N = token_count × (span_left + span_right),
    //      C1 = freq_s = corpus frequency × (span_left + span_right), R2 = N − R1; log-likelihood and the
    //      effect size; then min_freq, min_range, the significance threshold (Bonferroni over the rows left),
    //      the effect-size threshold and the rounding;
    //   4. `collocates` and its `collocates_info` row written in one transaction.
    // Returns the rows as stored (rank 0), or nothing when no list was written: a cancel, a word list or a
    // write that failed (each warns through ctx; a failed write rolls back and leaves the previous tables). A
    // query that fails warns with the query warning and the list holds what the other query strings gave.
    std::optional<std::vector<CollocateRow>> start(Database &db, RunContext &ctx) const;

private:
    bool write(Database &db, const std::vector<CollocateRow> &rows, RunContext &ctx) const;

    CollocateParams m_params;
    ContextParams m_context;
    SQLParams m_sql;
};
