// Shrinks a corpus file: drops the result tables the tools add and writes the rest anew without free pages.
#pragma once

#include "progress.h"
#include "result.h"

#include <QString>
#include <QStringList>

// What a compaction did.
struct CompactReport {
    qint64 size_before = 0; // bytes of the file before
    qint64 size_after = 0;  // bytes of the file after
    QStringList dropped;    // the result tables dropped, in the file's order
};

// The result tables of the tools in a corpus of `format` ("raw_files" or "word_list"): kwic, plots, temp_doc,
// clusters, the ngram_<n> tables, collocates, keywordlist, and wordlist only in a raw-files corpus (in a word-list
// corpus wordlist is the corpus itself), each with its _info partner. Never a base table, spans or a metadata
// table.
bool is_result_table(const QString &name, const QString &format);

// Drops every result table of the corpus at `path` (one transaction), then copies the rest into a part file
// beside it (VACUUM INTO), checks the copy and renames it over the corpus. The corpus stays locked for writing
// throughout, so no search writes into it meanwhile (other processes wait, up to the busy timeout). A failure or
// a kill at any point leaves a whole corpus: with its result tables, or without them, never a damaged one; the
// part file of a killed compaction is removed by the next. Fails on a file that is no corpus database, and on a
// read-only corpus (which keeps its results in a results file of its own, db/result_store.h).
Result<CompactReport> compact_corpus(const QString &path, const Progress &progress = {});
