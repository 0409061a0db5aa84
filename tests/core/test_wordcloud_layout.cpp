// The word cloud layout: the occupancy map against a brute-force search, the placement's invariants on a real
// word list, reproducibility, the font sizes and colours of the layout rules, and the refusals.
#include "wordcloud/color_funcs.h"
#include "wordcloud/font_files.h"
#include "wordcloud/occupancy_map.h"
#include "wordcloud/random_state.h"
#include "wordcloud/word_cloud.h"
#include "wordcloud/word_weights.h"

#include "tokens/get_regex.h"

#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

// The free positions of a box by looking at every pixel of every position.
std::vector<CanvasPosition> bruteForce(const std::vector<std::uint8_t> &grid, int h, int w, int rows, int cols)
{
    std::vector<CanvasPosition> out;
    for (int r = 0; r + rows <= h; ++r)
        for (int c = 0; c + cols <= w; ++c) {
            bool free = true;
            for (int i = 0; i < rows && free; ++i)
                for (int j = 0; j < cols && free; ++j)
                    free = grid[std::size_t((r + i) * w + c + j)] == 0;
            if (free)
                out.push_back({r, c});
        }
    return out;
}

QString dejaVuSans()
{
    const auto font = choose_font_file(QStringLiteral("DejaVu Sans"));
    return font && !font->fallback ? font->path : QString();
}

// The word list of a sample text: every token counted.
std::vector<WordWeight> sampleWords()
{
    QFile file(QStringLiteral(LEXORIA_SAMPLE_TEXTS "/kjv_ruth.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    auto token = compileTokenDefinition(QStringLiteral("[\\p{L}]+"));
    EXPECT_TRUE(token.isOk());
    return count_tokens(QString::fromUtf8(file.readAll()), *token);
}

WordCloudParams baseParams()
{
    WordCloudParams p;
    p.font_path = dejaVuSans();
    p.width = 400;
    p.height = 240;
    p.random_state = 7;
    return p;
}

std::vector<std::uint8_t> alphaOf(const QImage &image)
{
    std::vector<std::uint8_t> out(std::size_t(image.width() * image.height()));
    for (int r = 0; r < image.height(); ++r)
        for (int c = 0; c < image.width(); ++c)
            out[std::size_t(r * image.width() + c)] = std::uint8_t(qAlpha(image.pixel(c, r)));
    return out;
}

// No inked pixel of one word lies on an inked pixel of another or on a masked pixel; sizes never grow.
void expectNoOverlap(const WordCloud &cloud, const std::vector<std::uint8_t> &masked)
{
    const std::size_t pixels = std::size_t(cloud.width() * cloud.height());
    std::vector<int> owner(pixels, -1);
    int previousSize = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < cloud.layout_().size(); ++i) {
        const LayoutEntry &entry = cloud.layout_()[i];
        EXPECT_LE(entry.font_size, previousSize) << entry.word.toStdString();
        previousSize = entry.font_size;
        auto image = cloud.entry_image(i);
        ASSERT_TRUE(image.isOk());
        const std::vector<std::uint8_t> ink = alphaOf(*image);
        int inked = 0;
        for (std::size_t p = 0; p < pixels; ++p) {
            if (!ink[p])
                continue;
            ++inked;
            ASSERT_EQ(owner[p], -1) << entry.word.toStdString() << " on "
                                    << cloud.layout_()[std::size_t(owner[p])].word.toStdString();
            ASSERT_FALSE(!masked.empty() && masked[p]) << entry.word.toStdString() << " on the mask";
            owner[p] = int(i);
        }
        EXPECT_GT(inked, 0) << entry.word.toStdString();
    }
}

} // namespace

