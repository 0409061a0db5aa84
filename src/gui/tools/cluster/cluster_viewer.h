// The Cluster tool's results: the cluster, its rank, raw and normalised counts, the two count labels, the filter
// words and the jump to KWIC.
#pragma once

#include "widgets/frequency_table_viewer.h"

struct ClusterResult;

// How one result is shown, fixed when it arrives.
struct ClusterDisplay {
    bool show_raw = true;    // Preferences checkBoxShowRawValues: Freq and Range
    bool show_norm = false;  // Preferences checkBoxShowNormValues: NormFreq and NormRange
    int float_precision = 3; // global spinBoxFloatPrecision
};

// The viewer of "Cluster", on the GUI thread, owned by its tool. A row holds the cluster's text (its tokens
// joined by single blanks), rank, freq, range and its tokens; the cell of the cluster carries the tokens too
// (Qt::UserRole). The normalised values are shares: freq of all cluster tokens, range of the corpus' files.
// A page is filtered by the global filter words on the tokens of each cluster.
class ClusterViewer : public FrequencyTableViewer {
    Q_OBJECT
public:
    explicit ClusterViewer(SettingsGroup *preferences, QWidget *parent = nullptr);

    // The six headers, left to right.
    static const QStringList &headers();
    // Sets the column visibility and the count labels, then shows the rows from the first page
    // (signalNoHits without rows).
    void show_clusters(const ClusterResult &result, const ClusterDisplay &display);

    QLabel *labelTypes = nullptr;  // type_count
    QLabel *labelTokens = nullptr; // token_count

protected:
    void fillRow(int tableRow, const QVariantList &values) override;
    bool rowShown(const QVariantList &values) const override;

private:
    ClusterDisplay m_display;
    qint64 m_tokenCount = 0;
    qint64 m_fileCount = 0;
};
