// Legacy Word ".doc" text through an installed converter program (antiword, else catdoc), run without a shell.
#include "text/text_extraction.h"

#include "text/file_io.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QElapsedTimer>

#include <optional>

namespace {

// Turns a Word file into text by handing its absolute path to whichever converter is found first
// and collecting what that program prints. The call blocks: it starts the process, then alternates
// between short waits and reads of both pipes until the process ends or a time or size limit is
// passed. Standard output becomes the text after UTF-8 decoding, while standard error only feeds
// the failure message. Failures come back as an "Exception: " string beside an empty text.
constexpr int kTimeoutMs = 60000;
// Checked between reads, so the buffer can pass this size by what arrived during one wait before
// the run is stopped.
constexpr qint64 kMaxOutputBytes = 256LL * 1024 * 1024;

struct Converter {
    QString program;
    QStringList arguments;
};

// The first installed converter with arguments that make it print UTF-8 text without line wrapping.
std::optional<Converter> findConverter(const QString &absolutePath)
{
    // The lookup gives an empty string when the program is not found, which is what moves the
    // choice on to catdoc.
    const QString antiword = QStandardPaths::findExecutable(QStringLiteral("antiword"));
    if (!antiword.isEmpty())
        return Converter{antiword,
                         {QStringLiteral("-m"), QStringLiteral("UTF-8.txt"), QStringLiteral("-w"), QStringLiteral("0"),
                          absolutePath}};
    const QString catdoc = QStandardPaths::findExecutable(QStringLiteral("catdoc"));
    if (!catdoc.isEmpty())
        return Converter{catdoc, {QStringLiteral("-d"), QStringLiteral("utf-8"), QStringLiteral("-w"), absolutePath}};
    return std::nullopt;
}

} // namespace

ExtractedText extractDoc(const QString &path)
{
    // An absolute path never starts with '-', so the converter cannot take it for an option.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const std::optional<Converter> converter = findConverter(absolute);
    if (!converter)
        return {QString(), QStringLiteral("Exception: Word documents (.doc) cannot be read on this system: "
                                          "install antiword or catdoc, or save the document as .docx")};

    QProcess process;
    process.setProgram(converter->program);
    process.setArguments(converter->arguments);
    // Kept apart so that a converter's warnings cannot end up inside the document text.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(kTimeoutMs))
        return {QString(), QStringLiteral("Exception: %1 could not be started: %2")
                               .arg(QFileInfo(converter->program).fileName(), process.errorString())};

    // Both pipes are drained while waiting, so a converter that writes a lot never blocks.
    QByteArray output;
    QByteArray errors;
    QElapsedTimer timer;
    timer.start();
    // waitForFinished() also returns false for a process that has already ended, so the state test
    // is needed to leave the loop then.
    while (!process.waitForFinished(200) && process.state() != QProcess::NotRunning) {
        output += process.readAllStandardOutput();
        errors += process.readAllStandardError().left(4096);
        if (output.size() > kMaxOutputBytes || timer.elapsed() > kTimeoutMs) {
            process.kill();
            process.waitForFinished(5000);
            return {QString(), QStringLiteral("Exception: %1 did not finish reading the document")
                                   .arg(QFileInfo(converter->program).fileName())};
        }
    }
    // Picks up what was written between the last read in the loop and the exit; a fast converter
    // delivers its whole output here.
    output += process.readAllStandardOutput();
    errors += process.readAllStandardError().left(4096);
    const QString name = QFileInfo(converter->program).fileName();
    // The exit code means something only after a normal exit, so a crash is tested first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString detail = QString::fromUtf8(errors.left(4096)).trimmed();
        return {QString(), QStringLiteral("Exception: %1 could not read the document%2")
                               .arg(name, detail.isEmpty() ? QString() : QStringLiteral(": ") + detail)};
    }
    Result<QString> text = decodeText(output, QStringLiteral("utf_8"), DecodeErrors::Ignore);
    return {text ? universalLineEnds(text.value()) : QString(), QString()};
}
