// A small tagged corpus and a KWIC-shaped statement builder for running generated SQL.
#include "query_test_support.h"

#include "creator/corpus_creator_engine.h"
#include "db/sql_functions.h"
#include "query/query_processor.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QFile>
#include <optional>

// Indexes small documents written to disk and runs searches on the resulting database through
// generated SQL. QueryProcessor turns a search into query strings, and each of these becomes one
// SELECT whose hits are appended to a shared list. Conditions enter the WHERE clause as main
// search, metadata, context, and their values are bound in that same order. The SQL functions are
// registered before the first statement is prepared. The fuzz entry point decodes bytes into the
// same parameters and passes on just the error text.
Result<QString> build_test_corpus(const QString &folder, const QString &name, const QStringList &documents, bool tagged)
{
    QStringList files;
    QDir().mkpath(folder + "/" + name);
    for (int d = 0; d < documents.size(); ++d) {
        const QString path = QString("%1/%2/doc%3.txt").arg(folder, name).arg(d);
        // The QFile closes at the end of each pass, which flushes the text to disk before the
        // corpus creator reads the path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(documents.at(d).toUtf8()) < 0)
            return Error{ErrorCode::Failed, "cannot write " + path};
        files << path;
    }
    const CorpusManagerInfo info =
        CorpusManagerInfo::forCorpus(name, tagged ? kSimpleWordPosHeadwordIndexer : kSimpleWordIndexer,
                                     QStringLiteral("utf_8_sig"), QStringLiteral("[\\p{L}_]+"));
    Progress progress;
    auto report = run_corpus_creator(CorpusCreatorParams::corpusManager(info, files, folder), progress);
    if (!report)
        return report.error();
    // A run can return a report and still have failed on single files, so the first file error
    // fails the build rather than leaving tests a corpus that lacks a document.
    if (!report->file_errors.isEmpty())
        return Error{ErrorCode::Failed, report->file_errors.first().error};
    return report->db_path;
}

QStringList query_test_documents()
{
    return {
        // 0: walk forms, case, the * {go}, e.g. against a look-alike, PRP$ against PRP
        "Walk_VB_walk the_DT_the dog_NN_dog ,_,_, he_PRP_he said_VBD_say ;_:_; the_DT_the dog_NN_dog went_VBD_go "
        "home_NN_home with_IN_with his_PRP$_his e.g._FW_e.g. exgy_NN_exgy walks_VBZ_walk",
        // 1: numbers with a comma, question marks, colour spellings, other/media context
        "1,000_CD_1,000 1000_CD_1000 1x000_CD_1x000 a_DT_a b_NN_b why?_WRB_why whyx_NN_whyx "
        "colour_NN_colour color_NN_color colours_NNS_colour Colour_NNP_colour other_JJ_other media_NNS_medium "
        "walked_VBD_walk the_DT_the goes_VBZ_go well-known_JJ_well-known wellxknown_JJ_wellxknown",
        // 2: context terms near the start of a document, and hits across a document boundary
        "media_NNS_medium walk_VB_walk cat_NN_cat the_DT_the go_VB_go",
    };
}

namespace {

// Builds and runs the KWIC-shaped SELECT for one query string; appends the hits to `hits`.
Status runQueryString(Database &db, const QueryProcessor &qp, const QString &queryString, const MetaSql *meta,
                      const SqlCondition *context, QStringList &hits)
{
    const QStringList components = QueryProcessor::get_query_components(queryString);
    const int n = int(components.size());
    // Without a component there is no R0 to select from, so an empty query string succeeds with no
    // hits.
    if (n == 0)
        return {};
    const SqlTerms main = qp.generate_query_where_terms_and_bind_values(queryString, "LEX", "R");
    QStringList from;
    QStringList where = main.terms;
    QStringList select;
    for (int i = 0; i < n; ++i) {
        // A "+" takes a corpus row but no lexicon table; a LEX without a condition would multiply
        // the hits by the lexicon's rows. Components "the", "+", "dog" give LEX0, R0, R1, LEX2,
        // R2, so the numbers still follow the position.
        if (components.at(i) != QLatin1String("+"))
            from << QString("lexicon AS LEX%1").arg(i);
        from << QString("corpus AS R%1").arg(i);
        // Each later token is tied to R0 by distance, as in R2.id = R0.id + 2. This term compares
        // ids only, not documents.
        if (i > 0)
            where << QString("R%1.id = R0.id + %1").arg(i);
        select << QString("R%1.type").arg(i);
    }
    if (meta) {
        from << meta->from_items;
        where << meta->where_terms;
    }
    if (context)
        where << context->term;
    QString sql = "SELECT R0.doc_id, " + select.join(',') + " FROM " + from.join(',');
    if (!where.isEmpty())
        sql += " WHERE " + where.join(" AND ");
    sql += " ORDER BY R0.id";
    auto stmt = db.prepare(sql.toStdString());
    if (!stmt)
        return stmt.error();
    // Parameters count from 1 and bind_values returns the next free index. With two main values
    // and one metadata value, the context values start at 4.
    int next = bind_values(*stmt, 1, main.bind_values);
    if (meta)
        next = bind_values(*stmt, next, meta->bind_values);
    if (context)
        bind_values(*stmt, next, context->bind_values);
    while (stmt->step()) {
        QStringList types;
        for (int i = 0; i < n; ++i)
            types << stmt->columnText(i + 1);
        hits << QString::number(stmt->columnInt(0)) + ':' + types.join(' ');
    }
    // The loop also ends when a step fails, so this check tells an error from the end of the rows.
    if (stmt->hasError())
        return stmt->error();
    return {};
}

} // namespace

