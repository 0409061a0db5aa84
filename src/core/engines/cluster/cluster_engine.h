// The cluster engine: the word sequences of a fixed length that hold the search term, with their frequency
// and range, stored as `clusters` in the corpus database and read back ranked.
#pragma once

#include "engines/cluster/cluster_params.h"
#include "engines/search_run.h"

#include <memory>

class RunControl;

// The texts the cluster engine shows.
namespace ClusterTexts {
inline const QString kQueryError =
    QStringLiteral("Error creating the database entries. Check that your search query is valid. See the error below:");
inline const QString kSizeWarning = QStringLiteral("The number of search terms exceeds the cluster size setting.");
inline const QString kUsingCache = QStringLiteral("Using Cluster cache");
inline const QString kTimeLabel = QStringLiteral("Time taken (creating cluster list)");
} // namespace ClusterTexts

// The "Sort by" entries of the Cluster tool, in their order, and the engine key of one ("Frequency" -> "freq";
// an unknown entry gives "freq").
const QStringList &cluster_sort_by_options();
QString cluster_sort_key(const QString &option);

// One cluster search, run on the calling thread with a connection of its own (opened read-write: it writes
// `clusters` and `clusters_info`, reused while the parameters match; a new sort order only re-reads).
//
// The hits come from the shared hits layer, one hit per span; around each hit the tokens of the cluster are
// read in corpus order and counted in memory. A cluster is `size` real tokens of one document (never a
// filler row or an empty-type row); one run of tokens counts once per position however many query strings
// or hits give it, and "leftright" stores the "left" clusters, then the "right" ones. Minimum frequency and
// range apply before anything is written. A query error warns with kQueryError, a blank line and the
// message, and writes no info row, so that the result is never reused; a query longer than the size warns
// with kSizeWarning and writes nothing.
ClusterResult run_cluster(const ClusterParams &params, const ContextParams &context, const SQLParams &sql,
                          RunContext &ctx, RunControl *control = nullptr);

// The same run as an engine for a search worker; its result record is a ClusterResult in a QVariant.
std::unique_ptr<SearchEngine> make_cluster_search(const ClusterParams &params, const ContextParams &context,
                                                  const SQLParams &sql);
