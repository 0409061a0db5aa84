// Parameter and result records of the cluster engine.
#pragma once

#include "query/params.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <vector>

// Where the search term stands in a cluster.
namespace ClusterPositions {
inline const QString kLeft = QStringLiteral("left");           // the cluster continues to the right of the term
inline const QString kRight = QStringLiteral("right");         // the cluster ends with the term
inline const QString kLeftRight = QStringLiteral("leftright"); // both kinds, "left" rows first
} // namespace ClusterPositions

// The Cluster tool's search record: the shared fields plus the cluster's own.
struct ClusterParams : Params {
    int size = 2;                               // spinBoxClusterMinSize: tokens per cluster, 1 to 25
    int min_freq = 1;                           // spinBoxClusterMinFreq; 1 means no limit
    int min_range = 1;                          // spinBoxClusterMinRange; 1 means no limit
    QString position = ClusterPositions::kLeft; // the On Left / On Right / On Left/Right buttons, as engine value
    bool only_true_clusters = false;            // Preferences checkBoxOnlyTrueClusters
    QString sort_by = QStringLiteral("freq");   // comboBoxClusterSortBy as engine key: type, type_end, freq, range
    bool invert_order = false;                  // checkBoxClusterInvert
};

// One cluster: its rank, counts and the texts of its tokens in text order (S0 ... S(size-1)).
struct ClusterRow {
    qint64 rank = 0; // competition rank under the sort condition (1, 2, 2, 4)
    qint64 freq = 0;
    qint64 range = 0;
    QStringList texts;
};

// What a cluster run returns (and a worker emits as its result).
struct ClusterResult {
    std::vector<ClusterRow> rows; // in the order of the sort condition
    qint64 token_count = 0;       // sum of freq over the rows: the cluster tokens
    qint64 type_count = 0;        // number of rows: the cluster types
    qint64 file_count = 0;        // file_count of corpus_info
    int cluster_size = 0;         // size
};
Q_DECLARE_METATYPE(ClusterResult)
