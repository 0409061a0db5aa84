// Build throughput of a Chinese corpus with dictionary word breaks, next to the same build without them and to
// the build of the same words written with blanks between them.
#include "bench_random.h"
#include "bench_registry.h"

#include "creator/corpus_creator_engine.h"
#include "tokens/get_regex.h"
#include "tokens/word_breaks.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <vector>

namespace {

// Generates Zipf-weighted Chinese text, stores it once unspaced and once with blanks at the
// dictionary's cuts, and measures how fast both can be processed. The benchmark first times
// cutting alone, then builds a corpus three times: unspaced without the dictionary, unspaced with
// it, and the spaced copy without it. The text files stay on disk between runs behind a marker
// file, while each built database is removed before the next build. Rates divide the nominal
// kCharacters by elapsed seconds, so they share one numerator and can be compared directly.
constexpr qint64 kCharacters = 10000000;
// 10,000,000 / 20,000 gives 500 files. Each text runs on to the end of its last sentence, so a
// file can be slightly longer than this.
constexpr int kCharactersPerFile = 20000;

// Common words of modern Chinese; the synthetic text draws them with Zipf weights 1/rank.
const char *const kWords[] = {
    "的",   "了",   "是",   "在",   "我",   "你",   "他",   "她",   "们",     "这",   "那",   "有",   "和",   "就",
    "不",   "人",   "都",   "一个", "上",   "也",   "很",   "到",   "说",     "要",   "去",   "会",   "着",   "没有",
    "看",   "好",   "自己", "这样", "中国", "学生", "老师", "学校", "我们",   "你们", "他们", "时候", "现在", "今天",
    "明天", "昨天", "工作", "生活", "问题", "发展", "经济", "社会", "国家",   "政府", "人民", "文化", "历史", "世界",
    "城市", "农村", "北京", "上海", "公司", "市场", "技术", "科学", "研究",   "大学", "教育", "学习", "朋友", "家庭",
    "孩子", "父母", "妈妈", "爸爸", "电话", "电脑", "手机", "时间", "地方",   "东西", "事情", "因为", "所以", "但是",
    "如果", "虽然", "已经", "可以", "可能", "应该", "知道", "觉得", "认为",   "希望", "喜欢", "需要", "开始", "结束",
    "进行", "提高", "增加", "减少", "重要", "主要", "一些", "很多", "非常",   "特别", "比较", "一定", "一起", "一样",
    "还是", "或者", "而且", "然后", "以后", "以前", "之后", "之间", "方面",   "情况", "环境", "关系", "影响", "作用",
    "意义", "方法", "过程", "结果", "条件", "水平", "能力", "质量", "价格",   "产品", "服务", "消费", "银行", "医院",
    "医生", "病人", "身体", "健康", "天气", "春天", "夏天", "秋天", "冬天",   "早上", "晚上", "中午", "吃饭", "喝茶",
    "咖啡", "米饭", "面条", "水果", "苹果", "火车", "飞机", "汽车", "自行车", "路上", "旅游", "公园", "散步", "音乐",
    "电影", "小说", "报纸", "新闻", "语言", "汉语", "英语", "日本", "美国",   "欧洲", "亚洲", "世纪", "年代", "部分",
    "全部", "大家", "别人", "女人", "男人", "先生", "小姐", "同学", "同事",   "领导", "经理", "工人", "农民",
};

// Sentences of 6 to 20 words, a comma after every few, a full stop at the end and a line break after every fifth.
QString syntheticText(Lcg &rng, int characters)
{
    // Computed on the first call and shared by later ones. The running sums 1, 1.5, 1.833... are
    // divided by the total, so the last entry is 1 and a draw from [0, 1) finds its word by binary
    // search.
    static const std::vector<double> cdf = [] {
        std::vector<double> c;
        double sum = 0;
        for (size_t i = 0; i < std::size(kWords); ++i)
            c.push_back(sum += 1.0 / double(i + 1));
        for (double &v : c)
            v /= sum;
        return c;
    }();
    QString text;
    int sentences = 0;
    while (text.size() < characters) {
        const int words = 6 + int(rng.next() % 15);
        for (int w = 0; w < words; ++w) {
            const size_t i = size_t(std::lower_bound(cdf.begin(), cdf.end(), rng.unit()) - cdf.begin());
            text += QString::fromUtf8(kWords[std::min(i, std::size(kWords) - 1)]);
            // The last word gets no comma because the full stop follows it. The test for it comes
            // first, so no random number is drawn there; changing the order would change the text
            // that a seed produces.
            if (w + 1 < words && rng.next() % 7 == 0)
                text += QStringLiteral("，");
        }
        text += ++sentences % 5 == 0 ? QStringLiteral("。\n") : QStringLiteral("。");
    }
    return text;
}

// The same text with a blank between two tokens the dictionary cuts with nothing between them.
QString withBlanks(const QString &text, const DictionaryTokenizer &tokenizer)
{
    // `pos` is the end of the previous token. With tokens at 0-2, 2-4 and 5-7 and a comma at 4,
    // the second token starts at `pos` and gets a blank, while the third does not, and its slice
    // from 4 to 7 carries the comma along. This relies on tokens arriving in text order without
    // overlap.
    QString out;
    qsizetype pos = 0;
    tokenizer.forEachToken(text, [&](qsizetype start, qsizetype end) {
        if (start == pos && pos > 0)
            out += QLatin1Char(' ');
        out += QStringView(text).sliced(pos, end - pos);
        pos = end;
        return true;
    });
    // Whatever follows the last token, such as the final full stop, is in no slice above.
    out += QStringView(text).sliced(pos);
    return out;
}

void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
}

