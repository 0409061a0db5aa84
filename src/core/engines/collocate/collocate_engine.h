// The collocate engine: the words found near the hits of a search term, counted per side of the window,
// compared with their corpus frequencies (log-likelihood and an effect size), stored as `collocates` and
// returned ranked.
#pragma once

#include "engines/collocate/collocate_params.h"
#include "engines/search_run.h"

#include <memory>
#include <optional>

class RunControl;

// One collocate search, run on the calling thread with a connection of its own (read-write: it writes
// `collocates` and `collocates_info`).
//
// CreateCollocateList (create_collocate_list.h) takes the collocate keys and their corpus frequencies from the
// word list engine's forms, counts the windows, computes, filters and writes the list; the rows are then put in the sort order with their
// competition ranks (collocate_sort.h). Every warning of the build reaches ctx: a query that fails warns with
// the query warning ("Error creating the database entries. Check that your search query is valid. See the
// error below:", a blank line, the message) and the list holds what the other query strings gave. Nothing is
// cached. Returns nothing when no list was written (its warnings say why) or the run was cancelled.
std::optional<CollocateResult> run_collocate(const CollocateParams &params, const ContextParams &context,
                                             const SQLParams &sql, RunContext &ctx, RunControl *control = nullptr);

// The run as an engine for a search worker; its result record is a CollocateResult in a QVariant (invalid when
// the run wrote no list).
std::unique_ptr<SearchEngine> make_collocate_search(const CollocateParams &params, const ContextParams &context,
                                                    const SQLParams &sql);
