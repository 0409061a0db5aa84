// The keyword list engine: the word lists of a target and a reference corpus compared form by form,
// keyness and effect size for every form, stored as `keywordlist` in the target and read back ranked.
#pragma once

#include "engines/keyword/keyword_params.h"
#include "engines/search_run.h"

#include <memory>
#include <optional>

class RunControl;

// The texts the keyword list engine shows.
namespace KeywordTexts {
inline const QString kStatus = QStringLiteral("Use keyword cache");
inline const QString kTimeLabel = QStringLiteral("Time taken (creating keyword list)");
} // namespace KeywordTexts

// One keyword search, run on the calling thread with a connection of its own to the target.
//
// The run: both corpora are checked first (a missing file or one that is no corpus warns, and nothing
// is written to either); then the word list engine makes the list of each corpus on a connection of its
// own (a raw-file corpus is counted under the same search text, context, metadata conditions and minima,
// which replaces its cached word list; a word-list corpus' stored list is read); then CreateKeywordList
// writes `keywordlist` and `keywordlist_info`, and the rows are put in the sort order with their
// competition ranks. A word list that fails passes on its warning and leaves the two keyword tables empty
// without info row, and the run ends without a result; so does a failed write. Nothing is cached.
// Returns nothing when the run made no list (its warnings say why) or was cancelled.
std::optional<KeywordListResult> run_keywordlist(const KeywordListParams &params, const ContextParams &context,
                                                 const SQLParams &sql, RunContext &ctx, RunControl *control = nullptr);

// The run as an engine for a search worker; its result record is a KeywordListResult in a QVariant (invalid
// when the run made no list).
std::unique_ptr<SearchEngine> make_keywordlist_search(const KeywordListParams &params, const ContextParams &context,
                                                      const SQLParams &sql);