// The synthetic corpus (and its copy with blanks) in `dir`, written once.
QStringList corpusFiles(const QString &dir, const QString &blankDir)
{
    QDir().mkpath(dir);
    QDir().mkpath(blankDir);
    const int files = int(kCharacters / kCharactersPerFile);
    QStringList paths, blankPaths;
    for (int f = 0; f < files; ++f) {
        paths << QDir(dir).filePath(QStringLiteral("z%1.txt").arg(f, 4, 10, QLatin1Char('0')));
        blankPaths << QDir(blankDir).filePath(QStringLiteral("z%1.txt").arg(f, 4, 10, QLatin1Char('0')));
    }
    // The marker in `dir` stands for both folders. It is created after the last text, so an
    // interrupted run writes everything again. It records nothing about the generator: after a
    // change to the words, sizes or seeds, delete it to get new texts.
    if (!QFileInfo::exists(QDir(dir).filePath(QStringLiteral("complete")))) {
        const DictionaryTokenizer tokenizer(compileTokenDefinition(kDefaultTokenDefinition).value());
        for (int f = 0; f < files; ++f) {
            // A seed for each file makes its text independent of the files before it.
            Lcg rng{quint64(7000 + f)};
            const QString text = syntheticText(rng, kCharactersPerFile);
            writeText(paths[f], text);
            writeText(blankPaths[f], withBlanks(text, tokenizer));
        }
        QFile done(QDir(dir).filePath(QStringLiteral("complete")));
        (void)done.open(QIODevice::WriteOnly);
    }
    return paths;
}

// `tokens` stays 0 when a build fails.
struct Build {
    double seconds = 0;
    qint64 tokens = 0;
};

// Builds one corpus from `files` and returns its time and token count. With `dictionary` as the
// one setting that varies, differences between calls come from that switch or from the input
// files.
Build build(const QStringList &files, const QString &outDir, bool dictionary)
{
    QElapsedTimer timer;
    timer.start();
    const CorpusManagerInfo info = CorpusManagerInfo::forCorpus(
        QStringLiteral("words"), kSimpleWordIndexer, QStringLiteral("utf_8_sig"), kDefaultTokenDefinition, dictionary);
    Progress progress;
    auto report = run_corpus_creator(CorpusCreatorParams::corpusManager(info, files, outDir), progress);
    // The time is taken here, before the error output and the removal of the database, so neither
    // counts.
    const Build b{timer.nsecsElapsed() / 1e9, report ? report->token_count : 0};
    if (!report)
        std::fprintf(stderr, "build failed: %s\n", qPrintable(report.errorText()));
    // Each build uses the same database name, so the file has to go before the next one.
    QFile::remove(QDir(outDir).filePath(QStringLiteral("words.db")));
    return b;
}

} // namespace

LEXORIA_BENCH(word_breaks_build)
{
    const QString work =
        QDir(ctx.out_dir.isEmpty() ? QDir::tempPath() : ctx.out_dir).filePath(QStringLiteral("word_breaks"));
    const QStringList files =
        corpusFiles(QDir(work).filePath(QStringLiteral("chinese")), QDir(work).filePath(QStringLiteral("blanks")));
    // corpusFiles returns the unspaced paths alone. Both folders use the same file names, so
    // swapping the folder part gives the spaced copies; the folder names here must match those
    // passed above.
    QStringList blankFiles = files;
    blankFiles.replaceInStrings(QStringLiteral("/chinese/"), QStringLiteral("/blanks/"));

    // The segmentation alone: every text read and cut, nothing written.
    QElapsedTimer timer;
    // Started before the tokenizer is made, so compiling the token definition and constructing the
    // tokenizer count, as do reading and decoding the files.
    timer.start();
    const DictionaryTokenizer tokenizer(compileTokenDefinition(kDefaultTokenDefinition).value());
    qint64 cutTokens = 0;
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        tokenizer.forEachToken(QString::fromUtf8(file.readAll()), [&](qsizetype, qsizetype) {
            ++cutTokens;
            return true;
        });
    }
    const double cutSeconds = timer.nsecsElapsed() / 1e9;

    const Build without = build(files, work, false);
    const Build with = build(files, work, true);
    const Build blanks = build(blankFiles, work, false);
    // The blanks in the spaced copy are not counted as characters, which keeps its rate comparable
    // with the others.
    const double chars = double(kCharacters);
    ctx.report(QStringLiteral("word_breaks_cut_only_chars_per_s"), chars / cutSeconds, QStringLiteral("chars/s"));
    ctx.report(QStringLiteral("word_breaks_cut_only_tokens"), double(cutTokens), QStringLiteral("tokens"));
    ctx.report(QStringLiteral("word_breaks_build_without_chars_per_s"), chars / without.seconds,
               QStringLiteral("chars/s"));
    ctx.report(QStringLiteral("word_breaks_build_without_tokens"), double(without.tokens), QStringLiteral("tokens"));
    ctx.report(QStringLiteral("word_breaks_build_with_chars_per_s"), chars / with.seconds, QStringLiteral("chars/s"));
    ctx.report(QStringLiteral("word_breaks_build_with_tokens"), double(with.tokens), QStringLiteral("tokens"));
    ctx.report(QStringLiteral("word_breaks_build_blanks_chars_per_s"), chars / blanks.seconds,
               QStringLiteral("chars/s"));
    ctx.report(QStringLiteral("word_breaks_build_blanks_tokens"), double(blanks.tokens), QStringLiteral("tokens"));
    // Ratios of times, so above 1 means the dictionary build is slower: 30 s against 20 s gives
    // 1.5.
    ctx.report(QStringLiteral("word_breaks_with_over_without"), with.seconds / without.seconds, QStringLiteral("x"));
    ctx.report(QStringLiteral("word_breaks_with_over_blanks"), with.seconds / blanks.seconds, QStringLiteral("x"));
}
