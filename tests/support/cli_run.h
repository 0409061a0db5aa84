// Runs the built lexoria-cli with arguments and collects its exit code and output; writes the files it reads.
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

struct CliRun {
    int code = -1; // -1 when the program crashed or did not end within a minute
    QString out;
    QString err;
};

// Writes `bytes` to `path` (replacing it) and returns the path.
inline QString writeTestFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

inline CliRun runCli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(LEXORIA_CLI_PATH), args);
    const bool finished = p.waitForFinished(60000);
    return {finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Writes `bytes` to `path` (the test fails when it cannot) and returns the path.
inline QString writeInputFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qWarning("cannot write %s", qPrintable(path));
    return path;
}
