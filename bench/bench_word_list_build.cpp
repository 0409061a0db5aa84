// Word-list corpus build from a list file of a million rows, next to a bare insert loop of the same rows.
#include "bench_memory.h"
#include "bench_registry.h"

#include "creator/word_list_columns.h"
#include "creator/word_list_creator.h"
#include "db/database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// Measures what a word-list build costs beyond storing its rows. A million generated rows are kept
// in memory and also written to a tab-separated list; the bare loop inserts them from memory, then
// the word-list creator builds its database from the list. Both are timed in one run, and memory
// use is measured for the creator's build.
constexpr int kRows = 1000000;

// The strings are bound without copying in bareInsertLoop, so the rows must stay alive and
// unchanged while it runs.
struct Row {
    std::string type, pos;
    qint64 freq, range;
};

// Distinct forms (some with letters beyond ASCII) with Zipf-like frequencies and tags.
std::vector<Row> syntheticRows()
{
    static const char *tags[] = {"NN", "VB", "JJ", "RB", "DT", "IN"};
    std::vector<Row> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        std::string type = i % 7 == 3 ? "\xC3\xA9" : "w";
        // Writes i in base 26, lowest digit first, so no two rows share a form: 0 gives "w", 27
        // gives "wbb" and 28 gives "wcb".
        for (int n = i; n > 0; n /= 26)
            type += char('a' + n % 26);
        // Frequencies fall from 10,000,001 in the first row to 11 in the last. The range is 51 in
        // every hundredth row and 1 to 7 elsewhere.
        rows.push_back({type, tags[i % 6], 1 + 10000000 / (i + 1), 1 + (i % 100 == 0 ? 50 : i % 7)});
    }
    return rows;
}

QString writeList(const std::vector<Row> &rows, const QString &path)
{
    std::string text = "type\tpos\tfreq\trange\n";
    // Room for about 24 bytes a row avoids repeated regrowth; longer text would still fit by
    // growing.
    text.reserve(rows.size() * 24);
    for (const Row &r : rows)
        text += r.type + '\t' + r.pos + '\t' + std::to_string(r.freq) + '\t' + std::to_string(r.range) + '\n';
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text.data(), qint64(text.size()));
    return path;
}

// The same rows inserted by one prepared statement in one transaction into the same table with the same pragmas,
// without reading, checking or describing them.
void bareInsertLoop(const std::vector<Row> &rows, const QString &path)
{
    QFile::remove(path);
    auto db = Database::open(path, OpenMode::Create);
    (void)db->exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA locking_mode = EXCLUSIVE; BEGIN");
    (void)db->exec(fixed_layout(WordListTable::SimpleList).createSql());
    auto stmt = db->prepare("INSERT INTO wordlist (type, pos, freq, range) VALUES (?, ?, ?, ?)");
    // Binding through the raw handle lets SQLITE_STATIC be used, so SQLite reads the text straight
    // from `rows`.
    sqlite3_stmt *s = stmt->handle();
    for (const Row &r : rows) {
        sqlite3_bind_text(s, 1, r.type.data(), int(r.type.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 2, r.pos.data(), int(r.pos.size()), SQLITE_STATIC);
        sqlite3_bind_int64(s, 3, r.freq);
        sqlite3_bind_int64(s, 4, r.range);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    (void)db->exec("COMMIT");
}

} // namespace

LEXORIA_BENCH(word_list_build)
{
    const QString work =
        QDir(ctx.out_dir.isEmpty() ? QDir::tempPath() : ctx.out_dir).filePath(QStringLiteral("word_list_build"));
    QDir().mkpath(work);
    const std::vector<Row> rows = syntheticRows();
    const QString list = writeList(rows, QDir(work).filePath(QStringLiteral("list.tsv")));

    QElapsedTimer timer;
    resetPeakMemory();
    timer.start();
    bareInsertLoop(rows, QDir(work).filePath(QStringLiteral("bare.db")));
    const double bareSeconds = timer.nsecsElapsed() / 1e9;
    QFile::remove(QDir(work).filePath(QStringLiteral("bare.db")));

    // The build's peak is its own: the rows above stay in memory and count as the baseline.
    const double before = memoryMiB("VmRSS:");
    // Reset again so that the peak of the bare loop is not charged to the build.
    resetPeakMemory();
    timer.restart();
    SimpleWordListParams p;
    p.db_name = QStringLiteral("list.db");
    p.save_to_path = work;
    p.wordlist_path = list;
    Progress progress;
    const Result<WordListBuildReport> report = run_simple_word_list_creator(p, progress);
    const double buildSeconds = timer.nsecsElapsed() / 1e9;
    const double buildPeak = peakMemoryMiB() - before;
    if (!report || report->rows != kRows)
        std::fprintf(stderr, "word list build failed: %s\n", qPrintable(report.errorText()));
    QFile::remove(QDir(work).filePath(QStringLiteral("list.db")));

    ctx.report(QStringLiteral("word_list_build_1M_rows_per_s"), kRows / buildSeconds, QStringLiteral("rows/s"));
    ctx.report(QStringLiteral("word_list_build_1M_added_peak_memory"), buildPeak, QStringLiteral("MiB"));
    ctx.report(QStringLiteral("word_list_bare_insert_1M_rows_per_s"), kRows / bareSeconds, QStringLiteral("rows/s"));
    // Bare time over build time: 2 s against 4 s gives 50%, a build at half the speed of the plain
    // inserts.
    ctx.report(QStringLiteral("word_list_build_1M_share_of_bare"), 100.0 * bareSeconds / buildSeconds,
               QStringLiteral("%"));
}
