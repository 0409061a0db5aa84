// lexoria-cli info: prints a corpus database's corpus_info row as TSV.
#include "cli_command.h"

#include "db/corpus_schema.h"

namespace {

// Reads the information row of one corpus database, opened read-only, and prints it as two
// tab-separated lines. Column names and values pass through tsvField, so stray tabs or line breaks
// cannot shift the columns.
const char *kHelp =
    "usage: lexoria-cli info DB\n"
    "\n"
    "Prints the corpus information of the database DB as TSV: a header line with the column\n"
    "names and one line of values (tabs and line breaks inside values become blanks).\n"
    "Exit status: 0 printed, 1 not readable as a corpus, 2 usage error.\n";

// Replaces one character by one blank, so a CR LF pair becomes two.
QString tsvField(QString text)
{
    for (QChar &c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return text;
}

int run(const QStringList &args)
{
    // Tested before the argument count, so help also works next to a path.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        cli::out(QLatin1String(kHelp));
        return cli::kExitOk;
    }
    // A leading dash is taken for an unknown option; a file with such a name can be given as
    // "./-x.db".
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        cli::err(QStringLiteral("lexoria-cli info: expected exactly one database path\n\n") + QLatin1String(kHelp));
        return cli::kExitUsage;
    }
    auto db = Database::open(args.first(), OpenMode::ReadOnly);
    if (!db) {
        cli::err(QStringLiteral("lexoria-cli info: %1: %2\n").arg(args.first(), db.errorText()));
        return cli::kExitFailure;
    }
    auto info = corpus_schema::read_corpus_info(*db);
    if (!info) {
        cli::err(
            QStringLiteral("lexoria-cli info: %1 is not a corpus database: %2\n").arg(args.first(), info.errorText()));
        return cli::kExitFailure;
    }
    QStringList values;
    // Both loops keep the order of the row, so the nth name heads the nth value.
    for (const QVariant &v : info->values)
        values << tsvField(v.toString());
    QStringList header;
    for (const QString &c : info->columns)
        header << tsvField(c);
    cli::out(header.join(QLatin1Char('\t')) + QLatin1Char('\n') + values.join(QLatin1Char('\t')) + QLatin1Char('\n'));
    return cli::kExitOk;
}

const cli::CommandRegistration kRegistration({"info", "print a corpus database's information row as TSV", &run});

} // namespace
