// Implements the self-join form of the KWIC lines.
#include "kwic_selfjoin.h"

#include "db/database.h"
#include "db/list_types.h"
#include "db/read_beside.h"
#include "query/query_processor.h"

namespace {

// The SQL display expression of one corpus alias: e.g. "R1.type||'_'||R1.pos||R1.type_ws".
QString displayExpression(const QString &listType, const QString &alias)
{
    // The '_' goes only between fields, so a list type with one field gives just
    // R1.type||R1.type_ws.
    QStringList pieces;
    for (const QString &field : list_type_fields(listType))
        pieces << alias + QLatin1Char('.') + field;
    return pieces.join(QStringLiteral("||'_'||")) + QStringLiteral("||") + alias + QStringLiteral(".type_ws");
}

} // namespace

// Builds one SELECT with a corpus alias for each position of the window around a hit, where R0 is
// the first token of the hit. The column order is a contract with kwic_selfjoin_lines, which reads
// by index: five fixed columns, then two for each position.
QString kwic_selfjoin_sql(const QString &queryString, const QStringList &terms, const HitConditions &conditions,
                          const QString &listType, int spanSize, int resultsSet)
{
    const QStringList components = QueryProcessor::get_query_components(queryString);
    const int n = int(components.size());
    QStringList tokenColumns;
    // Positions run in reading order: a span of 3 gives L3, L2, L1, R0, R1, R2, so there are 2 *
    // spanSize token columns.
    for (int x = spanSize; x >= 1; --x)
        tokenColumns << QStringLiteral("L%1").arg(x);
    for (int x = 0; x < spanSize; ++x)
        tokenColumns << QStringLiteral("R%1").arg(x);

    QStringList select{QStringLiteral("R0.doc_id AS doc_id"), QStringLiteral("R0.doc_token_id AS doc_token_id"),
                       QStringLiteral("D.doc_file_name AS doc_file_name"),
                       QStringLiteral("D.token_count AS token_count"), QStringLiteral("%1 AS hit_size").arg(n)};
    // The doc_id of each neighbour travels with its text, so that the reader can blank tokens of
    // another document.
    for (const QString &x : tokenColumns)
        select << QStringLiteral("%1.doc_id AS %1_doc_id").arg(x)
               << displayExpression(listType, x) + QStringLiteral(" AS ") + x;

    QStringList from;
    QStringList aliases;
    // An open slot needs no lexicon entry. For "in + of" this adds LEX0, R0, LEX2 and R2; R1 joins
    // below as a plain window position. The aliases list keeps R0 and R2 from being added twice.
    for (int i = 0; i < n; ++i) {
        if (components.at(i) != QLatin1String("+")) {
            from << QStringLiteral("lexicon AS LEX%1").arg(i) << QStringLiteral("corpus AS R%1").arg(i);
            aliases << QStringLiteral("R%1").arg(i);
        }
    }
    for (int x = spanSize; x >= 1; --x)
        from << QStringLiteral("corpus AS L%1").arg(x);
    for (int x = 0; x < spanSize; ++x) {
        if (!aliases.contains(QStringLiteral("R%1").arg(x)))
            from << QStringLiteral("corpus AS R%1").arg(x);
    }
    from << QStringLiteral("docs AS D");

    // Nothing below ties a LEX alias to its R alias or picks the words, so the given terms must do
    // both.
    QStringList where = terms;
    // Neighbours are found by id offset from R0. These are inner joins, so a hit is returned only
    // if a corpus row exists at each offset.
    for (int x = spanSize; x >= 1; --x)
        where << QStringLiteral("L%1.id = R0.id - %1").arg(x);
    for (int x = 1; x < spanSize; ++x)
        where << QStringLiteral("R%1.id = R0.id + %1").arg(x);
    where << QStringLiteral("D.doc_id = R0.doc_id");
    // The window may reach into another document but the hit may not, so its last token must share
    // R0's document. That alias must be in FROM: the last component is a word, or n is at most
    // spanSize.
    if (n > 1)
        where << QStringLiteral("R%1.doc_id = R0.doc_id").arg(n - 1);
    from << conditions.meta.from_items;
    where << conditions.meta.where_terms;
    // An empty term would leave an AND with nothing after it.
    if (!conditions.context.term.isEmpty())
        where << conditions.context.term;

    QString sql = QStringLiteral("SELECT ") + select.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
                  + from.join(QLatin1Char(',')) + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // A positive value takes a random sample of that size; zero or less returns all hits in no set
    // order.
    if (resultsSet > 0)
        sql += QStringLiteral(" ORDER BY random() LIMIT %1").arg(resultsSet);
    return sql;
}

Status kwic_selfjoin_lines(Database &db, const QString &sql, const QVariantList &binds, KwicLines &lines)
{
    auto stmt = db.prepare(sql.toStdString());
    if (!stmt)
        return stmt.error();
    // SQLite numbers parameters from 1.
    for (int i = 0; i < binds.size(); ++i)
        stmt->bind(i + 1, binds.at(i));
    // This must equal the number of token columns the SQL was built with, or the indexes below
    // read the wrong cells.
    const int columns = lines.token_columns();
    std::vector<QByteArrayView> cells(static_cast<size_t>(columns));
    // Ids continue after lines already present: a last id of 12 gives 13, an empty list starts at
    // 1.
    qint64 nextId = lines.lines.empty() ? 1 : lines.lines.back().kwic_id + 1;
    sqlite3_stmt *h = stmt->handle();
    int rc;
    while ((rc = sqlite3_step(h)) == SQLITE_ROW) {
        KwicLine line;
        line.kwic_id = nextId++;
        line.doc_id = sqlite3_column_int64(h, 0);
        line.doc_token_id = sqlite3_column_int64(h, 1);
        line.file = lines.find_file(line.doc_id);
        // The file name is decoded only for a document not yet known.
        if (line.file < 0)
            line.file = lines.intern_file(line.doc_id, QString::fromUtf8(column_bytes(h, 2)));
        line.token_count = sqlite3_column_int64(h, 3);
        line.hit_size = sqlite3_column_int(h, 4);
        for (int c = 0; c < columns; ++c) {
            // Column pairs start at 5, so c = 1 reads the document id from 7 and the text from 8.
            // A token of another document becomes an empty cell.
            const bool sameDoc = sqlite3_column_int64(h, 5 + 2 * c) == line.doc_id;
            cells[size_t(c)] = sameDoc ? column_bytes(h, 6 + 2 * c) : QByteArrayView();
        }
        // SQLite keeps column memory only until the next step, so the cells are handed over within
        // the same pass.
        lines.set_cells(line, cells.data());
        lines.lines.push_back(std::move(line));
    }
    // The loop also ends on an error, which only the return code tells from the end of the rows.
    // Lines added before it stay in the list.
    if (rc != SQLITE_DONE)
        return Error{ErrorCode::Failed, db.lastErrorText()};
    return {};
}
