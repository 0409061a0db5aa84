// The plot hit-list text (plot_values): entries of a colour and hit ranges, and the hits of one document.
#pragma once

#include <QList>
#include <QString>

// One hit: its first token and one past its last token (doc_token_id).
struct PlotRange {
    qint64 start = 0;
    qint64 end = 0;
    bool operator==(const PlotRange &) const = default;
};

// One query drawn into a row: "#3773ff:12-13,40-41".
struct PlotEntry {
    QString color;
    QList<PlotRange> ranges;
};

// "<start>-<end>" joined with ",".
QString plot_ranges_text(const QList<PlotRange> &ranges);
// Ranges ordered by start, then end.
void sort_plot_ranges(QList<PlotRange> &ranges);
// The entries of a plot_values text, in stored order; pieces that are not "<start>-<end>" are skipped.
QList<PlotEntry> parse_plot_values(const QString &plotValues);

// The hits of one document in the plots table (GetFilePlotHits): for the jump to File View. Opens its own
// short-lived read-only connection on the calling thread (the GUI thread) and reads only `plots`.
class GetFilePlotHits {
public:
    // hitRange: the positions of the clicked hit (start … end − 1).
    GetFilePlotHits(const QString &corpusPath, qint64 docId, const QList<qint64> &hitRange);

    struct Hits {
        QList<QList<qint64>> ranges; // every hit of the document, entries in stored order: its positions
        int position = -1;           // number of the last hit equal to the given range, or -1
    };
    // Reads the hits; a failing read gives no hits and position -1.
    Hits get_hits() const;

private:
    QString m_path;
    qint64 m_docId;
    QList<qint64> m_range;
};
