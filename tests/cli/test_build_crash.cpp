// Killing lexoria-cli build while it replaces a corpus: the corpus stays whole, and the next build cleans up.
#include "cli_run.h"

#include "db/database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The integrity check and the row counts of corpus, docs and lexicon, as one text ("ok 152 1 3").
QString state(const QString &db)
{
    auto open = Database::open(db, OpenMode::ReadOnly);
    if (!open)
        return open.errorText();
    QStringList parts;
    for (const char *sql : {"PRAGMA integrity_check", "SELECT count(*) FROM corpus", "SELECT count(*) FROM docs",
                            "SELECT count(*) FROM lexicon"}) {
        auto value = open->scalar(sql);
        parts << (value ? value->toString() : value.errorText());
    }
    return parts.join(QLatin1Char(' '));
}

QStringList partFiles(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden);
}

} // namespace

// A build killed at a few random points while it replaces a corpus leaves that corpus whole (it passes the
// integrity check with its row counts, or it is the new corpus complete when the kill came after the rename);
// the next build of the corpus leaves no temporary file behind.
TEST(BuildCrash, KilledBuildsLeaveTheCorpusWholeAndTheNextBuildNoPartFile)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("corpora"));
    const QString old = writeInputFile(dir.filePath(QStringLiteral("old.txt")), "the old corpus stays");
    const CliRun first = runCli({"build", "--name", "c", "--out", out, old});
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    const QString db = first.out.trimmed();
    const QString oldState = state(db);
    ASSERT_TRUE(oldState.startsWith(QLatin1String("ok "))) << oldState.toStdString();

    // Text enough for a build that can be killed part-way (a few hundred thousand tokens).
    QStringList files;
    QRandomGenerator words(17);
    for (int f = 0; f < 6; ++f) {
        QByteArray text;
        for (int t = 0; t < 50000; ++t)
            text += "w" + QByteArray::number(words.bounded(20000)) + (t % 12 == 11 ? ".\n" : " ");
        files << writeInputFile(dir.filePath(QStringLiteral("new%1.txt").arg(f)), text);
    }
    const QStringList buildArgs = QStringList{"build", "--name", "c", "--out", out} + files;

    // How long a whole build takes here, and what it gives, on a corpus of another name.
    QElapsedTimer timer;
    timer.start();
    const CliRun probe = runCli(QStringList{"build", "--name", "probe", "--out", out} + files);
    const qint64 buildMs = timer.elapsed();
    ASSERT_EQ(probe.code, 0) << probe.err.toStdString();
    const QString newState = state(probe.out.trimmed());

    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(QStringLiteral("seed %1, build %2 ms").arg(seed).arg(buildMs).toStdString());
    QRandomGenerator points(seed);
    for (int kill = 0; kill < 4; ++kill) {
        const int at = int(points.bounded(qMax<qint64>(buildMs, 1)));
        QProcess p;
        p.start(QStringLiteral(LEXORIA_CLI_PATH), buildArgs);
        ASSERT_TRUE(p.waitForStarted());
        if (!p.waitForFinished(at)) {
            p.kill();
            p.waitForFinished();
        }
        const QString now = state(db);
        EXPECT_TRUE(now == oldState || now == newState) << "killed at " << at << " ms: " << now.toStdString();
    }

    const CliRun next = runCli({"build", "--name", "c", "--out", out, old});
    ASSERT_EQ(next.code, 0) << next.err.toStdString();
    EXPECT_EQ(state(db), oldState);
    EXPECT_EQ(partFiles(out), QStringList());
}
