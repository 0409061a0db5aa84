// The window counts of the collocate engine: the tokens around every hit of the node, counted per collocate key
// on each side, with the documents and the corpus ids they were counted in.
#pragma once

#include "engines/collocate/collocate_params.h"

#include <vector>

class Database;
struct RunContext;
struct WordListForms;

// What the windows gave one key.
struct CollocateCount {
    qint32 key = 0;          // the key's form index in WordListForms
    qint64 left = 0;         // window occurrences before the hits
    qint64 right = 0;        // window occurrences after the hits
    qint64 range = 0;        // documents holding them
    std::vector<qint64> ids; // the distinct corpus ids of those occurrences, ascending
};

// The counts of the keys met, in key order, and R1: every occurrence counted, over all keys.
struct CollocateWindows {
    std::vector<CollocateCount> counts;
    qint64 window_tokens = 0;
};

// Counts the windows of the node's hits per collocate key, the form of the list type (`forms`, from the word list
// engine) of each window token: the span_left positions before each hit and the span_right positions
// after its last token, each position that lies inside the hit's document and holds a token (a window cut by
// a document's edge counts what is left of it; the hit's own tokens never count). A token inside the windows of
// two hits counts twice but keeps its id once. The hits are those of the shared hits layer: one span is one hit,
// however many query strings of the search find it. A query string that fails warns with the query warning
// and the others are still counted; so does a search text or condition the query language refuses, which
// counts nothing. Runs on `db` (no transaction open on it), reading the later half of a large list of hits on a
// helper connection.
CollocateWindows count_collocate_windows(Database &db, const CollocateParams &params, const ContextParams &context,
                                         const SQLParams &sql, const WordListForms &forms, RunContext &ctx);
