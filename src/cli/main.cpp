// Entry point of lexoria-cli and lexoria-cli-full: finds the sub-command in the command table and runs it.
// lexoria-cli hands the commands of delegated_commands.h on to lexoria-cli-full with the same arguments.
#include "cli_command.h"
#include "delegated_commands.h"
#include "engines/large_memory.h"
#include "settings/get_base_names.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#ifdef LEXORIA_CLI_FULL
#include <QGuiApplication>
#else
#include <vector>
#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <unistd.h>
#else
#include <QProcess>
#endif
#endif

namespace cli {

namespace {
QList<Command> &table()
{
    static QList<Command> commands;
    return commands;
}

void write(const QString &text, std::FILE *stream)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}
} // namespace

CommandRegistration::CommandRegistration(const Command &command) { table().append(command); }

QList<Command> commands()
{
    QList<Command> sorted = table();
    std::sort(sorted.begin(), sorted.end(),
              [](const Command &a, const Command &b) { return qstrcmp(a.name, b.name) < 0; });
    return sorted;
}

void out(const QString &text) { write(text, stdout); }

void err(const QString &text) { write(text, stderr); }

} // namespace cli

namespace {

QString usage()
{
    QString text = QStringLiteral("usage: lexoria-cli COMMAND [ARGS...]\n\nCommands:\n");
    QList<cli::Command> listed = cli::commands();
#ifndef LEXORIA_CLI_FULL
    for (const cli::DelegatedCommand &c : cli::kDelegatedCommands)
        listed.append({c.name, c.summary, nullptr});
    std::sort(listed.begin(), listed.end(),
              [](const cli::Command &a, const cli::Command &b) { return qstrcmp(a.name, b.name) < 0; });
#endif
    for (const cli::Command &c : std::as_const(listed))
        text += QStringLiteral("  %1  %2\n").arg(QLatin1String(c.name), -8).arg(QLatin1String(c.summary));
    text += QStringLiteral("\nRun 'lexoria-cli COMMAND --help' for a command's options.\n");
    return text;
}

#ifdef LEXORIA_CLI_FULL
// The platform's notes about its own set-up (no runtime folder, ...) are no message of a command.
void dropPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || message.startsWith(QLatin1String("QStandardPaths:"))
        || QLatin1String(context.category ? context.category : "").startsWith(QLatin1String("qt.qpa")))
        return;
    cli::err(qFormatLogMessage(type, context, message) + QLatin1Char('\n'));
}
#endif

#ifndef LEXORIA_CLI_FULL
// Runs lexoria-cli-full (beside this program in the build tree, in the folder of programs run by other programs
// when installed) with this process's arguments, and gives its exit code.
int runFullProgram(std::vector<char *> args)
{
#ifdef Q_OS_WIN
    const QString program = QStringLiteral("lexoria-cli-full.exe");
#else
    const QString program = QStringLiteral("lexoria-cli-full");
#endif
    const QDir dir(QCoreApplication::applicationDirPath());
    for (const QString &candidate :
         {dir.filePath(program), dir.filePath(QStringLiteral(LEXORIA_CLI_FULL_DIR "/") + program)}) {
        if (!QFileInfo(candidate).isExecutable())
            continue;
#ifdef Q_OS_UNIX
        QByteArray path = QFile::encodeName(candidate);
        args[0] = path.data();
        args.push_back(nullptr);
        ::execv(path.constData(), args.data());
        cli::err(QStringLiteral("lexoria-cli: cannot run %1: %2\n")
                     .arg(candidate, QString::fromLocal8Bit(std::strerror(errno))));
        return cli::kExitFailure;
#else
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.setInputChannelMode(QProcess::ForwardedInputChannel);
        process.start(candidate, QCoreApplication::arguments().mid(1));
        process.waitForFinished(-1);
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : cli::kExitFailure;
#endif
    }
    cli::err(QStringLiteral("lexoria-cli: %1 is not installed beside lexoria-cli\n").arg(program));
    return cli::kExitFailure;
}
#endif

} // namespace

int main(int argc, char **argv)
{
    keep_freed_heap_memory();
#ifndef LEXORIA_CLI_FULL
    if (argc > 1 && cli::find_delegated(argv[1])) {
        // The arguments as given, before the application object may take its own out of argv.
        std::vector<char *> original(argv, argv + argc);
        original.push_back(nullptr);
        const QCoreApplication app(argc, argv);
        return runFullProgram(std::move(original));
    }
    const std::unique_ptr<QCoreApplication> app(new QCoreApplication(argc, argv));
#else
    // A command that draws text gets the offscreen platform's font database; the others need no platform.
    bool fonts = false;
    for (const cli::Command &c : cli::commands())
        fonts = fonts || (argc > 1 && qstrcmp(argv[1], c.name) == 0 && c.needs_fonts);
    if (fonts && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (fonts)
        qInstallMessageHandler(dropPlatformNotes);
    const std::unique_ptr<QCoreApplication> app(fonts ? new QGuiApplication(argc, argv)
                                                      : new QCoreApplication(argc, argv));
#endif
    GetBaseNames::set_application_identity();
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        cli::err(usage());
        return cli::kExitUsage;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        cli::out(usage());
        return cli::kExitOk;
    }
    for (const cli::Command &c : cli::commands()) {
        if (name == QLatin1String(c.name))
            return c.run(args);
    }
    cli::err(QStringLiteral("lexoria-cli: unknown command '%1'\n\n").arg(name) + usage());
    return cli::kExitUsage;
}
