// lexoria-cli wordcloud: lays out a word cloud of a frequency list of a corpus, writes it as PNG or SVG and
// prints the placed words as TSV or JSON.
#include "cli_command.h"
#include "delegated_commands.h"
#include "command_run.h"

#include "db/database.h"
#include "engines/cluster/cluster_engine.h"
#include "engines/collocate/collocate_engine.h"
#include "engines/keyword/keyword_corpora.h"
#include "engines/keyword/keyword_engine.h"
#include "engines/ngram/ngram_engine.h"
#include "engines/wordlist/wordlist_engine.h"
#include "settings/tool_settings.h"
#include "wordcloud/colormaps.h"
#include "wordcloud/font_files.h"
#include "wordcloud/mask_image.h"
#include "wordcloud/word_cloud.h"
#include "wordcloud/word_weights.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

namespace {

// What a source is given.
struct SourceInput {
    // Opened with AnyCorpus, so a source may rely on the info row but not on the corpus being
    // built from text files.
    cli::Corpus corpus;
    // Empty when the option was not given; only the keyword source reads it.
    QString reference; // --reference
    // Already trimmed by run(), and empty when the option was not given.
    QString query;     // --query
};

// A source's words and weights, or the reason it has none; its engine's warnings go through `run`.
using SourceWeights = Result<std::vector<WordWeight>> (*)(const SourceInput &, cli::CommandRun &);

// The list type's first column and the frequency of every row of a word list.
Result<std::vector<WordWeight>> wordlistWeights(const SourceInput &in, cli::CommandRun &run)
{
    // Both branches fill the same result type, so one loop turns either into weights. Which engine
    // runs depends on the corpus format, since some formats hold a ready-made word list.
    WordListResult result;
    if (reads_stored_word_list(in.corpus.format())) {
        result = run_wordlist_ref({in.corpus.path}, {}, run.context());
    } else {
        WordListParams p;
        p.corpus_path = in.corpus.path;
        p.search_query = in.query;
        p.corpus_format = in.corpus.format();
        p.list_type = QStringLiteral("type");
        result = run_wordlist(p, {}, {}, run.context());
    }
    std::vector<WordWeight> out;
    // value(0) yields an empty word, not an access out of range, for a row without columns.
    for (std::size_t i = 0; i < result.rows.size(); ++i)
        out.push_back({result.rows[i].values.value(0), double(result.rows[i].freq)});
    return out;
}

// The form and the target frequency of every positive keyword against --reference.
Result<std::vector<WordWeight>> keywordWeights(const SourceInput &in, cli::CommandRun &run)
{
    // Tested before any database is opened, so a forgotten option is reported as such and not as
    // an unreadable path.
    if (in.reference.isEmpty())
        return Error{ErrorCode::Failed, kNoReferenceMessage};
    KeywordListParams p;
    p.corpus_path = in.corpus.path;
    p.ref_corpus_path = in.reference;
    p.search_query = in.query;
    // Index 0 is the target corpus and index 1 the reference; the loop and the list type choice
    // below rely on that order.
    KeywordCorpus corpora[2];
    for (int i = 0; i < 2; ++i) {
        const QString &path = i == 0 ? p.corpus_path : p.ref_corpus_path;
        // This corpus lives only inside the if and gives way to the one read further down. The
        // check comes first so that its own error text reaches the user before the more general
        // messages below.
        if (const auto corpus = cli::open_corpus(path, cli::CorpusNeed::AnyCorpus); !corpus)
            return corpus.error();
        // The handle belongs to one pass of the loop, so neither database object is still around
        // when run_keywordlist starts on the same two paths.
        auto db = Database::open(path, OpenMode::ReadOnly);
        if (!db)
            return Error{ErrorCode::Failed,
                         QStringLiteral("%1 is not a corpus database: %2").arg(path, db.errorText())};
        auto corpus = read_keyword_corpus(*db);
        if (!corpus)
            return Error{ErrorCode::Failed,
                         QStringLiteral("%1 is not a corpus database: %2").arg(path, corpus.errorText())};
        corpora[i] = *corpus;
    }
    // Takes the first type found for the pair of corpora. If there is none, value(0) is an empty
    // string, and the guard sees it before the engine does.
    p.list_type = keyword_list_types(corpora[0], corpora[1]).value(0);
    if (const QString guard = keyword_guard_message(false, p.corpus_path, p.ref_corpus_path, p.list_type);
        !guard.isEmpty())
        return Error{ErrorCode::Failed, guard};
    const std::optional<KeywordListResult> result = run_keywordlist(p, {}, {}, run.context());
    std::vector<WordWeight> out;
    // Testing result inside the loop condition turns a run without a result into an empty list,
    // which run() then reports as having no data to plot.
    for (std::size_t i = 0; result && i < result->rows.size(); ++i)
        out.push_back({result->value(i, QStringLiteral("type")).toString(),
                       result->value(i, QStringLiteral("freq_tar")).toDouble()});
    return out;
}

// A search over tokens needs a search text: the tools' guard.
Result<QString> searchText(const SourceInput &in)
{
    // Only the test trims: a query of blanks is refused, but any other query is returned exactly
    // as it came.
    if (in.query.trimmed().isEmpty())
        return Error{ErrorCode::Failed, QStringLiteral("No search term has been entered.")};
    return in.query;
}

// Every collocate of --query with its window frequency (FreqLR), under the Collocate tool's defaults.
Result<std::vector<WordWeight>> collocateWeights(const SourceInput &in, cli::CommandRun &run)
{
    // Refuses an empty query before the engine is set up; the error goes back unchanged and run()
    // prints it.
    auto query = searchText(in);
    if (!query)
        return query.error();
    CollocateParams p;
    p.corpus_path = in.corpus.path;
    p.corpus_format = in.corpus.format();
    p.search_query = *query;
    // The words of the cloud are plain forms, so the type column is both the chosen list type and
    // the only one requested.
    p.list_type = QStringLiteral("type");
    p.list_types = {p.list_type};
    const std::optional<CollocateResult> result = run_collocate(p, {}, {}, run.context());
    std::vector<WordWeight> out;
    // As with the keywords, a missing result gives an empty list and not an error of its own.
    for (std::size_t i = 0; result && i < result->rows.size(); ++i)
        out.push_back({result->rows[i].type, double(result->rows[i].freq_lr)});
    return out;
}

// Every cluster of --query (its words joined by blanks) with its frequency, under the Cluster tool's defaults.
Result<std::vector<WordWeight>> clusterWeights(const SourceInput &in, cli::CommandRun &run)
{
    auto query = searchText(in);
    if (!query)
        return query.error();
    ClusterParams p;
    p.corpus_path = in.corpus.path;
    p.search_query = *query;
    const ClusterResult result = run_cluster(p, {}, {}, run.context());
    std::vector<WordWeight> out;
    // A cluster's words arrive as separate texts and must become one cloud entry: "of" and "the"
    // are joined to "of the".
    for (const ClusterRow &row : result.rows)
        out.push_back({row.texts.join(QLatin1Char(' ')), double(row.freq)});
    return out;
}

// Every bigram (restricted by --query when one is given) with its frequency, under the N-Gram tool's defaults.
Result<std::vector<WordWeight>> ngramWeights(const SourceInput &in, cli::CommandRun &run)
{
    // The engine takes two records, the list settings and the search that narrows it, and both
    // need the path. The query may be empty here, so searchText() is not called.
    NgramParams base;
    base.corpus_path = in.corpus.path;
    NgramSearchParams search;
    search.corpus_path = in.corpus.path;
    search.search_query = in.query;
    const NgramResult result = run_ngram(base, search, run.context());
    std::vector<WordWeight> out;
    // Goes by index because the text of a row is asked from the result by row number, while the
    // frequency sits in the row.
    for (std::size_t i = 0; i < result.rows.size(); ++i)
        out.push_back({result.text(i), double(result.rows[i].freq)});
    return out;
}

// The sources in the order --help lists them.
struct Source {
    // Compared exactly with the value of --from and also shown in its error message.
    const char *name;
    SourceWeights weights;
};
// run() builds the list in its error message from this table, but the help text spells the sources
// out by hand. A new source needs an entry in both, and its name must differ from the others
// because the last match would win.
const Source kSources[] = {
    {"wordlist", &wordlistWeights}, {"keywords", &keywordWeights}, {"collocates", &collocateWeights},
    {"ngrams", &ngramWeights},      {"clusters", &clusterWeights},
};

QString help()
{
    return QStringLiteral(
               "usage: lexoria-cli wordcloud DB --out FILE.png|FILE.svg [--from SOURCE] [--reference DB]\n"
               "                            [--query Q] [--width W] [--height H] [--max-words N] [--font NAME]\n"
               "                            [--colormap NAME] [--mask FILE] [--seed N] [--no-log]\n"
               "                            [--format tsv|json]\n"
               "\n"
               "Lays out a word cloud of a frequency list of the corpus DB as the Wordcloud tool does (with its\n"
               "defaults), writes it to FILE (PNG, or SVG text) and prints the placed words, largest first.\n"
               "\n"
               "  --out FILE       the image to write, ending in .png or .svg\n"
               "  --from SOURCE    the words and weights (default wordlist): wordlist (form and frequency),\n"
               "                   keywords (form and target frequency of the keywords against --reference),\n"
               "                   collocates (each collocate of --query and its window frequency), ngrams\n"
               "                   (each bigram, restricted by --query when given, and its frequency),\n"
               "                   clusters (each two-word cluster with --query on its left, and its frequency)\n"
               "  --reference DB   the reference corpus of --from keywords\n"
               "  --query Q        the search text of the source's list\n"
               "  --width W, --height H   canvas size in pixels, 1 to 9999 (default 600 x 300)\n"
               "  --max-words N    words in the cloud, 1 to 9999 (default 200)\n"
               "  --font NAME      the first installed TrueType font whose family contains NAME (default\n"
               "                   \"Arial\"; without one the system's fixed-pitch font)\n"
               "  --colormap NAME  colour map (default cividis): ")
           +
           [] {
               // The names are collected when the help is built, so a colour map added to
               // colormaps() shows up without a change to the text.
               QStringList names;
               for (const ColorMap &map : colormaps())
                   names << map.name;
               return names.join(QStringLiteral(", "));
           }()
           + QStringLiteral(
               "\n"
               "  --mask FILE      a .png or .svg mask: words stay off its white pixels (an SVG is drawn at the\n"
               "                   canvas size, its black shape the drawing area); a PNG sets the canvas size\n"
               "  --seed N         a whole number: the same seed and input give the same image, byte for byte\n"
               "  --no-log         weights as they are (default: 1 + log2 of each weight)\n"
               "\n"
               "Columns: word, weight (relative to the largest), font_size, x, y (left and top of the word's\n"
               "box), orientation (horizontal or vertical), color.\n")
           + QLatin1String(cli::kTsvHelp) + QLatin1String(cli::kJsonHelp)
           + QStringLiteral(
               "Exit status: 0 written, 1 no cloud could be made (the reason on stderr), 2 usage "
               "error.\n");
}

// Works from cheap checks to costly steps: option values first, then corpus, mask and font, and
// only then the source's engine and the layout. The image is written before the word table is
// printed, so a failed write leaves no rows on standard output. Wrong options return the usage
// code; whatever goes wrong from the corpus on returns the failure code.
int run(const QStringList &args)
{
    cli::CommandRun run("wordcloud", help());
    // Supplies the option defaults and the settings without an option, so both follow the same
    // record as the tool.
    const WordcloudControllers defaults;
    const QCommandLineOption out = cli::value_option("out", "FILE");
    const QCommandLineOption from = cli::value_option("from", "SOURCE", QStringLiteral("wordlist"));
    const QCommandLineOption reference = cli::value_option("reference", "DB");
    const QCommandLineOption query = cli::value_option("query", "Q");
    // The default is turned into text because Qt keeps option values as strings; it passes the
    // same range check below as a typed number.
    const QCommandLineOption width = cli::value_option("width", "W", QString::number(defaults.spinBoxWidth));
    const QCommandLineOption height = cli::value_option("height", "H", QString::number(defaults.spinBoxHeight));
    const QCommandLineOption maxWords = cli::value_option("max-words", "N", QString::number(defaults.spinBoxMaxWords));
    const QCommandLineOption font = cli::value_option("font", "NAME", defaults.fontComboBox);
    const QCommandLineOption colormap = cli::value_option("colormap", "NAME", defaults.comboBoxColorTheme);
    const QCommandLineOption mask = cli::value_option("mask", "FILE");
    const QCommandLineOption seed = cli::value_option("seed", "N");
    const QCommandLineOption noLog(QStringLiteral("no-log"));
    run.addOptions({out, from, reference, query, width, height, maxWords, font, colormap, mask, seed, noLog});
    run.addFormatOption();
    if (const auto exit = run.parse(args))
        return *exit;
    const QCommandLineParser &parser = run.parser();

    if (parser.positionalArguments().size() != 1)
        return run.usageError(QStringLiteral("expected a database path"));
    const QString outPath = parser.value(out);
    // Takes what follows the last dot, in lower case: cloud.final.SVG gives "svg". A missing --out
    // has an empty suffix and is refused by the same test, so there is no separate check for it.
    const QString suffix = QFileInfo(outPath).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        return run.usageError(QStringLiteral("--out needs a file name ending in .png or .svg"));
    const Source *source = nullptr;
    QStringList sourceNames;
    // Runs on after a match, since the error message needs the whole list of names. The pointer
    // refers to the static table and stays valid for the call further down.
    for (const Source &s : kSources) {
        sourceNames << QLatin1String(s.name);
        if (parser.value(from) == QLatin1String(s.name))
            source = &s;
    }
    if (!source)
        return run.usageError(QStringLiteral("--from needs one of ") + sourceNames.join(QStringLiteral(", ")));
    // The message can say "listed below" because usageError prints the help, with the colour map
    // names, right after it.
    if (!find_colormap(parser.value(colormap)))
        return run.usageError(QStringLiteral("--colormap needs one of the names listed below"));

    WordCloudParams params;
    // Ties each option to the field it fills. The references let the loop write straight into
    // params, even though the array itself is const.
    const struct {
        const QCommandLineOption &option;
        int &value;
    } numbers[] = {{width, params.width}, {height, params.height}, {maxWords, params.max_words}};
    for (const auto &n : numbers) {
        bool ok = false;
        n.value = parser.value(n.option).toInt(&ok);
        // Tests the conversion as well as the range: "12.5" leaves ok false, while "0" and "10000"
        // parse but lie outside 1 to 9999.
        if (!ok || n.value < 1 || n.value > 9999)
            return run.usageError(QStringLiteral("--%1 needs a whole number from 1 to 9999").arg(n.option.names()[0]));
    }
    // Without the option random_state keeps the default of WordCloudParams. The value is read as
    // an unsigned 64-bit number, so a negative one fails the conversion.
    if (parser.isSet(seed)) {
        bool ok = false;
        params.random_state = parser.value(seed).toULongLong(&ok);
        if (!ok)
            return run.usageError(QStringLiteral("--seed needs a whole number of at least 0"));
    }
    // The Wordcloud tool's defaults.
    params.prefer_horizontal = defaults.doubleSpinBoxHVRatio;
    params.min_font_size = defaults.spinBoxFontMinSize;
    params.max_font_size = defaults.spinBoxFontMaxSize;
    // The setting is stored as the choice in a combo box and has to be turned into the number the
    // layout works with.
    params.relative_scaling = scaling_factor(defaults.comboBoxScalingFactor);
    // Already known to exist, because find_colormap accepted the same value above.
    params.colormap = parser.value(colormap);
    params.color_range = defaults.comboBoxColorRange;
    params.background_color = defaults.labelBackgroundColorSetting;
    params.mode = QStringLiteral("RGBA");
    params.allow_squeezing = defaults.checkBoxAllowSqueezing;
    params.repeat = defaults.checkBoxUseRepeat;

    // AnyCorpus is enough, as the word list source can also read a stored list; the sources that
    // search do not get a stricter check here.
    const auto corpus = cli::open_corpus(parser.positionalArguments().first(), cli::CorpusNeed::AnyCorpus);
    if (!corpus)
        return run.failure(corpus.errorText());
    if (parser.isSet(mask)) {
        // Needs the final width and height, because an SVG mask is drawn at the canvas size; the
        // numbers must therefore be read before this.
        auto image = load_mask(parser.value(mask), params.width, params.height);
        if (!image)
            return run.failure(image.errorText());
        params.mask = *image;
    }
    // Kept for the rest of the function: the layout needs the path now, and the JSON output names
    // the family at the end.
    const auto chosenFont = choose_font_file(parser.value(font));
    if (!chosenFont)
        return run.failure(chosenFont.errorText());
    params.font_path = chosenFont->path;

    // Passes run along so that warnings of the source's engine are printed and counted. They do
    // not stop the command here, but finish() will see them.
    auto weights = source->weights({corpus.value(), parser.value(reference), parser.value(query).trimmed()}, run);
    if (!weights)
        return run.failure(weights.errorText());
    // Log scaling narrows the gap between frequent and rare words: by 1 + log2, weights 8 and 1
    // become 4 and 1. With --no-log they stay at 8 and 1.
    std::vector<WordWeight> words = parser.isSet(noLog) ? *weights : log_scaled(*weights);
    // A source can succeed without yielding a single word, for instance when its search finds
    // nothing, so this case needs its own message before the layout starts.
    if (words.empty())
        return run.failure(QStringLiteral("No data is available to plot."));

    // The cloud is built from params as they stand here, so the mask, the font and the settings
    // above must be filled in first.
    WordCloud cloud(params);
    if (const Status laid = cloud.generate_from_frequencies(words); !laid)
        return run.failure(laid.errorText());
    // The suffix was limited to two values above, so the other branch means PNG. SVG arrives as
    // text and is written here, whereas to_file() writes the PNG itself.
    if (suffix == QLatin1String("svg")) {
        auto svg = cloud.to_svg();
        if (!svg)
            return run.failure(svg.errorText());
        QFile file(outPath);
        // QFile buffers its output, so a full disk may show only at flush(); without that call the
        // command could report success for an incomplete file. The chain stops at the first step
        // that fails, and errorString() then describes it.
        if (!file.open(QIODevice::WriteOnly) || file.write(svg->toUtf8()) < 0 || !file.flush())
            return run.failure(
                QStringLiteral("The image could not be written to %1: %2").arg(outPath, file.errorString()));
    } else if (const Status saved = cloud.to_file(outPath); !saved) {
        return run.failure(saved.errorText());
    }

    // Used both as the writer's header and as the "columns" entry of the JSON object, so the two
    // cannot drift apart. The cells written below follow this order.
    const QStringList columns = {QStringLiteral("word"), QStringLiteral("weight"), QStringLiteral("font_size"),
                                 QStringLiteral("x"),    QStringLiteral("y"),      QStringLiteral("orientation"),
                                 QStringLiteral("color")};
    // Width and height come from the cloud and not from the options, because a PNG mask sets the
    // canvas size in place of --width and --height.
    cli::RowWriter writer(run.format(), columns, QStringLiteral("words"),
                          {{QStringLiteral("columns"), QJsonArray::fromStringList(columns)},
                           {QStringLiteral("image"), outPath},
                           {QStringLiteral("width"), cloud.width()},
                           {QStringLiteral("height"), cloud.height()},
                           {QStringLiteral("font"), chosenFont->family}});
    for (const LayoutEntry &entry : cloud.layout_()) {
        // x is the entry's column and y its row, in that order. The weight is whole in JSON and
        // has six significant digits in TSV: 0.123456789 is printed as 0.123457.
        writer.write(
            {entry.word, cli::Cell(QJsonValue(entry.weight), QString::number(entry.weight, 'g', 6)),
             qint64(entry.font_size), qint64(entry.column), qint64(entry.row),
             entry.orientation == Orientation::Rotated ? QStringLiteral("vertical") : QStringLiteral("horizontal"),
             entry.color.name(QColor::HexRgb)});
    }
    writer.finish();
    // An engine warning makes this the failure code even though the image and the rows have been
    // written by now.
    return run.finish();
}

const cli::CommandRegistration kRegistration({"wordcloud", cli::delegated_summary("wordcloud"), &run, true});

} // namespace
