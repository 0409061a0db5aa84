// Implements the plot hit-list text and the hits of one document.
#include "engines/plot/plot_values.h"

#include "db/database.h"
#include "db/result_store.h"

#include <algorithm>

// Turns hit ranges into the plot_values text and back, and expands one document's stored hits into
// token positions. plot_ranges_text writes only the ranges part, while parse_plot_values expects
// each entry as a colour, a colon and ranges, with semicolons between entries. get_hits reads one
// row of plots and passes its text through that parser.
QString plot_ranges_text(const QList<PlotRange> &ranges)
{
    QString out;
    for (const PlotRange &r : ranges) {
        if (!out.isEmpty())
            out += QLatin1Char(',');
        out += QString::number(r.start) + QLatin1Char('-') + QString::number(r.end);
    }
    return out;
}

void sort_plot_ranges(QList<PlotRange> &ranges)
{
    std::stable_sort(ranges.begin(), ranges.end(), [](const PlotRange &a, const PlotRange &b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
}

QList<PlotEntry> parse_plot_values(const QString &plotValues)
{
    QList<PlotEntry> entries;
    for (const QString &entryText : plotValues.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype colon = entryText.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        PlotEntry entry;
        entry.color = entryText.left(colon);
        for (const QString &piece : entryText.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // The search starts at index 1, so a leading minus sign is not taken for the
            // separator: "12-13" gives dash 2, start 12 and end 13.
            const qsizetype dash = piece.indexOf(QLatin1Char('-'), 1);
            bool okStart = false;
            bool okEnd = false;
            const PlotRange r{piece.left(dash).toLongLong(&okStart), piece.mid(dash + 1).toLongLong(&okEnd)};
            if (dash > 0 && okStart && okEnd)
                entry.ranges << r;
        }
        // An entry is kept even when none of its pieces parsed, so its colour can come with an
        // empty range list.
        entries << entry;
    }
    return entries;
}

GetFilePlotHits::GetFilePlotHits(const QString &corpusPath, qint64 docId, const QList<qint64> &hitRange)
    : m_path(corpusPath), m_docId(docId), m_range(hitRange)
{
}

GetFilePlotHits::Hits GetFilePlotHits::get_hits() const
{
    Hits out;
    auto db = open_results_reader(m_path);
    if (!db)
        return out;
    auto stmt = db->prepare("SELECT plot_values FROM plots WHERE doc_id = ?");
    if (!stmt)
        return out;
    stmt->bind(1, m_docId);
    if (!stmt->step())
        return out;
    for (const PlotEntry &entry : parse_plot_values(stmt->columnText(0))) {
        for (const PlotRange &r : entry.ranges) {
            QList<qint64> positions;
            // The end is exclusive: a range 12-14 becomes the positions 12 and 13.
            for (qint64 p = r.start; p < r.end; ++p)
                positions << p;
            // The size before the append is the index this hit is about to get; a later equal hit
            // overwrites it.
            if (positions == m_range)
                out.position = int(out.ranges.size());
            out.ranges << positions;
        }
    }
    return out;
}
