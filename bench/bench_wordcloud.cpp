// The word cloud layout of 200 and 2,000 words on an 800 x 600 canvas, with the free-position query next to
// the same layout with a plain scan of every position in its place, measured in the same run.
#include "bench_registry.h"

#include "wordcloud/font_files.h"
#include "wordcloud/word_cloud.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <vector>

namespace {

constexpr int kRuns = 3;

// Fonts need a QGuiApplication; the benchmark program has none of its own.
void ensureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "lexoria-bench";
    static char *argv[] = {name, nullptr};
    // Left to the end of the process: destroying it among the static objects would outlive the font database.
    new QGuiApplication(argc, argv);
}

// n pseudo-words of 3 to 10 letters with Zipf weights 1/rank, the same on every run.
std::vector<WordWeight> zipfWords(int n)
{
    std::vector<WordWeight> words;
    quint32 state = 2463534242u;
    for (int rank = 1; rank <= n; ++rank) {
        QString word;
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const int length = 3 + int(state % 8);
        for (int i = 0; i < length; ++i) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            word += QChar(u'a' + char16_t(state % 26));
        }
        words.push_back({word + QString::number(rank % 10), 1000.0 / rank});
    }
    return words;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

LEXORIA_BENCH(wordcloud_layout)
{
    ensureGuiApplication();
    const auto font = choose_font_file(QStringLiteral("DejaVu Sans"));
    if (!font)
        return;
    for (const int n : {200, 2000}) {
        const std::vector<WordWeight> words = zipfWords(n);
        std::vector<double> fastMs, scanMs;
        std::size_t fastPlaced = 0, scanPlaced = 0;
        for (int run = 0; run < kRuns; ++run) {
            for (const bool scan : {false, true}) {
                // The Wordcloud tool's defaults on an 800 x 600 canvas, with a fifth of the words vertical.
                WordCloudParams p;
                p.font_path = font->path;
                p.width = 800;
                p.height = 600;
                p.max_words = n;
                p.min_font_size = 1;
                p.max_font_size = 100;
                p.relative_scaling = 0.5;
                p.prefer_horizontal = 0.8;
                p.random_state = std::uint64_t(run + 1);
                p.scan_free_positions = scan;
                WordCloud cloud(p);
                QElapsedTimer timer;
                timer.start();
                const Status laid = cloud.generate_from_frequencies(words);
                const Result<QByteArray> png = laid ? cloud.to_png() : Result<QByteArray>(laid.error());
                const double ms = double(timer.nsecsElapsed()) / 1e6;
                if (!png)
                    return;
                (scan ? scanMs : fastMs).push_back(ms);
                (scan ? scanPlaced : fastPlaced) = cloud.layout_().size();
            }
        }
        const QString prefix = QStringLiteral("wordcloud_%1_words_").arg(n);
        ctx.report(prefix + QStringLiteral("query_ms"), median(fastMs), QStringLiteral("ms"));
        ctx.report(prefix + QStringLiteral("scan_ms"), median(scanMs), QStringLiteral("ms"));
        ctx.report(prefix + QStringLiteral("placed_query"), double(fastPlaced), QStringLiteral("words"));
        ctx.report(prefix + QStringLiteral("placed_scan"), double(scanPlaced), QStringLiteral("words"));
    }
}
