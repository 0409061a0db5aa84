// Reads what the hit planner needs of a corpus: its rows' layout and the word forms of each component.
#include "engines/hits/plan_corpus.h"

#include <QRegularExpression>
#include <algorithm>
#include <sqlite3.h>

namespace hit_plan {

namespace {

// The value tests of one component (its joins to the corpus left out), for the lexicon alone.
SqlTerms valueTests(const QueryProcessor &processor, const QString &component)
{
    // The component stands alone here, so its aliases are LEX0 and R0. The join term must go
    // because the callers select from the lexicon only, where R0 does not exist and the statement
    // would not prepare.
    SqlTerms terms =
        processor.generate_query_where_terms_and_bind_values(component, QStringLiteral("LEX"), QStringLiteral("R"));
    terms.terms.removeAll(QStringLiteral("LEX0.type_id = R0.type_id"));
    return terms;
}

} // namespace

// The outer optional says whether the corpus can be planned, the inner Result whether reading it
// worked. An empty table or an uneven layout gives nullopt, a database failure gives an error.
std::optional<Result<CorpusFacts>> read_corpus_facts(Database &db, const HitShape &shape)
{
    CorpusFacts facts;
    qint64 ends[2][2] = {};
    const char *endSql[2] = {"SELECT rowid, id FROM corpus ORDER BY rowid LIMIT 1",
                             "SELECT rowid, id FROM corpus ORDER BY rowid DESC LIMIT 1"};
    for (int e = 0; e < 2; ++e) {
        auto stmt = db.prepare(endSql[e]);
        if (!stmt)
            return Result<CorpusFacts>(stmt.error());
        // No row without an error means the corpus table is empty.
        if (!stmt->step())
            return stmt->hasError() ? std::optional<Result<CorpusFacts>>(stmt->error()) : std::nullopt;
        ends[e][0] = stmt->columnInt(0);
        ends[e][1] = stmt->columnInt(1);
    }
    auto minId = db.scalar("SELECT min(id) FROM corpus");
    auto maxId = db.scalar("SELECT max(id) FROM corpus");
    if (!minId)
        return Result<CorpusFacts>(minId.error());
    if (!maxId)
        return Result<CorpusFacts>(maxId.error());
    // With a first row of rowid 1 and id 0 the offset is 1. A last row of rowid 1000 must then
    // have id 999, and these two ids must also be the smallest and largest of the table, or ids do
    // not rise with rowids.
    facts.offset = ends[0][0] - ends[0][1];
    if (ends[0][1] != minId->toLongLong() || ends[1][1] != maxId->toLongLong()
        || ends[1][0] - ends[1][1] != facts.offset)
        return std::nullopt;
    facts.maxRowid = ends[1][0];
    facts.rows = ends[1][0] - ends[0][0] + 1;

    const QString docsSql = QStringLiteral(
                                "SELECT doc_id, corpus_id_from, corpus_id_to FROM docs%1 ORDER BY "
                                "corpus_id_from")
                                .arg(shape.document ? QStringLiteral(" WHERE doc_id = ?") : QString());
    auto docs = db.prepare(docsSql.toStdString());
    if (!docs)
        return Result<CorpusFacts>(docs.error());
    if (shape.document)
        docs->bind(1, shape.document->doc_id);
    while (docs->step()) {
        // The docs table gives id ranges, and adding the offset turns them into rowids. The last
        // field keeps the document's unclipped start, so positions still count from its first row
        // when the range below is narrowed.
        Doc d{docs->columnInt(1) + facts.offset, docs->columnInt(2) + facts.offset, docs->columnInt(0),
              docs->columnInt(1) + facts.offset};
        if (shape.document) { // the rows of the document the shape names
            d.from = std::max(d.from, shape.document->id_from + facts.offset);
            d.to = std::min(d.to, shape.document->id_to + facts.offset);
        }
        // A range that clipping has emptied is dropped, so every Doc kept has at least one row.
        if (d.from <= d.to)
            facts.docs.push_back(d);
    }
    if (docs->hasError())
        return Result<CorpusFacts>(docs->error());

    // Rowids index the bits directly, so the highest one needs a size of maxRowid + 1.
    facts.empty = Bits(facts.maxRowid + 1);
    auto empty = db.prepare("SELECT rowid FROM corpus WHERE type_id = -1");
    if (!empty)
        return Result<CorpusFacts>(empty.error());
    while (empty->step())
        facts.empty.set(empty->columnInt(0));
    if (empty->hasError())
        return Result<CorpusFacts>(empty->error());
    return Result<CorpusFacts>(std::move(facts));
}

Result<PlaceReader> PlaceReader::create(Database &db, const CorpusFacts &facts, const HitShape &shape)
{
    PlaceReader r;
    // The second test keeps front() below valid when no range was left.
    const bool inDocument = shape.document.has_value() && !facts.docs.empty();
    auto stmt = db.prepare(inDocument ? "SELECT rowid FROM corpus WHERE type_id = ? AND rowid BETWEEN ? AND ?"
                                      : "SELECT rowid FROM corpus WHERE type_id = ?");
    if (!stmt)
        return stmt.error();
    r.m_stmt = std::move(*stmt);
    if (inDocument) {
        r.m_from = facts.docs.front().from;
        r.m_to = facts.docs.front().to;
        r.m_ranged = true;
    }
    return r;
}

// One prepared statement is run again for each type, with the document's bounds added when it is
// ranged. A callback that returns false ends the whole walk, not just the current type, and still
// gives ok, so the caller has to remember that it stopped early.
Status PlaceReader::forEach(const std::vector<qint64> &types, const std::function<bool(qint64)> &place)
{
    sqlite3_stmt *h = m_stmt.handle();
    for (const qint64 type : types) {
        // SQLite refuses to bind to a statement that is still being stepped, so the reset comes
        // first.
        sqlite3_reset(h);
        sqlite3_bind_int64(h, 1, type);
        if (m_ranged) {
            sqlite3_bind_int64(h, 2, m_from);
            sqlite3_bind_int64(h, 3, m_to);
        }
        int rc;
        while ((rc = sqlite3_step(h)) == SQLITE_ROW) {
            if (!place(sqlite3_column_int64(h, 0))) {
                sqlite3_reset(h);
                return Status::ok();
            }
        }
        if (rc != SQLITE_DONE) {
            // The message is copied before the reset, since SQLite may overwrite its text on later
            // calls.
            const QString message = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(h)));
            sqlite3_reset(h);
            return Error{rc == SQLITE_INTERRUPT ? ErrorCode::Cancelled : ErrorCode::Failed, message};
        }
    }
    sqlite3_reset(h);
    return Status::ok();
}

