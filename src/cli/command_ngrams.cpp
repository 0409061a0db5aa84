// lexoria-cli ngrams: prints the n-grams of a corpus (sequences of n tokens with frequency and range).
#include "cli_command.h"
#include "command_run.h"

#include "engines/ngram/ngram_engine.h"
#include "engines/ngram/ngram_lexicon.h"
#include "engines/search_start.h"

#include <QJsonArray>

namespace {

// The ranges and defaults in this text are repeated in run(), in the option defaults and in the
// readValues() call, and have to be changed together.
QString help()
{
    return QStringLiteral(
               "usage: lexoria-cli ngrams DB --size N [--query Q] [--words|--no-words] [--case] [--regex]\n"
               "                          [--open-slots K] [--min-freq N] [--min-range N] [--true-ngrams]\n"
               "                          [--sort KEY] [--invert] [--precision N] [--list-type T] [--format tsv|json]\n"
               "\n"
               "Lists the n-grams of the corpus database DB as the N-Gram tool does: every sequence of N tokens of\n"
               "a file with its rank, frequency and range (number of files). The n-grams are cached in DB as\n"
               "ngram_N with ngram_N_info, and their statistics as ngram_N_stats with ngram_N_stats_info.\n"
               "\n"
               "  --size N              tokens per n-gram, 1 to 25\n"
               "  --query Q             only the n-grams whose token i matches the search's word i (\"the\": those\n"
               "                        that begin with the; \"+ of\": those with of second)\n"
               "  --words / --no-words  whole-token matching (default: on)\n"
               "  --case                case-sensitive matching; tokens keep their letter case\n"
               "  --regex               the query's words are regular expressions\n"
               "  --open-slots K        leave K inner tokens free, 0 to 10 (at most N - 2): each row groups the\n"
               "                        n-grams that differ only there and lists the forms met there\n"
               "  --min-freq N          leave out n-grams seen fewer than N times, 1 to 9999\n"
               "  --min-range N         leave out n-grams found in fewer than N files, 1 to 99999\n"
               "  --true-ngrams         only n-grams whose tokens are separated by blanks alone\n"
               "  --sort KEY            type, type_end, freq (default), range, or with open slots S<x>_entropy or\n"
               "                        S<x>_ttratio\n"
               "  --invert              reverse the sort direction\n"
               "  --precision N         decimals of entropy and type/token ratio, 0 to 7 (default 3)\n"
               "  --list-type T         type, pos, headword, type+pos, ... (default: the corpus's first)\n"
               "\n"
               "A row: the n-gram (its tokens joined by single blanks, \"+\" for an open slot), rank, freq, range and,\n"
               "with open slots, for each inner slot x its forms with their counts (S<x>_types), entropy and\n"
               "type/token ratio (empty where the slot is fixed). JSON: an object with the counts of the corpus's\n"
               "n-grams and of the rows, and the rows.\n")
           + QLatin1String(cli::kTsvHelp) + QLatin1String(cli::kJsonHelp)
           + QStringLiteral(
               "Exit status: 0 listed (\"No hits found!\" on stderr for no n-gram), 1 search failed, 2 usage "
               "error.\n");
}

// A stored real in its shortest decimal form, as the N-Gram tool shows it (0.5, 1.0, 0.722).
cli::Cell realCell(const QVariant &value)
{
    // An invalid value means there is no figure for this slot: JSON gets null and TSV an empty
    // field, which keeps it apart from a real 0.0.
    if (!value.isValid())
        return {QJsonValue(), QString()};
    QString text = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    // The shortest form of a whole number has no point, so 1 becomes "1.0" while 0.722 stays. Text
    // with an "e" is an exponent such as 1e-05, and the "n" catches "nan" and "inf"; appending to
    // those would spoil them.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n')))
        text += QStringLiteral(".0");
    return {QJsonValue(value.toDouble()), text};
}

// Checks the options, fits the list type to the corpus, runs the search to its end and only then
// prints. The whole result is therefore in memory before the first row is written.
int run(const QStringList &args)
{
    cli::CommandRun run("ngrams", help());
    const QCommandLineOption size = cli::value_option("size", "N");
    const QCommandLineOption query = cli::value_option("query", "Q");
    const QCommandLineOption words(QStringLiteral("words"));
    const QCommandLineOption noWords(QStringLiteral("no-words"));
    const QCommandLineOption caseOption(QStringLiteral("case"));
    const QCommandLineOption regex(QStringLiteral("regex"));
    const QCommandLineOption openSlots = cli::value_option("open-slots", "K", "0");
    const QCommandLineOption minFreq = cli::value_option("min-freq", "N", "1");
    const QCommandLineOption minRange = cli::value_option("min-range", "N", "1");
    const QCommandLineOption trueNgrams(QStringLiteral("true-ngrams"));
    const QCommandLineOption sort = cli::value_option("sort", "KEY", "freq");
    const QCommandLineOption invert(QStringLiteral("invert"));
    const QCommandLineOption precision = cli::value_option("precision", "N", "3");
    const QCommandLineOption listType = cli::value_option("list-type", "T");
    run.addOptions({size, query, words, noWords, caseOption, regex, openSlots, minFreq, minRange, trueNgrams, sort,
                    invert, precision, listType});
    run.addFormatOption();
    if (const auto exit = run.parse(args))
        return *exit;
    const QCommandLineParser &parser = run.parser();

    if (parser.positionalArguments().size() != 1)
        return run.usageError(QStringLiteral("expected a database path"));
    // --size has no default, so a missing one is named here, before readValues() tries to read a
    // number from it.
    if (!parser.isSet(size))
        return run.usageError(QStringLiteral("--size is required"));
    if (parser.isSet(words) && parser.isSet(noWords))
        return run.usageError(QStringLiteral("--words and --no-words exclude each other"));
    // Two sets of parameters work together: `base` says which n-grams are built (corpus, size,
    // list type, true n-grams only), `p` how they are searched, filtered, grouped and sorted. The
    // path and the list type have to be the same in both.
    NgramParams base;
    NgramSearchParams p;
    base.corpus_path = p.corpus_path = parser.positionalArguments().first();
    p.search_query = parser.value(query).trimmed();
    // --words only restates the default, so --no-words alone decides; giving both was refused
    // above.
    p.search_with_words = !parser.isSet(noWords);
    // One switch sets two fields, so matching and the letter case of the tokens cannot be set
    // apart from here.
    p.search_with_case = p.use_case = parser.isSet(caseOption);
    p.search_with_regex = parser.isSet(regex);
    p.invert_order = parser.isSet(invert);
    base.only_true_ngrams = parser.isSet(trueNgrams);
    // Each entry is an option, its target and the inclusive bounds. It must run before the checks
    // below, which use the size and the number of open slots.
    if (const auto exit = run.readValues({}, {{size, base.ngram_size, 1, 25},
                                              {openSlots, p.open_slots, 0, 10},
                                              {minFreq, p.min_freq, 1, 9999},
                                              {minRange, p.min_range, 1, 99999},
                                              {precision, p.float_precision, 0, 7}}))
        return *exit;
    // Only inner tokens can be open, so size 5 allows up to 3. For size 1 the difference would be
    // -1; the max() makes it 0, so that the default of no open slots still passes.
    if (p.open_slots > std::max(base.ngram_size - 2, 0))
        return run.usageError(QStringLiteral("--open-slots must be at most the size less 2"));
    p.sort_by = parser.value(sort);
    QStringList sortKeys{QStringLiteral("type"), QStringLiteral("type_end"), QStringLiteral("freq"),
                         QStringLiteral("range")};
    // The keys cover every inner position, not just as many as there are open slots, because any
    // of them may be the open one. Size 4 with one open slot adds the keys for S1 and S2.
    if (p.open_slots > 0)
        for (int x = 1; x <= base.ngram_size - 2; ++x)
            sortKeys << QStringLiteral("S%1_ttratio").arg(x) << QStringLiteral("S%1_entropy").arg(x);
    if (!sortKeys.contains(p.sort_by))
        return run.usageError(QStringLiteral("--sort needs one of ") + sortKeys.join(QStringLiteral(", ")));

    const auto corpus = cli::open_corpus(base.corpus_path, cli::CorpusNeed::RawFiles);
    if (!corpus)
        return run.failure(corpus.errorText());
    // Keeps the corpus's order but drops the list types the n-gram lexicon does not know. The
    // default is thus the first type that both sides have, and an unsuitable one cannot be chosen.
    QStringList offered;
    for (const QString &type : corpus->list_types())
        if (NgramLexicon::list_types().contains(type))
            offered << type;
    if (const auto exit = run.readListType(listType, offered, base.list_type))
        return *exit;
    // Copied only now, because readListType() has just written the chosen type into `base`.
    p.list_types = offered;
    p.list_type = base.list_type;
    // Unlike in a search for hits, refuse_empty_query is not set: without --query all n-grams are
    // listed. The limit is the n-gram's own size, since a query word stands for one of its tokens.
    SearchGuards guards;
    guards.size_limit = base.ngram_size;
    guards.size_message = NgramTexts::kSizeWarning;
    if (const QString refused = search_guard_message(guards, p); !refused.isEmpty())
        return run.failure(refused);

    const NgramResult result = run_ngram(base, p, run.context());
    // These four columns must stay in front and in this order; the cells below are filled to
    // match, and the loop over slot columns starts at index 4.
    QStringList columns{QStringLiteral("ngram"), QStringLiteral("rank"), QStringLiteral("freq"),
                        QStringLiteral("range")};
    // Size 5 with open slots gives three inner positions with three columns each, so 4 + 9 = 13
    // columns in all. Without open slots only the first four remain.
    if (p.open_slots > 0)
        for (int x = 1; x <= base.ngram_size - 2; ++x)
            columns << QStringLiteral("S%1_types").arg(x) << QStringLiteral("S%1_entropy").arg(x)
                    << QStringLiteral("S%1_ttratio").arg(x);
    // The counts and the column names are extra members of the JSON object; they describe the
    // corpus and the search as a whole, not single rows.
    cli::RowWriter writer(run.format(), columns, QStringLiteral("rows"),
                          {{QStringLiteral("columns"), QJsonArray::fromStringList(columns)},
                           {QStringLiteral("ngram_size"), result.ngram_size},
                           {QStringLiteral("corpus_type_count"), result.corpus_type_count},
                           {QStringLiteral("corpus_token_count"), result.corpus_token_count},
                           {QStringLiteral("corpus_file_count"), result.corpus_file_count},
                           {QStringLiteral("search_type_count"), result.search_type_count},
                           {QStringLiteral("search_token_count"), result.search_token_count}});
    for (size_t i = 0; i < result.rows.size(); ++i) {
        const NgramRow &row = result.rows[i];
        QList<cli::Cell> cells{result.text(i), qint64(row.rank), row.freq, qint64(row.range)};
        // The slot cells are looked up by column name, so the header and the values cannot drift
        // apart. With four columns the loop does not run.
        for (qsizetype c = 4; c < columns.size(); ++c) {
            const QVariant value = result.value(i, columns[c]);
            // The forms of a slot are passed on as they come; entropy and ratio go through
            // realCell() to get their decimal form, or an empty field where the slot is fixed.
            cells << (columns[c].endsWith(QLatin1String("_types")) ? cli::Cell(value) : realCell(value));
        }
        writer.write(cells);
    }
    writer.finish();
    // The flag tells finish() whether anything was listed. An empty list still prints its header
    // and, as the help says, ends with status 0.
    return run.finish(!result.rows.empty());
}

const cli::CommandRegistration kRegistration({"ngrams", "print the n-grams (sequences of n tokens) of a corpus", &run});

} // namespace
