// Implements the word cloud layout: sorting and scaling the weights, the greedy placement and recolouring.
#include "wordcloud/word_cloud.h"

#include "wordcloud/font_files.h"
#include "wordcloud/occupancy_map.h"
#include "wordcloud/random_state.h"
#include "wordcloud/word_shape.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

const char *kNoSpace =
    "Couldn't find space to draw. Either the Canvas size is too small or too much of the image is "
    "masked out.";

Error failure(const QString &text) { return Error{ErrorCode::Failed, text}; }

// Nearest whole number, halves to the even neighbour.
int roundHalfEven(double x)
{
    // The remainder decides, and only an exact half looks at parity: 2.5 gives 2, 3.5 gives 4.
    const double floor = std::floor(x);
    const double diff = x - floor;
    if (diff > 0.5)
        return int(floor) + 1;
    if (diff < 0.5)
        return int(floor);
    return std::fmod(floor, 2.0) == 0.0 ? int(floor) : int(floor) + 1;
}

// Serves only the constructor's warning; such a mask is still used, since boolean_mask converts
// it.
bool isFloatFormat(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied: return true;
    default: return false;
    }
}

// The colour position of a word by the colour range.
double colorPosition(const QString &range, double weight, double largest, double smallest, RandomState &random)
{
    if (range == QLatin1String("0-Max"))
        return weight;
    if (range == QLatin1String("Max-0"))
        return 1.0 - weight;
    // Stretches the weights over 0 to 1: 0.6 between 0.2 and 1.0 gives 0.5. When all weights are
    // equal the division would be 0 / 0, so the position is fixed at 1.
    if (range == QLatin1String("Min-Max"))
        return largest == smallest ? 1.0 : (weight - smallest) / (largest - smallest);
    if (range == QLatin1String("Max-Min"))
        return largest == smallest ? 1.0 : 1.0 - (weight - smallest) / (largest - smallest);
    // Reached for "Random" and for any text not matched above. It takes numbers from the caller's
    // generator, so in place the colour range also affects where later words land.
    return random.random();
}

} // namespace

std::vector<std::uint8_t> boolean_mask(const QImage &mask)
{
    // One fixed 32-bit format lets the scan lines be read as QRgb whatever the mask's own format.
    const QImage rgb = mask.convertToFormat(QImage::Format_ARGB32);
    std::vector<std::uint8_t> out(std::size_t(rgb.width()) * std::size_t(rgb.height()), 0);
    for (int r = 0; r < rgb.height(); ++r) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(r));
        for (int c = 0; c < rgb.width(); ++c) {
            const QRgb p = line[c];
            out[std::size_t(r) * std::size_t(rgb.width()) + std::size_t(c)] =
                qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255 ? 1 : 0;
        }
    }
    return out;
}

WordCloud::WordCloud(WordCloudParams params) : m_params(std::move(params))
{
    // Tests whether the option was given, not its value, so false warns too.
    if (m_params.ranks_only)
        m_warnings << QStringLiteral(
            "ranks_only is deprecated and will be removed as it had no effect. Look into relative_scaling.");
    if (!m_params.mask.isNull() && isFloatFormat(m_params.mask.format()))
        m_warnings << QStringLiteral("mask image should be unsigned byte between 0 and 255. Got a float array");
}

// Defaulted here rather than in the header, because deleting the WordShaper needs its full type
// and the header only declares it.
WordCloud::~WordCloud() = default;
WordCloud::WordCloud(WordCloud &&) noexcept = default;
WordCloud &WordCloud::operator=(WordCloud &&) noexcept = default;

Status WordCloud::notCalculated() const
{
    if (m_calculated)
        return {};
    return failure(QStringLiteral("WordCloud has not been calculated, call generate first."));
}

