// Test helpers for the KWIC engine: corpora built by the corpus creator from texts, and one KWIC run.
#pragma once

#include "creator/corpus_creator_engine.h"
#include "engines/kwic/kwic_engine.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kwic_fixture {

// Writes each (file name, text) into `dir` and builds "<name>.db" there with the given indexer.
inline QString buildCorpus(const QString &dir, const QString &name, const QList<QPair<QString, QString>> &files,
                           const QString &indexer = kSimpleWordIndexer)
{
    QStringList paths;
    for (const auto &[file, text] : files) {
        const QString path = QDir(dir).filePath(file);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(text.toUtf8());
        paths << path;
    }
    const CorpusCreatorParams params =
        CorpusCreatorParams::corpusManager(CorpusManagerInfo::forCorpus(name, indexer), paths, dir);
    Progress progress;
    auto report = run_corpus_creator(params, progress);
    return report ? report->db_path : QString();
}

struct KwicRun {
    KwicLines lines;
    QStringList warnings;
    QStringList statuses;
    bool usedCache() const { return statuses.contains(QStringLiteral("Using KWIC cache")); }
};

inline KwicRun runKwic(const KwicParams &params, const ContextParams &context = {}, const SQLParams &sql = {})
{
    KwicRun run;
    RunContext ctx;
    ctx.onWarning = [&](const QString &text) { run.warnings << text; };
    ctx.progress.onStatus = [&](const QString &text) { run.statuses << text; };
    run.lines = *run_kwic(params, context, sql, ctx);
    return run;
}

// Default parameters for a corpus and a query: words on, case off, the type shown, default sort.
inline KwicParams kwicParams(const QString &db, const QString &query, int span = 5)
{
    KwicParams p;
    p.corpus_path = db;
    p.search_query = query;
    p.list_type = QStringLiteral("type");
    p.list_types = {QStringLiteral("type")};
    p.span_size = span;
    return p;
}

} // namespace kwic_fixture
