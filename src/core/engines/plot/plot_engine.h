// The plot engine: per document the hits of a search, their count, normalised frequency and dispersion,
// kept in the corpus database (plots, plots_info) and read back in the requested order.
#pragma once

#include "engines/plot/plot_params.h"
#include "engines/result_cache.h"
#include "engines/search_run.h"

#include <QList>
#include <QMetaType>
#include <memory>

class RunControl;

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

// One plot search, run on the calling thread with a connection of its own (read-write: it writes plots and
// plots_info). Returns the rows in the requested order; failures are reported through ctx as warnings and
// the run finishes with what it has.
//
// Decides between rebuilding the tables (missing tables, or Overlay off and the stored search differs),
// merging into them (Overlay on and the stored search differs: entries are added to the documents already
// plotted and an info row is appended) and reusing them ("Using Plot cache"). The hits (engines/hits) are
// grouped per document inside SQLite, one statement per query string; a failing statement gives the query
// warning and the others still count, and a rebuild with a failed statement keeps its rows but no info row,
// so it is never reused.
PlotResult run_plot(const PlotParams &params, const ContextParams &context, const SQLParams &sql,
                    const PlotOrderParams &order, RunContext &ctx, RunControl *control = nullptr);

// The same run as an engine for a search worker (the GUI's worker runs it on its thread); its result record
// is a PlotResult in a QVariant.
std::unique_ptr<SearchEngine> make_plot_search(const PlotParams &params, const ContextParams &context,
                                               const SQLParams &sql, const PlotOrderParams &order);
