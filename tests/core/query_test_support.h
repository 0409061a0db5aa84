// Test support for the query language: a small tagged corpus and a KWIC-shaped search runner.
#pragma once

#include "db/database.h"
#include "query/params.h"
#include "result.h"

#include <QStringList>
#include <cstddef>
#include <cstdint>

// Writes a tagged corpus (with headwords, format "raw_files", indexer_type "type_pos_headword")
// to `path`: each document is a text of tokens "type/pos/headword" separated by blanks.
// Tables and numbering as the corpus creator writes them, 50 filler rows at both ends.
Status write_tagged_test_corpus(const QString &path, const QStringList &documents);

// The documents of the query tests' corpus; see query_test_support.cpp for what each holds.
QStringList query_test_documents();

// Runs a search the way the KWIC engine builds its statements: one SELECT per query string with
// lexicon AS LEX<i>, corpus AS R<i> per component, adjacency by id, then the metadata terms (when
// sql is given) and the context term (when context is given). Returns each hit as
// "<doc_id>:<types of the hit joined by blanks>", in query-string order and then by position.
// Registers REGEXP by the main search's case. Any failure comes back as the error text.
Result<QStringList> run_test_search(Database &db, const Params &params, const ContextParams *context = nullptr,
                                    const SQLParams *sql = nullptr);

// One fuzz case: arbitrary bytes decide the flags, the search text and the context terms, then the
// search runs on `db`. Returns the error text of a failed run (empty when it ran). A libFuzzer
// target only needs to open a corpus once and call this from LLVMFuzzerTestOneInput.
QString run_query_fuzz_case(Database &db, const uint8_t *data, size_t size);
