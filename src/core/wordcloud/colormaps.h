// The named colour maps of the word cloud (viridis, cividis, Blues, tab10, ...): a position in 0..1 to a colour.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// One map: its colour table, red, green and blue in 0..1. The tables ship in the resource file
// "colormaps/colormaps.tsv" (with their license) and are compiled into the program from it.
struct ColorMap {
    QString name;   // "viridis"
    QString family; // "Perceptually Uniform Sequential", "Sequential" or "Qualitative"
    std::vector<std::array<float, 3>> colors;

    // The table entry of position x: entry min(floor(x * n), n - 1) of the n entries; below 0 (and NaN) the
    // first entry, above 1 the last.
    std::array<float, 3> at(double x) const;
    // That entry as a colour, each channel 255 times its value with the fraction dropped.
    QColor color(double x) const;
};

// Every map in table order (the families in the order above, each map in its family's order). Thread-safe.
const std::vector<ColorMap> &colormaps();
// The map of that name (exact case); nullptr when there is none.
const ColorMap *find_colormap(const QString &name);
// The names of one family's maps, in table order.
QStringList colormap_names(const QString &family);
