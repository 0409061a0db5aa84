// lexoria-cli info: prints a corpus database's corpus_info row as TSV.
#include "cli_command.h"
#include "command_run.h"

namespace {

QString help()
{
    return QStringLiteral(
               "usage: lexoria-cli info DB\n"
               "\n"
               "Prints the corpus information of the database DB as TSV: a header line with the column\n"
               "names and one line of values.\n")
           + QLatin1String(cli::kTsvHelp)
           + QStringLiteral("Exit status: 0 printed, 1 not readable as a corpus, 2 usage error.\n");
}

int run(const QStringList &args)
{
    cli::CommandRun run("info", help());
    if (const auto exit = run.parse(args))
        return *exit;
    // first() below needs at least one argument, so the count is checked before it is called.
    if (run.parser().positionalArguments().size() != 1)
        return run.usageError(QStringLiteral("expected exactly one database path"));
    const auto corpus = cli::open_corpus(run.parser().positionalArguments().first(), cli::CorpusNeed::AnyCorpus);
    if (!corpus)
        return run.failure(corpus.errorText());
    // The format is fixed to TSV because this command registers no format option. The header comes
    // from the corpus itself, so a column added to its information shows up without a change here.
    cli::RowWriter writer(cli::OutputFormat::Tsv, corpus->info.columns);
    QList<cli::Cell> row;
    // The values keep their stored order, which has to be that of info.columns; each is wrapped as
    // a cell and all of them go out as one row.
    for (const QVariant &value : corpus->info.values)
        row << cli::Cell(value);
    writer.write(row);
    writer.finish();
    return cli::kExitOk;
}

const cli::CommandRegistration kRegistration({"info", "print a corpus database's information row as TSV", &run});

} // namespace