Status WordCloud::generate_from_frequencies(const std::vector<WordWeight> &frequencies,
                                            std::optional<int> max_font_size, const Progress *progress)
{
    // Cleared before the first check, so a run that fails leaves no earlier layout behind and
    // recolor refuses.
    m_calculated = false;
    m_layout.clear();
    m_words.clear();
    const std::optional<double> rs = m_params.relative_scaling;
    // Written as a negated range test so that NaN is refused as well.
    if (rs && !(*rs >= 0.0 && *rs <= 1.0))
        return failure(QString::asprintf("relative_scaling needs to be between 0 and 1, got %f.", *rs));
    // A step of 0 or less would keep the shrinking loop in place from ending.
    if (m_params.font_step < 1)
        return failure(QStringLiteral("font_step needs to be at least 1, got %1.").arg(m_params.font_step));

    // 1: by descending weight, equal weights in input order; the first max_words, relative to the largest.
    std::vector<WordWeight> pairs;
    // Besides dropping unusable weights, this keeps NaN away from the sort, whose comparison would
    // be inconsistent with it, and makes the largest weight a valid divisor.
    for (const WordWeight &p : frequencies) {
        if (std::isfinite(p.weight) && p.weight > 0)
            pairs.push_back(p);
    }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const WordWeight &a, const WordWeight &b) { return a.weight > b.weight; });
    // A negative max_words counts as 0, which empties the list and ends in the refusal below.
    if (pairs.size() > std::size_t(std::max(m_params.max_words, 0)))
        pairs.resize(std::size_t(std::max(m_params.max_words, 0)));
    if (pairs.empty())
        return failure(QStringLiteral("We need at least 1 word to plot a word cloud, got 0."));
    const double largest = pairs.front().weight;
    for (WordWeight &p : pairs)
        p.weight /= largest;
    // Read after the division, so this is a relative weight: weights 8, 4 and 2 give 0.25.
    const double smallest = pairs.back().weight;

    // 2: the random source.
    RandomState random(m_params.random_state);

    // 3: the canvas.
    std::vector<std::uint8_t> mask;
    if (!m_params.mask.isNull()) {
        m_width = m_params.mask.width();
        m_height = m_params.mask.height();
        mask = boolean_mask(m_params.mask);
    } else {
        m_width = std::max(m_params.width, 0);
        m_height = std::max(m_params.height, 0);
    }

    // The font.
    QString fontPath = m_params.font_path;
    if (fontPath.isEmpty())
        fontPath = qEnvironmentVariable("FONT_PATH");
    if (fontPath.isEmpty()) {
        const auto chosen = choose_font_file(QString());
        if (!chosen)
            return chosen.error();
        fontPath = chosen->path;
    }
    // The opened font is kept for later layouts and replaced only when the path differs, for
    // instance after FONT_PATH changed.
    if (!m_shaper || m_shaper->fontPath() != fontPath) {
        auto shaper = WordShaper::open(fontPath, m_params.direction);
        if (!shaper)
            return shaper.error();
        m_shaper = std::make_unique<WordShaper>(std::move(*shaper));
    }

    // The colour function is settled before any placement, so an unusable colour map fails early.
    ColorFunc colorFunc = m_params.color_func;
    if (!colorFunc) {
        auto byMap = colormap_color_func(m_params.colormap.isEmpty() ? QStringLiteral("viridis") : m_params.colormap);
        if (!byMap)
            return byMap.error();
        colorFunc = *byMap;
    }

    try {
        // 4: the starting font size.
        int fontSize = 0;
        // A size of 0 or below counts as not given, first in the argument and then in the
        // parameter; only then is the size derived.
        if (!max_font_size || *max_font_size <= 0)
            max_font_size = m_params.max_font_size;
        if (max_font_size && *max_font_size > 0) {
            fontSize = *max_font_size;
        } else if (pairs.size() == 1) {
            // A lone word starts at the full canvas height and relies on the shrinking in place to
            // fit.
            fontSize = m_height;
        } else {
            // Lays out the two heaviest words alone, from the canvas height down, to learn how
            // large they can get. The trial has its own occupancy map, so it leaves no ink behind,
            // but it advances the shared random source and so influences the real placement. It
            // gets no progress, so the percentages reported belong to the real placement.
            const std::vector<WordWeight> firstTwo(pairs.begin(), pairs.begin() + 2);
            auto trial = place(firstTwo, m_height, firstTwo.back().weight, random, mask, colorFunc, nullptr);
            if (!trial)
                return trial.error();
            if (trial->empty())
                return failure(QString::fromLatin1(kNoSpace));
            if (trial->size() == 1) {
                fontSize = trial->front().font_size;
            } else {
                const double s0 = trial->at(0).font_size;
                const double s1 = trial->at(1).font_size;
                // The harmonic mean, which leans towards the smaller size: 60 and 30 give 3600 /
                // 90 = 40. Any fraction is cut off. Placed sizes are at least 1, so the sum is not
                // 0.
                fontSize = int(2.0 * s0 * s1 / (s0 + s1));
            }
        }

        // 5: the words, repeated when asked.
        m_words = pairs;
        // The cast is sound because the list is not empty here, which means max_words is at least
        // 1.
        if (m_params.repeat && pairs.size() < std::size_t(m_params.max_words)) {
            const std::size_t n = pairs.size();
            // For max_words 10 and 4 words, ceil(2.5) - 1 = 2 copies are added, 12 entries in all.
            const auto copies = std::size_t(std::ceil(double(m_params.max_words) / double(n))) - 1;
            double factor = 1.0;
            for (std::size_t k = 1; k <= copies; ++k) {
                // Each copy is scaled by one more power of the smallest weight, so it begins at
                // the weight the previous one ended with and the list stays in descending order,
                // as place expects. Weights 1 and 0.5 go on as 0.5, 0.25, then 0.25, 0.125.
                factor *= smallest;
                for (std::size_t i = 0; i < n; ++i)
                    pairs.push_back({pairs[i].word, pairs[i].weight * factor});
            }
        }

        // 6 and 7: the placement.
        auto placed = place(pairs, fontSize, smallest, random, mask, colorFunc, progress);
        if (!placed)
            return placed.error();
        if (placed->empty())
            return failure(QString::fromLatin1(kNoSpace));
        m_layout = std::move(*placed);
    } catch (const std::bad_alloc &) {
        return failure(
            QStringLiteral("There is not enough memory for a canvas of %1 x %2 pixels.").arg(m_width).arg(m_height));
    }
    // Set last, so that only a complete run counts as calculated.
    m_calculated = true;
    return {};
}

