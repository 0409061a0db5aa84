// Implements the File View rendering: the document's row, temp_doc, the hits in the document and the rendering.
#include "engines/file/file_engine.h"

#include "db/corpus_schema.h"
#include "db/database.h"
#include "engines/file/temp_doc.h"
#include "engines/hits/hit_spans.h"
#include "engines/hits/hit_statement.h"

namespace {

// One rendering (see run_file). Created per run on the run's thread with copies of the parameter records.
class FileSearch final : public SearchEngine {
public:
    FileSearch(const FileParams &params, const ContextParams &context, const SQLParams &sql)
        : m_params(params), m_context(context), m_sql(sql)
    {
    }

    QString corpusPath() const override { return m_params.corpus_path; }
    bool searchWithCase() const override { return m_params.search_with_case; }
    QString timeLabel() const override { return FileTexts::kTimeLabel; }
    void search(Database &db, RunContext &ctx) override;
    // A FileResult, or an invalid QVariant when the document could not be rendered.
    QVariant takeResult() override
    {
        if (!m_result)
            return {};
        return QVariant::fromValue(*m_result); // QVariant copies: Qt 6.4 has no fromValue(T &&)
    }

    std::optional<FileResult> &result() { return m_result; }

private:
    // The hits of the query in the document rows idFrom..idTo, in statement order.
    QList<FileHit> findHits(Database &db, RunContext &ctx, qint64 idFrom, qint64 idTo);

    FileParams m_params;
    ContextParams m_context;
    SQLParams m_sql;
    std::optional<FileResult> m_result;
};

void FileSearch::search(Database &db, RunContext &ctx)
{
    ctx.status(QString());
    m_result.reset();

    // The document's row; the statement is finished before temp_doc is replaced.
    FileResult result;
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
        if (!doc->step()) {
            ctx.warn(doc->hasError() ? FileTexts::warning(FileTexts::kDocumentError, doc->error().text)
                                     : FileTexts::kNoDocument);
            return;
        }
        result.doc_file_name = corpus_schema::doc_file_name_only(doc->columnText(0));
        result.doc_type_count = doc->columnInt(1);
        result.doc_token_count = doc->columnInt(2);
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
    result.hit_ids = findHits(db, ctx, idFrom, idTo);
    result.hit_count = int(result.hit_ids.size());
    if (ctx.cancelled())
        return;
    if (!result.hit_ids.isEmpty()) {
        const auto onError = [&ctx](const QString &message) {
            ctx.warn(FileTexts::warning(FileTexts::kUpdate, message));
        };
        Transaction transaction(db);
        TempDoc::mark(db, result.hit_ids, FileHit(), m_params.color, onError);
        if (Status st = transaction.commit(); !st)
            onError(st.errorText());
    }

    // The rendering.
    auto tokens = TempDoc::render(db, m_params.list_type);
    if (!tokens)
        ctx.warn(FileTexts::warning(FileTexts::kSelectTable, tokens.errorText()));
    else
        result.file_contents = std::move(*tokens);
    m_result = std::move(result);
}

QList<FileHit> FileSearch::findHits(Database &db, RunContext &ctx, qint64 idFrom, qint64 idTo)
{
    QList<FileHit> hits;
    if (m_params.search_query.trimmed().isEmpty())
        return hits;
    HitShape shape;
    shape.columns = HitColumns::Positions;
    shape.document = HitDocument{m_params.doc_id, idFrom, idTo};
    auto statements = hit_statements(db, m_params, m_context, m_sql, shape);
    if (!statements) {
        ctx.warn(FileTexts::warning(FileTexts::kHitQuery, statements.errorText()));
        return hits;
    }
    HitSpans spans; // one span is one hit, however many query strings find it
    for (const HitStatement &statement : *statements) {
        if (ctx.cancelled())
            break;
        auto found = read_hit_positions(db, statement, &spans);
        if (!found) {
            ctx.warn(FileTexts::warning(FileTexts::kHitQuery, found.errorText()));
            continue;
        }
        hits << *found;
    }
    return hits;
}

} // namespace

std::optional<FileResult> run_file(const FileParams &params, const ContextParams &context, const SQLParams &sql,
                                   RunContext &ctx, RunControl *control)
{
    FileSearch engine(params, context, sql);
    run_search(engine, ctx, control);
    return std::move(engine.result());
}

std::unique_ptr<SearchEngine> make_file_search(const FileParams &params, const ContextParams &context,
                                               const SQLParams &sql)
{
    return std::make_unique<FileSearch>(params, context, sql);
}
