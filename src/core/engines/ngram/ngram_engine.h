// The n-gram engine: every sequence of n tokens of a corpus with its frequency and range, restricted by a search,
// optionally with open inner slots, kept in the base table ngram_<n> and the statistics ngram_<n>_stats.
#pragma once

#include "engines/ngram/ngram_params.h"
#include "engines/search_run.h"

#include <memory>

class RunControl;

// The texts the n-gram engine shows.
namespace NgramTexts {
inline const QString kUsingListCache = QStringLiteral("Using N-Gram list cache");
inline const QString kUsingStatsCache = QStringLiteral("Using N-Gram stats cache");
inline const QString kSizeWarning = QStringLiteral("The number of search terms exceeds the ngram size setting.");
inline const QString kTimeLabel = QStringLiteral("Time taken (creating ngram list)");
} // namespace NgramTexts

// One n-gram search, run on the calling thread with a connection of its own (opened read-write).
//
// The base table ngram_<n> (one row per occurrence: n consecutive tokens of one document, each a real token, with
// the whitespace filter only blanks between them) is reused while its ngram_<n>_info row matches the size, list
// type and filter ("Using N-Gram list cache"); the statistics ngram_<n>_stats while its info row matches the
// search, size, open slots, precision and minimums as well ("Using N-Gram stats cache"). A rebuild reads the
// corpus once, writes the base rows and counts the n-grams in memory in the same pass (memory grows with the
// distinct n-grams, not the occurrences); statistics of further open-slot choices are counted from ngram_<n>.
// Component i of the search restricts slot i, and an n-gram counts once however many query strings match it.
// Each rebuild is one transaction: a failed or cancelled one leaves the tables it would replace. A query that
// cannot be used or a database failure warns ("Error creating the database entries..." and the message) and the
// run ends without rows. `times` (when given) gets the seconds of each step.
NgramResult run_ngram(const NgramParams &base, const NgramSearchParams &search, RunContext &ctx,
                      RunControl *control = nullptr, NgramTimes *times = nullptr);

// The same run as an engine for a search worker; its result record is an NgramResultPtr in a QVariant.
std::unique_ptr<SearchEngine> make_ngram_search(const NgramParams &base, const NgramSearchParams &search);
