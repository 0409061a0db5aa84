// Builds a raw-file corpus database from an ordered list of source files.
#pragma once

#include "creator/corpus_creator_params.h"
#include "progress.h"
#include "result.h"

#include <functional>

// Error codes of run_corpus_creator: NoFiles (the file list is empty; progress 100 has been reported),
// FolderFailed (the database's folder could not be created), Cancelled (Progress::cancel was set),
// Database (SQLite refused a step; the text holds its message).

// A source file left out of the corpus and why ("Error: ..." or the reader's error text).
struct CorpusFileError {
    QString path;
    QString error;
};

// What a finished build produced.
struct CorpusBuildReport {
    QString db_path;                        // absolute path of the database written
    qint64 file_count = 0;                  // documents
    qint64 token_count = 0;                 // rows with a non-empty type
    qint64 type_count = 0;                  // distinct raw token strings
    QList<CorpusFileError> file_errors;     // files left out, in input order
    QList<CorpusFileError> metadata_errors; // metadata files left out (no table), in input order
};

// Called on the engine's thread while it runs.
struct CorpusCreatorEvents {
    // After each document has been added, with its source path.
    std::function<void(const QString &path)> onProcessedPath;
    // A warning for a scrolling message box: the headword list could not be read (early), files were
    // left out (once, after the last file), metadata files were left out (once, after the metadata tables).
    std::function<void(const QString &message, const QString &details)> onWarningScroll;
};

// The warning for files left out: "The following user file(s) could not be read..." and the
// entries (path, line break, error) joined by a blank line.
QString corpus_file_errors_message(const QList<CorpusFileError> &errors);
QString corpus_file_errors_details(const QList<CorpusFileError> &errors);

// Runs the whole build on the calling thread.
//
// The database is written into a temporary file beside `params.dbPath()` and renamed over it
// only after the commit succeeded, so on any failure or cancellation an existing file of that
// name is left exactly as it was and no temporary file remains. Per-file problems never stop
// the build: the file is left out and listed in `file_errors` and in one warning. The metadata files become
// one table each after the token rows (creator/metadata_tables.h); a file that fails its checks is left out
// whole, listed in `metadata_errors` and in a warning of its own.
// Progress: 0, steps per file (below 10 files every file adds 100/n; otherwise every
// ceil(n/10) files add 10), then 100 after the commit. `progress.cancel` is honoured between
// files, inside large files and during index creation.
Result<CorpusBuildReport> run_corpus_creator(const CorpusCreatorParams &params, Progress &progress,
                                             const CorpusCreatorEvents &events = {});
