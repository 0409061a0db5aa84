// The word cloud's colours, word lists and output: colour maps and texts, the colour functions, the sources'
// word lists, SVG text, the mask outline and right-to-left and Arabic words.
#include "wordcloud/color_funcs.h"
#include "wordcloud/colormaps.h"
#include "wordcloud/font_files.h"
#include "wordcloud/mask_image.h"
#include "wordcloud/random_state.h"
#include "wordcloud/word_cloud.h"
#include "wordcloud/word_shape.h"
#include "wordcloud/word_weights.h"

#include "settings/global_settings.h"
#include "tokens/get_regex.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString dejaVuSans()
{
    const auto font = choose_font_file(QStringLiteral("DejaVu Sans"));
    return font && !font->fallback ? font->path : QString();
}

QRegularExpression letters()
{
    auto token = compileTokenDefinition(QStringLiteral("[\\p{L}]+"));
    return token ? *token : QRegularExpression();
}

} // namespace

// The three families with their maps, in order; a position's colour by the table rule; colour texts.
TEST(WordCloudColors, MapsFamiliesAndColourTexts)
{
    EXPECT_EQ(colormap_names("Perceptually Uniform Sequential"),
              (QStringList{"viridis", "plasma", "inferno", "magma", "cividis"}));
    EXPECT_EQ(colormap_names("Sequential").size(), 18);
    EXPECT_EQ(colormap_names("Qualitative"), (QStringList{"Pastel1", "Pastel2", "Paired", "Accent", "Dark2", "Set1",
                                                          "Set2", "Set3", "tab10", "tab20", "tab20b", "tab20c"}));
    const ColorMap *viridis = find_colormap("viridis");
    ASSERT_TRUE(viridis);
    EXPECT_EQ(viridis->colors.size(), 256u);
    EXPECT_EQ(color_text(viridis->color(0.0)), "rgb(68, 1, 83)"); // 0.267, 0.0049, 0.3294 times 255, truncated
    EXPECT_EQ(viridis->color(1.0), viridis->color(2.0));
    EXPECT_EQ(viridis->color(-1.0), viridis->color(0.0));
    const ColorMap *tab10 = find_colormap("tab10");
    ASSERT_TRUE(tab10);
    EXPECT_EQ(tab10->color(0.0), tab10->color(0.099)); // entry floor(x * 10)
    EXPECT_NE(tab10->color(0.099), tab10->color(0.1));
    EXPECT_FALSE(find_colormap("Viridis"));

    EXPECT_EQ(parse_color("#000000ff").value(), QColor(0, 0, 0, 255));
    EXPECT_EQ(parse_color("#ffffff00").value(), QColor(255, 255, 255, 0));
    EXPECT_EQ(parse_color("#3773ff").value(), QColor(0x37, 0x73, 0xff));
    EXPECT_EQ(parse_color("rgb(1, 2, 3)").value(), QColor(1, 2, 3));
    EXPECT_EQ(parse_color("black").value(), QColor(0, 0, 0));
    EXPECT_EQ(parse_color("hsl(0, 100%, 50%)")->red(), 255);
    EXPECT_EQ(parse_color("#12345").errorText(), "Unknown color: #12345");
    EXPECT_EQ(parse_color("nocolour").errorText(), "Unknown color: nocolour");
}

// The image colours: the mean of the word's box; outside the image the default colour or the refusal.
TEST(WordCloudColors, ImageColorGeneratorTakesTheMeanOfTheBox)
{
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    image.setPixelColor(0, 0, QColor(50, 60, 70));
    ColorRequest request;
    request.box_rows = 1;
    request.box_columns = 2;
    EXPECT_EQ(ImageColorGenerator(image)(request).value(), QColor(30, 40, 50));
    request.row = 5;
    EXPECT_EQ(ImageColorGenerator(image)(request).errorText(), "ImageColorGenerator is smaller than the canvas");
    EXPECT_EQ(ImageColorGenerator(image, QColor(Qt::blue))(request).value(), QColor(Qt::blue));
    RandomState random(3);
    request.random_state = &random;
    const QColor single = get_single_color_func(QColor(200, 0, 0))(request).value();
    EXPECT_EQ(single.green(), 0);
    EXPECT_GE(single.red(), 51);
    EXPECT_TRUE(random_color_func()(request).isOk());
}

