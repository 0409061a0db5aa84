// lexoria-cli plot: runs a plot search over a corpus database and prints one row per document.
#include "cli_command.h"
#include "search_options.h"

#include "db/database.h"
#include "engines/plot/plot_engine.h"
#include "engines/plot/plot_values.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char *kHelp =
    "usage: lexoria-cli plot DB QUERY [--bins N] [--measure M] [--words|--no-words] [--case] [--regex]\n"
    "                        [--show-all] [--sort KEY] [--invert] [--format tsv|json]\n"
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
    "  --format F            tsv (default; a header line) or json\n"
    "\n"
    "Exit status: 0 searched (also without hits), 1 search failed, 2 usage error.\n";

int usageError(const QString &text)
{
    cli::err(QStringLiteral("lexoria-cli plot: %1\n\n").arg(text) + QLatin1String(kHelp));
    return cli::kExitUsage;
}

QList<PlotRange> allRanges(const QString &plotValues)
{
    QList<PlotRange> out;
    for (const PlotEntry &entry : parse_plot_values(plotValues))
        out << entry.ranges;
    return out;
}

QString number(double value) { return QString::number(value, 'f', 3); }

int run(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("help"), QStringLiteral("h")});
    const cli::SearchOptions search;
    const QCommandLineOption bins(QStringLiteral("bins"), QString(), QStringLiteral("N"), QStringLiteral("10"));
    const QCommandLineOption measure(QStringLiteral("measure"), QString(), QStringLiteral("M"), kJuillandsD);
    const QCommandLineOption showAll(QStringLiteral("show-all"));
    const QCommandLineOption sort(QStringLiteral("sort"), QString(), QStringLiteral("KEY"),
                                  QStringLiteral("Dispersion"));
    const QCommandLineOption invert(QStringLiteral("invert"));
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("F"), QStringLiteral("tsv"));
    parser.addOptions(search.options());
    parser.addOptions({help, bins, measure, showAll, sort, invert, format});
    if (!parser.parse(QStringList{QStringLiteral("plot")} + args))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        cli::out(QLatin1String(kHelp));
        return cli::kExitOk;
    }

    PlotParams p;
    if (const QString error = search.apply(parser, p); !error.isEmpty())
        return usageError(error);
    p.show_all = parser.isSet(showAll);
    bool ok = false;
    p.bin_size = parser.value(bins).toInt(&ok);
    if (!ok || p.bin_size < 1)
        return usageError(QStringLiteral("--bins must be a number of at least 1"));
    p.disp_measure = parser.value(measure);
    if (!plot_dispersion_measures().contains(p.disp_measure))
        return usageError(QStringLiteral("unknown --measure \"%1\"").arg(p.disp_measure));
    PlotOrderParams order{parser.value(sort), parser.isSet(invert)};
    if (!plot_sort_keys().contains(order.sort_by))
        return usageError(QStringLiteral("unknown --sort key \"%1\"").arg(order.sort_by));
    const QString outFormat = parser.value(format);
    if (outFormat != QLatin1String("tsv") && outFormat != QLatin1String("json"))
        return usageError(QStringLiteral("--format must be tsv or json"));

    if (!QFileInfo(p.corpus_path).isFile()) {
        cli::err(QStringLiteral("lexoria-cli plot: no database file: %1\n").arg(p.corpus_path));
        return cli::kExitFailure;
    }
    {
        auto db = Database::open(p.corpus_path, OpenMode::ReadOnly);
        if (!db || !db->tableExists(QStringLiteral("docs")) || !db->tableExists(QStringLiteral("corpus"))) {
            cli::err(QStringLiteral("lexoria-cli plot: %1 is not a raw-files corpus database\n").arg(p.corpus_path));
            return cli::kExitFailure;
        }
    }
    if (p.search_query.isEmpty()) {
        cli::err(QStringLiteral("lexoria-cli plot: No search term has been entered.\n"));
        return cli::kExitFailure;
    }

    RunContext ctx;
    QStringList warnings;
    ctx.onWarning = [&](const QString &text) { warnings << text; };
    const PlotResult result = run_plot(p, ContextParams(), SQLParams(), order, ctx);
    for (const QString &w : warnings)
        cli::err(QStringLiteral("lexoria-cli plot: ") + w + QLatin1Char('\n'));

    if (outFormat == QLatin1String("json")) {
        QJsonArray rows;
        for (const PlotRow &r : result.rows) {
            QJsonArray hits;
            for (const PlotRange &range : allRanges(r.plot_values))
                hits.append(QJsonArray{range.start, range.end});
            rows.append(QJsonObject{{QStringLiteral("doc_id"), r.doc_id},
                                    {QStringLiteral("file_name"), r.path},
                                    {QStringLiteral("tokens"), r.token_count},
                                    {QStringLiteral("freq"), r.freq},
                                    {QStringLiteral("norm_freq"), r.norm_freq},
                                    {QStringLiteral("dispersion"), r.dispersion},
                                    {QStringLiteral("hits"), hits}});
        }
        cli::out(
            QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("freq"), result.freq},
                                                        {QStringLiteral("files_with_hits"), result.files_with_hits},
                                                        {QStringLiteral("measure"), p.disp_measure},
                                                        {QStringLiteral("rows"), rows}})
                                  .toJson(QJsonDocument::Indented)));
    } else {
        QString text = QStringLiteral("doc_id\tfile_name\ttokens\tfreq\tnorm_freq\tdispersion\thits\n");
        for (const PlotRow &r : result.rows) {
            text += QString::number(r.doc_id) + QLatin1Char('\t') + QString(r.path).replace(QLatin1Char('\t'), u' ')
                    + QLatin1Char('\t') + QString::number(r.token_count) + QLatin1Char('\t') + QString::number(r.freq)
                    + QLatin1Char('\t') + number(r.norm_freq) + QLatin1Char('\t') + number(r.dispersion)
                    + QLatin1Char('\t') + plot_ranges_text(allRanges(r.plot_values)) + QLatin1Char('\n');
        }
        cli::out(text);
    }
    if (result.files_with_hits == 0 && warnings.isEmpty())
        cli::err(QStringLiteral("No hits found!\n"));
    return warnings.isEmpty() ? cli::kExitOk : cli::kExitFailure;
}

const cli::CommandRegistration kRegistration({"plot", "search a corpus and print where the hits fall in each file",
                                              &run});

} // namespace
