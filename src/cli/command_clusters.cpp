// lexoria-cli clusters: prints the clusters around a search term (word sequences with frequency and range).
#include "cli_command.h"
#include "command_run.h"
#include "search_options.h"

#include "engines/cluster/cluster_engine.h"
#include "engines/search_start.h"

#include <QJsonArray>

namespace {

// The defaults and ranges in this text are typed by hand. They have to be changed together with
// the value_option defaults and the readValues limits in run(), for example "1 to 25" and "default
// 2" for --size.
QString help()
{
    return QStringLiteral(
               "usage: lexoria-cli clusters DB QUERY [--words|--no-words] [--case] [--regex] [--size N]\n"
               "       lexoria-cli clusters DB --terms FILE [the same options]\n"
               "                            [--position left|right|both] [--min-freq N] [--min-range N]\n"
               "                            [--true-clusters] [--sort type|type_end|freq|range] [--invert]\n"
               "                            [--list-type T] [--format tsv|json] [advanced search]\n"
               "\n"
               "Lists the clusters of the corpus database DB as the Cluster tool does: the sequences of N tokens\n"
               "that hold a hit of QUERY, with their rank, frequency and range (number of files). The clusters\n"
               "are cached in DB as clusters and clusters_info.\n"
               "\n"
               "  --words / --no-words  whole-token matching (default: on)\n"
               "  --case                case-sensitive matching; tokens keep their letter case\n"
               "  --regex               QUERY is a regular expression\n"
               "  --size N              tokens per cluster, 1 to 25, at least the query's (default 2)\n"
               "  --position P          left: the cluster starts with the hit (default); right: it ends with\n"
               "                        the hit; both: the left clusters, then the right ones\n"
               "  --min-freq N          leave out clusters seen fewer than N times, 1 to 9999\n"
               "  --min-range N         leave out clusters found in fewer than N files, 1 to 99999\n"
               "  --true-clusters       only clusters whose tokens are separated by blanks alone\n"
               "  --sort KEY            type, type_end, freq (default) or range\n"
               "  --invert              reverse the sort direction\n"
               "  --list-type T         type, pos, headword, type+pos, ... (default: the corpus's first)\n"
               "\n"
               "A row: the cluster (its tokens joined by single blanks), rank, freq, range. JSON: an object with\n"
               "the counts (cluster types and tokens, files, size) and the rows.\n")
           + QLatin1String(cli::kAdvancedSearchHelp) + QLatin1String(cli::kTsvHelp) + QLatin1String(cli::kJsonHelp)
           + QStringLiteral(
               "Exit status: 0 listed (\"No hits found!\" on stderr for no cluster), 1 search failed, 2 usage "
               "error.\n");
}

// These keys are both the check on --sort and the list in its error message. The accepted key goes
// to the engine unchanged as sort_by, and the default "freq" in run() has to stay among them.
const QStringList kSortKeys = {QStringLiteral("type"), QStringLiteral("type_end"), QStringLiteral("freq"),
                               QStringLiteral("range")};

// The arguments are checked before the corpus is opened, so a wrong option is reported as a usage
// error even when the database path is bad too. Each check returns at once with its exit code, and
// the engine runs only after the last one has passed.
int run(const QStringList &args)
{
    // From here to the end of the function the name run means this object and hides the function
    // itself.
    cli::CommandRun run("clusters", help());
    const cli::SearchOptions search;
    const QCommandLineOption size = cli::value_option("size", "N", "2");
    const QCommandLineOption position = cli::value_option("position", "P", "left");
    const QCommandLineOption minFreq = cli::value_option("min-freq", "N", "1");
    const QCommandLineOption minRange = cli::value_option("min-range", "N", "1");
    const QCommandLineOption trueClusters(QStringLiteral("true-clusters"));
    const QCommandLineOption sort = cli::value_option("sort", "KEY", "freq");
    const QCommandLineOption invert(QStringLiteral("invert"));
    const QCommandLineOption listType = cli::value_option("list-type", "T");
    run.addOptions(search.options());
    run.addOptions({size, position, minFreq, minRange, trueClusters, sort, invert, listType});
    run.addFormatOption();
    // The condition asks whether there is an exit code, not whether it differs from zero, so a
    // parse that ends the command with 0 stops here as well.
    if (const auto exit = run.parse(args))
        return *exit;
    const QCommandLineParser &parser = run.parser();

    ClusterParams p;
    ContextParams context;
    SQLParams sql;
    // apply() fills all three parameter objects and returns an empty string on success. The corpus
    // path used further down comes from here too, as nothing else in this function sets it.
    if (const QString error = search.apply(parser, p, context, sql); !error.isEmpty())
        return run.usageError(error);
    // The first list is empty because no option here is read as a name from a label list;
    // --position and --sort are checked by hand below. Each number entry holds the option, its
    // target field and the inclusive limits, so --size 25 passes and --size 26 ends the command.
    if (const auto exit = run.readValues(
            {}, {{size, p.size, 1, 25}, {minFreq, p.min_freq, 1, 9999}, {minRange, p.min_range, 1, 99999}}))
        return *exit;
    const QString where = parser.value(position);
    // Only "both" needs translating to the engine's own constant; a one-sided value is stored as
    // typed once it equals one of the constants. The comparison is case-sensitive, so "Left" is
    // refused.
    if (where == QLatin1String("both"))
        p.position = ClusterPositions::kLeftRight;
    else if (where == ClusterPositions::kLeft || where == ClusterPositions::kRight)
        p.position = where;
    else
        return run.usageError(QStringLiteral("--position must be left, right or both"));
    p.sort_by = parser.value(sort);
    if (!kSortKeys.contains(p.sort_by))
        return run.usageError(QStringLiteral("--sort needs one of ") + kSortKeys.join(QStringLiteral(", ")));
    p.invert_order = parser.isSet(invert);
    p.only_true_clusters = parser.isSet(trueClusters);

    const auto corpus = cli::open_corpus(p.corpus_path, cli::CorpusNeed::RawFiles);
    if (!corpus)
        return run.failure(corpus.errorText());
    // The list types belong to the corpus, so --list-type can be checked only now and not with the
    // other options.
    p.list_types = corpus->list_types();
    if (const auto exit = run.readListType(listType, p.list_types, p.list_type))
        return *exit;
    SearchGuards guards;
    guards.refuse_empty_query = true;
    // This copies the cluster size, so the guards have to be filled after readValues has set it.
    // According to the usage text, a cluster must have at least as many tokens as the query.
    guards.size_limit = p.size;
    guards.size_message = ClusterTexts::kSizeWarning;
    // An empty message means that the search may start. A refusal goes out through failure() and
    // not usageError(), unlike the option checks above.
    if (const QString refused = search_guard_message(guards, p); !refused.isEmpty())
        return run.failure(refused);

    // The result is a plain value and not an optional, so a search without clusters shows only in
    // its empty rows.
    const ClusterResult result = run_cluster(p, context, sql, run.context());
    const QStringList columns = {QStringLiteral("cluster"), QStringLiteral("rank"), QStringLiteral("freq"),
                                 QStringLiteral("range")};
    // The extra fields describe the whole list and are handed over before the first row, which
    // works because the engine has already finished counting.
    cli::RowWriter writer(run.format(), columns, QStringLiteral("rows"),
                          {{QStringLiteral("columns"), QJsonArray::fromStringList(columns)},
                           {QStringLiteral("cluster_size"), result.cluster_size},
                           {QStringLiteral("type_count"), result.type_count},
                           {QStringLiteral("token_count"), result.token_count},
                           {QStringLiteral("file_count"), result.file_count}});
    // The cells must stand in the order of columns, since nothing ties them to the names. A
    // cluster with the tokens "of" and "the" becomes the single cell "of the".
    for (const ClusterRow &row : result.rows)
        writer.write({row.texts.join(QLatin1Char(' ')), row.rank, row.freq, row.range});
    writer.finish();
    // The flag tells finish() whether there was at least one row; an empty list still gets its
    // header fields and a finished writer first.
    return run.finish(!result.rows.empty());
}

// The constructor runs at program start and hands over the command's name, summary and entry
// function. At this scope &run is the function, and the unnamed namespace lets the other command
// files use the same names for theirs.
const cli::CommandRegistration kRegistration({"clusters", "print the clusters (word sequences) around a search term",
                                              &run});

} // namespace
