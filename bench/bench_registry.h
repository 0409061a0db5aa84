// A tiny registry so that each subsystem adds its benchmarks in a file of its own.
#pragma once

#include <QString>
#include <QStringList>

struct BenchContext {
    QString out_dir;    // --out: where result files go
    QString corpus_dir; // --corpus: optional folder of real corpora
    // Prints one measurement ("name<TAB>value<TAB>unit") and keeps it for the results file.
    void report(const QString &name, double value, const QString &unit) const;
    QStringList *lines = nullptr;
};

using BenchFunction = void (*)(const BenchContext &);
int register_bench(const char *name, BenchFunction function);

// LEXORIA_BENCH(name) { ... } defines and registers one benchmark.
#define LEXORIA_BENCH(name)                                                                                            \
    static void name(const BenchContext &ctx);                                                                         \
    [[maybe_unused]] static const int name##_registered = register_bench(#name, name);                                 \
    static void name(const BenchContext &ctx)
