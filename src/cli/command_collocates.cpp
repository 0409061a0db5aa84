// lexoria-cli collocates: prints the collocates of a search term in a corpus as TSV or JSON.
#include "cli_command.h"
#include "command_run.h"
#include "search_options.h"

#include "engines/collocate/collocate_engine.h"
#include "engines/collocate/collocate_sort.h"
#include "engines/search_start.h"
#include "stats/measures.h"
#include "stats/thresholds.h"

#include <QJsonArray>

namespace {

// The lists of measures, thresholds and sort keys come from the same functions that run() checks
// the values against, so a new label shows up here by itself. The defaults quoted in the text do
// not: run() takes most of them from CollocateParams, and a change there has to be repeated here
// by hand.
QString help()
{
    return QStringLiteral(
               "usage: lexoria-cli collocates DB QUERY [--words|--no-words] [--case] [--regex] [--left N]\n"
               "                              [--right N] [--list-type T] [--effect E] [--threshold T]\n"
               "                              [--effect-threshold T] [--min-freq N] [--min-range N] [--sort KEY]\n"
               "                              [--invert] [--precision N] [--format tsv|json]\n"
               "                              [--context-include Q|--context-exclude Q] [--context-span L,R]\n"
               "                              [--context-all] [--context-case] [--context-regex]\n"
               "                              [--meta CONDITION]\n"
               "       lexoria-cli collocates DB --terms FILE [the same options]\n"
               "\n"
               "Finds the words near the hits of QUERY in the corpus database DB as the Collocate tool does and\n"
               "prints each with its rank, scaled corpus frequency (freq_s), window frequencies (both sides,\n"
               "left, right), range, log-likelihood, effect size and the corpus ids of its window tokens. A\n"
               "window keeps the positions inside the hit's document. The list is written to DB as collocates\n"
               "and collocates_info.\n"
               "\n"
               "  --words / --no-words  whole-token matching (default: on)\n"
               "  --case                case-sensitive matching and collocate keys\n"
               "  --regex               QUERY is a regular expression\n"
               "  --left N              window tokens before each hit, 0 to 25 (default 5)\n"
               "  --right N             window tokens after each hit, 0 to 25 (default 5); not both 0\n"
               "  --list-type T         type, pos, headword, type+pos, ... (default: the corpus's first)\n"
               "  --effect E            effect-size measure (default \"MI\"):\n")
           + cli::help_names(effect_size_labels())
           + QStringLiteral(
               "  --threshold T         log-likelihood threshold (default \"p<0.05 (3.84 with Bonferroni)\"):\n")
           + cli::help_names(likelihood_threshold_labels())
           + QStringLiteral("  --effect-threshold T  effect-size threshold (default \"All values\"):\n")
           + cli::help_names(effect_threshold_labels())
           + QStringLiteral(
               "  --min-freq N          leave out collocates seen fewer than N times in the windows, 1 to 99\n"
               "  --min-range N         leave out collocates seen in the windows of fewer than N files, 1 to 99999\n"
               "  --sort KEY            the order of the rows (default likelihood):\n")
           + cli::help_names(collocate_engine_sort_keys(), false)
           + QStringLiteral(
               "  --invert              reverse the sort direction\n"
               "  --precision N         decimals of log-likelihood and effect size, 0 to 7 (default 3)\n"
               "\n"
               "JSON: an object with type_count, token_count and the rows; an infinite or undefined\n"
               "log-likelihood or effect size is null.\n"
               "\n")
           + QLatin1String(cli::kAdvancedSearchHelp) + QLatin1String(cli::kTsvHelp) + QLatin1String(cli::kJsonHelp)
           + QStringLiteral(
               "Exit status: 0 printed (\"No hits found!\" on stderr for an empty list), 1 the list could not be\n"
               "made (the reason on stderr), 2 usage error.\n");
}

// Control passes from the options to CollocateParams, then to the corpus for its format and list
// types, through the search guard and into run_collocate. Steps that can fail return their exit
// code directly, so the engine never sees half-checked parameters.
int run(const QStringList &args)
{
    cli::CommandRun run("collocates", help());
    // This untouched copy only supplies default texts for the options. An omitted option then
    // reads back the engine's own default: a span_left of 5 becomes the text "5" here and the
    // number 5 again in readValues.
    const CollocateParams defaults;
    const cli::SearchOptions search;
    const QCommandLineOption left = cli::value_option("left", "N", QString::number(defaults.span_left));
    const QCommandLineOption right = cli::value_option("right", "N", QString::number(defaults.span_right));
    const QCommandLineOption listType = cli::value_option("list-type", "T");
    const QCommandLineOption effect = cli::value_option("effect", "E", defaults.effect_size_measure);
    const QCommandLineOption threshold = cli::value_option("threshold", "T", defaults.likelihood_measure_threshold);
    const QCommandLineOption effectThreshold =
        cli::value_option("effect-threshold", "T", defaults.effect_size_measure_threshold);
    // The two minimums get a literal "1" and not a field of defaults, so changing min_freq or
    // min_range in CollocateParams would not change what the command uses.
    const QCommandLineOption minFreq = cli::value_option("min-freq", "N", QStringLiteral("1"));
    const QCommandLineOption minRange = cli::value_option("min-range", "N", QStringLiteral("1"));
    const QCommandLineOption sort = cli::value_option("sort", "KEY", defaults.sort_by);
    const QCommandLineOption invert(QStringLiteral("invert"));
    const QCommandLineOption precision = cli::value_option("precision", "N", QString::number(defaults.float_precision));
    // Options have to be registered before parse(), because the Qt parser reports an option it
    // does not know as an error.
    run.addOptions(search.options());
    run.addOptions(
        {left, right, listType, effect, threshold, effectThreshold, minFreq, minRange, sort, invert, precision});
    run.addFormatOption();
    if (const auto exit = run.parse(args))
        return *exit;
    const QCommandLineParser &parser = run.parser();

    CollocateParams p;
    ContextParams context;
    SQLParams sql;
    // The query and the advanced search conditions are spread over the three objects here, and all
    // three are later passed to the engine together. A text that is not empty is the reason for a
    // usage error.
    if (const QString error = search.apply(parser, p, context, sql); !error.isEmpty())
        return run.usageError(error);
    p.invert_order = parser.isSet(invert);
    // The names as the Collocate tool shows them, the numbers in the ranges of its boxes.
    if (const auto exit = run.readValues({{effect, p.effect_size_measure, effect_size_labels()},
                                          {threshold, p.likelihood_measure_threshold, likelihood_threshold_labels()},
                                          {effectThreshold, p.effect_size_measure_threshold, effect_threshold_labels()},
                                          {sort, p.sort_by, collocate_engine_sort_keys()}},
                                         {{left, p.span_left, 0, 25},
                                          {right, p.span_right, 0, 25},
                                          {minFreq, p.min_freq, 1, 99},
                                          {minRange, p.min_range, 1, 99999},
                                          {precision, p.float_precision, 0, 7}}))
        return *exit;
    // Each side may be 0 alone, so --left 0 --right 5 looks only after the hit. With 0 on both
    // sides the window would hold no token at all. The ranges in readValues cannot express this
    // rule, so it is checked once both numbers are known.
    if (p.span_left == 0 && p.span_right == 0)
        return run.usageError(QStringLiteral("--left and --right cannot both be 0"));

    const auto corpus = cli::open_corpus(p.corpus_path, cli::CorpusNeed::RawFiles);
    if (!corpus)
        return run.failure(corpus.errorText());
    // run_collocate receives the parameters and not this corpus object, so the format and the list
    // types have to be copied into p before the call.
    p.corpus_format = corpus->format();
    p.list_types = corpus->list_types();
    // The allowed types are those of this corpus, which is why the check waits until list_types
    // has been filled. Without the option, the usage text promises the corpus's first type.
    if (const auto exit = run.readListType(listType, p.list_types, p.list_type))
        return *exit;
    // Only the empty query is refused here. No size limit is set, as a collocate list has no
    // cluster length that the query would have to fit into.
    SearchGuards guards;
    guards.refuse_empty_query = true;
    if (const QString refused = search_guard_message(guards, p); !refused.isEmpty())
        return run.failure(refused);

    // An empty optional means that no list was made, which is different from a list without rows.
    // The first case leaves through finish() without an argument, before result is dereferenced;
    // the second goes on and prints its header.
    const std::optional<CollocateResult> result = run_collocate(p, context, sql, run.context());
    if (!result)
        return run.finish();
    // These names serve as the header, as the JSON "columns" field and as the keys that the lambda
    // below passes to value(), so the three cannot drift apart.
    const QStringList &columns = CollocateResult::columns();
    cli::RowWriter writer(run.format(), columns, QStringLiteral("rows"),
                          {{QStringLiteral("columns"), QJsonArray::fromStringList(columns)},
                           {QStringLiteral("type_count"), result->type_count},
                           {QStringLiteral("token_count"), result->token_count}});
    // The writer asks for one cell at a time by row number and column name, so no second table is
    // built. The precision applies to the two columns named here; their spelling has to match
    // columns(), or --precision would no longer reach them.
    writer.writeRows(
        result->rows.size(), [&](size_t row, const QString &column) { return result->value(row, column); },
        {QStringLiteral("likelihood"), QStringLiteral("effect")}, p.float_precision);
    writer.finish();
    // The writer is finished first, so the output is complete before the exit code is settled from
    // whether there were rows.
    return run.finish(!result->rows.empty());
}

// Building this object at program start is what makes the command known by its name; nothing else
// in the file refers to run().
const cli::CommandRegistration kRegistration({"collocates", "print the collocates of a search term in a corpus", &run});

} // namespace
