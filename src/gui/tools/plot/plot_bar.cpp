// Implements the geometry, drawing and hit lookup of a plot bar.
#include "tools/plot/plot_bar.h"

#include "engines/plot/plot_engine.h"

#include <QPainter>

namespace {

// Turns one row of plot results into coloured vertical lines on a bar, draws them and finds the
// line under a point. The constructor places every line once; drawing and lookup then use those
// same places, so a click matches what is seen. The table style starts at x = 0 and makes room for
// hit numbers inside the bar, while the graphic style starts further right and puts them above it.
constexpr double kGraphicLeft = 5;      // the graphic view's bars start 5 pixels from the left edge
constexpr double kGraphicIdsAbove = 15; // its hit numbers sit 15 pixels above the rectangle

} // namespace

PlotBar::PlotBar(const PlotRow &row, const PlotBarOptions &options, Style style) : m_options(options), m_style(style)
{
    const double tokens = double(row.token_count);
    // Normalized bars all get the same width; otherwise it follows the file's length, so 2000
    // tokens at a scalar of 0.5 give 1000.
    m_width = options.normalize ? double(options.norm_width) : tokens * options.rel_scalar;
    const QList<PlotEntry> entries = parse_plot_values(row.plot_values);
    const double lw = options.line_width;
    const double left = style == Style::Graphic ? kGraphicLeft : 0;
    // In a table the numbers take the upper half: at height 40 the lines start from 20.
    const double offset = style == Style::Table && options.show_hit_ids ? options.plot_height / 2.0 : 0;
    for (const PlotEntry &entry : entries) {
        QColor color(entry.color);
        // The entries share the opacity, 0.25 each for four, so that overlapping lines show
        // through. Without entries the loop body, and so the division, is not reached.
        color.setAlphaF(1.0 / double(entries.size()));
        int number = 0;
        for (const PlotRange &r : entry.ranges) {
            // Token 50 of 200 on a width of 800 lands at 200; a file with no tokens puts its lines
            // at 0.
            double x = options.normalize ? (tokens > 0 ? double(r.start) * options.norm_width / tokens : 0)
                                         : double(r.start) * options.rel_scalar;
            // Mirrored within the bar before the left margin is added: 200 of 800 becomes 600.
            if (options.right_to_left)
                x = m_width - x;
            PlotLine line;
            line.x = left + x;
            line.y1 = offset + lw / 2;
            line.y2 = options.plot_height - lw / 2;
            line.color = color;
            line.number = ++number;
            line.doc_id = row.doc_id;
            // The end is exclusive: a range from 7 to 10 gives the positions 7, 8 and 9.
            for (qint64 p = r.start; p < r.end; ++p)
                line.positions << p;
            m_lines << line;
        }
    }
}

QRectF PlotBar::rectangle() const
{
    if (m_style == Style::Graphic)
        return QRectF(kGraphicLeft, 0, m_width, m_options.plot_height - (m_options.normalize ? 1 : 2));
    return QRectF(0, 0, m_width, m_options.plot_height - 2);
}

QRectF PlotBar::boundingRect() const
{
    const double lw = m_options.line_width;
    QRectF area = rectangle().adjusted(-lw, 0, lw, 0);
    // The rectangle is lower than plot_height, so the area is stretched down to take in the full
    // lines.
    area.setBottom(std::max(area.bottom(), double(m_options.plot_height)));
    if (m_options.show_hit_ids) {
        area.setLeft(std::min(area.left(), rectangle().left() - m_options.line_point_size));
        if (m_style == Style::Graphic)
            area.setTop(-kGraphicIdsAbove);
    }
    return area;
}

void PlotBar::paint(QPainter &painter) const
{
    painter.save();
    const QColor outline = m_style == Style::Graphic ? QColor(QStringLiteral("#D8D8D8"))
                           : m_options.normalize     ? QColor(Qt::white)
                                                     : QColor(Qt::darkGray);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(rectangle());
    painter.setBrush(Qt::NoBrush);
    for (const PlotLine &line : m_lines) {
        QPen pen(line.color, m_options.line_width);
        // The default square cap would lengthen each line by half its width at both ends, past y1
        // and y2.
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(line.x, line.y1), QPointF(line.x, line.y2));
    }
    if (m_options.show_hit_ids) {
        QFont font = m_options.font;
        font.setPointSize(std::max(1, m_options.line_point_size));
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        const double top = m_style == Style::Graphic ? -kGraphicIdsAbove : 0;
        for (const PlotLine &line : m_lines) {
            QColor color = line.color;
            // Numbers are drawn opaque, as the shared opacity of the lines would make them faint.
            color.setAlphaF(1.0);
            painter.setPen(color);
            // drawText takes the baseline, so the ascent is added to put the top of the digits at
            // top.
            painter.drawText(QPointF(line.x - m_options.line_point_size, top + metrics.ascent()),
                             QString::number(line.number));
        }
    }
    painter.restore();
}

const PlotLine *PlotBar::lineAt(const QPointF &point) const
{
    const double half = std::max(m_options.line_width, 1) / 2.0;
    // Later lines are painted over earlier ones, so searching backwards finds the one on top.
    for (auto it = m_lines.crbegin(); it != m_lines.crend(); ++it) {
        if (point.x() >= it->x - half && point.x() <= it->x + half && point.y() >= it->y1 - half
            && point.y() <= it->y2 + half)
            return &*it;
    }
    return nullptr;
}

const PlotLine *plot_line_near(const PlotBar &bar, const QPointF &point, double pixel)
{
    // Tries the point itself, then steps outward up to 3 pixels, left before right. With pixel at
    // 0.5 the search reaches 1.5 units each way. The returned line belongs to bar and must not
    // outlive it.
    for (int d : {0, -1, 1, -2, 2, -3, 3}) {
        if (const PlotLine *line = bar.lineAt(point + QPointF(d * pixel, 0)))
            return line;
    }
    return nullptr;
}
