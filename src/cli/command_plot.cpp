// lexoria-cli plot: runs a plot search over a corpus database and prints one row per document.
#include "cli_command.h"
#include "command_run.h"
#include "search_options.h"

#include "engines/plot/plot_engine.h"
#include "engines/plot/plot_values.h"
#include "engines/search_start.h"

#include <QJsonArray>

namespace {

// Turns the words after the command name into the records run_plot takes, runs it once and writes
// one output row for each plot row it returns. run() works in a fixed order: bad option values end
// as usage errors before the corpus is looked at, then the corpus check and the query guard end as
// failures, and only then does the engine start. Engine warnings travel through run.context() into
// the CommandRun, whose finish() turns them into the exit code. allRanges and measureCell only
// shape the result for output.
QString help()
{
    return QStringLiteral(
               "usage: lexoria-cli plot DB QUERY [--bins N] [--measure M] [--words|--no-words] [--case] [--regex]\n"
               "                        [--show-all] [--sort KEY] [--invert] [--format tsv|json]\n"
               "                        [--context-include Q|--context-exclude Q] [--context-span L,R]\n"
               "                        [--context-all] [--context-case] [--context-regex] [--meta CONDITION]\n"
               "       lexoria-cli plot DB --terms FILE [the same options]\n"
               "\n"
               "Searches QUERY in the corpus database DB as the Plot tool does (writing and reusing the same plots\n"
               "and plots_info tables) and prints one row per document in the chosen order: doc id, file name,\n"
               "token count, hit count, normalised frequency (per million tokens), dispersion, and the hits as\n"
               "<start>-<end> token ranges (end is one past the hit's last token).\n"
               "\n"
               "  --bins N              dispersion bin size, at least 1 (default 10)\n"
               "  --measure M           \"Juilland's D\" (default), \"Range\", \"Standard Deviation\" or\n"
               "                        \"Standard Deviation (Normed)\"\n"
               "  --words / --no-words  whole-token matching (default: on)\n"
               "  --case                case-sensitive matching\n"
               "  --regex               QUERY is a regular expression\n"
               "  --show-all            also print the documents without hits\n"
               "  --sort KEY            DocID, DocPath, DocTokens, Frequency, NormFrequency or Dispersion (default)\n"
               "  --invert              the inverted order\n"
               "  --format F            tsv (default) or json (an object with the totals and the rows)\n"
               "\n")
           + QLatin1String(cli::kAdvancedSearchHelp) + QLatin1String(cli::kTsvHelp) + QLatin1String(cli::kJsonHelp)
           + QStringLiteral("Exit status: 0 searched (also without hits), 1 search failed, 2 usage error.\n");
}

// Flattens the entries into one list, keeping the order of the entries and of the ranges inside
// each; an entry without ranges adds nothing.
QList<PlotRange> allRanges(const QString &plotValues)
{
    QList<PlotRange> out;
    for (const PlotEntry &entry : parse_plot_values(plotValues))
        out << entry.ranges;
    return out;
}

// A measure: its JSON number and its TSV text with three decimals.
cli::Cell measureCell(double value) { return {value, QString::number(value, 'f', 3)}; }

int run(const QStringList &args)
{
    // This local hides the function of the same name for the rest of the body. The &run at the end
    // of the file stands outside that scope and still means the function.
    cli::CommandRun run("plot", help());
    const cli::SearchOptions search;
    const QCommandLineOption bins(QStringLiteral("bins"), QString(), QStringLiteral("N"), QStringLiteral("10"));
    const QCommandLineOption measure(QStringLiteral("measure"), QString(), QStringLiteral("M"), kJuillandsD);
    const QCommandLineOption showAll(QStringLiteral("show-all"));
    const QCommandLineOption sort(QStringLiteral("sort"), QString(), QStringLiteral("KEY"),
                                  QStringLiteral("Dispersion"));
    const QCommandLineOption invert(QStringLiteral("invert"));
    run.addOptions(search.options());
    run.addOptions({bins, measure, showAll, sort, invert});
    run.addFormatOption();
    // The test asks whether the optional holds a code, not whether the code is nonzero: --help
    // yields the success code and must still end the command here.
    if (const auto exit = run.parse(args))
        return *exit;
    const QCommandLineParser &parser = run.parser();

    PlotParams p;
    ContextParams context;
    SQLParams sql;
    // Nothing further down sets p.corpus_path, so this call has to come before the corpus check
    // and the guard, which both read p.
    if (const QString error = search.apply(parser, p, context, sql); !error.isEmpty())
        return run.usageError(error);
    p.show_all = parser.isSet(showAll);
    bool ok = false;
    // Both tests are needed: "2.5" is no integer and leaves ok false, while "0" parses well and is
    // caught by the lower bound. The default "10" takes the same path.
    p.bin_size = parser.value(bins).toInt(&ok);
    if (!ok || p.bin_size < 1)
        return run.usageError(QStringLiteral("--bins must be a number of at least 1"));
    p.disp_measure = parser.value(measure);
    if (!plot_dispersion_measures().contains(p.disp_measure))
        return run.usageError(QStringLiteral("unknown --measure \"%1\"").arg(p.disp_measure));
    const PlotOrderParams order{parser.value(sort), parser.isSet(invert)};
    if (!plot_sort_keys().contains(order.sort_by))
        return run.usageError(QStringLiteral("unknown --sort key \"%1\"").arg(order.sort_by));

    // The Corpus serves as a check only and is gone after this statement; the engine gets the path
    // through p. RawFiles is asked for because the search runs over tokens.
    if (const auto corpus = cli::open_corpus(p.corpus_path, cli::CorpusNeed::RawFiles); !corpus)
        return run.failure(corpus.errorText());
    // A non-empty message means the search is refused. It ends with the failure code and without
    // the help text, unlike the option errors above.
    SearchGuards guards;
    guards.refuse_empty_query = true;
    if (const QString refused = search_guard_message(guards, p); !refused.isEmpty())
        return run.failure(refused);

    const PlotResult result = run_plot(p, context, sql, order, run.context());

    // The totals handed over here are read from the finished result, so the writer can be built
    // only after run_plot has returned.
    cli::RowWriter writer(run.format(),
                          {QStringLiteral("doc_id"), QStringLiteral("file_name"), QStringLiteral("tokens"),
                           QStringLiteral("freq"), QStringLiteral("norm_freq"), QStringLiteral("dispersion"),
                           QStringLiteral("hits")},
                          QStringLiteral("rows"),
                          {{QStringLiteral("freq"), result.freq},
                           {QStringLiteral("files_with_hits"), result.files_with_hits},
                           {QStringLiteral("measure"), p.disp_measure}});
    // Rows go out in the order run_plot returned them; the sort key and direction were passed to
    // it in order, and nothing is sorted here.
    for (const PlotRow &r : result.rows) {
        // Taken once per row so that the JSON array and the TSV text below describe the same
        // ranges.
        const QList<PlotRange> ranges = allRanges(r.plot_values);
        QJsonArray hits;
        // Ranges 5-7 and 12-13 become [[5,7],[12,13]]; as the end is one past the last token, the
        // first hit covers tokens 5 and 6.
        for (const PlotRange &range : ranges)
            hits.append(QJsonArray{range.start, range.end});
        // The cells must stay in the order of the column names given to the writer. A dispersion
        // of 0.4567 is kept whole in JSON and becomes 0.457 in TSV.
        writer.write({r.doc_id, r.path, r.token_count, r.freq, measureCell(r.norm_freq), measureCell(r.dispersion),
                      cli::Cell(hits, plot_ranges_text(ranges))});
    }
    writer.finish();
    // Counts files with hits, not rows, because --show-all also yields rows without any; such a
    // run still reports that nothing was found.
    return run.finish(result.files_with_hits > 0);
}

const cli::CommandRegistration kRegistration({"plot", "search a corpus and print where the hits fall in each file",
                                              &run});

} // namespace
