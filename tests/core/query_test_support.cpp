// A small tagged corpus and a KWIC-shaped statement builder for running generated SQL.
#include "query_test_support.h"

#include "db/sql_functions.h"
#include "query/query_processor.h"

#include <QHash>
#include <QSet>
#include <QFile>
#include <optional>

namespace {

constexpr int kFiller = 50;

struct Triple {
    QString type, pos, headword;
    bool operator==(const Triple &o) const { return type == o.type && pos == o.pos && headword == o.headword; }
};
size_t qHash(const Triple &t, size_t seed = 0) { return ::qHash(t.type + '\x1f' + t.pos + '\x1f' + t.headword, seed); }

} // namespace

Status write_tagged_test_corpus(const QString &path, const QStringList &documents)
{
    QFile::remove(path);
    auto db = Database::open(path, OpenMode::Create);
    if (!db)
        return db.error();
    Transaction tx(*db);
    Status st = db->exec(
        "CREATE TABLE corpus (id INTEGER NOT NULL, doc_id INTEGER NOT NULL, doc_token_id INTEGER NOT NULL, "
        "type_id INTEGER NOT NULL, type TEXT, type_lc TEXT, type_ws TEXT, pos TEXT, headword TEXT);"
        "CREATE TABLE docs (doc_id INTEGER NOT NULL, doc_file_name TEXT, type_count INTEGER NOT NULL, "
        "token_count INTEGER NOT NULL, corpus_id_from INTEGER NOT NULL, corpus_id_to INTEGER NOT NULL);"
        "CREATE TABLE lexicon (type_id INTEGER NOT NULL, type TEXT NOT NULL, type_lc TEXT NOT NULL, pos TEXT NOT NULL, "
        "headword TEXT NOT NULL, freq INTEGER NOT NULL, range INTEGER NOT NULL, range_lc INTEGER NOT NULL);"
        "CREATE TABLE spans (span_category TEXT, span_from INTEGER NOT NULL, span_to INTEGER NOT NULL);"
        "CREATE TABLE corpus_info (full_name TEXT, short_name TEXT, file_count INTEGER NOT NULL, "
        "token_count INTEGER NOT NULL, type_count INTEGER NOT NULL, format TEXT, indexer_type TEXT, indexer TEXT);");
    if (!st)
        return st;
    auto row = db->prepare("INSERT INTO corpus VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    auto doc = db->prepare("INSERT INTO docs VALUES (?, ?, ?, ?, ?, ?)");
    if (!row || !doc)
        return Error{1, db->lastErrorText()};

    QList<Triple> lexicon;
    QHash<Triple, int> typeIds;
    QHash<int, qint64> freq;
    QHash<int, QSet<int>> range;
    QHash<QString, QSet<int>> rangeLc;
    QSet<QString> allStrings;
    qint64 id = 0;
    qint64 tokens = 0;
    auto insert = [&](int docId, int docTokenId, int typeId, const Triple &t, const QString &ws) {
        row->bind(1, id++).bind(2, docId).bind(3, docTokenId).bind(4, typeId).bind(5, t.type);
        row->bind(6, t.type.toLower()).bind(7, ws).bind(8, t.pos).bind(9, t.headword);
        Status s = row->exec();
        (void)row->reset();
        return s;
    };
    for (int i = 0; i < kFiller; ++i)
        if (Status s = insert(-1, -1, -1, {}, QString("")); !s)
            return s;
    for (int d = 0; d < documents.size(); ++d) {
        const qint64 from = id;
        const QStringList words = documents.at(d).split(' ', Qt::SkipEmptyParts);
        QSet<QString> docStrings;
        for (int k = 0; k < words.size(); ++k) {
            const QStringList parts = words.at(k).split('/');
            const Triple t{parts.value(0), parts.value(1), parts.value(2)};
            auto it = typeIds.find(t);
            if (it == typeIds.end()) {
                it = typeIds.insert(t, int(lexicon.size()));
                lexicon << t;
            }
            ++freq[*it];
            range[*it].insert(d);
            rangeLc[t.type.toLower()].insert(d);
            docStrings.insert(words.at(k));
            allStrings.insert(words.at(k));
            if (Status s = insert(d, k, *it, t, k + 1 < words.size() ? QString(" ") : QString("")); !s)
                return s;
        }
        tokens += words.size();
        doc->bind(1, d).bind(2, QString("doc%1.txt").arg(d)).bind(3, int(docStrings.size()));
        doc->bind(4, int(words.size())).bind(5, from).bind(6, id - 1);
        if (Status s = doc->exec(); !s)
            return s;
        (void)doc->reset();
    }
    for (int i = 0; i < kFiller; ++i)
        if (Status s = insert(-1, -1, -1, {}, QString("")); !s)
            return s;

    auto lex = db->prepare("INSERT INTO lexicon VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    if (!lex)
        return lex.error();
    for (int i = 0; i < lexicon.size(); ++i) {
        const Triple &t = lexicon.at(i);
        lex->bind(1, i).bind(2, t.type).bind(3, t.type.toLower()).bind(4, t.pos).bind(5, t.headword);
        lex->bind(6, freq.value(i)).bind(7, int(range.value(i).size())).bind(8, int(rangeLc.value(t.type.toLower()).size()));
        if (Status s = lex->exec(); !s)
            return s;
        (void)lex->reset();
    }
    auto info = db->prepare("INSERT INTO corpus_info VALUES ('query test', 'query test', ?, ?, ?, 'raw_files', "
                            "'type_pos_headword', 'simple_word_pos_headword_indexer')");
    if (!info)
        return info.error();
    info->bind(1, int(documents.size())).bind(2, tokens).bind(3, int(allStrings.size()));
    if (Status s = info->exec(); !s)
        return s;
    st = db->exec("CREATE INDEX corpus_id_index ON corpus(\"id\");"
                  "CREATE INDEX corpus_type_id_index ON corpus(\"type_id\");"
                  "CREATE INDEX lexicon_type_id_index ON lexicon(\"type_id\");");
    if (!st)
        return st;
    return tx.commit();
}

QStringList query_test_documents()
{
    return {
        // 0: walk forms, case, the * {go}, e.g. against a look-alike, PRP$ against PRP
        "Walk/VB/walk the/DT/the dog/NN/dog ,/,/, he/PRP/he said/VBD/say ;/:/; the/DT/the dog/NN/dog went/VBD/go "
        "home/NN/home with/IN/with his/PRP$/his e.g./FW/e.g. exgy/NN/exgy walks/VBZ/walk",
        // 1: numbers with a comma, underscores, question marks, colour spellings, other/media context
        "1,000/CD/1,000 1000/CD/1000 1x000/CD/1x000 a_b/SYM/a_b a/DT/a b/NN/b why?/WRB/why whyx/NN/whyx "
        "colour/NN/colour color/NN/color colours/NNS/colour Colour/NNP/colour other/JJ/other media/NNS/medium "
        "walked/VBD/walk the/DT/the goes/VBZ/go well-known/JJ/well-known wellxknown/JJ/wellxknown",
        // 2: context terms near the start of a document, and hits across a document boundary
        "media/NNS/medium walk/VB/walk cat/NN/cat the/DT/the go/VB/go",
    };
}

namespace {

// Builds and runs the KWIC-shaped SELECT for one query string; appends the hits to `hits`.
Status runQueryString(Database &db, const QueryProcessor &qp, const QString &queryString, const MetaSql *meta,
                      const SqlCondition *context, QStringList &hits)
{
    const QStringList components = QueryProcessor::get_query_components(queryString);
    const int n = int(components.size());
    if (n == 0)
        return {};
    const SqlTerms main = qp.generate_query_where_terms_and_bind_values(queryString, "LEX", "R");
    QStringList from;
    QStringList where = main.terms;
    QStringList select;
    for (int i = 0; i < n; ++i) {
        if (components.at(i) != QLatin1String("+"))
            from << QString("lexicon AS LEX%1").arg(i);
        from << QString("corpus AS R%1").arg(i);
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
        if (Status st = runQueryString(db, qp, s, meta ? &*meta : nullptr, contextSql ? &*contextSql : nullptr, hits); !st)
            return st.error();
    return hits;
}

QString run_query_fuzz_case(Database &db, const uint8_t *data, size_t size)
{
    // Byte 0: flags of the main search and the context; byte 1: spans; then the search text,
    // a 0 byte, and the context terms (UTF-8, invalid sequences replaced).
    if (size < 2)
        return QString();
    const uint8_t flags = data[0];
    Params params;
    params.search_with_words = flags & 1;
    params.search_with_case = flags & 2;
    params.search_with_regex = flags & 4;
    const QByteArray rest(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    const qsizetype split = rest.indexOf('\0');
    params.search_query = QString::fromUtf8(split < 0 ? rest : rest.left(split)).trimmed();
    ContextParams context;
    context.search_with_words = flags & 8;
    context.search_with_case = flags & 16;
    context.search_with_regex = flags & 32;
    context.or_condition = flags & 64;
    context.not_in_context = flags & 128;
    context.span_left = data[1] & 0x0f;
    context.span_right = data[1] >> 4;
    const bool useContext = split >= 0;
    if (useContext)
        context.search_query = QString::fromUtf8(rest.mid(split + 1));
    auto hits = run_test_search(db, params, useContext ? &context : nullptr);
    return hits ? QString() : hits.errorText();
}
