// Implements the File View rendering: the document's row, temp_doc, the hit statements and the rendering.
#include "engines/file/searcher_file.h"

#include "db/database.h"
#include "engines/file/temp_doc.h"
#include "query/query_processor.h"

namespace {

// The last path component of a stored file name (either separator).
QString fileNameOnly(const QString &name)
{
    // lastIndexOf gives -1 for a missing separator, so the larger value is the last separator of
    // either kind. "a\b/c.txt" gives "c.txt", and a name without separators is returned unchanged.
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? name : name.mid(cut + 1);
}

} // namespace

// Builds one self-join of corpus with a lexicon and corpus alias pair per searched component. For
// the components x, +, y it selects R0 and R2, ties them with R2.id = R0.id + 2 and R2.doc_id =
// R0.doc_id, and sets columns to 2. The placeholders in WHERE are positional, so terms and binds
// must be added in the same order: query, metadata, context, document.
FileHitStatement file_hit_statement(const QString &queryString, const QStringList &terms, const QStringList &binds,
                                    const QStringList &metaFrom, const QStringList &metaWhere,
                                    const QVariantList &metaBinds, const QString &contextTerm,
                                    const QStringList &contextBinds, qint64 docId, qint64 idFrom, qint64 idTo)
{
    const QStringList components = QueryProcessor::get_query_components(queryString);
    const int n = int(components.size());
    FileHitStatement out;
    QStringList select;
    QStringList from;
    QStringList where = terms;
    for (int i = 0; i < n; ++i) {
        if (components.at(i) == QLatin1String("+"))
            continue;
        // Aliases are numbered by component index, with "+" slots counted. That keeps the numbers
        // in step with the LEX and R names in the query's own terms and makes the index double as
        // the id offset from R0.
        select << QStringLiteral("R%1.doc_token_id AS R%1").arg(i);
        from << QStringLiteral("lexicon AS LEX%1").arg(i) << QStringLiteral("corpus AS R%1").arg(i);
        if (i > 0)
            where << QStringLiteral("R%1.id = R0.id + %1").arg(i);
    }
    // R0 is the anchor of every tie even when the first component is a free slot.
    if (n > 0 && components.first() == QLatin1String("+"))
        from << QStringLiteral("corpus AS R0");
    // A hit ends in its own document: the last searched token is tied to it like the first.
    int last = n - 1;
    // Trailing free slots have no alias to tie. For x, + this stops at 0 and no document tie is
    // added, since R0 is already bound to the document below.
    while (last > 0 && components.at(last) == QLatin1String("+"))
        --last;
    if (last > 0)
        where << QStringLiteral("R%1.doc_id = R0.doc_id").arg(last);
    out.columns = int(select.size());
    from << metaFrom;
    where << metaWhere;
    if (!contextTerm.isEmpty())
        where << contextTerm;
    // The id range is the document's own rows: the same rows as doc_id alone, reached through the id index.
    where << QStringLiteral("R0.doc_id = ?") << QStringLiteral("R0.id BETWEEN ? AND ?");
    out.sql = QStringLiteral("SELECT ") + select.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
              + from.join(QLatin1Char(',')) + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // From here the values follow the order of the WHERE terms above. Moving one group without
    // moving its terms would bind values to the wrong placeholders.
    for (const QString &b : binds)
        out.binds << b;
    out.binds << metaBinds;
    for (const QString &b : contextBinds)
        out.binds << b;
    out.binds << docId << idFrom << idTo;
    return out;
}

SearcherFile::SearcherFile(const FileParams &params, const ContextParams &context, const SQLParams &sql)
    : m_params(params), m_context(context), m_sql(sql)
{
}

// Hands out a copy and keeps m_result, so result() still works afterwards. The flag separates a
// finished rendering from a run that stopped early.
QVariant SearcherFile::takeResult()
{
    if (!m_hasResult)
        return {};
    return QVariant::fromValue(m_result); // QVariant copies: Qt 6.4 has no fromValue(T &&)
}