Result<std::vector<LayoutEntry>> WordCloud::place(const std::vector<WordWeight> &pairs, int font_size, double smallest,
                                                  RandomState &random, const std::vector<std::uint8_t> &mask,
                                                  const ColorFunc &color_func, const Progress *progress)
{
    const double rs = m_params.relative_scaling ? *m_params.relative_scaling : (m_params.repeat ? 0.0 : 0.5);
    const int minSize = std::max(m_params.min_font_size, 1);
    const int margin = std::max(m_params.margin, 0);
    IntegralOccupancyMap occupancy(m_height, m_width, mask);
    std::vector<LayoutEntry> entries;
    // The first word's relative weight is 1, so its ratio is 1 and it keeps the starting size.
    // Later sizes follow the ratio to the last placed word: with rs 0.5, size 40 and a weight
    // falling from 1 to 0.5, the size becomes (0.25 + 0.5) * 40 = 30.
    double last = 1.0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        // Checked once per word; on cancelling, the words placed so far are dropped with the
        // error.
        if (cancelled(progress))
            return cancelled_error();
        if (progress)
            progress->report(int(i * 100 / pairs.size()));
        const WordWeight &pair = pairs[i];
        // Repeated scaling can underflow a tiny weight to 0, and as `last` it would then be a
        // divisor.
        if (pair.weight == 0)
            continue;
        // 6.1: relative font size, rounded half to even.
        if (rs != 0)
            font_size = roundHalfEven((rs * (pair.weight / last) + (1 - rs)) * font_size);
        // 6.2: the orientation.
        const Orientation orientation =
            random.random() < m_params.prefer_horizontal ? Orientation::Horizontal : Orientation::Rotated;
        const WordOutline &outline = m_shaper->outline(pair.word);
        if (outline.isEmpty())
            continue; // nothing to draw (no glyph has ink)
        // 6.3: the search, shrinking while no space is found.
        std::optional<CanvasPosition> found;
        // Declared outside the loop because drawing needs the box of the size that finally fitted.
        WordBox box;
        bool endLayout = false;
        // font_size carries over: the size a word shrinks to is where the next one starts, so with
        // descending weights sizes do not grow again. The loop ends because font_step is at least
        // 1.
        while (font_size >= minSize) {
            box = word_box(outline, font_size, orientation);
            found = m_params.scan_free_positions
                        ? occupancy.sample_position_scan(box.rows + margin, box.columns + margin, random)
                        : occupancy.sample_position(box.rows + margin, box.columns + margin, random);
            if (found)
                break;
            if (!m_params.allow_squeezing) {
                endLayout = true;
                break;
            }
            font_size -= m_params.font_step;
        }
        // 6.4: too small, or no space without squeezing: the layout ends here.
        if (endLayout || font_size < minSize || !found)
            break;
        // 6.5: draw it and mark its ink.
        LayoutEntry entry;
        entry.word = pair.word;
        entry.weight = pair.weight;
        entry.font_size = font_size;
        // The search box was larger by the margin, and the word sits half of it inside: margin 2
        // leaves one pixel on each side, margin 3 one above and left and two below and right.
        entry.row = found->row + margin / 2;
        entry.column = found->column + margin / 2;
        entry.rows = box.rows;
        entry.columns = box.columns;
        entry.orientation = orientation;
        // The search needs the whole box free, but only the ink gets marked afterwards, so later
        // words can land in gaps between or inside letters.
        const QImage ink = render_word(outline, font_size, orientation, box);
        // 6.6: the colour.
        ColorRequest request;
        request.word = pair.word;
        request.font_size = font_size;
        // The largest weight is passed as 1.0 because the weights are relative to it.
        request.freq = colorPosition(m_params.color_range, pair.weight, 1.0, smallest, random);
        request.row = entry.row;
        request.column = entry.column;
        request.box_rows = box.rows;
        request.box_columns = box.columns;
        request.orientation = orientation;
        request.color_range = m_params.color_range;
        // Colour functions share the layout's generator, so one that draws from it shifts the
        // positions of the words that follow.
        request.random_state = &random;
        request.font_path = m_shaper->fontPath();
        Result<QColor> color = color_func(request);
        if (!color)
            return color.error();
        entry.color = *color;
        // 6.7: the occupancy from the ink.
        occupancy.update(ink.constBits(), ink.height(), ink.width(), int(ink.bytesPerLine()), entry.row, entry.column);
        entries.push_back(std::move(entry));
        last = pair.weight;
    }
    if (progress)
        progress->report(100);
    // Running out of space is not an error here: the list is just shorter than the input, or
    // empty, which the caller checks.
    return entries;
}

