// The n-gram occurrences of a corpus, read in corpus order: from the corpus table, or back from ngram_<n>.
#pragma once

#include "result.h"

#include <QtGlobal>

class Database;
struct Progress;

// Receives the occurrences of one read, in corpus order (so that the documents never go back), on the reading
// thread.
class NgramSink {
public:
    virtual ~NgramSink() = default;
    // One occurrence: the type ids of its n slots, and its document; `follows` when it starts one token after the
    // occurrence before it (so that the two share n - 1 tokens).
    virtual void occurrence(const qint32 *typeIds, qint32 doc, bool follows) = 0;
    // Forgets every occurrence so far: the read starts again from the first.
    virtual void restart() = 0;
};

// How the corpus rows were read: in rowid order, which is the order of their ids in every corpus the builder
// writes, or by id.
enum class CorpusOrder { ByRowid, ById };

// Reads the corpus table once and hands every n-gram to `sink`: n rows with consecutive ids in one document, each
// holding a token (never a filler or empty-type row) and, with `onlyTrue`, each but the last followed by blanks and
// nothing else. In ByRowid order a row whose id does not follow the one before stops the read with
// ErrorCode::Failed and `*outOfOrder` set (before the sink heard of that row): the caller reads again ById.
// Checks for cancellation every few thousand rows and reports percent 0 .. `percentTo` of the rows read.
Status read_corpus_ngrams(Database &db, int n, bool onlyTrue, CorpusOrder order, NgramSink &sink,
                          const Progress *progress, int percentTo, bool *outOfOrder);

// Reads ngram_<n> back in rowid order (the order it was written in) and hands every row to `sink`.
Status read_stored_ngrams(Database &db, int n, NgramSink &sink, const Progress *progress);
