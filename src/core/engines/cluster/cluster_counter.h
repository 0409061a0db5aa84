// Counts the clusters around hits: the window of each hit becomes one cluster per position, counted in memory.
#pragma once

#include "engines/hits/context_window.h"

#include <QString>
#include <QStringList>
#include <string>
#include <unordered_map>
#include <vector>

// How a cluster is cut from a hit's window and how its tokens are shown.
struct ClusterLayout {
    int size = 2;                    // tokens per cluster
    bool left = true;                // clusters that start with the hit
    bool right = false;              // clusters that end with the hit
    bool only_true_clusters = false; // the text after each token but the last must be blanks only
    QStringList shown;               // the corpus columns a token shows, joined with "_" (type_lc, pos, ...)
    int shortest_query = 1;          // the fewest components of a query string of the search
    int longest_query = 1;           // the most

    // The corpus columns the window rows carry: `shown`, then type (to leave out empty-type rows) and type_ws
    // when they are not among them.
    QStringList columns() const;
    // The window's offsets from the hit's first token: its first and its width.
    int first() const;
    int width() const;
};

// One counted cluster: its token texts (UTF-8) and its counts.
struct CountedCluster {
    std::vector<std::string> texts;
    qint64 freq = 0;
    qint64 range = 0;
};

// The windows of the hits of every query string of one search, as a WindowSink. Created per search on its
// thread; window() may be called from the reader's two parts at once (each part keeps its own records), the
// other operations only between reads.
class ClusterCounter final : public WindowSink {
public:
    explicit ClusterCounter(const ClusterLayout &layout);

    // The number of components of the query string whose hits come next.
    void setHitSize(int components) { m_hitSize = components; }
    void window(int part, size_t index, const HitWindow &window) override;

    // The clusters of one position (0 "left", 1 "right") in order of first occurrence with their frequency (the
    // runs of tokens that give them, each run once) and range (their documents), without those below the
    // minimums.
    std::vector<CountedCluster> clusters(int position, qint64 minFreq, qint64 minRange);

private:
    // One run of tokens that gives a cluster.
    struct Occurrence {
        qint64 first = 0;    // id of its first token
        quint32 cluster = 0; // in the part's dictionary
        qint32 doc = 0;
    };
    // What one part of the reader records.
    struct Part {
        std::unordered_map<std::string, quint32> ids; // cluster key -> number
        std::vector<const std::string *> keys;        // by number
        std::vector<Occurrence> found[2];             // by position
        std::string key;                              // scratch
    };
    // Appends the key of the cluster at these offsets to part.key; false when the tokens make no cluster.
    bool clusterKey(const HitWindow &window, int from, Part &part) const;

    ClusterLayout m_layout;
    QList<int> m_shownColumns; // the window columns of `shown`, in order
    int m_typeColumn = 0;
    int m_wsColumn = 0;
    int m_first = 0;
    int m_hitSize = 1;
    Part m_parts[2];
};
