// Implements the hit statements of a search and the reading of their rows.
#include "engines/hits/hit_statement.h"

#include "db/database.h"
#include "engines/hits/corpus_words.h"
#include "engines/hits/hit_plan.h"
#include "engines/hits/hit_spans.h"
#include "progress.h"

#include <sqlite3.h>

namespace {

constexpr int kCheckEvery = 4096; // hits between cancellation checks

bool isGap(const QString &component) { return component == QLatin1String("+"); }

void appendBinds(QVariantList &binds, const QStringList &values)
{
    for (const QString &value : values)
        binds << value;
}

} // namespace

// Each half is built only when its switch in `params` is on. A half left out stays empty, and
// hit_statement() takes an empty half as no condition.
Result<HitConditions> hit_conditions(Database &db, const Params &params, const ContextParams &context,
                                     const SQLParams &sql)
{
    HitConditions conditions;
    if (params.use_sql) {
        auto meta = QueryProcessor(sql).create_kwic_sql_meta_elements(db);
        if (!meta)
            return meta.error();
        conditions.meta = std::move(*meta);
    }
    if (params.use_context) {
        auto condition = QueryProcessor(context).create_sql_context_where_and_bind_values();
        if (!condition)
            return condition.error();
        conditions.context = std::move(*condition);
    }
    return conditions;
}

// Joins one corpus row per component, tied together by consecutive ids. The aliases R<i> and
// LEX<i> written here must match those used in `terms`, and the binds must follow the order in
// which their placeholders stand in the text.
HitStatement hit_statement(const QString &queryString, const SqlTerms &terms, const HitConditions &conditions,
                           const HitShape &shape)
{
    const QStringList components = QueryProcessor::get_query_components(queryString);
    const int n = int(components.size());
    HitStatement out;
    out.hit_size = n;
    const bool inDocument = shape.document.has_value();
    // The short form holds just for a single searched word with no metadata, context, document or
    // sample, since its WHERE carries the word's own terms and nothing else. read_hits() then
    // fills the other three fields of the hit with 0.
    if (shape.columns == HitColumns::RowidWhereCovered && n == 1 && !isGap(components.at(0)) && !inDocument
        && conditions.meta.from_items.isEmpty() && conditions.meta.where_terms.isEmpty()
        && conditions.context.term.isEmpty() && shape.results_set <= 0) {
        out.rowid_only = true;
        out.sql = QStringLiteral("SELECT R0.rowid FROM lexicon AS LEX0,corpus AS R0 WHERE ")
                  + terms.terms.join(QStringLiteral(" AND "));
        appendBinds(out.binds, terms.bind_values);
        return out;
    }

    // A hit of positions gives its searched tokens; the hit itself is the run of all n tokens, gaps included.
    const bool positions = shape.columns == HitColumns::Positions;
    // Every component has its alias R<i>: a searched one with its lexicon row, a gap "+" without. A gap is one
    // token, so its row must hold one (type_id -1 marks the empty first row of a document, the other rows
    // without a token and the filler rows).
    QStringList select;
    QStringList from;
    QStringList gapTests;
    for (int i = 0; i < n; ++i) {
        if (isGap(components.at(i))) {
            from << QStringLiteral("corpus AS R%1").arg(i);
            gapTests << QStringLiteral("R%1.type_id != -1").arg(i);
            continue;
        }
        if (positions)
            select << QStringLiteral("R%1.doc_token_id AS R%1").arg(i);
        from << QStringLiteral("lexicon AS LEX%1").arg(i) << QStringLiteral("corpus AS R%1").arg(i);
    }
    // The anchor is the component whose id the others are computed from. Across the corpus it is
    // the first searched one, so that the joins start from a row the lexicon narrows down and not
    // from a gap. Within a document it stays R0, which the id range below restricts. A query of
    // gaps alone also falls back to R0.
    int anchor = 0;
    if (!inDocument) {
        while (anchor < n && isGap(components.at(anchor)))
            ++anchor;
        if (anchor >= n)
            anchor = 0;
    }

    QStringList where = terms.terms;
    where << gapTests;
    // For "+ house" outside a document the anchor is 1, so the gap gets "R0.id = R1.id + -1".
    for (int i = 0; i < n; ++i) {
        if (i != anchor)
            where << QStringLiteral("R%1.id = R%2.id + %3").arg(i).arg(anchor).arg(i - anchor);
    }
    // Neighbouring ids can cross from one document into the next. Comparing the two ends is enough
    // as long as the ids of a document lie together.
    if (n > 1)
        where << QStringLiteral("R%1.doc_id = R0.doc_id").arg(n - 1);
    if (!inDocument)
        where << QStringLiteral("R0.doc_id >= 0");
    where << conditions.meta.where_terms;
    if (!conditions.context.term.isEmpty())
        where << conditions.context.term;
    from << conditions.meta.from_items;
    // The range limits where a span starts: its later tokens may lie beyond id_to, though still in
    // the same document.
    if (inDocument)
        where << QStringLiteral("R0.doc_id = ?") << QStringLiteral("R0.id BETWEEN ? AND ?");

    // For "a + b" the columns are R0, R2 and then the start, so `positions` is 2 while hit_size is
    // 3. read_hit_positions() uses `positions` both as the count of searched tokens and as the
    // column of the start.
    if (positions) {
        out.positions = int(select.size());
        select << QStringLiteral("R0.doc_token_id"); // where the span starts, after the positions
    } else {
        // read_hits() reads these four columns by number, so their order must stay the same in
        // both places.
        select = QStringList{QStringLiteral("R0.rowid, R0.id, R0.doc_id, R0.doc_token_id")};
    }
    // A metadata table with several matching rows for one document would give each of its hits once per row.
    const QString distinct = conditions.meta.from_items.isEmpty() ? QString() : QStringLiteral("DISTINCT ");
    out.sql = QStringLiteral("SELECT ") + distinct + select.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
              + from.join(QLatin1Char(',')) + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // The limit counts for this statement alone: a search written as several statements can return
    // up to results_set rows from each.
    if (shape.results_set > 0)
        out.sql += QStringLiteral(" ORDER BY random() LIMIT %1").arg(shape.results_set);
    // Same order as the placeholders in WHERE: words, metadata, context, document. Gap tests and
    // id offsets have none.
    appendBinds(out.binds, terms.bind_values);
    out.binds << conditions.meta.bind_values;
    appendBinds(out.binds, conditions.context.bind_values);
    if (inDocument)
        out.binds << shape.document->doc_id << shape.document->id_from << shape.document->id_to;
    return out;
}