// The sources' word lists: counted tokens (Scratchpad 'a b a'), KWIC cells, table columns (later rows replace,
// a weight that is not a number refuses), the default columns, the filter and log scaling.
TEST(WordCloudWords, SourcesFilterAndLogScaling)
{
    const QRegularExpression token = letters();
    EXPECT_EQ(count_tokens("a b a", token), (std::vector<WordWeight>{{"a", 2}, {"b", 1}}));
    EXPECT_EQ(log_scaled(count_tokens("a b a", token)), (std::vector<WordWeight>{{"a", 2}, {"b", 1}}));
    EXPECT_EQ(log_scaled({{"zero", 0}, {"neg", -1}, {"four", 4}}), (std::vector<WordWeight>{{"four", 3}}));
    EXPECT_EQ(count_kwic_tokens("File\tLeft Context\tHit\tRight Context\nx.txt\tthe cat\tsat\ton the\n", token),
              (std::vector<WordWeight>{{"the", 2}, {"cat", 1}, {"sat", 1}, {"on", 1}}));

    const QString table = "Type\tRank\tFreq\nthe\t1\t10\ncat\t2\t4.5\nthe\t3\t7\n";
    EXPECT_EQ(table_weights(table, "Type", "Freq").value(), (std::vector<WordWeight>{{"the", 7}, {"cat", 4.5}}));
    EXPECT_EQ(table_weights("Type\tFreq\nthe\tmany\n", "Type", "Freq").errorText(), kUnusableDataSettings);
    EXPECT_EQ(table_weights(table, "Type", "Missing").errorText(), kUnusableDataSettings);
    EXPECT_TRUE(table_weights("", "Type", "Freq")->empty());

    EXPECT_EQ(default_label_and_value(WordSourceKind::Table, {"Type", "Rank", "Freq", "Range"}),
              (QStringList{"Type", "Freq"}));
    EXPECT_EQ(default_label_and_value(WordSourceKind::Table, {"Collocate", "Rank", "Freq(Scaled)", "FreqLR"}),
              (QStringList{"Collocate", "FreqLR"}));
    EXPECT_EQ(default_label_and_value(WordSourceKind::Table, {"Type", "POS", "Rank", "Freq_Tar", "Freq_Ref"}),
              (QStringList{"Type", "Freq_Tar"}));
    EXPECT_EQ(default_label_and_value(WordSourceKind::Kwic, {"File", "Hit"}), (QStringList{"Word", "Freq"}));

    FiltersSettings filters;
    filters.groupBoxUseFilterWords = true;
    filters.radioButtonHideFilterWords = true;
    filters.filterWords = TextSet{QStringLiteral("the")};
    EXPECT_EQ(filtered_weights({{"the", 3}, {"cat", 1}}, filters), (std::vector<WordWeight>{{"cat", 1}}));
    filters.radioButtonHideFilterWords = false;
    filters.radioButtonUseFilterWords = true;
    EXPECT_EQ(filtered_weights({{"the", 3}, {"cat", 1}}, filters), (std::vector<WordWeight>{{"the", 3}}));

    EXPECT_EQ(scaling_factor("Balanced Freq/Rank (0.75)"), 0.75);
    EXPECT_EQ(scaling_factor("Rank (0.0)"), 0.0);
    EXPECT_EQ(scaling_factor("Frequency (1.0)"), 1.0);
}

