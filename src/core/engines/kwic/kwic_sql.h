// SQL of the KWIC engine: the kwic table, the display text per list type, the hit statements and the
// reading of the context rows around each hit.
#pragma once

#include "engines/kwic/kwic_lines.h"
#include "engines/kwic/kwic_params.h"
#include "result.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

class Database;
struct Progress;

// "CREATE TABLE kwic (...)" for a context of spanSize tokens per side.
QString kwic_create_table_sql(int spanSize, const QString &table = QStringLiteral("kwic"));

// The fields of a corpus row that a list type shows before the trailing text ("type", "pos", "headword"),
// joined with "_": type+pos gives {"type", "pos"}. Unknown list types show the type.
QStringList kwic_display_fields(const QString &listType);
// The SQL display expression of one corpus alias: e.g. "R1.type||'_'||R1.pos||R1.type_ws".
QString kwic_display_expression(const QString &listType, const QString &alias);

// One statement that returns the hits of one query string: R0.rowid, R0.id, R0.doc_id, R0.doc_token_id, or
// with rowid_only R0.rowid alone (filler rows included).
struct KwicHitStatement {
    QString sql;
    QVariantList binds;
    int hit_size = 0;
    bool rowid_only = false;
};

// What a hit statement returns.
enum class KwicHitColumns {
    Full,
    // R0.rowid alone where that is all a one-word query without conditions or sample needs from the corpus
    // table: the index on type_id holds it, so the statement reads no corpus rows. KwicContextReader reads
    // the hit's row with its context and leaves out filler rows there. Full otherwise.
    RowidWhereCovered,
};

// The hits of one query string: the query language's terms over LEX<i>/R<i>, every later hit token tied
// to R0 by id, the hit's last token in R0's document, filler rows left out, then the metadata and context
// conditions, and for a sample "ORDER BY random() LIMIT <N>".
// metaFrom/metaWhere/metaBinds and contextTerm/contextBinds are empty when not in force.
struct KwicConditions {
    QStringList meta_from;
    QStringList meta_where;
    QVariantList meta_binds;
    QString context_term;
    QStringList context_binds;
};
// The metadata conditions (with use_sql) and the context condition (with use_context) of a search; a
// malformed condition fails with its message.
Result<KwicConditions> kwic_search_conditions(Database &db, const Params &params, const ContextParams &context,
                                              const SQLParams &sql);
KwicHitStatement kwic_hit_statement(const QString &queryString, const QStringList &terms, const QStringList &binds,
                                    const KwicConditions &conditions, int resultsSet,
                                    KwicHitColumns columns = KwicHitColumns::Full);

// The hits of chosen corpus rows (the collocate view): R0.id IN (<ids>) with the ids written as numbers.
KwicHitStatement kwic_id_hit_statement(const QList<qint64> &ids, int resultsSet);

// One hit as the hit statement returns it (rowid alone from a rowid_only statement).
struct KwicHit {
    qint64 rowid = 0;
    qint64 id = 0;
    qint64 doc_id = 0;
    qint64 doc_token_id = 0;
};

// Runs a hit statement; the hits in statement order.
Result<std::vector<KwicHit>> kwic_read_hits(Database &db, const KwicHitStatement &statement,
                                            const Progress *progress = nullptr);

// Builds the lines of hits: file name and token count from `docs`, the 2·S token columns from the rows
// R0.id − S .. R0.id + S − 1, each shown for the list type, and the empty text for rows of another
// document (or filler rows). Reads the rows by rowid range, visiting the hits in corpus order and sliding
// over neighbouring ones, and checks each row's id; a corpus whose rowids do not follow its ids is read by
// id instead. The lines keep the statement's order. For a file on disk a second, read-only connection is opened
// beside the caller's on another thread; it reads the context of the later half of a large statement's hits
// while the caller's connection reads the first half.
class KwicContextReader {
public:
    static Result<std::unique_ptr<KwicContextReader>> create(Database &db, const QString &listType, int spanSize);
    ~KwicContextReader();

    // Appends one line per hit of `statement` to `lines` (kwic_id counting on from the last line). Hits
    // whose document is not in `docs` are left out, as a join with `docs` leaves them out, and so are
    // filler rows among the hits of a rowid_only statement. On failure (or cancellation) none of these
    // hits' lines are appended.
    Status append_lines(const std::vector<KwicHit> &hits, const KwicHitStatement &statement, KwicLines &lines,
                        const Progress *progress);

private:
    KwicContextReader() = default;
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Writes lines into a kwic table of the same span (kwic_id and scores as the lines hold them).
Status kwic_insert_lines(Database &db, const KwicLines &lines, const QString &table = QStringLiteral("kwic"),
                         const Progress *progress = nullptr);

// Reads a kwic table in kwic_id order.
Result<KwicLines> kwic_read_table(Database &db, int spanSize, const QString &table = QStringLiteral("kwic"),
                                  const Progress *progress = nullptr);

// The one-statement form of a query string's lines: every context column a self-join of `corpus` at a
// fixed id distance and the document joined as "docs AS D". Selects doc_id, doc_token_id, doc_file_name,
// token_count, hit_size, then per token column X (LS..L1, R0..R(S−1)) X_doc_id and X. Used to check the
// engine's rows and as a benchmark reference.
QString kwic_selfjoin_sql(const QString &queryString, const QStringList &terms, const KwicConditions &conditions,
                          const QString &listType, int spanSize, int resultsSet);
// Runs kwic_selfjoin_sql and appends its lines (context of another document emptied) to `lines`.
Status kwic_selfjoin_lines(Database &db, const QString &sql, const QVariantList &binds, KwicLines &lines);