// Runs the steps in a fixed order: read the docs row, fill temp_doc, find the hits, mark them,
// render. Marking updates rows that the copy must already have put there, and rendering reads the
// tags that marking wrote.
void SearcherFile::search(Database &db, RunContext &ctx)
{
    ctx.status(QString());
    // Cleared first so that a run ending early, by failure or cancellation, does not pass off the
    // previous document's result as its own.
    m_hasResult = false;

    // The document's row; the statement is finished before temp_doc is replaced.
    qint64 idFrom = 0;
    qint64 idTo = -1;
    {
        auto doc = db.prepare(
            "SELECT doc_file_name, type_count, token_count, corpus_id_from, corpus_id_to FROM docs WHERE doc_id = ?");
        if (!doc) {
            ctx.warn(FileTexts::warning(FileTexts::kDocumentError, doc.errorText()));
            return;
        }
        doc->bind(1, m_params.doc_id);
        // step() returns false both for no row and for a failure; hasError() decides which of the
        // two warnings is given.
        if (!doc->step()) {
            ctx.warn(doc->hasError() ? FileTexts::warning(FileTexts::kDocumentError, doc->error().text)
                                     : FileTexts::kNoDocument);
            return;
        }
        m_result = FileResult();
        m_result.doc_file_name = fileNameOnly(doc->columnText(0));
        m_result.doc_type_count = doc->columnInt(1);
        m_result.doc_token_count = doc->columnInt(2);
        idFrom = doc->columnInt(3);
        idTo = doc->columnInt(4);
    }

    // The scratch copy of the document.
    if (Status st = TempDoc::create(db, m_params.doc_id, idFrom, idTo); !st) {
        ctx.warn(FileTexts::warning(FileTexts::kCreateTable, st.errorText()));
        return;
    }
    if (ctx.cancelled())
        return;

    // The hits, marked in their non-current form.
    m_result.hit_ids = findHits(db, ctx, idFrom, idTo);
    // hit_count counts hits, not tokens: a hit with two searched components adds one here but
    // marks two positions.
    m_result.hit_count = int(m_result.hit_ids.size());
    if (ctx.cancelled())
        return;
    if (!m_result.hit_ids.isEmpty()) {
        const auto onError = [&ctx](const QString &message) {
            ctx.warn(FileTexts::warning(FileTexts::kUpdate, message));
        };
        Transaction transaction(db);
        // The empty FileHit means that no hit is current, so every position gets the non-current
        // form. JumpToHit changes the forms later on the same table.
        TempDoc::mark(db, m_result.hit_ids, FileHit(), m_params.color, onError);
        if (Status st = transaction.commit(); !st)
            onError(st.errorText());
    }

    // The rendering.
    auto tokens = TempDoc::render(db, m_params.list_type);
    // A failed rendering warns but still counts as a result: the file name, counts and hits are
    // kept and file_contents stays empty.
    if (!tokens)
        ctx.warn(FileTexts::warning(FileTexts::kSelectTable, tokens.errorText()));
    else
        m_result.file_contents = std::move(*tokens);
    m_hasResult = true;
}

// Runs one statement per query string and joins their hits. A failure while preparing the query,
// metadata or context pieces ends the search with no hits, whereas a failing statement loses only
// its own. In both cases search() goes on to render the document.
QList<FileHit> SearcherFile::findHits(Database &db, RunContext &ctx, qint64 idFrom, qint64 idTo)
{
    QList<FileHit> hits;
    // A blank query is not an error; the document is shown without marks.
    if (m_params.search_query.trimmed().isEmpty())
        return hits;
    const QueryProcessor processor(m_params);
    auto queryStrings = processor.get_query_strings();
    if (!queryStrings) {
        ctx.warn(FileTexts::warning(FileTexts::kHitQuery, queryStrings.errorText()));
        return hits;
    }
    // Stays empty when use_sql is off, and then adds nothing to the statement. The context
    // condition below works the same way.
    MetaSql meta;
    if (m_params.use_sql) {
        auto elements = QueryProcessor(m_sql).create_kwic_sql_meta_elements(db);
        if (!elements) {
            ctx.warn(FileTexts::warning(FileTexts::kHitQuery, elements.errorText()));
            return hits;
        }
        meta = std::move(*elements);
    }
    SqlCondition context;
    if (m_params.use_context) {
        auto condition = QueryProcessor(m_context).create_sql_context_where_and_bind_values();
        if (!condition) {
            ctx.warn(FileTexts::warning(FileTexts::kHitQuery, condition.errorText()));
            return hits;
        }
        context = std::move(*condition);
    }
    for (const QString &queryString : *queryStrings) {
        // Hits found so far are returned, but search() checks for cancellation again right after
        // this call and drops the run.
        if (ctx.cancelled())
            break;
        // Without components there would be no column to select and the statement would not be
        // valid SQL.
        if (QueryProcessor::get_query_components(queryString).isEmpty())
            continue;
        // These two prefixes must match the aliases that file_hit_statement() writes into FROM.
        const SqlTerms terms = processor.generate_query_where_terms_and_bind_values(queryString, QStringLiteral("LEX"),
                                                                                    QStringLiteral("R"));
        const FileHitStatement statement =
            file_hit_statement(queryString, terms.terms, terms.bind_values, meta.from_items, meta.where_terms,
                               meta.bind_values, context.term, context.bind_values, m_params.doc_id, idFrom, idTo);
        auto stmt = db.prepare(statement.sql.toStdString());
        if (!stmt) {
            ctx.warn(FileTexts::warning(FileTexts::kHitQuery, stmt.errorText()));
            continue;
        }
        bind_values(*stmt, 1, statement.binds);
        // Rows are collected apart from hits, so a statement that fails after some rows
        // contributes none of them.
        QList<FileHit> found;
        while (stmt->step()) {
            FileHit hit;
            for (int c = 0; c < statement.columns; ++c)
                hit << stmt->columnInt(c);
            found << hit;
        }
        if (stmt->hasError()) {
            ctx.warn(FileTexts::warning(FileTexts::kHitQuery, stmt->error().text));
            continue;
        }
        hits << found;
    }
    return hits;
}
