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

// One keyword search (what the Keyword tool's worker runs). Created per search with copies of the
// parameter records; run on one thread with run_search(), whose connection is the target's.
//
// The run: both corpora are checked first (a missing file or one that is no corpus warns, and nothing
// is written to either); then the word list engine makes the list of each corpus on a connection of its
// own (a raw-file corpus is counted under the same search text, context, metadata conditions and minima,
// which replaces its cached word list; a word-list corpus' stored list is read); then CreateKeywordList
// writes `keywordlist` and `keywordlist_info`, and the rows are put in the sort order with their
// competition ranks. A word list that fails passes on its warning and leaves the two keyword tables empty
// without info row, and the run ends without a result; so does a failed write. Nothing is cached.
class SearcherKeywordList final : public SearchEngine {
public:
    SearcherKeywordList(const KeywordListParams &params, const ContextParams &context, const SQLParams &sql);

    QString corpusPath() const override { return m_params.corpus_path; }
    bool searchWithCase() const override { return m_params.search_with_case; }
    QString timeLabel() const override { return KeywordTexts::kTimeLabel; }
    void search(Database &db, RunContext &ctx) override;
    // The KeywordListResult of a run that wrote its tables; an invalid QVariant otherwise.
    QVariant takeResult() override;

    bool hasResult() const { return m_hasResult; }
    KeywordListResult &result() { return m_result; }

private:
    KeywordListParams m_params;
    ContextParams m_context;
    SQLParams m_sql;
    KeywordListResult m_result;
    bool m_hasResult = false;
};

// The whole run on the calling thread (the CLI and tests); nothing when the run made no list (its warnings
// say why) or was cancelled.
std::optional<KeywordListResult> run_keywordlist(const KeywordListParams &params, const ContextParams &context,
                                                 const SQLParams &sql, RunContext &ctx, RunControl *control = nullptr);

// The run as an engine for a search worker; its result record is a KeywordListResult in a QVariant.
std::unique_ptr<SearchEngine> make_keywordlist_search(const KeywordListParams &params, const ContextParams &context,
                                                      const SQLParams &sql);
