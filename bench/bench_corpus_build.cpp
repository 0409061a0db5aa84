// Corpus build throughput and peak memory on synthetic Zipf corpora, next to a bare insert loop.
#include "bench_corpus_texts.h"
#include "bench_memory.h"
#include "bench_random.h"
#include "bench_registry.h"

#include "creator/corpus_creator_engine.h"
#include "db/corpus_schema.h"
#include "db/database.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// Writes reproducible text files of Zipf-distributed words, then times a full corpus build over
// them and sets it beside a plain insert loop. The loop draws its words from the same seeded
// generator as the files, so it needs no reading or tokenizing. Finished text folders stay on disk
// and are reused by later runs, while the databases are deleted once measured. The same texts are
// handed to other benchmarks through the one function outside the anonymous namespace. A folder of
// real texts, when one is configured, is built and reported too, without a bare counterpart.
constexpr int kVocabulary = 50000;
constexpr int kTokensPerFile = 3000;
constexpr int kWordsPerLine = 14;

// Word forms (a tenth capitalised) drawn with Zipf weights 1/rank.
struct Vocabulary {
    std::vector<std::string> words, lower;
    // Running sums of 1/rank divided by their total, so the values rise and the last is exactly 1;
    // draw() relies on both for its binary search.
    std::vector<double> cdf;

    Vocabulary()
    {
        Lcg rng{42};
        const char *letters = "etaoinshrdlcumwfgypbvkjxqz";
        double sum = 0;
        for (int i = 0; i < kVocabulary; ++i) {
            std::string w;
            const int len = 2 + int(rng.next() % 9);
            // The product of two draws leans towards 0, which favours the front of the letter
            // string: 0.5 and 0.5 give 6.5, so index 6, an 's'. The cap at 25 keeps the index
            // inside the 26 letters.
            for (int k = 0; k < len; ++k)
                w += letters[std::min<quint64>(25, quint64(26 * rng.unit() * rng.unit()))];
            // The lowest base-26 digit comes first: i = 28 appends "cb", and i = 0 appends
            // nothing.
            for (int n = i; n > 0; n /= 26) // distinct forms: the rank in letters
                w += char('a' + n % 26);
            // Copied before the capital is set, so that lower keeps the small-letter form at the
            // same index as words.
            std::string lc = w;
            if (i % 10 == 3)
                w[0] = char(w[0] - 'a' + 'A');
            words.push_back(w);
            lower.push_back(lc);
            sum += 1.0 / (i + 1);
            cdf.push_back(sum);
        }
        for (double &c : cdf)
            c /= sum;
    }
    // Returns the index of the first sum not below the draw. The weights add up to about 11.4, so
    // index 0 covers draws up to about 0.088, and a draw of 0.1 gives index 1.
    int draw(Lcg &rng) const { return int(std::lower_bound(cdf.begin(), cdf.end(), rng.unit()) - cdf.begin()); }
};

// The text between two words: a blank, punctuation or a line break.
const char *separator(Lcg &rng, int position)
{
    // Position 13, 27 and so on end a line. This returns before the generator is used, so a line
    // end takes no random number.
    if (position % kWordsPerLine == kWordsPerLine - 1)
        return ".\n";
    const quint64 r = rng.next() % 20;
    return r == 0 ? ", " : r == 1 ? "; " : r == 2 ? " - " : " ";
}

// Feeds the tokens of file f to sink(wordIndex, followingText).
template<typename Sink>
void generateFile(const Vocabulary &vocab, int f, Sink &&sink)
{
    // The seed depends on the file number alone, so any file can be generated again without the
    // ones before it.
    Lcg rng{quint64(1000 + f)};
    for (int t = 0; t < kTokensPerFile; ++t)
        sink(vocab.draw(rng), separator(rng, t));
}

