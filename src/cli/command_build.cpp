// lexoria-cli build: builds a raw-file corpus database from text files and prints its path.
#include "cli_command.h"

#include "build/corpus_creator_engine.h"

#include <QCommandLineParser>

namespace {

const char *kHelp =
    "usage: lexoria-cli build --name NAME --out DIR [--indexer INDEXER] [--per-line]\n"
    "                         [--headwords FILE] FILE...\n"
    "\n"
    "Builds the corpus database DIR/NAME.db from the FILEs (in the given order) and prints its path.\n"
    "An existing database of that name is replaced only when the build succeeds.\n"
    "\n"
    "  --name NAME         corpus name (also the database file name without \".db\")\n"
    "  --out DIR           folder of the database (created when missing)\n"
    "  --indexer INDEXER   simple_word_indexer (default), simple_word_pos_headword_indexer\n"
    "                      or simple_word_bibertag_indexer\n"
    "  --per-line          one document per line instead of one per file\n"
    "  --headwords FILE    headword list: word forms separated by tabs, the headword first\n"
    "\n"
    "Files that cannot be read or hold no tokens are listed on stderr and left out.\n"
    "Exit status: 0 built, 1 build failed, 2 usage error.\n";

int run(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("help"), QStringLiteral("h")});
    const QCommandLineOption name(QStringLiteral("name"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption outDir(QStringLiteral("out"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption indexer(QStringLiteral("indexer"), QString(), QStringLiteral("INDEXER"),
                                     kSimpleWordIndexer);
    const QCommandLineOption perLine(QStringLiteral("per-line"));
    const QCommandLineOption headwords(QStringLiteral("headwords"), QString(), QStringLiteral("FILE"));
    parser.addOptions({help, name, outDir, indexer, perLine, headwords});

    if (!parser.parse(QStringList{QStringLiteral("build")} + args)) {
        cli::err(QStringLiteral("lexoria-cli build: %1\n\n").arg(parser.errorText()) + QLatin1String(kHelp));
        return cli::kExitUsage;
    }
    if (parser.isSet(help)) {
        cli::out(QLatin1String(kHelp));
        return cli::kExitOk;
    }
    QStringList problems;
    if (parser.value(name).isEmpty())
        problems << QStringLiteral("--name is required");
    if (parser.value(outDir).isEmpty())
        problems << QStringLiteral("--out is required");
    const QString indexerName = parser.value(indexer);
    if (indexerName != kSimpleWordIndexer && indexerName != kSimpleWordPosHeadwordIndexer
        && indexerName != kSimpleWordBibertagIndexer)
        problems << QStringLiteral("unknown indexer '%1'").arg(indexerName);
    if (parser.positionalArguments().isEmpty())
        problems << QStringLiteral("no input FILE given");
    if (!problems.isEmpty()) {
        cli::err(QStringLiteral("lexoria-cli build: %1\n\n").arg(problems.join(QStringLiteral("; ")))
                 + QLatin1String(kHelp));
        return cli::kExitUsage;
    }

    const CorpusManagerInfo info = CorpusManagerInfo::forCorpus(parser.value(name), indexerName);
    CorpusCreatorParams params = CorpusCreatorParams::corpusManager(info, parser.positionalArguments(),
                                                                    parser.value(outDir));
    params.row_processor = parser.isSet(perLine);
    params.grouping_list_file = parser.value(headwords);

    Progress progress;
    CorpusCreatorEvents events;
    events.onWarningScroll = [](const QString &message, const QString &details) {
        cli::err(message + QStringLiteral("\n\n") + details + QStringLiteral("\n"));
    };
    auto report = run_corpus_creator(params, progress, events);
    if (!report) {
        cli::err(QStringLiteral("lexoria-cli build: %1\n").arg(report.errorText()));
        return cli::kExitFailure;
    }
    cli::out(report->db_path + QLatin1Char('\n'));
    return cli::kExitOk;
}

const cli::CommandRegistration kRegistration({"build", "build a corpus database from text files", &run});

} // namespace