// Random grids with masks of several densities, updated by random ink blocks: the free positions of every box
// size equal those of a brute-force search, and both queries answer with one of them, or none when none is free.
TEST(WordCloudOccupancy, FreePositionsMatchBruteForceOnRandomGrids)
{
    std::mt19937 gen(12345);
    const struct {
        int h, w;
        double density; // chance that a pixel is masked out
    } grids[] = {{1, 1, 0.0},  {1, 9, 0.2},   {9, 1, 0.2},   {7, 11, 0.0},  {12, 12, 0.05},
                 {16, 9, 0.3}, {20, 25, 0.6}, {13, 17, 1.0}, {30, 40, 0.02}};
    for (const auto &g : grids) {
        std::bernoulli_distribution masked(g.density);
        std::vector<std::uint8_t> grid(std::size_t(g.h * g.w));
        for (auto &cell : grid)
            cell = masked(gen) ? 1 : 0;
        IntegralOccupancyMap map(g.h, g.w, grid);
        RandomState random(99);
        for (int step = 0; step < 6; ++step) {
            for (const auto &[rows, cols] : std::vector<std::pair<int, int>>{
                     {1, 1}, {1, 3}, {3, 1}, {2, 2}, {3, 5}, {g.h, g.w}, {g.h + 1, 1}, {1, g.w + 1}}) {
                SCOPED_TRACE(testing::Message()
                             << g.h << "x" << g.w << " step " << step << " box " << rows << "x" << cols);
                const auto expected = bruteForce(grid, g.h, g.w, rows, cols);
                EXPECT_EQ(map.free_positions(rows, cols), expected);
                for (int k = 0; k < 5; ++k) {
                    const auto fast = map.sample_position(rows, cols, random);
                    const auto scan = map.sample_position_scan(rows, cols, random);
                    EXPECT_EQ(fast.has_value(), !expected.empty());
                    EXPECT_EQ(scan.has_value(), !expected.empty());
                    for (const auto &found : {fast, scan}) {
                        if (found) {
                            EXPECT_NE(std::find(expected.begin(), expected.end(), *found), expected.end());
                        }
                    }
                }
            }
            // A block of random ink at a random corner (partly outside the canvas at times).
            const int br = std::uniform_int_distribution<int>(1, 6)(gen);
            const int bc = std::uniform_int_distribution<int>(1, 6)(gen);
            std::vector<std::uint8_t> ink(std::size_t(br * bc));
            for (auto &cell : ink)
                cell = std::bernoulli_distribution(0.5)(gen) ? 200 : 0;
            const int r0 = std::uniform_int_distribution<int>(0, g.h - 1)(gen);
            const int c0 = std::uniform_int_distribution<int>(0, g.w - 1)(gen);
            map.update(ink.data(), br, bc, bc, r0, c0);
            for (int i = 0; i < br; ++i)
                for (int j = 0; j < bc; ++j)
                    if (ink[std::size_t(i * bc + j)] && r0 + i < g.h && c0 + j < g.w)
                        grid[std::size_t((r0 + i) * g.w + c0 + j)] = 1;
            for (int r = 0; r < g.h; ++r)
                for (int c = 0; c < g.w; ++c)
                    ASSERT_EQ(map.occupied(r, c), grid[std::size_t(r * g.w + c)] != 0);
        }
    }
}

// The fast query spreads its answers over the free positions (it is a random choice, not the first one).
TEST(WordCloudOccupancy, SampledPositionsVary)
{
    IntegralOccupancyMap map(50, 50);
    RandomState random(1);
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 50; ++i) {
        const auto p = map.sample_position(5, 5, random);
        ASSERT_TRUE(p.has_value());
        seen.insert({p->row, p->column});
    }
    EXPECT_GT(seen.size(), 40u);
}

// On a real word list, with and without a mask and rotated words: no word's ink on another's or on the mask,
// sizes never growing in placement order, and the same seed giving the same PNG bytes twice.
TEST(WordCloudLayout, WordsNeverOverlapAndTheSeedReproducesTheImage)
{
    ASSERT_FALSE(dejaVuSans().isEmpty()) << "fonts-dejavu-core is needed";
    const std::vector<WordWeight> words = sampleWords();
    ASSERT_GT(words.size(), 300u);

    // A mask: white outside an ellipse.
    QImage mask(300, 220, QImage::Format_RGB32);
    mask.fill(Qt::white);
    {
        QPainter painter(&mask);
        painter.setBrush(Qt::black);
        painter.drawEllipse(10, 10, 280, 200);
    }
    for (const bool withMask : {false, true}) {
        SCOPED_TRACE(withMask ? "mask" : "no mask");
        WordCloudParams p = baseParams();
        p.prefer_horizontal = 0.6;
        p.min_font_size = 6;
        if (withMask)
            p.mask = mask;
        WordCloud cloud(p);
        ASSERT_TRUE(cloud.generate_from_frequencies(words).isOk());
        EXPECT_GT(cloud.layout_().size(), 40u);
        EXPECT_EQ(cloud.words_().front().weight, 1.0);
        expectNoOverlap(cloud, withMask ? boolean_mask(mask) : std::vector<std::uint8_t>());
        bool rotated = false;
        for (const LayoutEntry &e : cloud.layout_())
            rotated = rotated || e.orientation == Orientation::Rotated;
        EXPECT_TRUE(rotated);

        auto first = cloud.to_png();
        WordCloud again(p);
        ASSERT_TRUE(again.generate_from_frequencies(words).isOk());
        auto second = again.to_png();
        ASSERT_TRUE(first.isOk() && second.isOk());
        EXPECT_EQ(*first, *second);
        p.random_state = 8;
        WordCloud other(p);
        ASSERT_TRUE(other.generate_from_frequencies(words).isOk());
        EXPECT_NE(other.to_png().value(), *first);
    }
}