Result<QList<HitStatement>> hit_statements(Database &db, const Params &typed, const ContextParams &typedContext,
                                           const SQLParams &sql, const HitShape &shape)
{
    // The caller's parameters are const, so the cutting works on copies. It has to come before the
    // processor and the conditions are built, as both read the result.
    Params params = typed;
    ContextParams context = typedContext;
    cut_search_as_corpus(db, params, context);
    const QueryProcessor processor(params);
    auto conditions = hit_conditions(db, params, context, sql);
    if (!conditions)
        return conditions.error();
    // An error from the planner is returned as it is; only nullopt leads on to one statement per
    // query string.
    if (shape.plan) {
        if (auto planned = planned_hit_statements(db, params, *conditions, shape))
            return std::move(*planned);
    }
    auto queryStrings = processor.get_query_strings();
    if (!queryStrings)
        return queryStrings.error();
    QList<HitStatement> statements;
    for (const QString &queryString : *queryStrings) {
        const SqlTerms terms = processor.generate_query_where_terms_and_bind_values(queryString, QStringLiteral("LEX"),
                                                                                    QStringLiteral("R"));
        statements << hit_statement(queryString, terms, *conditions, shape);
    }
    return statements;
}

// The ids are written into the text as numbers, so the statement has no binds. An id given twice
// still yields one row, an empty list yields none, and the rows need not come in the order of
// `ids`.
HitStatement id_hit_statement(const QList<qint64> &ids, int resultsSet)
{
    QStringList numbers;
    numbers.reserve(ids.size());
    for (qint64 id : ids)
        numbers << QString::number(id);
    HitStatement out;
    out.hit_size = 1;
    out.sql = QStringLiteral(
                  "SELECT R0.rowid, R0.id, R0.doc_id, R0.doc_token_id FROM corpus AS R0 WHERE R0.id IN (%1)"
                  " AND R0.doc_id >= 0")
                  .arg(numbers.join(QLatin1Char(',')));
    if (resultsSet > 0)
        out.sql += QStringLiteral(" ORDER BY random() LIMIT %1").arg(resultsSet);
    return out;
}

Result<std::vector<Hit>> read_hits(Database &db, const HitStatement &statement, const Progress *progress)
{
    auto stmt = db.prepare(statement.sql.toStdString());
    if (!stmt)
        return stmt.error();
    bind_values(*stmt, 1, statement.binds);
    std::vector<Hit> hits;
    sqlite3_stmt *h = stmt->handle();
    int rc;
    while ((rc = sqlite3_step(h)) == SQLITE_ROW) {
        if (statement.rowid_only)
            hits.push_back({sqlite3_column_int64(h, 0), 0, 0, 0});
        else
            hits.push_back({sqlite3_column_int64(h, 0), sqlite3_column_int64(h, 1), sqlite3_column_int64(h, 2),
                            sqlite3_column_int64(h, 3)});
        // Checked as rows arrive, at 4096 hits, 8192 and so on. The hits read so far are dropped
        // on cancellation.
        if (hits.size() % kCheckEvery == 0 && cancelled(progress))
            return cancelled_error();
    }
    // An interrupted or failed step also ends the loop, so anything but SQLITE_DONE must become an
    // error, or a partial list would pass for the full result.
    if (rc != SQLITE_DONE)
        return Error{ErrorCode::Failed, db.lastErrorText()};
    return hits;
}

// Needs a statement written with HitColumns::Positions. Each inner list holds the searched tokens'
// positions, without gaps.
Result<QList<QList<qint64>>> read_hit_positions(Database &db, const HitStatement &statement, HitSpans *spans)
{
    auto stmt = db.prepare(statement.sql.toStdString());
    if (!stmt)
        return stmt.error();
    bind_values(*stmt, 1, statement.binds);
    QList<QList<qint64>> hits;
    while (stmt->step()) {
        // The start is a position within a document, so one `spans` must serve a single document:
        // equal positions in two documents would count as one span. Without `spans` every row is
        // kept.
        if (spans && !spans->insert(stmt->columnInt(statement.positions), statement.hit_size))
            continue;
        QList<qint64> hit;
        for (int c = 0; c < statement.positions; ++c)
            hit << stmt->columnInt(c);
        hits << hit;
    }
    // step() returns false at the end and on failure alike; this tells the two apart.
    if (stmt->hasError())
        return stmt->error();
    return hits;
}