Status resolve_element(Database &db, const QueryProcessor &processor, Element &e, qint64 typeLimit)
{
    // A gap keeps no type ids and a count of 0, so its `any` flag has to be looked at before its
    // types.
    if (is_gap(e.component)) {
        e.any = e.resolved = true;
        return Status::ok();
    }
    const SqlTerms tests = valueTests(processor, e.component);
    const QString sql = QStringLiteral("SELECT LEX0.type_id, LEX0.freq FROM lexicon AS LEX0")
                        + (tests.terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + tests.terms.join(" AND "));
    auto stmt = db.prepare(sql.toStdString());
    if (!stmt)
        return stmt.error();
    bind_values(*stmt, 1, tests.bind_values);
    e.typeBits = Bits(typeLimit);
    while (stmt->step()) {
        const qint64 type = stmt->columnInt(0);
        // Rows without a token carry type -1, which is no word form.
        if (type < 0)
            continue;
        e.types.push_back(type);
        e.typeBits.set(type);
        e.count += stmt->columnInt(1);
    }
    // `resolved` is set only after the scan has ended without error; until then the types and
    // count may be partial.
    if (stmt->hasError())
        return stmt->error();
    std::sort(e.types.begin(), e.types.end());
    e.resolved = true;
    return Status::ok();
}

