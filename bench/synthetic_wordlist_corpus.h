// The synthetic corpora of the word list and keyword benchmarks.
#pragma once

#include <QString>

// Builds (or reuses) an untagged raw-file corpus of `tokens` tokens in the shape the corpus builder writes
// (filler rows, an empty-type row opening each document, lexicon with freq, range, range_lc) in the
// temporary folder: 200,000 random word forms drawn with Zipf weights 1/rank, a tenth capitalised, documents
// of 2,000 tokens, the same seed for every size. Returns its path.
QString synthetic_wordlist_corpus(qint64 tokens);
