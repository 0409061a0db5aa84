// The hits of a search: one statement per query string (the query language's terms, the metadata and context
// conditions), and the hit rows it returns.
#pragma once

#include "query/params.h"
#include "query/query_processor.h"
#include "result.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

class Database;
class HitSpans;
struct Progress;

// The metadata conditions (with use_sql) and the context condition (with use_context) of a search; empty
// when not in force.
struct HitConditions {
    MetaSql meta;
    SqlCondition context;
};
// Built on the search's thread; the metadata conditions look up their tables in `db`. A malformed
// condition fails with its message.
Result<HitConditions> hit_conditions(Database &db, const Params &params, const ContextParams &context,
                                     const SQLParams &sql);

// What a hit statement returns per hit.
enum class HitColumns {
    // R0.rowid, R0.id, R0.doc_id, R0.doc_token_id: the hit's first token.
    Full,
    // R0.rowid alone where that is all a one-word query without conditions or sample needs from the corpus
    // table: the index on type_id holds it, so the statement reads no corpus rows (filler rows are then
    // among the hits; ContextWindowReader leaves them out). Full otherwise.
    RowidWhereCovered,
    // R<i>.doc_token_id of every component i that is not "+", in component order: the hit's searched tokens;
    // then R0.doc_token_id, where the hit starts.
    Positions,
};

// The corpus rows of one document: R0.doc_id = doc_id and R0.id BETWEEN id_from AND id_to (its row range in
// `docs`, which the id index serves).
struct HitDocument {
    qint64 doc_id = 0;
    qint64 id_from = 0;
    qint64 id_to = -1;
};

// How the statements of a search are written.
struct HitShape {
    HitColumns columns = HitColumns::Full;
    int results_set = -1;                // > 0: a random sample of that many hits per statement
    std::optional<HitDocument> document; // only the hits inside this document
    // true: the statements are planned (hit_plan.h); false: one statement per query string, as the optional gaps
    // and alternatives expand (the form the planned one is checked against).
    bool plan = true;
};

// One statement that returns the hits of one query string.
struct HitStatement {
    QString sql;
    QVariantList binds;      // the query's values, the metadata values, the context values, the document's
    int hit_size = 0;        // the query string's components, "+" included
    bool rowid_only = false; // returns R0.rowid alone
    int positions = 0;       // with HitColumns::Positions: the number of selected positions (R0's follows)
};

// The hits of one query string (terms: the query language's WHERE terms over LEX<i>/R<i>). A hit is a run of
// hit_size tokens in one document: every later token is tied to the first by id, its last token lies in R0's
// document, and a gap "+" is exactly one token (never a row without one, such as a document's empty first
// row); with Positions the statement gives the positions of its searched tokens. Without a
// document, filler rows are left out (R0.doc_id >= 0) and every token is tied to the first searched
// component, from which the database reaches the others through the id index; inside a document every token
// is tied to R0, which the document's id range reaches. Then the metadata and context conditions, and for a
// sample "ORDER BY random() LIMIT <N>".
HitStatement hit_statement(const QString &queryString, const SqlTerms &terms, const HitConditions &conditions,
                           const HitShape &shape = {});

// The statements of a search, its texts first cut as the corpus cuts words (corpus_words.h), as planned by
// hit_plan.h: per alternative in order, a one-word alternative's statement (without the word forms an earlier
// one found), or an alternative of several tokens matched once from its rarest searched token with one
// statement per hit size. Such a statement reads a temporary table of `db`: run it on `db`. Where the corpus
// cannot be planned, or with shape.plan false, one statement per query string in their order. Either way a span
// is one hit however many statements find it (the engines keep it where it first comes). Fails with the query
// language's or a condition's message, or when the search is too costly to run (hit_plan.h); a Stop
// interrupting `db` ends it.
Result<QList<HitStatement>> hit_statements(Database &db, const Params &params, const ContextParams &context,
                                           const SQLParams &sql, const HitShape &shape = {});

// The hits of chosen corpus rows (the collocate view): R0.id IN (<ids>) with the ids written as numbers,
// filler rows left out, one token each.
HitStatement id_hit_statement(const QList<qint64> &ids, int resultsSet);

// One hit as a Full statement returns it (rowid alone from a rowid_only statement).
struct Hit {
    qint64 rowid = 0;
    qint64 id = 0;
    qint64 doc_id = 0;
    qint64 doc_token_id = 0;
};

// Runs a Full or rowid_only hit statement; the hits in statement order. Checks the progress's cancel flag
// every few thousand hits.
Result<std::vector<Hit>> read_hits(Database &db, const HitStatement &statement, const Progress *progress = nullptr);

// Runs a Positions statement; per hit its positions, in statement order. With `spans` (the spans found by the
// search's earlier statements, inside one document) a hit whose span was found before is left out, and the
// others are recorded.
Result<QList<QList<qint64>>> read_hit_positions(Database &db, const HitStatement &statement, HitSpans *spans = nullptr);