Status WordCloud::recolor(std::optional<std::uint64_t> random_state, ColorFunc color_func, const QString &colormap)
{
    if (const Status s = notCalculated(); !s)
        return s;
    if (!color_func && !colormap.isEmpty()) {
        auto byMap = colormap_color_func(colormap);
        if (!byMap)
            return byMap.status();
        color_func = *byMap;
    }
    if (!color_func)
        color_func = m_params.color_func;
    if (!color_func) {
        auto byMap = colormap_color_func(m_params.colormap.isEmpty() ? QStringLiteral("viridis") : m_params.colormap);
        if (!byMap)
            return byMap.status();
        color_func = *byMap;
    }
    // A generator of its own, separate from the one that made the layout: the same seed gives a
    // colour function the same numbers on each call.
    RandomState random(random_state);
    for (LayoutEntry &entry : m_layout) {
        ColorRequest request;
        request.word = entry.word;
        request.font_size = entry.font_size;
        // Passes the relative weight itself, where place passes the result of colorPosition.
        request.freq = entry.weight;
        request.row = entry.row;
        request.column = entry.column;
        request.box_rows = entry.rows;
        request.box_columns = entry.columns;
        request.orientation = entry.orientation;
        request.color_range = m_params.color_range;
        request.random_state = &random;
        request.font_path = m_shaper ? m_shaper->fontPath() : QString();
        // Colours are written entry by entry, so an error returns with the earlier entries already
        // changed.
        Result<QColor> color = color_func(request);
        if (!color)
            return color.status();
        entry.color = *color;
    }
    return {};
}
