// Where the tools' result tables of a corpus go: into the corpus file, or beside a corpus that cannot be written.
#pragma once

#include "db/database.h"

#include <QString>

// Whether the program writes into the corpus file at `path`: the file and its folder have write permission (by
// their mode bits, so that a file protected from writing stays protected for every user, the administrator too),
// and the file is not among an installed program's own corpora.
bool corpus_file_writable(const QString &path);

// The results file of a corpus that cannot be written: in the user's cache folder, named by the corpus's identity
// (its canonical path, size, modification time and file number), so that a rebuilt, updated or replaced corpus
// never meets the results of the file it replaced.
QString results_file_for(const QString &corpus_path);

// The connection a search reads and writes through. For a corpus that can be written, the corpus itself
// (read-write). Otherwise its results file (created when missing) with the corpus attached as "source": a table
// is looked up in the results file first, then in the corpus, so statements that join the corpus's tables with
// result tables work unchanged, and a new table goes into the results file.
Result<Database> open_search_database(const QString &corpus_path);

// A read-only connection that sees the corpus and its result tables: the corpus itself, or, for a corpus that
// cannot be written and has a results file, that file with the corpus attached as "source".
Result<Database> open_results_reader(const QString &corpus_path);

// A read-only connection to the same files as `db` (its main file, and its attached corpus when it has one).
Result<Database> open_like(const QString &main_path, const QString &source_path);
