// lexoria-cli keywords: prints the keyword list of a target corpus against a reference corpus as TSV or JSON.
#include "cli_command.h"
#include "command_run.h"
#include "search_options.h"

#include "db/database.h"
#include "engines/keyword/keyword_corpora.h"
#include "engines/keyword/keyword_engine.h"
#include "engines/keyword/keyword_sort.h"
#include "engines/wordlist/wordlist_list_type.h"
#include "stats/measures.h"
#include "stats/thresholds.h"

#include <QJsonArray>

namespace {

// The label lists are built from the functions that run() validates against, but the quoted
// defaults and number ranges are plain text and have to follow run() and KeywordListParams by
// hand.
QString help()
{
    return QStringLiteral(
               "usage: lexoria-cli keywords TARGET.db REFERENCE.db [--list-type T] [--measure M] [--effect E]\n"
               "                            [--threshold T] [--effect-threshold T] [--negative] [--min-freq N]\n"
               "                            [--min-range N] [--query Q] [--sort KEY] [--invert] [--precision N]\n"
               "                            [--terms FILE] [--context-include Q|--context-exclude Q]\n"
               "                            [--context-span L,R] [--context-all] [--context-case]\n"
               "                            [--context-regex] [--meta CONDITION] [--format tsv|json]\n"
               "\n"
               "Compares the word list of the corpus TARGET.db with that of REFERENCE.db as the Keyword tool\n"
               "does and prints the forms unusually frequent in the target (positive keywords), or with\n"
               "--negative those unusually rare there, with their rank, frequencies, ranges, keyness and effect\n"
               "size. The list is written to TARGET.db as keywordlist and keywordlist_info; the word list of\n"
               "each corpus built from texts is cached in it.\n"
               "\n"
               "  --list-type T         a list type both corpora offer (type, type+pos, type+[pos], ...;\n"
               "                        default: the first of them)\n"
               "  --measure M           keyness measure (default \"Log-Likelihood (4-term)\"):\n")
           + cli::help_names(keyword_likelihood_labels())
           + QStringLiteral("  --effect E            effect-size measure (default \"Dice\"):\n")
           + cli::help_names(effect_size_labels())
           + QStringLiteral(
               "  --threshold T         significance threshold (default \"p<0.05 (3.84 with Bonferroni)\"):\n")
           + cli::help_names(likelihood_threshold_labels())
           + QStringLiteral("  --effect-threshold T  effect-size threshold (default \"All values\"):\n")
           + cli::help_names(effect_threshold_labels())
           + QStringLiteral(
               "  --negative            list negative keywords instead of positive ones\n"
               "  --min-freq N          leave out forms seen fewer than N times in a corpus, 1 to 9999\n"
               "  --min-range N         leave out forms found in fewer than N files of a corpus, 1 to 99999\n"
               "  --query Q             compare only the forms a search text matches (in both corpora)\n"
               "  --sort KEY            the order of the rows (default likelihood):\n")
           + cli::help_names(keyword_sort_keys(), false)
           + QStringLiteral(
               "  --invert              reverse the sort direction\n"
               "  --precision N         decimals of keyness and effect size, 0 to 7 (default 3)\n"
               "\n"
               "JSON: an object with the counts of both corpora and the rows; an infinite or undefined keyness\n"
               "or effect size is null.\n"
               "\n")
           + QLatin1String(cli::kAdvancedSearchHelp) + QLatin1String(cli::kTsvHelp) + QLatin1String(cli::kJsonHelp)
           + QStringLiteral(
               "Exit status: 0 printed (\"No hits found!\" on stderr for an empty list), 1 the list "
               "could not be made\n(the reason on stderr), 2 usage error.\n");
}

// Options and conditions are settled first, then both corpora are read to find the list types they
// share, and only then does the engine compare them. The chosen list type matters twice: the
// engine gets it in p, and it decides the leading columns of the output.
int run(const QStringList &args)
{
    cli::CommandRun run("keywords", help());
    // It supplies the default names of the measures, the thresholds and the sort key, so an
    // omitted option gives the engine's own choice. The defaults for the minimums and the
    // precision are literals below and do not follow this object.
    const KeywordListParams defaults;
    const QCommandLineOption listType = cli::value_option("list-type", "T");
    const QCommandLineOption measure = cli::value_option("measure", "M", defaults.keyword_measure);
    const QCommandLineOption effect = cli::value_option("effect", "E", defaults.effect_size_measure);
    const QCommandLineOption threshold = cli::value_option("threshold", "T", defaults.keyness_measure_threshold);
    const QCommandLineOption effectThreshold =
        cli::value_option("effect-threshold", "T", defaults.effect_size_measure_threshold);
    const QCommandLineOption negative(QStringLiteral("negative"));
    const QCommandLineOption minFreq = cli::value_option("min-freq", "N", QStringLiteral("1"));
    const QCommandLineOption minRange = cli::value_option("min-range", "N", QStringLiteral("1"));
    const QCommandLineOption sort = cli::value_option("sort", "KEY", defaults.sort_by);
    const QCommandLineOption invert(QStringLiteral("invert"));
    const QCommandLineOption precision = cli::value_option("precision", "N", QStringLiteral("3"));
    // The arguments of this command are two paths and not a path and a query, so it takes the
    // advanced options alone instead of SearchOptions, as the other search commands do.
    const cli::AdvancedSearchOptions advanced(true);
    run.addOptions(
        {listType, measure, effect, threshold, effectThreshold, negative, minFreq, minRange, sort, invert, precision});
    run.addOptions(advanced.options());
    run.addFormatOption();
    if (const auto exit = run.parse(args))
        return *exit;
    const QCommandLineParser &parser = run.parser();

    // The count must be exactly two before at(0) and at(1) are used. Their order carries meaning:
    // the first path is the target, the second the reference it is measured against.
    if (parser.positionalArguments().size() != 2)
        return run.usageError(QStringLiteral("expected a target and a reference database path"));
    KeywordListParams p;
    p.corpus_path = parser.positionalArguments().at(0);
    p.ref_corpus_path = parser.positionalArguments().at(1);
    // Lower case lets "Type+POS" match the list type "type+pos". Without the option the text stays
    // empty, which is the sign for the fallback after both corpora are read.
    p.list_type = parser.value(listType).toLower();
    p.show_negative_keywords = parser.isSet(negative);
    p.invert_order = parser.isSet(invert);
    ContextParams context;
    SQLParams sql;
    // An empty text means success, as in the checks of the search commands. It runs before
    // readValues, so an error in the search conditions is reported ahead of a wrong measure or
    // number.
    if (const QString error = advanced.apply(parser, p, context, sql); !error.isEmpty())
        return run.usageError(error);
    // The names as the Keyword tool shows them, the numbers in the ranges of its boxes.
    if (const auto exit = run.readValues(
            {{measure, p.keyword_measure, keyword_likelihood_labels()},
             {effect, p.effect_size_measure, effect_size_labels()},
             {threshold, p.keyness_measure_threshold, likelihood_threshold_labels()},
             {effectThreshold, p.effect_size_measure_threshold, effect_threshold_labels()},
             {sort, p.sort_by, keyword_sort_keys()}},
            {{minFreq, p.min_freq, 1, 9999}, {minRange, p.min_range, 1, 99999}, {precision, p.float_precision, 0, 7}}))
        return *exit;

    // Both corpora and the list types they have in common.
    KeywordCorpus corpora[2];
    // Index 0 is the target and index 1 the reference, and an error in the target is therefore
    // reported first. The database handle lives for one pass only, so both are gone before
    // run_keywordlist works with the paths.
    for (int i = 0; i < 2; ++i) {
        const QString &path = i == 0 ? p.corpus_path : p.ref_corpus_path;
        // This corpus exists only within the if statement and serves for its error text; the
        // variable of the same name further down is a different one.
        if (const auto corpus = cli::open_corpus(path, cli::CorpusNeed::AnyCorpus); !corpus)
            return run.failure(corpus.errorText());
        // Reading the keyword corpus needs no write access, so the file is opened read-only at
        // this stage, although the engine later stores its list in the target.
        auto db = Database::open(path, OpenMode::ReadOnly);
        if (!db)
            return run.failure(QStringLiteral("%1 is not a corpus database: %2").arg(path, db.errorText()));
        auto corpus = read_keyword_corpus(*db);
        if (!corpus)
            return run.failure(QStringLiteral("%1 is not a corpus database: %2").arg(path, corpus.errorText()));
        corpora[i] = *corpus;
    }
    // The target goes first here, and the first entry of the returned list becomes the default
    // type.
    const QStringList listTypes = keyword_list_types(corpora[0], corpora[1]);
    // value(0) gives an empty string when the corpora share no list type, where first() would need
    // an entry. The empty type then goes through the two checks below.
    if (p.list_type.isEmpty())
        p.list_type = listTypes.value(0);
    // The guard comes before the membership test, so its more specific message wins when both
    // would refuse.
    if (const QString guard = keyword_guard_message(false, p.corpus_path, p.ref_corpus_path, p.list_type);
        !guard.isEmpty())
        return run.failure(guard);
    // This catches a type that only one corpus offers, or neither. If the shared list is empty, an
    // empty type is refused here too, since an empty list contains nothing.
    if (!listTypes.contains(p.list_type))
        return run.failure(QStringLiteral("both corpora offer only the list types ") + listTypes.join(", "));

    // As with collocates, an empty optional means that no list was made and ends the command at
    // once, while a list without rows is still printed with its counts.
    const std::optional<KeywordListResult> result = run_keywordlist(p, context, sql, run.context());
    if (!result)
        return run.finish();
    // The list type decides which columns describe a form. If it cannot be parsed, these columns
    // are left out and the rows begin with the rank.
    const auto shown = WordListListType::parse(p.list_type);
    QStringList columns = shown ? shown->columns : QStringList();
    const QStringList all = KeywordListResult::columns();
    // Everything before "rank" in the full column set is cut off and replaced by the columns of
    // the list type. If the full set were type, pos, rank, freq and the list type showed only
    // type, the output would have type, rank, freq. The cut depends on "rank" being present in
    // columns().
    columns += all.mid(all.indexOf(QStringLiteral("rank")));
    cli::RowWriter writer(run.format(), columns, QStringLiteral("rows"),
                          {{QStringLiteral("columns"), QJsonArray::fromStringList(columns)},
                           {QStringLiteral("hit_type_count"), result->hit_type_count},
                           {QStringLiteral("hit_token_count"), result->hit_token_count},
                           {QStringLiteral("tar_type_count"), result->tar_type_count},
                           {QStringLiteral("tar_token_count"), result->tar_token_count},
                           {QStringLiteral("tar_file_count"), result->tar_file_count},
                           {QStringLiteral("ref_type_count"), result->ref_type_count},
                           {QStringLiteral("ref_token_count"), result->ref_token_count},
                           {QStringLiteral("ref_file_count"), result->ref_file_count}});
    // Cells are fetched by column name, so the shortened column list works without renumbering.
    // Only the two named columns take the precision from --precision.
    writer.writeRows(
        result->rows.size(), [&](size_t row, const QString &column) { return result->value(row, column); },
        {QStringLiteral("likelihood"), QStringLiteral("effect")}, p.float_precision);
    writer.finish();
    // The flag is false for a list without rows, which the usage text counts as printed, with a
    // note on stderr.
    return run.finish(!result->rows.empty());
}

// The name given here is the word typed after lexoria-cli and should stay equal to the one passed
// to CommandRun and used in the usage text.
const cli::CommandRegistration kRegistration({"keywords",
                                              "print the keyword list of a target against a reference corpus", &run});

} // namespace
