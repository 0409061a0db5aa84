// lexoria-cli export: writes the named tables of a corpus database as a zip of CSV files.
#include "cli_command.h"
#include "delegated_commands.h"
#include "command_run.h"

#include "engines/save_file_tables.h"

namespace {

QString help()
{
    return QStringLiteral(
        "usage: lexoria-cli export DB ZIP TABLE...\n"
        "Writes each named table of the corpus database DB as TABLE.csv into the zip file ZIP\n"
        "(replaced when it exists). Tables that do not exist are skipped. Prints the zip path.\n"
        "Exit status: 0 written, 1 not readable as a corpus or not written, 2 usage error.\n");
}

int run(const QStringList &args)
{
    cli::CommandRun run("export", help());
    if (const auto exit = run.parse(args))
        return *exit;
    const QStringList positional = run.parser().positionalArguments();
    // Three arguments are the minimum because the indexes 0 and 1 and mid(2) below rely on them.
    // There is no upper limit: everything after the zip path is taken as a table name.
    if (positional.size() < 3)
        return run.usageError(QStringLiteral("expected a database path, a zip path and at least one table"));
    // Checking the database first keeps an existing zip file from being replaced when the path is
    // not a corpus.
    if (const auto corpus = cli::open_corpus(positional[0], cli::CorpusNeed::AnyCorpus); !corpus)
        return run.failure(corpus.errorText());
    // The argument order differs from the command line: the tables come before the zip path. For
    // "a.db out.zip kwic plots", mid(2) yields kwic and plots.
    if (const Status saved = SaveFileTables::save_datatables(positional[0], positional.mid(2), positional[1]); !saved)
        return run.failure(saved.errorText());
    // The path is printed as it was typed, and only after the save succeeded, so a script can take
    // the output as the name of a written file.
    cli::out(positional[1] + QLatin1Char('\n'));
    return cli::kExitOk;
}

const cli::CommandRegistration kRegistration({"export", cli::delegated_summary("export"), &run});

} // namespace
