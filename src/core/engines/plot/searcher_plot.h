// The plot engine: per document the hits of a search, their count, normalised frequency and dispersion,
// kept in the corpus database (plots, plots_info) and read back in the requested order.
#pragma once

#include "engines/plot/plot_params.h"
#include "engines/result_cache.h"
#include "engines/search_run.h"

#include <QList>
#include <QMetaType>

// One row of `plots`.
struct PlotRow {
    qint64 doc_id = 0;
    QString path; // file name without folder part
    qint64 token_count = 0;
    qint64 freq = 0;
    double norm_freq = 0;
    double dispersion = 0;
    QString plot_values; // the hit-list text (plot_values.h)
};

// The result record: every row of `plots` in the requested order, the sum of freq and the number of rows
// with hits.
struct PlotResult {
    QList<PlotRow> rows;
    qint64 freq = 0;
    int files_with_hits = 0;
};
Q_DECLARE_METATYPE(PlotResult)

inline const QString kPlotCacheStatus = QStringLiteral("Using Plot cache");

// The plots_info row of a search, in column order; search_query is compared only with overlay off, the
// context fields only with use_context, the SQL text only with use_sql.
CacheRule plot_cache_rule(const PlotParams &params, const ContextParams &context, const SQLParams &sql);
// The ORDER BY list of a sort order ("dispersion DESC"); ties keep doc_id order. Unknown keys sort by
// Dispersion.
QString plot_order_by(const PlotOrderParams &order);

// One plot search (the engine part of SearcherPlot). Created per search on the run's thread with copies of
// the parameter records; run it with run_search().
//
// Decides between rebuilding the tables (missing tables, or Overlay off and the stored search differs),
// merging into them (Overlay on and the stored search differs: entries are added to the documents already
// plotted and an info row is appended) and reusing them. Hits are grouped per document inside SQLite, one
// statement per query string; a failing statement gives the query warning and the others still count, and
// a rebuild with a failed statement keeps its rows but no info row, so it is never reused.
class PlotSearch : public SearchEngine {
public:
    PlotSearch(const PlotParams &params, const ContextParams &context, const SQLParams &sql,
               const PlotOrderParams &order);

    QString corpusPath() const override { return m_params.corpus_path; }
    bool searchWithCase() const override { return m_params.search_with_case; }
    QString timeLabel() const override { return QStringLiteral("Time taken (creating plot results): "); }
    void search(Database &db, RunContext &ctx) override;
    QVariant takeResult() override { return QVariant::fromValue(m_result); }

    const PlotResult &result() const { return m_result; }

private:
    struct Grouped;
    struct Stored;
    // Runs the grouped statements and stores their rows; false when a statement failed.
    bool fill(Database &db, RunContext &ctx, bool overlay);
    bool readGrouped(Database &db, RunContext &ctx, QList<Grouped> &grouped);
    void read(Database &db, RunContext &ctx);

    PlotParams m_params;
    ContextParams m_context;
    SQLParams m_sql;
    PlotOrderParams m_order;
    PlotResult m_result;
};
