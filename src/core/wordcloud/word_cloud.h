// WordCloud: lays words with weights out on a canvas without overlaps and renders the layout.
#pragma once

#include "progress.h"
#include "result.h"
#include "wordcloud/color_funcs.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class WordShaper;

// A word and its weight.
struct WordWeight {
    QString word;
    double weight = 0;
    bool operator==(const WordWeight &) const = default;
};

// The parameters of a cloud, with their defaults.
struct WordCloudParams {
    QString font_path;              // font file of every word; empty: $FONT_PATH, else the fixed-pitch default
    int width = 400;                // canvas width in pixels (a mask's width replaces it)
    int height = 200;               // canvas height in pixels (a mask's height replaces it)
    int margin = 2;                 // added to a word's box when searching; the word sits margin / 2 inside
    std::optional<bool> ranks_only; // accepted and ignored (a warning)
    double prefer_horizontal = 0.9; // chance that a word is laid horizontally
    QImage mask;                    // its pure-white pixels (red, green and blue 255) are never drawn on
    double scale = 1;               // output pixels per layout pixel
    ColorFunc color_func;           // empty: the colour map `colormap`
    int max_words = 200;            // words kept, highest weights first
    int min_font_size = 4;          // the layout ends when a word would be smaller (1 at least)
    std::optional<std::uint64_t> random_state; // a seed gives the same layout every time; none: a fresh one
    QString background_color = QStringLiteral("black");
    std::optional<int> max_font_size;       // size of the first word; none (or 0 and below): derived
    int font_step = 1;                      // shrinking step while a word finds no space
    QString mode = QStringLiteral("RGB");   // "RGBA" keeps the background's alpha
    std::optional<double> relative_scaling; // 0..1; none: "auto" (0 with repeat, else 0.5)
    QString colormap;                       // empty: "viridis"
    int contour_width = 0;                  // mask outline drawn on the output when above 0
    QString contour_color = QStringLiteral("black");
    bool repeat = false;                             // repeat the words until max_words entries
    QString color_range = QStringLiteral("Random");  // "Random", "0-Max", "Max-0", "Min-Max", "Max-Min"
    bool allow_squeezing = true;                     // shrink a word that does not fit, or end the layout there
    Qt::LayoutDirection direction = Qt::LeftToRight; // paragraph direction of every word
    bool scan_free_positions = false;                // the reference free-position scan (for the benchmark)
};

// One placed word.
struct LayoutEntry {
    QString word;
    double weight = 0; // relative weight (the first word's is 1)
    int font_size = 0;
    int row = 0; // top-left corner of the word's ink box
    int column = 0;
    int rows = 0; // the ink box
    int columns = 0;
    Orientation orientation = Orientation::Horizontal;
    QColor color;
};

// Built from its parameters, then laid out once (generate_from_frequencies) and rendered as often as wanted.
// Used by one thread at a time; holds no shared state. Needs a QGuiApplication (fonts). Every failure is a
// returned error with the texts below; nothing throws.
class WordCloud {
public:
    explicit WordCloud(WordCloudParams params = {});
    ~WordCloud();
    WordCloud(WordCloud &&) noexcept;
    WordCloud &operator=(WordCloud &&) noexcept;

    const WordCloudParams &params() const { return m_params; }

    // The layout: the pairs by descending weight (equal weights in input order; weights that are not positive
    // numbers left out), the first max_words kept, each word placed greedily at a random free position, shrunk
    // by font_step while none is found. Refusals: "relative_scaling needs to be between 0 and 1, got %f.",
    // "We need at least 1 word to plot a word cloud, got %d.", "Couldn't find space to draw. Either the Canvas
    // size is too small or too much of the image is masked out.", "font_step needs to be at least 1, got %d.",
    // a font that cannot be loaded, a canvas too large for memory. `progress` gets the percentage of words
    // tried; its cancel flag ends the layout with cancelled_error().
    Status generate_from_frequencies(const std::vector<WordWeight> &frequencies,
                                     std::optional<int> max_font_size = std::nullopt,
                                     const Progress *progress = nullptr);
    Status fit_words(const std::vector<WordWeight> &frequencies) { return generate_from_frequencies(frequencies); }

    // The kept words with their relative weights (before repetition), and the placed words in order.
    const std::vector<WordWeight> &words_() const { return m_words; }
    const std::vector<LayoutEntry> &layout_() const { return m_layout; }
    // Warnings of the parameters ("ranks_only is deprecated ...", a mask of real numbers).
    const QStringList &warnings() const { return m_warnings; }
    // Canvas size of the layout (the mask's when there is one).
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Each refuses before a layout with "WordCloud has not been calculated, call generate first.".
    // The image: (width x scale) x (height x scale) filled with background_color, every word drawn in its
    // colour, then the mask outline when contour_width is above 0. Format_ARGB32 in mode "RGBA", else RGB32.
    Result<QImage> to_image() const;
    // The image as PNG (best compression); the same layout always gives the same bytes.
    Result<QByteArray> to_png() const;
    // Saves the image in the format of the file name's extension (PNG with best compression).
    Status to_file(const QString &filename) const;
    // The layout as SVG text (text elements in the font's family; the mask outline is not exported).
    // embed_font adds the font file as a data URL, embed_image the raster image as JPEG data.
    Result<QString> to_svg(bool embed_font = false, bool optimize_embedded_font = true, bool embed_image = false) const;
    // New colours for the laid-out words from `color_func`, else from `colormap`, else the cloud's own.
    Status recolor(std::optional<std::uint64_t> random_state = std::nullopt, ColorFunc color_func = {},
                   const QString &colormap = {});
    // Entry i alone on a transparent canvas of the layout's size (alpha = its ink).
    Result<QImage> entry_image(std::size_t i) const;

private:
    Result<std::vector<LayoutEntry>> place(const std::vector<WordWeight> &pairs, int font_size, double smallest,
                                           RandomState &random_state, const std::vector<std::uint8_t> &mask,
                                           const ColorFunc &color_func, const Progress *progress);
    Status notCalculated() const;
    QColor background() const;

    WordCloudParams m_params;
    std::unique_ptr<WordShaper> m_shaper;
    std::vector<WordWeight> m_words;
    std::vector<LayoutEntry> m_layout;
    QStringList m_warnings;
    int m_width = 0;
    int m_height = 0;
    bool m_calculated = false;
};

// The boolean mask of an image: 1 where red, green and blue are all 255 (alpha ignored), row order.
std::vector<std::uint8_t> boolean_mask(const QImage &mask);
