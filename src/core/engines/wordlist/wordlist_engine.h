// The word list engines: counts frequency and range of every word form of a corpus, or reads the
// stored list of a word-list corpus, and ranks the rows by the chosen sort order.
#pragma once

#include "engines/search_run.h"
#include "engines/wordlist/wordlist_params.h"

#include <memory>

class Database;
class RunControl;
struct WordListListType;

// The texts the word list engines show.
namespace WordListTexts {
inline const QString kQueryError =
    QStringLiteral("Error creating the database entries. Check that your search query is valid. See the error below:");
// After kQueryError: a search text with an alternative of more than one word.
inline const QString kSeveralWords = QStringLiteral(
    "The word list counts single words, but \"%1\" searches for several words in a row. Enter one "
    "word, or alternatives such as walk||run.");
inline const QString kUsingCache = QStringLiteral("Using Word list cache");
inline const QString kUseWordCache = QStringLiteral("Use Word cache");
inline const QString kTimeLabel = QStringLiteral("Time taken (creating word list)");
} // namespace WordListTexts

// Builds the word list of a raw-file corpus into `wordlist`/`wordlist_info` (reused while the
// parameters match; a change of sort order only re-reads) and returns it ranked.
//
// Runs on the calling thread with a connection of its own (opened read-write: it writes the two
// result tables). Failures are reported through ctx as warnings and the run finishes with what it
// has. A build that is cut short writes no info row and so is never reused. Restrictions by search
// text (one word per alternative; a token that several alternatives match counts once), context and
// metadata apply; the lexicon's stored counts are used instead of counting `corpus` wherever they give
// the same rows.
WordListResult run_wordlist(const WordListParams &params, const ContextParams &context, const SQLParams &sql,
                            RunContext &ctx, RunControl *control = nullptr);

// The forms of a list type without square brackets (no feature summaries) and their corpus frequencies, read from
// the lexicon's stored counts in one pass on `db` (the caller's connection, on its thread): what run_wordlist
// counts for an empty search text, without writing or reading the cached list. Fails with the database's message.
Result<WordListForms> read_wordlist_forms(Database &db, const WordListListType &listType, bool searchWithCase);

// Whether a corpus of this format (corpus_info.format) holds its word list stored, for run_wordlist_ref, rather
// than tokens to count with run_wordlist: every format but "raw_files".
bool reads_stored_word_list(const QString &format);

// Reads the stored list of a word-list corpus (never writes): status "Use Word cache", the counts of
// its `wordlist_info` row, the rows of `wordlist` ranked as run_wordlist ranks them.
WordListResult run_wordlist_ref(const WordListRefCorpus &corpus, const WordListRefSort &sort, RunContext &ctx,
                                RunControl *control = nullptr);

// The same two runs as engines for a search worker (the GUI's worker runs them on its thread);
// their result record is a WordListResult in a QVariant.
std::unique_ptr<SearchEngine> make_wordlist_search(const WordListParams &params, const ContextParams &context,
                                                   const SQLParams &sql);
std::unique_ptr<SearchEngine> make_wordlist_ref_search(const WordListRefCorpus &corpus, const WordListRefSort &sort);
