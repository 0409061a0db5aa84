// The word cloud's colour functions (colour map, one colour, random hue, colours of an image) and colour texts.
#pragma once

#include "result.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>

class RandomState;

enum class Orientation { Horizontal, Rotated }; // rotated: turned 90 degrees counter-clockwise

// What a colour function is told about one placed word.
struct ColorRequest {
    QString word;
    int font_size = 0;
    double freq = 0; // the colour position in 0..1 (chosen by the colour range)
    int row = 0;     // top-left corner of the word's box
    int column = 0;
    int box_rows = 0; // the box the word occupies in its orientation
    int box_columns = 0;
    Orientation orientation = Orientation::Horizontal;
    QString color_range; // "Random", "0-Max", "Max-0", "Min-Max", "Max-Min"
    RandomState *random_state = nullptr;
    QString font_path;
};

// Returns the word's colour, or an error text that ends the layout.
using ColorFunc = std::function<Result<QColor>(const ColorRequest &)>;

// A colour text: "#rgb", "#rrggbb", "#rrggbbaa" (alpha last), "rgb(r, g, b)", "rgba(r, g, b, a)",
// "hsl(h, s%, l%)" or a colour name ("black", "white", ...). Fails with "Unknown color: TEXT".
Result<QColor> parse_color(const QString &text);
// "rgb(r, g, b)", the form the colour functions return.
QString color_text(const QColor &color);

// The named colour map at the colour position (each channel 255 times its value, negatives raised to 0).
// Fails when there is no map of that name.
Result<ColorFunc> colormap_color_func(const QString &name);
// A random hue, "hsl(h, 80%, 50%)" with h a whole number from 0 to 255.
ColorFunc random_color_func();
// The colour's hue and saturation with a random value (brightness) from [0.2, 1].
ColorFunc get_single_color_func(const QColor &color);
// Every word in `color` (its alpha included).
ColorFunc constant_color_func(const QColor &color);

// The mean red, green and blue of `image` over the box a word occupies (alpha ignored, fractions dropped).
// A box that lies outside the image gives `default_color`, or without one the error "ImageColorGenerator is
// smaller than the canvas". A grey image counts as one whose three channels are equal.
class ImageColorGenerator {
public:
    explicit ImageColorGenerator(const QImage &image, std::optional<QColor> default_color = std::nullopt);
    Result<QColor> operator()(const ColorRequest &request) const;

private:
    QImage m_image; // Format_RGB32
    std::optional<QColor> m_default;
};