// The size and orientation rules: one word at the given size; weights 10 and 5 with relative scaling 1 give
// 100 and 50; prefer_horizontal 1 and 0; without squeezing the layout ends at the first word that finds no
// space; repeat fills up to max_words entries; "Min-Max" with equal weights gives colour position 1.
TEST(WordCloudLayout, FontSizesOrientationsAndColourPositionsFollowTheRules)
{
    WordCloudParams p = baseParams();
    p.width = 800;
    p.height = 400;
    p.max_font_size = 60;
    {
        WordCloud cloud(p);
        ASSERT_TRUE(cloud.generate_from_frequencies({{QStringLiteral("alone"), 3}}).isOk());
        ASSERT_EQ(cloud.layout_().size(), 1u);
        EXPECT_EQ(cloud.layout_()[0].font_size, 60);
    }
    p.max_font_size = 100;
    p.relative_scaling = 1.0;
    {
        WordCloud cloud(p);
        ASSERT_TRUE(
            cloud.generate_from_frequencies({{QStringLiteral("big"), 10}, {QStringLiteral("small"), 5}}).isOk());
        ASSERT_EQ(cloud.layout_().size(), 2u);
        EXPECT_EQ(cloud.layout_()[0].font_size, 100);
        EXPECT_EQ(cloud.layout_()[1].font_size, 50);
    }
    const std::vector<WordWeight> many = {{"one", 5}, {"two", 4}, {"three", 3}, {"four", 2}, {"five", 1}};
    for (const double ph : {1.0, 0.0}) {
        p.prefer_horizontal = ph;
        p.max_font_size = 30;
        WordCloud cloud(p);
        ASSERT_TRUE(cloud.generate_from_frequencies(many).isOk());
        for (const LayoutEntry &e : cloud.layout_())
            EXPECT_EQ(e.orientation, ph == 1.0 ? Orientation::Horizontal : Orientation::Rotated);
    }
    p.prefer_horizontal = 1.0;
    {
        // The third word is as large as the first two but the canvas only has room for two.
        WordCloudParams narrow = p;
        narrow.width = 130;
        narrow.height = 80;
        narrow.max_font_size = 40;
        narrow.relative_scaling = 0.0;
        for (const bool squeeze : {false, true}) {
            narrow.allow_squeezing = squeeze;
            WordCloud cloud(narrow);
            ASSERT_TRUE(cloud.generate_from_frequencies({{"WWW", 3}, {"MMM", 2}, {"HHH", 1}, {"i", 1}}).isOk());
            if (!squeeze) {
                for (const LayoutEntry &e : cloud.layout_())
                    EXPECT_EQ(e.font_size, 40);
                EXPECT_LT(cloud.layout_().size(), 4u);
            } else {
                EXPECT_EQ(cloud.layout_().size(), 4u);
                EXPECT_LT(cloud.layout_().back().font_size, 40);
            }
        }
    }
    {
        WordCloudParams r = p;
        r.repeat = true;
        r.max_words = 200;
        r.max_font_size = 20;
        r.min_font_size = 1;
        WordCloud cloud(r);
        ASSERT_TRUE(cloud.generate_from_frequencies({{"a", 3}, {"b", 2}, {"c", 1}}).isOk());
        EXPECT_EQ(cloud.words_().size(), 3u);
        EXPECT_GT(cloud.layout_().size(), 3u);
        EXPECT_LE(cloud.layout_().size(), 201u);
    }
    {
        WordCloudParams c = p;
        c.color_range = QStringLiteral("Min-Max");
        std::vector<double> positions;
        c.color_func = [&](const ColorRequest &request) -> Result<QColor> {
            positions.push_back(request.freq);
            return QColor(Qt::red);
        };
        WordCloud cloud(c);
        ASSERT_TRUE(cloud.generate_from_frequencies({{"x", 2}, {"y", 2}, {"z", 2}}).isOk());
        EXPECT_EQ(positions, std::vector<double>(positions.size(), 1.0));
        EXPECT_FALSE(positions.empty());
    }
}

