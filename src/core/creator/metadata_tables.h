// Metadata tables: each metadata file of a build (".csv" or ".tsv") read, checked and copied into a table of its own.
#pragma once

#include "creator/corpus_creator_engine.h"
#include "result.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

class Database;

// One metadata file as read and checked, before anything is written.
struct MetadataTable {
    QString name;                   // the file's name without its extension
    QStringList columns;            // the header's names, trimmed, in header order
    QStringList types;              // per column "INTEGER", "REAL" or "TEXT", from the first data row
    std::vector<QVariantList> rows; // the data rows, values in column order; a null QVariant for a missing value
};

// Reads a metadata file as UTF-8 with an optional byte-order mark: comma-separated with standard double-quote
// quoting for ".csv" (any letter case), tab-separated with the same quoting otherwise. Line 1 is the header; blank
// lines are skipped; a row with fewer values than the header has NULL for the rest, an empty value is NULL.
// A column is INTEGER when the first data row's value (trimmed) is a whole number, else REAL when it is a
// number, else TEXT; every later value of an INTEGER or REAL column must be such a number too.
// Fails, naming the line where it can, when the file cannot be read or decoded (strict decoding; otherwise
// undecodable bytes are dropped), has no header or no data row, a column without a name, a column name given
// twice (names ignore letter case as SQLite's do) or holding other characters than letters, digits, blanks,
// "_", "-" and ".", a row with more values than the header, a quoted value that is not closed, or a value that
// contradicts its column's type. The error text is the report's line(s) after the path ("Error: ...").
Result<MetadataTable> read_metadata_file(const QString &path, bool strictDecoding);

// Why `name` cannot name a metadata table of a corpus that holds `tables`, as "Error: ..."; empty when it can.
// Refused: "corpus" and "docs" (with the message for them), every other table the corpus holds, the tables that
// the tools add to a corpus (kwic, plots, clusters, ngram_<n>..., collocates, wordlist, keywordlist, their _info
// partners, temp_doc), names SQLite keeps for itself ("sqlite_..."), and names with other characters than
// letters, digits, blanks, "_", "-" and "." (letter case ignored throughout, as SQLite ignores it).
QString metadata_table_name_problem(const QString &name, const QStringList &tables);

// What the metadata step of a build left out, and whether the database itself failed.
struct MetadataReport {
    QList<CorpusFileError> problems; // one per file left out, in file order
    std::optional<Error> failure;    // the database refused a write: the whole build must be given up
};

// Runs on the builder's thread and connection, inside its open transaction, after the token rows. Each file in
// order is read and checked whole (read_metadata_file, metadata_table_name_problem against the tables `db`
// holds then) before anything of it is written; a file that fails is left out whole, with its problem
// recorded, and the next file is processed. So a table is either complete or absent. A write the database
// refuses after the table was created cannot be undone on the builder's connection (it has no journal): it
// ends the step with `failure`, and the caller discards the whole database. `progress` cancels between files.
MetadataReport create_metadata_tables(Database &db, const QStringList &files, bool strictDecoding,
                                      const Progress &progress);

// "The following metadata file could not be read.\nSee the error report below." (with "files" for several).
QString metadata_errors_message(const QList<CorpusFileError> &problems);
