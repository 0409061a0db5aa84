// Test support for the query language: a small tagged corpus and a KWIC-shaped search runner.
#pragma once

#include "db/database.h"
#include "query/params.h"
#include "result.h"

#include <QStringList>
#include <cstddef>
#include <cstdint>

// Builds "<folder>/<name>.db" with the corpus creator from one text file per document: tagged
// (tokens written as type_POS_headword) or with the simple word indexer and letters or "_" as
// tokens. Returns the database path.
Result<QString> build_test_corpus(const QString &folder, const QString &name, const QStringList &documents,
                                  bool tagged);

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