// Bad input ends with the rule's text, never a crash or an endless loop.
TEST(WordCloudLayout, BadInputIsRefusedWithItsText)
{
    const std::vector<WordWeight> words = {{"cat", 2}, {"dog", 1}};
    struct Case {
        const char *name;
        std::function<void(WordCloudParams &)> change;
        std::vector<WordWeight> words;
        QString text;
    };
    QImage white(200, 100, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QList<Case> cases = {
        {"relative_scaling above 1", [](WordCloudParams &p) { p.relative_scaling = 1.5; }, words,
         "relative_scaling needs to be between 0 and 1, got 1.500000."},
        {"relative_scaling below 0", [](WordCloudParams &p) { p.relative_scaling = -0.25; }, words,
         "relative_scaling needs to be between 0 and 1, got -0.250000."},
        {"empty list", [](WordCloudParams &) {}, {}, "We need at least 1 word to plot a word cloud, got 0."},
        {"no positive weight",
         [](WordCloudParams &) {},
         {{"nan", std::nan("")}, {"zero", 0}, {"neg", -3}},
         "We need at least 1 word to plot a word cloud, got 0."},
        {"max_words 0", [](WordCloudParams &p) { p.max_words = 0; }, words,
         "We need at least 1 word to plot a word cloud, got 0."},
        {"a mask that forbids everything", [&](WordCloudParams &p) { p.mask = white; }, words,
         "Couldn't find space to draw. Either the Canvas size is too small or too much of the image is masked out."},
        {"a mask that forbids everything, size given",
         [&](WordCloudParams &p) {
             p.mask = white;
             p.max_font_size = 30;
         },
         words,
         "Couldn't find space to draw. Either the Canvas size is too small or too much of the image is masked out."},
        {"an empty canvas", [](WordCloudParams &p) { p.width = 0; }, words,
         "Couldn't find space to draw. Either the Canvas size is too small or too much of the image is masked out."},
        {"font_step 0", [](WordCloudParams &p) { p.font_step = 0; }, words, "font_step needs to be at least 1, got 0."},
        {"a font file that is not there", [](WordCloudParams &p) { p.font_path = "/nonexistent/font.ttf"; }, words,
         "The font file could not be loaded: /nonexistent/font.ttf"},
        {"an unknown colour map", [](WordCloudParams &p) { p.colormap = "nocolours"; }, words,
         "There is no colour map named \"nocolours\"."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WordCloudParams p = baseParams();
        c.change(p);
        WordCloud cloud(p);
        const Status s = cloud.generate_from_frequencies(c.words);
        ASSERT_FALSE(s.isOk());
        EXPECT_EQ(s.errorText(), c.text);
        EXPECT_EQ(cloud.to_image().errorText(), "WordCloud has not been calculated, call generate first.");
        EXPECT_EQ(cloud.to_svg().errorText(), "WordCloud has not been calculated, call generate first.");
    }
    // No font family contains the text: the fixed-pitch default, which exists.
    const auto fallback = choose_font_file(QStringLiteral("No Such Family 4711"));
    ASSERT_TRUE(fallback.isOk());
    EXPECT_TRUE(fallback->fallback);
    EXPECT_TRUE(QFile::exists(fallback->path));
    WordCloudParams p = baseParams();
    p.ranks_only = true;
    EXPECT_EQ(WordCloud(p).warnings(), QStringList{"ranks_only is deprecated and will be removed as it had no effect. "
                                                   "Look into relative_scaling."});
}
