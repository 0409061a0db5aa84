// A word's outline from a font file through Qt's text layout (bidirectional order, shaping), its box at a font
// size and orientation, and its rendered pixels.
#pragma once

#include "result.h"
#include "wordcloud/color_funcs.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <QTransform>

// The pixel size the outlines are taken at; a word at font size s is the outline scaled by s / this.
inline constexpr double kOutlinePixelSize = 256.0;

// A word's ink box at one font size and orientation, relative to the word's pen origin (the start of its
// baseline): columns x0 .. x0 + columns - 1, rows y0 .. y0 + rows - 1. Every pixel the word's outline touches
// lies inside it; it spans at least the word's advance, so that neighbours keep the font's letter spacing.
struct WordBox {
    int x0 = 0;
    int y0 = 0;
    int columns = 0;
    int rows = 0;
};

// One word's unhinted outline (design metrics, so that it scales exactly), baseline at y = 0.
struct WordOutline {
    QPainterPath path;
    QRectF bounds;      // the path's bounding rectangle widened to span the advance
    double advance = 0; // the width the text layout gives the word
    bool rtl = false;   // laid out right to left (its start is on the right)
    bool isEmpty() const { return bounds.isEmpty(); }
};

// The scale (and rotation) that takes an outline to font size `size` in `orientation`.
QTransform word_transform(double size, Orientation orientation);
// The box of `outline` at that size and orientation.
WordBox word_box(const WordOutline &outline, double size, Orientation orientation);
// The word drawn at that size and orientation: a Format_Alpha8 image of exactly the box, its alpha the
// coverage of the outline (antialiased).
QImage render_word(const WordOutline &outline, double size, Orientation orientation, const WordBox &box);

// Lays words out in one font file. Opening registers the file with the application's font database (once per
// file and process). Used by one thread at a time; keeps the outlines it made.
class WordShaper {
public:
    // Fails with "The font file could not be loaded: PATH" when Qt cannot read the file.
    static Result<WordShaper> open(const QString &font_path, Qt::LayoutDirection direction);

    // The word's outline; laid out with the paragraph direction given at opening, so that right-to-left
    // text and mixed text come out in visual order, with the font's shaping (Arabic joining forms).
    const WordOutline &outline(const QString &word);
    QString family() const { return m_family; }
    QString styleName() const { return m_style; }
    QString fontPath() const { return m_path; }

private:
    QFont m_font;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
    QString m_family;
    QString m_style;
    QString m_path;
    QHash<QString, WordOutline> m_outlines;
};
