// Entry point of lexoria-cli: finds the sub-command in the command table and runs it.
#include "cli_command.h"
#include "engines/large_memory.h"
#include "settings/get_base_names.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <memory>

namespace cli {

namespace {
// The list is a static inside a function so that it is created on first use. Registrations in
// other source files run during static initialization, in no fixed order between files, and a
// plain global list might not exist yet when the first one appends.
QList<Command> &table()
{
    static QList<Command> commands;
    return commands;
}

void write(const QString &text, std::FILE *stream)
{
    // The text goes out as UTF-8 whatever the locale, and is flushed on each call so that pieces
    // written to stdout and stderr appear in the order they were made.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}
} // namespace

CommandRegistration::CommandRegistration(const Command &command) { table().append(command); }

QList<Command> commands()
{
    // A sorted copy: the table itself is in registration order, which depends on how the program
    // was linked.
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
    // The width of -8 pads names on the right: "chat" gets four spaces, while a name longer than
    // eight characters pushes its summary to the right.
    for (const cli::Command &c : cli::commands())
        text += QStringLiteral("  %1  %2\n").arg(QLatin1String(c.name), -8).arg(QLatin1String(c.summary));
    text += QStringLiteral("\nRun 'lexoria-cli COMMAND --help' for a command's options.\n");
    return text;
}

// The platform's notes about its own set-up (no runtime folder, ...) are no message of a command.
void dropPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The category may be null, so an empty text stands in for it. Warnings and errors from
    // elsewhere still reach stderr, with a line feed added because the formatted message has none.
    if (type == QtDebugMsg || type == QtInfoMsg || message.startsWith(QLatin1String("QStandardPaths:"))
        || QLatin1String(context.category ? context.category : "").startsWith(QLatin1String("qt.qpa")))
        return;
    cli::err(qFormatLogMessage(type, context, message) + QLatin1Char('\n'));
}

} // namespace

int main(int argc, char **argv)
{
    keep_freed_heap_memory();
    // A command that draws text gets the offscreen platform's font database; the others need no platform.
    bool fonts = false;
    // Looks at the raw argv because the kind of application object must be chosen before Qt can
    // supply the arguments. Without a command, argc > 1 fails and fonts stays false.
    for (const cli::Command &c : cli::commands())
        fonts = fonts || (argc > 1 && qstrcmp(argv[1], c.name) == 0 && c.needs_fonts);
    // Must happen before the application object is built, as that is when Qt reads the variable. A
    // platform the user has set is kept.
    if (fonts && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (fonts)
        qInstallMessageHandler(dropPlatformNotes);
    const std::unique_ptr<QCoreApplication> app(fonts ? new QGuiApplication(argc, argv)
                                                      : new QCoreApplication(argc, argv));
    GetBaseNames::set_application_identity();
    // Drops the program name; takeFirst() below then removes the command name, so a command
    // receives only its own words.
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
