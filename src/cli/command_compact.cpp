// lexoria-cli compact: removes the tools' stored results from a corpus file and shrinks it.
#include "cli_command.h"
#include "command_run.h"

#include "db/corpus_compact.h"

namespace {

// The table names are listed here by hand, while compact_corpus decides what is really dropped, so
// a change to its choice has to be repeated in this text.
QString help()
{
    return QStringLiteral(
               "usage: lexoria-cli compact DB [--format tsv|json]\n"
               "\n"
               "Every search stores its results in the corpus file, which keeps growing. compact drops the\n"
               "result tables the tools add (kwic, plots, temp_doc, clusters, the ngram_ tables, collocates,\n"
               "keywordlist, and wordlist in a corpus built from texts, each with its _info table), never a\n"
               "base table, spans, a metadata table or a word-list corpus's own list; then writes the corpus\n"
               "anew without free pages into a file beside it, checks it and puts it in the corpus's place.\n"
               "A failure or an interruption leaves a whole corpus. Prints the sizes before and after in\n"
               "bytes and the dropped tables (separated by blanks).\n")
           + QLatin1String(cli::kTsvHelp) + QLatin1String(cli::kJsonHelp)
           + QStringLiteral("Exit status: 0 compacted, 1 not a corpus or not compacted, 2 usage error.\n");
}

int run(const QStringList &args)
{
    cli::CommandRun run("compact", help());
    run.addFormatOption();
    if (const auto exit = run.parse(args))
        return *exit;
    // This check has to come before first(), which needs a list that is not empty. Two paths are
    // refused as well, so a second file is not silently passed over.
    if (run.parser().positionalArguments().size() != 1)
        return run.usageError(QStringLiteral("expected exactly one database path"));
    const QString path = run.parser().positionalArguments().first();
    // The corpus is opened only to check it and to get a clear error. Declared inside the if, it
    // is destroyed when the statement ends, before compact_corpus works on the same file by its
    // path.
    if (const auto corpus = cli::open_corpus(path, cli::CorpusNeed::AnyCorpus); !corpus)
        return run.failure(corpus.errorText());
    const Result<CompactReport> report = compact_corpus(path);
    if (!report)
        return run.failure(QStringLiteral("the corpus was not compacted: ") + report.errorText());
    // The three names match the three cells written below by position only.
    cli::RowWriter writer(run.format(),
                          {QStringLiteral("size_before"), QStringLiteral("size_after"), QStringLiteral("dropped")});
    // The dropped tables share one cell: "kwic" and "plots" give "kwic plots", and a corpus with
    // nothing to drop gives an empty cell.
    writer.write({report->size_before, report->size_after, report->dropped.join(QLatin1Char(' '))});
    writer.finish();
    // No row flag is passed, since a successful run has exactly one row.
    return run.finish();
}

const cli::CommandRegistration kRegistration({"compact", "drop a corpus's stored results and shrink its file", &run});

} // namespace
