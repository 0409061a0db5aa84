// Pattern tests of the query language over a synthetic 100,000-row lexicon.
#include "bench_registry.h"

#include "db/database.h"
#include "db/sql_functions.h"
#include "query/query_processor.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

namespace {

constexpr int kLexiconRows = 100000;

Database syntheticLexicon()
{
    auto db = Database::open(QStringLiteral(":memory:"), OpenMode::Create);
    (void)db->exec("CREATE TABLE lexicon (type_id INTEGER, type TEXT, type_lc TEXT, pos TEXT, headword TEXT)");
    Transaction tx(*db);
    auto insert = db->prepare("INSERT INTO lexicon VALUES (?, ?, ?, ?, ?)");
    QRandomGenerator rng(7);
    const QString letters = QStringLiteral("abcdeefghiklmnoprstuwy");
    const QStringList tags = {"NN", "NNS", "VB", "VBD", "VBZ", "JJ", "DT", "IN", "PRP$", "RB"};
    for (int i = 0; i < kLexiconRows; ++i) {
        QString type;
        const int len = 2 + rng.bounded(9);
        for (int k = 0; k < len; ++k)
            type += letters.at(rng.bounded(int(letters.size())));
        if (i % 10 == 0)
            type[0] = type[0].toUpper();
        insert->bind(1, i)
            .bind(2, type)
            .bind(3, type.toLower())
            .bind(4, tags.at(i % tags.size()))
            .bind(5, type.toLower());
        (void)insert->exec();
        (void)insert->reset();
    }
    (void)tx.commit();
    return std::move(*db);
}

// Milliseconds for one COUNT over the lexicon with the query's first value test.
double timeQuery(Database &db, const QString &query, bool words, const char *countSql = nullptr)
{
    Params params;
    params.search_query = query;
    params.search_with_words = words;
    const SqlTerms terms = QueryProcessor(params).generate_query_where_terms_and_bind_values(query, "LEX", "R");
    const QString sql =
        countSql ? QString::fromLatin1(countSql) : "SELECT COUNT(*) FROM lexicon AS LEX0 WHERE " + terms.terms.first();
    auto stmt = db.prepare(sql.toStdString());
    stmt->bind(1, terms.bind_values.first());
    QElapsedTimer timer;
    timer.start();
    (void)stmt->step();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

LEXORIA_BENCH(query_lexicon_patterns)
{
    Database db = syntheticLexicon();
    (void)register_sql_functions(db, false);
    ctx.report("query.lexicon_100k.words_equal_ms", timeQuery(db, "walk", true), "ms");
    ctx.report("query.lexicon_100k.wildcard_regexp_ms", timeQuery(db, "wa*k?", true), "ms");
    ctx.report("query.lexicon_100k.substring_regexp_ms", timeQuery(db, "e.g", false), "ms");
    ctx.report("query.lexicon_100k.group_regexp_ms", timeQuery(db, "[colour,color,walk*]", true), "ms");
    // The same pattern made non-constant per row, so that REGEXP compiles it on every call:
    // the difference to wildcard_regexp is what caching the compiled pattern saves.
    // Measured on the first 10,000 rows and scaled to 100,000.
    ctx.report("query.lexicon_100k.uncached_regexp_ms",
               10
                   * timeQuery(db, "wa*k?", true,
                               "SELECT COUNT(*) FROM lexicon AS LEX0 WHERE type_id < 10000 AND "
                               "LEX0.type_lc REGEXP (? || substr(type_id, 1, 0))"),
               "ms");
}
