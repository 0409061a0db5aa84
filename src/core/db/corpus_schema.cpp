// Creates, indexes and reads the base tables of a raw-file corpus database.
#include "db/corpus_schema.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace corpus_schema {

namespace {

// Defines the tables of a raw-files corpus in SQL and reads back the row that describes it. The
// columns of corpus_info depend on the caller's record keys, so table creation first checks each
// key as a plain identifier, then merges the keys with the computed counts and runs one script.
// Indexes come from a separate call that needs the tables to exist. Reading takes whatever columns
// the table has, so values are looked up by name, not position.
bool isPlainIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

} // namespace

// Puts the counts as one block before the first key without "name" in it, or last if there is no
// such key. Keys name, name_short, language give name, name_short, file_count, token_count,
// type_count, indexer_type, language.
QList<InfoColumn> corpus_info_columns(const QStringList &recordKeys)
{
    QList<InfoColumn> counts{{QStringLiteral("file_count"), QStringLiteral("INTEGER NOT NULL"), false},
                             {QStringLiteral("token_count"), QStringLiteral("INTEGER NOT NULL"), false},
                             {QStringLiteral("type_count"), QStringLiteral("INTEGER NOT NULL"), false}};
    // A record that brings its own indexer_type keeps it at that key's place as TEXT; adding it
    // here too would define the column twice, which SQLite rejects.
    if (!recordKeys.contains(QStringLiteral("indexer_type")))
        counts.append({QStringLiteral("indexer_type"), QStringLiteral("TEXT NOT NULL"), false});

    QList<InfoColumn> columns;
    bool countsPlaced = false;
    for (const QString &key : recordKeys) {
        if (!countsPlaced && !key.contains(QStringLiteral("name"))) {
            columns.append(counts);
            countsPlaced = true;
        }
        columns.append({key, QStringLiteral("TEXT"), true});
    }
    if (!countsPlaced)
        columns.append(counts);
    return columns;
}

Status create_raw_corpus_tables(Database &db, const QStringList &recordKeys)
{
    // Checked before any SQL runs, so a bad key leaves existing tables untouched.
    for (const QString &key : recordKeys) {
        if (!isPlainIdentifier(key))
            return Error{ErrorCode::Failed, QStringLiteral("Invalid corpus information key: %1").arg(key)};
    }
    QStringList infoDefs;
    for (const InfoColumn &c : corpus_info_columns(recordKeys))
        infoDefs << quoteIdentifier(c.name) + QLatin1Char(' ') + c.type;

    // Running this on a filled database discards the old rows, because each table is dropped
    // before it is created.
    const QString sql =
        QStringLiteral(
            "DROP TABLE IF EXISTS corpus;"
            "CREATE TABLE corpus (id INTEGER NOT NULL, doc_id INTEGER NOT NULL, doc_token_id INTEGER NOT NULL,"
            " type_id INTEGER NOT NULL, type TEXT, type_lc TEXT, type_ws TEXT, pos TEXT, headword TEXT);"
            "DROP TABLE IF EXISTS corpus_info;"
            "CREATE TABLE corpus_info (%1);"
            "DROP TABLE IF EXISTS docs;"
            "CREATE TABLE docs (doc_id INTEGER NOT NULL, doc_file_name TEXT, type_count INTEGER NOT NULL,"
            " token_count INTEGER NOT NULL, corpus_id_from INTEGER NOT NULL, corpus_id_to INTEGER NOT NULL);"
            "DROP TABLE IF EXISTS spans;"
            "CREATE TABLE spans (span_category TEXT, span_from INTEGER NOT NULL, span_to INTEGER NOT NULL);"
            "DROP TABLE IF EXISTS lexicon;"
            "CREATE TABLE lexicon (type_id INTEGER NOT NULL, type TEXT NOT NULL, type_lc TEXT NOT NULL,"
            " pos TEXT NOT NULL, headword TEXT NOT NULL, freq INTEGER NOT NULL, range INTEGER NOT NULL,"
            " range_lc INTEGER NOT NULL);")
            .arg(infoDefs.join(QStringLiteral(", ")));
    return db.exec(sql.toStdString());
}

Status create_raw_corpus_indexes(Database &db)
{
    // Without IF NOT EXISTS a second call fails, unless the tables were recreated in between:
    // dropping a table drops its indexes.
    return db.exec(
        "CREATE INDEX corpus_id_index ON corpus(\"id\");"
        "CREATE INDEX corpus_type_id_index ON corpus(\"type_id\");"
        "CREATE INDEX lexicon_type_id_index ON lexicon(\"type_id\");");
}

QVariant CorpusInfoRow::value(const QString &column) const
{
    // An unknown column gives an invalid QVariant, which toString() turns into an empty string.
    const qsizetype i = columns.indexOf(column);
    return i < 0 ? QVariant() : values.value(i);
}

Result<CorpusInfoRow> read_corpus_info(Database &db)
{
    auto stmt = db.prepare("SELECT * FROM corpus_info LIMIT 1");
    if (!stmt)
        return stmt.error();
    CorpusInfoRow row;
    for (int c = 0; c < stmt->columnCount(); ++c)
        row.columns << stmt->columnName(c);
    // A false step means either a failure or an empty table, so hasError() tells the two apart.
    if (!stmt->step()) {
        if (stmt->hasError())
            return stmt->error();
        return Error{ErrorCode::Failed, QStringLiteral("The table corpus_info has no row.")};
    }
    for (int c = 0; c < stmt->columnCount(); ++c)
        row.values << stmt->columnValue(c);
    return row;
}

QString doc_file_name_only(const QString &stored) { return QFileInfo(stored).fileName(); }

} // namespace corpus_schema
