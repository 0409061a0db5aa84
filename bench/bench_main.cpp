// Runs every registered benchmark and writes the measurements to <out>/results.tsv.
#include "bench_registry.h"

#include "engines/large_memory.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {
// Collects benchmarks by name, runs them in registration order and gathers their results as
// tab-separated lines. The list is a local static built on first use, so register_bench works
// during static initialisation, whichever file's initialisers run first. main points the context
// at its own string list, which report() fills while the benchmarks run.
std::vector<std::pair<const char *, BenchFunction>> &registry()
{
    static std::vector<std::pair<const char *, BenchFunction>> benches;
    return benches;
}
} // namespace

int register_bench(const char *name, BenchFunction function)
{
    registry().emplace_back(name, function);
    return int(registry().size());
}

void BenchContext::report(const QString &name, double value, const QString &unit) const
{
    const QString line = QStringLiteral("%1\t%2\t%3").arg(name).arg(value, 0, 'f', 4).arg(unit);
    std::printf("%s\n", qPrintable(line));
    // Flushed at once, so finished results stay visible if a later benchmark crashes.
    std::fflush(stdout);
    if (lines)
        lines->append(line);
}

int main(int argc, char **argv)
{
    keep_freed_heap_memory();
    BenchContext ctx;
    QString only;
    // Options come in pairs: a last option without a value is ignored, and an unknown one is
    // skipped with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--out") == 0)
            ctx.out_dir = QString::fromLocal8Bit(argv[i + 1]);
        else if (std::strcmp(argv[i], "--corpus") == 0)
            ctx.corpus_dir = QString::fromLocal8Bit(argv[i + 1]);
        else if (std::strcmp(argv[i], "--only") == 0)
            only = QString::fromLocal8Bit(argv[i + 1]);
    }
    QStringList lines;
    ctx.lines = &lines;
    for (const auto &[name, function] : registry())
        if (only.isEmpty() || only == QLatin1String(name))
            function(ctx);
    if (!ctx.out_dir.isEmpty()) {
        QDir().mkpath(ctx.out_dir);
        QFile file(QDir(ctx.out_dir).filePath(QStringLiteral("results.tsv")));
        if (file.open(QIODevice::WriteOnly | QIODevice::Text))
            file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }
    return 0;
}