QString syntheticCorpus(const Vocabulary &vocab, const QString &dir, qint64 tokens)
{
    // Whole files only: 1,000,000 tokens give 333 files, which hold 999,000.
    const int files = int(tokens / kTokensPerFile);
    QDir().mkpath(dir);
    if (QFileInfo::exists(QDir(dir).filePath(QStringLiteral("complete"))))
        return dir;
    for (int f = 0; f < files; ++f) {
        std::string text;
        generateFile(vocab, f, [&](int w, const char *sep) {
            text += vocab.words[size_t(w)];
            text += sep;
        });
        // Padding to five digits makes the order by name equal the order by number, so f00002
        // comes before f00010.
        QFile file(QDir(dir).filePath(QStringLiteral("f%1.txt").arg(f, 5, 10, QLatin1Char('0'))));
        if (file.open(QIODevice::WriteOnly))
            file.write(text.data(), qint64(text.size()));
    }
    // The marker is created after the loop, so a run stopped midway leaves none and the next run
    // writes the files again.
    QFile done(QDir(dir).filePath(QStringLiteral("complete")));
    (void)done.open(QIODevice::WriteOnly);
    return dir;
}

QStringList textFiles(const QString &dir)
{
    QStringList files;
    QDirIterator it(dir, {QStringLiteral("*.txt")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The directory iterator promises no order; sorting gives the build the same document order on
    // each run.
    files.sort();
    return files;
}

// The same rows as a build of the synthetic corpus, inserted by one prepared statement in one
// transaction into the same schema with the same pragmas, without reading or tokenizing.
qint64 bareInsertLoop(const Vocabulary &vocab, const QString &path, int files)
{
    QFile::remove(path);
    auto db = Database::open(path, OpenMode::Create);
    (void)db->exec(
        "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA locking_mode = EXCLUSIVE;"
        "PRAGMA cache_size = -65536; BEGIN");
    (void)corpus_schema::create_raw_corpus_tables(*db, {QStringLiteral("full_name")});
    auto stmt = db->prepare(corpus_schema::kInsertCorpusRowSql);
    sqlite3_stmt *s = stmt->handle();
    qint64 id = 0;
    // Null type and lc are stored as empty text. The texts are bound without a copy, so they must
    // stay alive until the step; the vocabulary's strings and the literals do.
    const auto row = [&](qint64 doc, qint64 tok, qint64 typeId, const std::string *type, const std::string *lc,
                         const char *ws) {
        sqlite3_bind_int64(s, 1, id++);
        sqlite3_bind_int64(s, 2, doc);
        sqlite3_bind_int64(s, 3, tok);
        sqlite3_bind_int64(s, 4, typeId);
        sqlite3_bind_text(s, 5, type ? type->data() : "", type ? int(type->size()) : 0, SQLITE_STATIC);
        sqlite3_bind_text(s, 6, lc ? lc->data() : "", lc ? int(lc->size()) : 0, SQLITE_STATIC);
        sqlite3_bind_text(s, 7, ws, -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 8, "", 0, SQLITE_STATIC);
        sqlite3_bind_text(s, 9, "", 0, SQLITE_STATIC);
        sqlite3_step(s);
        sqlite3_reset(s);
    };
    for (int i = 0; i < corpus_schema::kFillerRows; ++i)
        row(-1, -1, -1, nullptr, nullptr, "");
    for (int f = 0; f < files; ++f) {
        qint64 tok = 0;
        // Each document opens with a wordless row at position 0, so its words take positions 1 to
        // 3000.
        row(f, tok++, -1, nullptr, nullptr, "");
        generateFile(vocab, f, [&](int w, const char *sep) {
            row(f, tok++, w, &vocab.words[size_t(w)], &vocab.lower[size_t(w)], sep);
        });
    }
    for (int i = 0; i < corpus_schema::kFillerRows; ++i)
        row(-1, -1, -1, nullptr, nullptr, "");
    (void)db->exec("COMMIT");
    // Counts the words alone, leaving out the filler rows and the document openers.
    return qint64(files) * kTokensPerFile;
}

struct Measurement {
    double seconds = 0;
    double peakMiB = 0;
    qint64 tokens = 0;
};

Measurement measureBuild(const QStringList &files, const QString &outDir, const QString &name)
{
    resetPeakMemory();
    QElapsedTimer timer;
    timer.start();
    CorpusCreatorParams params =
        CorpusCreatorParams::corpusManager(CorpusManagerInfo::forCorpus(name, kSimpleWordIndexer), files, outDir);
    Progress progress;
    auto report = run_corpus_creator(params, progress);
    // Braced initializers run from left to right, so the clock is read before the peak is looked
    // up. A failed build yields 0 tokens and thus a rate of 0.
    Measurement m{timer.nsecsElapsed() / 1e9, peakMemoryMiB(), report ? report->token_count : 0};
    if (!report)
        std::fprintf(stderr, "build failed: %s\n", qPrintable(report.errorText()));
    return m;
}

// One folder per size label, since the marker in it does not record how many tokens were written.
QString textsFolder(const QString &outDir, const QString &label)
{
    return QDir(QDir(outDir.isEmpty() ? QDir::tempPath() : outDir).filePath(QStringLiteral("corpus_build")))
        .filePath(QStringLiteral("synthetic_") + label);
}

void measureSynthetic(const BenchContext &ctx, const Vocabulary &vocab, qint64 tokens, const QString &label)
{
    const QString work =
        QDir(ctx.out_dir.isEmpty() ? QDir::tempPath() : ctx.out_dir).filePath(QStringLiteral("corpus_build"));
    // A finished folder is taken as it stands. After changing the constants or the generator,
    // delete it, or the build reads old texts while the bare loop inserts new ones.
    const QString dir = syntheticCorpus(vocab, textsFolder(ctx.out_dir, label), tokens);
    const QStringList files = textFiles(dir);

    resetPeakMemory();
    QElapsedTimer timer;
    timer.start();
    // The time includes drawing the words, as the loop generates them while inserting.
    const qint64 bareTokens = bareInsertLoop(vocab, QDir(work).filePath(QStringLiteral("bare.db")), int(files.size()));
    const double bareSeconds = timer.nsecsElapsed() / 1e9;
    const double barePeak = peakMemoryMiB();
    QFile::remove(QDir(work).filePath(QStringLiteral("bare.db")));

    const Measurement build = measureBuild(files, work, QStringLiteral("synthetic"));
    QFile::remove(QDir(work).filePath(QStringLiteral("synthetic.db")));

    const double buildRate = build.tokens / build.seconds;
    const double bareRate = bareTokens / bareSeconds;
    ctx.report(QStringLiteral("corpus_build_%1_tokens_per_s").arg(label), buildRate, QStringLiteral("tokens/s"));
    ctx.report(QStringLiteral("corpus_build_%1_peak_memory").arg(label), build.peakMiB, QStringLiteral("MiB"));
    ctx.report(QStringLiteral("corpus_bare_insert_%1_tokens_per_s").arg(label), bareRate, QStringLiteral("tokens/s"));
    ctx.report(QStringLiteral("corpus_bare_insert_%1_peak_memory").arg(label), barePeak, QStringLiteral("MiB"));
    // At 500,000 tokens/s against 2,000,000 for the bare loop this reports 25.
    ctx.report(QStringLiteral("corpus_build_%1_share_of_bare").arg(label), 100.0 * buildRate / bareRate,
               QStringLiteral("%"));
}

} // namespace

QStringList zipf_corpus_texts(const QString &outDir, qint64 tokens)
{
    const Vocabulary vocab;
    // For 10,000,000 tokens the label is "10M", the folder the build benchmark uses, so whichever
    // runs first writes the texts for both.
    return textFiles(
        syntheticCorpus(vocab, textsFolder(outDir, QStringLiteral("%1M").arg(tokens / 1'000'000)), tokens));
}

LEXORIA_BENCH(corpus_build)
{
    const Vocabulary vocab;
    measureSynthetic(ctx, vocab, 1000000, QStringLiteral("1M"));
    measureSynthetic(ctx, vocab, 10000000, QStringLiteral("10M"));
    // No bare loop here, as it can only regenerate the synthetic rows.
    if (!ctx.corpus_dir.isEmpty()) {
        const QStringList files = textFiles(ctx.corpus_dir);
        const QString work =
            QDir(ctx.out_dir.isEmpty() ? QDir::tempPath() : ctx.out_dir).filePath(QStringLiteral("corpus_build"));
        const Measurement m = measureBuild(files, work, QStringLiteral("bench_corpus"));
        QFile::remove(QDir(work).filePath(QStringLiteral("bench_corpus.db")));
        ctx.report(QStringLiteral("corpus_build_folder_tokens"), double(m.tokens), QStringLiteral("tokens"));
        ctx.report(QStringLiteral("corpus_build_folder_tokens_per_s"), m.tokens / m.seconds,
                   QStringLiteral("tokens/s"));
        ctx.report(QStringLiteral("corpus_build_folder_peak_memory"), m.peakMiB, QStringLiteral("MiB"));
    }
}
