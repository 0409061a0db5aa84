// lexoria-cli wordlist: prints the word list of a corpus (frequency and range of every form) as TSV or JSON.
#include "cli_command.h"
#include "command_run.h"
#include "search_options.h"

#include "engines/wordlist/wordlist_engine.h"

#include <QJsonArray>

namespace {

// The text is typed by hand apart from the three shared help blocks, so an option added to or
// changed in run() has to be changed here too, as do the exit codes 0, 1 and 2.
QString help()
{
    return QStringLiteral(
               "usage: lexoria-cli wordlist DB [--list-type T] [--case] [--min-freq N] [--min-range N]\n"
               "                           [--sort type|type_end|pos|headword|freq|range] [--invert]\n"
               "                           [--query Q|--terms FILE] [--format tsv|json]\n"
               "                           [--context-include Q|--context-exclude Q] [--context-span L,R]\n"
               "                           [--context-all] [--context-case] [--context-regex] [--meta CONDITION]\n"
               "\n"
               "Lists every word form of the corpus DB with its rank, frequency and range (number of\n"
               "documents), as the Word tool does. --list-type chooses what a row stands for (type,\n"
               "type+pos, type+[pos], headword+[type], ...; default type); --case keeps letter case;\n"
               "--query restricts the list to the forms a search text matches. A corpus built from a word\n"
               "list is printed as stored (search and minimums do not apply). The list is cached in DB.\n"
               "JSON: an object with the corpus counts and the rows.\n"
               "\n")
           + QLatin1String(cli::kAdvancedSearchHelp) + QLatin1String(cli::kTsvHelp) + QLatin1String(cli::kJsonHelp)
           + QStringLiteral(
               "Exit status: 0 printed, 1 the list could not be made (the reason on stderr), 2 usage error.\n");
}

// The value of --sort is compared with these keys exactly as typed, so "Freq" is refused. The
// usage error joins the same list, so a key added here shows up in that message by itself.
const QStringList kSortKeys = {QStringLiteral("type"),     QStringLiteral("type_end"), QStringLiteral("pos"),
                               QStringLiteral("headword"), QStringLiteral("freq"),     QStringLiteral("range")};

// Works in three stages: every option is checked first, then the corpus is opened, then its format
// decides which engine call makes the list. Both calls fill the same WordListResult, so one piece
// of output code serves both.
int run(const QStringList &args)
{
    cli::CommandRun run("wordlist", help());
    const QCommandLineOption listType(QStringLiteral("list-type"), QString(), QStringLiteral("T"),
                                      QStringLiteral("type"));
    const QCommandLineOption caseOption(QStringLiteral("case"));
    const QCommandLineOption minFreq(QStringLiteral("min-freq"), QString(), QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption minRange(QStringLiteral("min-range"), QString(), QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption sort(QStringLiteral("sort"), QString(), QStringLiteral("KEY"), QStringLiteral("freq"));
    const QCommandLineOption invert(QStringLiteral("invert"));
    // With true the shared options include --query, and apply() takes the search text from it. The
    // only positional argument this command accepts is the database path.
    const cli::AdvancedSearchOptions advanced(true);
    run.addOptions({listType, caseOption, minFreq, minRange, sort, invert});
    run.addOptions(advanced.options());
    run.addFormatOption();
    // A value here is the exit code of a run that ends at this point. Without one, the parser
    // holds the options read below.
    if (const auto exit = run.parse(args))
        return *exit;
    const QCommandLineParser &parser = run.parser();

    if (parser.positionalArguments().size() != 1)
        return run.usageError(QStringLiteral("expected a database path"));
    WordListParams p;
    p.corpus_path = parser.positionalArguments().first();
    // Lower-cased before use, so "TYPE" and "type" ask for the same rows; the sort key below gets
    // no such treatment.
    p.list_type = parser.value(listType).toLower();
    p.search_with_case = parser.isSet(caseOption);
    p.invert_order = parser.isSet(invert);
    p.sort_by = parser.value(sort);
    if (!kSortKeys.contains(p.sort_by))
        return run.usageError(QStringLiteral("--sort needs one of ") + kSortKeys.join(QStringLiteral(", ")));
    ContextParams context;
    SQLParams sql;
    // apply() copies the path, list type and case setting out of p, so those must be set before
    // this call. It writes the search text and the context and metadata switches back into p.
    if (const QString error = advanced.apply(parser, p, context, sql); !error.isEmpty())
        return run.usageError(error);
    bool ok = false;
    // toInt() clears ok for text such as "abc" or "2.5" and for a number too large for an int. "0"
    // converts, and is then refused by the comparison with 1.
    p.min_freq = parser.value(minFreq).toInt(&ok);
    if (!ok || p.min_freq < 1)
        return run.usageError(QStringLiteral("--min-freq needs a whole number of at least 1"));
    // ok is reused and overwritten by this conversion, which is why the result for --min-freq has
    // to be tested before it.
    p.min_range = parser.value(minRange).toInt(&ok);
    if (!ok || p.min_range < 1)
        return run.usageError(QStringLiteral("--min-range needs a whole number of at least 1"));

    // Opened only after all the options have passed, so a mistyped option ends as a usage error
    // without the database being opened.
    const auto corpus = cli::open_corpus(p.corpus_path, cli::CorpusNeed::AnyCorpus);
    if (!corpus)
        return run.failure(corpus.errorText());
    // Known only once the corpus is open. It picks the branch below and has to be in p before p
    // goes to run_wordlist().
    p.corpus_format = corpus->format();

    WordListResult result;
    // A stored list receives just the sort key, the direction and the list type. The query,
    // minimums, context and metadata conditions have been checked by now but are not passed on.
    if (reads_stored_word_list(p.corpus_format)) {
        WordListRefSort sortRecord;
        sortRecord.sort_by = p.sort_by;
        sortRecord.invert_order = p.invert_order;
        sortRecord.list_type = p.list_type;
        result = run_wordlist_ref({p.corpus_path}, sortRecord, run.context());
    } else {
        result = run_wordlist(p, context, sql, run.context());
    }

    // The counts reach the output only in JSON, since the writer does not use these members for
    // TSV. "columns" also carries the column order there, which the row objects cannot, because
    // QJsonObject sorts its members by name.
    cli::RowWriter writer(run.format(), result.columns, QStringLiteral("rows"),
                          {{QStringLiteral("columns"), QJsonArray::fromStringList(result.columns)},
                           {QStringLiteral("corpus_type_count"), result.corpus_type_count},
                           {QStringLiteral("corpus_token_count"), result.corpus_token_count},
                           {QStringLiteral("corpus_file_count"), result.corpus_file_count},
                           {QStringLiteral("type_count"), result.type_count},
                           {QStringLiteral("token_count"), result.token_count}});
    for (size_t i = 0; i < result.rows.size(); ++i) {
        QList<cli::Cell> row;
        // The writer pairs cells with column names by position, so the cells must follow the same
        // result.columns it was built with.
        for (const QString &column : result.columns)
            row << cli::Cell(result.value(i, column));
        writer.write(row);
    }
    // Rows are held back until about a megabyte has gathered, so a short list is printed only by
    // this call, which in JSON also closes the document.
    writer.finish();
    return run.finish();
}

// The constructor adds the command to the table while static objects are being set up. run() is
// local to this file, so the table is the way main() reaches it.
const cli::CommandRegistration kRegistration({"wordlist", "print the word list (frequency and range) of a corpus",
                                              &run});

} // namespace
