// Entry point of lexoria-cli: finds the sub-command in the command table and runs it.
#include "cli_command.h"
#include "engines/large_memory.h"

#include <QCoreApplication>
#include <algorithm>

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
    for (const cli::Command &c : cli::commands())
        text += QStringLiteral("  %1  %2\n").arg(QLatin1String(c.name), -8).arg(QLatin1String(c.summary));
    text += QStringLiteral("\nRun 'lexoria-cli COMMAND --help' for a command's options.\n");
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    keep_freed_heap_memory();
    QCoreApplication app(argc, argv);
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