Result<QStringList> run_test_search(Database &db, const Params &params, const ContextParams *context,
                                    const SQLParams *sql)
{
    if (Status st = register_sql_functions(db, params.search_with_case); !st)
        return st.error();
    const QueryProcessor qp(params);
    auto queryStrings = qp.get_query_strings();
    if (!queryStrings)
        return queryStrings.error();
    // The metadata and context parts are built once, outside the loop, and live until it ends,
    // because runQueryString gets plain pointers to them.
    std::optional<MetaSql> meta;
    if (sql) {
        auto m = QueryProcessor(*sql).create_kwic_sql_meta_elements(db);
        if (!m)
            return m.error();
        meta = *m;
    }
    std::optional<SqlCondition> contextSql;
    if (context) {
        auto c = QueryProcessor(*context).create_sql_context_where_and_bind_values();
        if (!c)
            return c.error();
        contextSql = *c;
    }
    QStringList hits;
    for (const QString &s : *queryStrings)
        if (Status st = runQueryString(db, qp, s, meta ? &*meta : nullptr, contextSql ? &*contextSql : nullptr, hits);
            !st)
            return st.error();
    return hits;
}

QString run_query_fuzz_case(Database &db, const uint8_t *data, size_t size)
{
    // Byte 0: flags of the main search and the context; byte 1: spans; then the search text,
    // and optionally a 0 byte and the context terms, and another 0 byte and a metadata condition
    // on "docs" (UTF-8, invalid sequences replaced).
    if (size < 2)
        return QString();
    const uint8_t flags = data[0];
    // The bytes 05 21 "walk" 00 "cat" give a words and regex search for "walk", with context
    // "cat", 1 token to the left and 2 to the right.
    const QByteArray rest(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    const QList<QByteArray> pieces = rest.split('\0');
    Params params;
    params.search_with_words = flags & 1;
    params.search_with_case = flags & 2;
    params.search_with_regex = flags & 4;
    params.search_query = QString::fromUtf8(pieces.value(0)).trimmed();
    ContextParams context;
    context.search_with_words = flags & 8;
    context.search_with_case = flags & 16;
    context.search_with_regex = flags & 32;
    context.or_condition = flags & 64;
    context.not_in_context = flags & 128;
    context.span_left = data[1] & 0x0f;
    context.span_right = data[1] >> 4;
    context.search_query = QString::fromUtf8(pieces.value(1));
    SQLParams sql;
    // Building the condition through QJsonDocument escapes quotes and control characters, so
    // fuzzed text stays one string of a valid array.
    const QJsonArray condition{QStringLiteral("docs"), QString::fromUtf8(pieces.value(2)), QStringLiteral("doc_id")};
    sql.search_query = QString::fromUtf8(QJsonDocument(condition).toJson(QJsonDocument::Compact));
    // The number of pieces decides, not their content: a trailing 0 byte switches the context on
    // with an empty query. Pieces after the third are ignored.
    auto hits = run_test_search(db, params, pieces.size() > 1 ? &context : nullptr, pieces.size() > 2 ? &sql : nullptr);
    return hits ? QString() : hits.errorText();
}
