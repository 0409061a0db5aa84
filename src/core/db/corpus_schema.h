// Creates, indexes and reads the base tables of a raw-file corpus database.
#pragma once

#include "db/database.h"

#include <QStringList>
#include <QVariant>

namespace corpus_schema {

// Filler rows before the first and after the last token row of `corpus`.
inline constexpr int kFillerRows = 50;
inline constexpr const char *kFormatRawFiles = "raw_files";

// Inserts one `corpus` row: id, doc_id, doc_token_id, type_id, type, type_lc, type_ws, pos, headword.
inline constexpr const char *kInsertCorpusRowSql = "INSERT INTO corpus VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
// Inserts one `docs` row: doc_id, doc_file_name, type_count, token_count, corpus_id_from, corpus_id_to.
inline constexpr const char *kInsertDocRowSql = "INSERT INTO docs VALUES (?, ?, ?, ?, ?, ?)";
// Inserts one `lexicon` row: type_id, type, type_lc, pos, headword, freq, range, range_lc.
inline constexpr const char *kInsertLexiconRowSql = "INSERT INTO lexicon VALUES (?, ?, ?, ?, ?, ?, ?, ?)";

// The columns of `corpus_info` for an information record with these keys: the keys in record
// order as TEXT, with file_count, token_count, type_count (and indexer_type when the record has
// no such key) put in front of the first key whose name does not contain "name".
struct InfoColumn {
    QString name;
    QString type; // "TEXT" or "INTEGER NOT NULL" / "TEXT NOT NULL"
    bool fromRecord = true;
};
QList<InfoColumn> corpus_info_columns(const QStringList &recordKeys);

// Drops (if present) and creates `corpus`, `corpus_info`, `docs`, `spans` and `lexicon`, in that
// order. Record keys must be plain identifiers (letters, digits, '_'); others are refused.
Status create_raw_corpus_tables(Database &db, const QStringList &recordKeys);

// Creates corpus_id_index, corpus_type_id_index and lexicon_type_id_index (after all rows are in).
Status create_raw_corpus_indexes(Database &db);

// The one row of `corpus_info`: its column names in table order and their values.
struct CorpusInfoRow {
    QStringList columns;
    QVariantList values;
    // The value of a column, or an invalid QVariant when the table has no such column.
    QVariant value(const QString &column) const;
};
// A stored document name (docs.doc_file_name) without its folder part: the part after the last "/" (and on
// Windows after the last "\\", which separates folders there only), as the file panes show it. Elsewhere a "\\"
// belongs to the name ("back\\slash.txt").
QString doc_file_name_only(const QString &stored);

// Reads `corpus_info`. Fails when the table is missing or has no row.
Result<CorpusInfoRow> read_corpus_info(Database &db);

} // namespace corpus_schema
