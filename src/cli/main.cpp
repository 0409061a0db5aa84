// Entry point of lexoria-cli: parses the sub-command and runs it over the core.
#include "export_command.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && args[0] == QLatin1String("export"))
        return run_export_command(args.mid(1));
    std::fputs("usage: lexoria-cli COMMAND [ARGS...]\ncommands: export\n", stderr);
    return 2;
}
