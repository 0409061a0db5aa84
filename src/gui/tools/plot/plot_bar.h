// One document's plot bar: its geometry, its drawing and the hit line under a point.
#pragma once

#include "engines/plot/plot_values.h"

#include <QColor>
#include <QFont>
#include <QList>

class QPainter;
struct PlotRow;

// The display settings a bar is drawn with, copied from the Plot Preferences and the global settings.
struct PlotBarOptions {
    bool normalize = true;      // checkBoxNormLength: every bar spinBoxPlotNormWidth wide
    int norm_width = 300;       // spinBoxPlotNormWidth
    double rel_scalar = 1.0;    // doubleSpinBoxRelScalar: pixels per token when not normalised
    int plot_height = 40;       // spinBoxPlotHeight
    int line_width = 1;         // spinBoxLineWidth
    bool show_hit_ids = false;  // checkBoxShowHitIDs
    int line_point_size = 6;    // linePointSize: font size of the hit numbers
    bool right_to_left = false; // global radioButtonRTL: lines mirrored
    QFont font;                 // the global font (family; the hit numbers take line_point_size)
};

// A hit line: where it is drawn (bar coordinates) and what it stands for.
struct PlotLine {
    double x = 0;
    double y1 = 0;
    double y2 = 0;
    QColor color;   // the entry's colour with opacity 1 ÷ number of entries
    int number = 0; // 1-based within its entry
    qint64 doc_id = 0;
    QList<qint64> positions; // start … end − 1
};

// The lines of one row in bar coordinates. Table style: the bar starts at (0, 0); graphic style: the
// rectangle starts at (5, 0) and the lines are placed at 5 + x.
class PlotBar {
public:
    enum class Style { Table, Graphic };

    PlotBar(const PlotRow &row, const PlotBarOptions &options, Style style);

    // The bar's width: normalised width, or token count × scalar.
    double barWidth() const { return m_width; }
    // The area everything is drawn into (the graphic style's hit numbers reach 15 pixels above 0).
    QRectF boundingRect() const;
    void paint(QPainter &painter) const;
    const QList<PlotLine> &lines() const { return m_lines; }
    // The line whose painted extent holds the point, the latest drawn first; nullptr when none.
    const PlotLine *lineAt(const QPointF &point) const;

private:
    QRectF rectangle() const;

    PlotBarOptions m_options;
    Style m_style;
    double m_width = 0;
    QList<PlotLine> m_lines;
};

// The click rule of both views: the line at the point, else 1, 2 and 3 view pixels to the left and right
// (0, −1, +1, −2, +2, −3, +3); `pixel` is the width of one view pixel in bar coordinates.
const PlotLine *plot_line_near(const PlotBar &bar, const QPointF &point, double pixel);
