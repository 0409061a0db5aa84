// Helpers for tests that build small corpora on disk and read their tables back.
#pragma once

#include "creator/corpus_creator_engine.h"
#include "db/database.h"
#include "kwic_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace corpus_fixture {

// Writes `bytes` to dir/name and returns the path.
inline QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write " << path.toStdString();
    f.write(bytes);
    return path;
}

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A simple-word-indexer corpus "t.db" in dir/out for these files.
inline CorpusCreatorParams params(const QTemporaryDir &dir, const QStringList &files,
                                  const QString &indexer = kSimpleWordIndexer)
{
    return CorpusCreatorParams::corpusManager(CorpusManagerInfo::forCorpus(QStringLiteral("t"), indexer), files,
                                              dir.filePath(QStringLiteral("out")));
}

// Everything a build reported besides its result.
struct BuildRun {
    Result<CorpusBuildReport> report = Error{};
    QList<int> progress;
    QStringList processed;
    QList<QPair<QString, QString>> warnings;
};

inline BuildRun build(const CorpusCreatorParams &p, const std::atomic_bool *cancel = nullptr,
                      const std::function<void(int)> &onProgress = {})
{
    BuildRun run;
    Progress progress;
    progress.cancel = cancel;
    progress.onValue = [&run, onProgress](int v) {
        run.progress << v;
        if (onProgress)
            onProgress(v);
    };
    CorpusCreatorEvents events;
    events.onProcessedPath = [&run](const QString &path) { run.processed << path; };
    events.onWarningScroll = [&run](const QString &m, const QString &d) { run.warnings.append({m, d}); };
    run.report = run_corpus_creator(p, progress, events);
    return run;
}

// The rows of a query, each as its columns joined by "|".
inline QStringList rows(const QString &dbPath, const char *sql)
{
    QStringList out;
    auto db = Database::open(dbPath, OpenMode::ReadOnly);
    if (!db) {
        ADD_FAILURE() << db.errorText().toStdString();
        return out;
    }
    auto stmt = db->prepare(sql);
    if (!stmt) {
        ADD_FAILURE() << stmt.errorText().toStdString();
        return out;
    }
    while (stmt->step()) {
        QStringList cols;
        for (int c = 0; c < stmt->columnCount(); ++c)
            cols << stmt->columnValue(c).toString();
        out << cols.join(QLatin1Char('|'));
    }
    return out;
}

inline QString scalar(const QString &dbPath, const char *sql)
{
    const QStringList r = rows(dbPath, sql);
    return r.isEmpty() ? QString() : r.first();
}

// A test whose corpora are built from (file name, text) pairs in a temporary folder, "c1.db", "c2.db", ...
class CorpusTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString corpus(const QList<QPair<QString, QString>> &files, const QString &indexer = kSimpleWordIndexer)
    {
        QString db = kwic_fixture::buildCorpus(dir.path(), QStringLiteral("c%1").arg(++m_count), files, indexer);
        EXPECT_FALSE(db.isEmpty());
        return db;
    }

private:
    int m_count = 0;
};

} // namespace corpus_fixture
