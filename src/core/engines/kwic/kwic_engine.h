// The KWIC engine: builds, caches, sorts and reads the concordance lines of a search (kwic, kwic_info).
#pragma once

#include "engines/kwic/kwic_lines.h"
#include "engines/kwic/kwic_params.h"
#include "engines/kwic/kwic_sort.h"
#include "engines/result_cache.h"
#include "engines/search_run.h"

#include <QList>

class Database;

// The warning of a query that needs more tokens than the context holds.
inline const QString kKwicSpanWarning = QStringLiteral("The number of search terms exceeds the span size setting.");

// The size guard: no alternative of the search text has more whitespace-separated pieces than the context size.
bool kwic_query_fits_span(const Params &params, int spanSize);

// The ORDER BY list of the current parameters, as stored in kwic_info.sort_values ("" for "No sort").
QString get_sort_values(const KwicParams &params);

// The parameters of one search as the kwic_info row holds them, in column order; the context fields are
// compared only with use_context on, the SQL text only with use_sql on.
CacheRule kwic_cache_rule(const KwicParams &params, const ContextParams &context, const SQLParams &sql);

// One KWIC search (the engine part of SearcherKwic). Created per search on the run's thread with copies of
// the parameter records; run it with run_search(). The lines are in display order afterwards.
//
// Rebuild: for every query string one statement finds the hits; the context rows around each hit are read
// by id range and rendered for the list type; then the frequency scores are counted over the lines and all
// lines are written to a new `kwic`, with the `kwic_info` row, in one transaction. A failing query string
// stops the rebuild with the query warning and keeps the lines of the strings before it. Reuse: `kwic` is
// read back, unless a large result's lines are still held (shown) in this process and the file has not
// changed since they were written or read.
class KwicSearch : public CachedSearch {
public:
    KwicSearch(const KwicParams &params, const ContextParams &context, const SQLParams &sql);

    QString corpusPath() const override { return m_params.corpus_path; }
    bool searchWithCase() const override { return m_params.search_with_case; }
    QString timeLabel() const override { return QStringLiteral("Time taken (creating KWIC display):"); }
    QString cacheName() const override { return QStringLiteral("KWIC"); }
    CacheRule cacheRule() const override;
    QString createResultTableSql() const override;
    void search(Database &db, RunContext &ctx) override;
    void collect(Database &db, RunContext &ctx) override;
    FillOutcome fill(Database &db, RunContext &ctx) override;
    void read(Database &db, RunContext &ctx) override;

    const KwicLines &lines() const;
    const KwicParams &params() const { return m_params; }
    // The lines as a KwicLinesPtr, for the worker's signalResult.
    QVariant takeResult() override;

private:
    KwicParams m_params;
    ContextParams m_context;
    SQLParams m_sql;
    KwicSortPlan m_plan;
    KwicLines m_lines;        // while building and sorting
    KwicLevelRanks m_ranks;   // counted with the scores of m_lines, for sorting them
    KwicLinesPtr m_result;    // the sorted lines, shared with whoever shows them
    bool m_collected = false; // m_lines hold what the rebuild read (and wrote, unless writing failed)
    bool m_complete = false;  // every hit statement ran: the result may be reused
};

// The collocate view (find_hits_for_collocate_view): the lines of chosen corpus rows, one token each.
// Drops and creates kwic and kwic_info without any cache check and writes no kwic_info row, so the next
// ordinary search rebuilds. `ids` is the comma-separated list of corpus row ids.
class KwicCollocateView : public SearchEngine {
public:
    KwicCollocateView(const QString &collocate, const QString &ids, const KwicCollocateParams &params);

    QString corpusPath() const override { return m_params.corpus_path; }
    bool searchWithCase() const override { return m_params.search_with_case; }
    QString timeLabel() const override { return QStringLiteral("Time taken (creating KWIC display):"); }
    void search(Database &db, RunContext &ctx) override;

    const KwicLines &lines() const { return m_lines; }
    KwicLines take_lines() { return std::move(m_lines); }
    QVariant takeResult() override;

private:
    QString m_collocate;
    QString m_ids;
    KwicCollocateParams m_params;
    KwicLines m_lines;
};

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
