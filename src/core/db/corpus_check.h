// Checks that a file is a corpus database of a known format before it is read or takes another's place.
#pragma once

#include "db/corpus_schema.h"

// Opens `path` read-only and reads its corpus_info row. The file must be an SQLite database as long as its header
// says, whose corpus_info names a format ("raw_files" or "word_list") and which holds the tables of that format
// (corpus, docs and lexicon; wordlist and wordlist_info). The error texts: "no database file: PATH" when no file
// is there; "PATH is not a corpus database: REASON" otherwise, PATH being `shown` when given (a file checked under
// a private name before it takes the place of `shown`).
Result<corpus_schema::CorpusInfoRow> check_corpus_file(const QString &path, const QString &shown = QString());