Result<bool> resolve_elements_together(Database &db, const QueryProcessor &processor, std::vector<Element> &elements,
                                       bool regexMode, qint64 typeLimit)
{
    // Accepts a term such as "LEX0.type REGEXP ?" and captures the column and the operator.
    // Components with several terms or another form stay unresolved here and are left to
    // resolve_element.
    static const QRegularExpression oneTest(QStringLiteral("^LEX0\\.(\\w+) (REGEXP|=) \\?$"));
    struct Test {
        Element *element;
        QString term, column, value;
        bool pattern;
    };
    std::vector<Test> tests;
    for (Element &e : elements) {
        if (e.resolved || is_gap(e.component) || regexMode)
            continue;
        const SqlTerms t = valueTests(processor, e.component);
        const QRegularExpressionMatch m =
            t.terms.size() == 1 ? oneTest.match(t.terms.first()) : QRegularExpressionMatch();
        if (m.hasMatch())
            tests.push_back(
                {&e, t.terms.first(), m.captured(1), t.bind_values.value(0), m.captured(2) == QLatin1String("REGEXP")});
    }
    // A single test gains nothing from a shared pass.
    if (tests.size() < 2)
        return false;
    QStringList columns, filters;
    QVariantList filterBinds;
    for (const Test &t : tests) {
        if (!columns.contains(t.column))
            columns << t.column;
    }
    // Builds one filter per column and kind of test. Patterns a and b on one column become the
    // single bound value "(?:a)|(?:b)"; the groups are non-capturing, so joining adds no group
    // numbers.
    for (const QString &column : std::as_const(columns)) {
        QStringList patterns, values;
        for (const Test &t : tests) {
            if (t.column == column)
                (t.pattern ? patterns : values) << t.value;
        }
        if (!patterns.isEmpty()) {
            filters << QStringLiteral("LEX0.%1 REGEXP ?").arg(column);
            filterBinds << QStringLiteral("(?:") + patterns.join(QStringLiteral(")|(?:")) + QLatin1Char(')');
        }
        if (!values.isEmpty()) {
            filters << QStringLiteral("LEX0.%1 IN (%2)")
                           .arg(column, QStringList(values.size(), QStringLiteral("?")).join(','));
            for (const QString &v : std::as_const(values))
                filterBinds << v;
        }
    }
    // The result of test k lands in column 2 + k, after the type id and frequency. The filter only
    // says that some test passed, so each one is evaluated again here.
    QStringList select{QStringLiteral("LEX0.type_id"), QStringLiteral("LEX0.freq")};
    QVariantList binds;
    for (const Test &t : tests) {
        select << t.term;
        binds << t.value;
    }
    auto stmt = db.prepare((QStringLiteral("SELECT ") + select.join(',')
                            + QStringLiteral(" FROM lexicon AS LEX0 WHERE ") + filters.join(QStringLiteral(" OR ")))
                               .toStdString());
    if (!stmt)
        return false;
    // Placeholders count in the order of the SQL text, so the select list's values come before the
    // filters'. With three tests they take 1 to 3 and the filter values start at 4.
    bind_values(*stmt, bind_values(*stmt, 1, binds), filterBinds);
    // Matches are collected apart from the elements, so a pass that fails midway leaves them
    // untouched for the one by one fallback.
    std::vector<std::vector<std::pair<qint64, qint64>>> found(tests.size());
    while (stmt->step()) {
        const qint64 type = stmt->columnInt(0);
        for (size_t k = 0; k < tests.size(); ++k) {
            if (type >= 0 && stmt->columnInt(2 + int(k)) == 1)
                found[k].push_back({type, stmt->columnInt(1)});
        }
    }
    if (stmt->hasError()) {
        // An interrupt is passed on, because falling back would carry on a search the user has
        // stopped.
        if (stmt->error().sqlite_code == SQLITE_INTERRUPT)
            return stmt->error();
        return false;
    }
    for (size_t k = 0; k < tests.size(); ++k) {
        Element &e = *tests[k].element;
        e.typeBits = Bits(typeLimit);
        for (const auto &[type, freq] : found[k]) {
            e.types.push_back(type);
            e.typeBits.set(type);
            e.count += freq;
        }
        std::sort(e.types.begin(), e.types.end());
        e.resolved = true;
    }
    return true;
}

} // namespace hit_plan