// SVG text: one text element per placed word, escaped, in the font's family, valid for Qt's SVG renderer;
// the PNG file and its mask outline.
TEST(WordCloudOutput, SvgTextPngFileAndMaskOutline)
{
    WordCloudParams p;
    p.font_path = dejaVuSans();
    ASSERT_FALSE(p.font_path.isEmpty());
    p.width = 300;
    p.height = 150;
    p.random_state = 1;
    p.prefer_horizontal = 0.5;
    p.background_color = "#ffffffff";
    WordCloud cloud(p);
    ASSERT_TRUE(cloud.generate_from_frequencies({{"R&D", 5}, {"<tag>", 3}, {"plain", 2}, {"word", 1}}).isOk());
    auto svg = cloud.to_svg();
    ASSERT_TRUE(svg.isOk());
    EXPECT_TRUE(svg->startsWith("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"150\">"));
    EXPECT_TRUE(svg->contains(">R&amp;D</text>"));
    EXPECT_TRUE(svg->contains(">&lt;tag&gt;</text>"));
    EXPECT_TRUE(svg->contains("font-family:'DejaVu Sans'"));
    EXPECT_EQ(svg->count("<text "), qsizetype(cloud.layout_().size()));
    EXPECT_TRUE(QSvgRenderer(svg->toUtf8()).isValid());
    EXPECT_TRUE(cloud.to_svg(true, true, true)->contains("data:image/jpg;base64,"));

    QTemporaryDir dir;
    ASSERT_TRUE(cloud.to_file(dir.filePath("c.png")).isOk());
    QImage saved(dir.filePath("c.png"));
    EXPECT_EQ(saved.size(), QSize(300, 150));
    EXPECT_EQ(saved.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_FALSE(cloud.to_file("/nonexistent/dir/c.png").isOk());

    // The outline of a mask in red, around the drawing area only.
    QImage mask(200, 120, QImage::Format_RGB32);
    mask.fill(Qt::white);
    {
        QPainter painter(&mask);
        painter.fillRect(40, 30, 120, 60, Qt::black);
    }
    p.mask = mask;
    p.contour_width = 3;
    p.contour_color = "red";
    WordCloud masked(p);
    ASSERT_TRUE(masked.generate_from_frequencies({{"in", 2}, {"box", 1}}).isOk());
    const QImage image = masked.to_image().value();
    EXPECT_EQ(image.size(), QSize(200, 120));
    EXPECT_EQ(image.pixelColor(40, 60), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
}

// An SVG mask: its opaque black shape is the drawing area, everything else is white; other files refuse.
TEST(WordCloudOutput, SvgMaskBecomesBlackAndWhite)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("m.svg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 50\"><rect x=\"0\" y=\"0\" width=\"50\" "
        "height=\"50\" fill=\"#000\"/></svg>");
    file.close();
    auto mask = load_mask(file.fileName(), 200, 100);
    ASSERT_TRUE(mask.isOk());
    EXPECT_EQ(mask->size(), QSize(200, 100));
    EXPECT_EQ(mask->pixelColor(20, 50), QColor(0, 0, 0, 0));
    EXPECT_EQ(mask->pixelColor(180, 50), QColor(Qt::white));
    EXPECT_EQ(load_mask(dir.filePath("none.svg"), 10, 10).errorText(),
              "The mask could not be loaded: " + dir.filePath("none.svg"));
    EXPECT_FALSE(load_mask(dir.filePath("m.txt"), 10, 10).isOk());
}

// Arabic letters are joined by the text layout (a word is narrower than its letters drawn apart), and a
// right-to-left paragraph keeps a word's outline.
TEST(WordCloudOutput, ArabicWordsAreShapedAndRightToLeftWordsLaidOut)
{
    const QString font = dejaVuSans();
    ASSERT_FALSE(font.isEmpty());
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        auto shaper = WordShaper::open(font, direction);
        ASSERT_TRUE(shaper.isOk());
        const QString beh = QString(QChar(0x0628));
        const double joined = shaper->outline(beh + beh + beh).advance;
        const double apart = 3 * shaper->outline(beh).advance;
        EXPECT_LT(joined, apart * 0.9);
        EXPECT_FALSE(shaper->outline(QStringLiteral("سلام")).isEmpty());
        EXPECT_EQ(shaper->outline(QStringLiteral("abc")).rtl, direction == Qt::RightToLeft);
    }
}
