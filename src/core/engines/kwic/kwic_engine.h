// The KWIC engine: builds, caches, sorts and reads the concordance lines of a search (kwic, kwic_info), the
// collocate view, and the hits of one document for the File View jump.
#pragma once

#include "engines/kwic/kwic_lines.h"
#include "engines/kwic/kwic_params.h"
#include "engines/result_cache.h"
#include "engines/search_run.h"

#include <QList>
#include <memory>

class RunControl;

// The warning of a query that needs more tokens than the context holds.
inline const QString kKwicSpanWarning = QStringLiteral("The number of search terms exceeds the span size setting.");

// The size guard: no alternative of the search text has more whitespace-separated pieces than the context size.
bool kwic_query_fits_span(const Params &params, int spanSize);

// The ORDER BY list of the current parameters, as stored in kwic_info.sort_values ("" for "No sort").
QString get_sort_values(const KwicParams &params);

// The parameters of one search as the kwic_info row holds them, in column order; the context fields are
// compared only with use_context on, the SQL text only with use_sql on.
CacheRule kwic_cache_rule(const KwicParams &params, const ContextParams &context, const SQLParams &sql);

// One KWIC search, run on the calling thread with a connection of its own (read-write: it writes kwic and
// kwic_info). Returns the lines in display order, shared and never changed again; failures are reported
// through ctx as warnings and the run finishes with what it has. A query longer than the context warns
// kKwicSpanWarning and gives no lines.
//
// Rebuild: for every query string one statement finds the hits (engines/hits); the context rows around each
// hit are read by id range and rendered for the list type; then the frequency scores are counted over the
// lines and all lines are written to a new `kwic`, with the `kwic_info` row, in one transaction. A failing
// query string stops the rebuild with the query warning and keeps the lines of the strings before it, which
// are shown but never reused. Reuse ("Using KWIC cache"): `kwic` is read back, unless a large result's lines
// are still held (shown) in this process and the file has not changed since they were written or read.
KwicLinesPtr run_kwic(const KwicParams &params, const ContextParams &context, const SQLParams &sql, RunContext &ctx,
                      RunControl *control = nullptr);

// The collocate view (find_hits_for_collocate_view): the lines of chosen corpus rows, one token each.
// Drops and creates kwic and kwic_info without any cache check and writes no kwic_info row, so the next
// ordinary search rebuilds; lines that cannot be written are still returned. `ids` is the comma-separated
// list of corpus row ids; a piece that is not a number warns and gives no lines.
KwicLinesPtr run_kwic_collocate_view(const QString &collocate, const QString &ids, const KwicCollocateParams &params,
                                     RunContext &ctx, RunControl *control = nullptr);

// The same two runs as engines for a search worker (the GUI's worker runs them on its thread); their result
// record is a KwicLinesPtr in a QVariant.
std::unique_ptr<SearchEngine> make_kwic_search(const KwicParams &params, const ContextParams &context,
                                               const SQLParams &sql);
std::unique_ptr<SearchEngine> make_kwic_collocate_view_search(const QString &collocate, const QString &ids,
                                                              const KwicCollocateParams &params);

// The hits of one document in the kwic table (GetFileKWICHits): for the File View jump. Opens its own
// short-lived read-only connection on the calling thread.
class GetFileKWICHits {
public:
    GetFileKWICHits(const QString &corpusPath, qint64 docId, const QList<qint64> &hitRange);

    struct Hits {
        QList<QList<qint64>> ranges; // per kwic row of the document, in stored order: its hit positions
        int position = -1;           // index of the last range equal to the given one, or -1
    };
    // Reads the hits; an unreadable table gives no ranges and position -1.
    Hits get_hits() const;

private:
    QString m_path;
    qint64 m_docId;
    QList<qint64> m_range;
};
