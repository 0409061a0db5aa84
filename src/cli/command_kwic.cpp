// lexoria-cli kwic: runs a KWIC search over a corpus database and prints its lines in display order.
#include "cli_command.h"
#include "search_options.h"

#include "db/corpus_schema.h"
#include "db/list_types.h"
#include "engines/kwic/kwic_engine.h"
#include "engines/kwic/kwic_labels.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char *kHelp =
    "usage: lexoria-cli kwic DB QUERY [--words|--no-words] [--case] [--regex] [--context N]\n"
    "                        [--list-type T] [--sort L1,L2,L3] [--sort-style freq|value]\n"
    "                        [--sort-option LABEL] [--sample N] [--hide-hit] [--format tsv|json]\n"
    "\n"
    "Searches QUERY in the corpus database DB as the KWIC tool does (writing and reusing the same kwic\n"
    "and kwic_info tables) and prints one line per hit in display order: doc id, file name, position of\n"
    "the hit's first token, left context, hit, right context.\n"
    "\n"
    "  --words / --no-words  whole-token matching (default: on)\n"
    "  --case                case-sensitive matching and sorting\n"
    "  --regex               QUERY is a regular expression\n"
    "  --context N           tokens of context on each side, 0 to 25 (default 10)\n"
    "  --list-type T         type, pos, headword, type+pos, ... (default: the corpus's first)\n"
    "  --sort A,B,C          the three sort levels as labels (5L..1L, C, 1R..5R, File, File ID, Row ID)\n"
    "                        or columns (L1, R0, R2, doc_id, doc_token_id, doc_file_name)\n"
    "  --sort-style S        freq (default) or value\n"
    "  --sort-option LABEL   \"Sort to right\" (default), \"Sort to left\", \"Sort center to right\",\n"
    "                        \"Sort center to left\", \"No sort\" or \"Custom\"\n"
    "  --sample N            a random sample of N hits per query string (default: all hits)\n"
    "  --hide-hit            leave the hit empty (\"Hide search term in display\")\n"
    "  --format F            tsv (default; a header line, whitespace inside fields shown as blanks)\n"
    "                        or json\n"
    "\n"
    "Exit status: 0 searched (also without hits), 1 search failed, 2 usage error.\n";

int usageError(const QString &text)
{
    cli::err(QStringLiteral("lexoria-cli kwic: %1\n\n").arg(text) + QLatin1String(kHelp));
    return cli::kExitUsage;
}

// A sort level: a search bar label or a kwic column name.
QString sortColumn(const QString &value)
{
    if (kwic_sort_labels().contains(value))
        return kwic_swap_label(value);
    return value;
}

bool isSortColumn(const QString &column, int span)
{
    static const QStringList fixed{QStringLiteral("doc_id"), QStringLiteral("doc_token_id"),
                                   QStringLiteral("doc_file_name")};
    return fixed.contains(column) || KwicLines::token_column(column, std::max(span, 25)) >= 0;
}

QString tsvField(QString text)
{
    for (QChar &c : text) {
        if (c.isSpace())
            c = u' ';
    }
    return text;
}

int run(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("help"), QStringLiteral("h")});
    const cli::SearchOptions search;
    const QCommandLineOption context(QStringLiteral("context"), QString(), QStringLiteral("N"), QStringLiteral("10"));
    const QCommandLineOption listType(QStringLiteral("list-type"), QString(), QStringLiteral("T"));
    const QCommandLineOption sort(QStringLiteral("sort"), QString(), QStringLiteral("L1,L2,L3"));
    const QCommandLineOption sortStyle(QStringLiteral("sort-style"), QString(), QStringLiteral("S"),
                                       QStringLiteral("freq"));
    const QCommandLineOption sortOption(QStringLiteral("sort-option"), QString(), QStringLiteral("LABEL"));
    const QCommandLineOption sample(QStringLiteral("sample"), QString(), QStringLiteral("N"));
    const QCommandLineOption hideHit(QStringLiteral("hide-hit"));
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("F"), QStringLiteral("tsv"));
    parser.addOptions(search.options());
    parser.addOptions({help, context, listType, sort, sortStyle, sortOption, sample, hideHit, format});
    if (!parser.parse(QStringList{QStringLiteral("kwic")} + args))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        cli::out(QLatin1String(kHelp));
        return cli::kExitOk;
    }

    KwicParams p;
    if (const QString error = search.apply(parser, p); !error.isEmpty())
        return usageError(error);
    p.hide_search_query = parser.isSet(hideHit);

    bool ok = false;
    p.span_size = parser.value(context).toInt(&ok);
    if (!ok || p.span_size < 0 || p.span_size > 25)
        return usageError(QStringLiteral("--context must be a number from 0 to 25"));
    if (parser.value(sortStyle) != QLatin1String("freq") && parser.value(sortStyle) != QLatin1String("value"))
        return usageError(QStringLiteral("--sort-style must be freq or value"));
    p.sort_style = parser.value(sortStyle);
    if (parser.isSet(sample)) {
        p.results_set = parser.value(sample).toInt(&ok);
        if (!ok || p.results_set < 1)
            return usageError(QStringLiteral("--sample must be a positive number"));
    }
    const QString outFormat = parser.value(format);
    if (outFormat != QLatin1String("tsv") && outFormat != QLatin1String("json"))
        return usageError(QStringLiteral("--format must be tsv or json"));

    // Sort boxes and option as the search bar keeps them.
    QStringList boxes = kwic_sort_boxes_for_option(kSortToRight);
    QString option = kSortToRight;
    if (parser.isSet(sortOption)) {
        option = parser.value(sortOption);
        if (!kwic_sort_options().contains(option))
            return usageError(QStringLiteral("unknown --sort-option \"%1\"").arg(option));
        if (!kwic_sort_boxes_for_option(option).isEmpty())
            boxes = kwic_sort_boxes_for_option(option);
    }
    if (parser.isSet(sort)) {
        boxes = parser.value(sort).split(QLatin1Char(','));
        if (boxes.size() != 3)
            return usageError(QStringLiteral("--sort needs three levels separated by commas"));
        if (!parser.isSet(sortOption))
            option = kwic_option_for_sort_boxes(boxes);
    }
    for (QString &box : boxes) {
        box = sortColumn(box.trimmed());
        if (!isSortColumn(box, p.span_size))
            return usageError(QStringLiteral("unknown sort level \"%1\"").arg(box));
    }
    p.sort_1 = boxes[0];
    p.sort_2 = boxes[1];
    p.sort_3 = boxes[2];
    p.sort_option = option;

    if (!QFileInfo(p.corpus_path).isFile()) {
        cli::err(QStringLiteral("lexoria-cli kwic: no database file: %1\n").arg(p.corpus_path));
        return cli::kExitFailure;
    }
    {
        auto db = Database::open(p.corpus_path, OpenMode::ReadOnly);
        auto info = db ? corpus_schema::read_corpus_info(*db) : Result<corpus_schema::CorpusInfoRow>(db.error());
        if (!info || !info->value(QStringLiteral("indexer_type")).isValid()) {
            cli::err(QStringLiteral("lexoria-cli kwic: %1 is not a corpus database\n").arg(p.corpus_path));
            return cli::kExitFailure;
        }
        p.list_types = create_list_types(info->value(QStringLiteral("indexer_type")).toString());
    }
    p.list_type = parser.isSet(listType) ? parser.value(listType).toLower() : p.list_types.value(0);
    if (!p.list_types.contains(p.list_type))
        return usageError(
            QStringLiteral("the corpus offers the list types %1").arg(p.list_types.join(QStringLiteral(", "))));

    if (p.search_query.isEmpty()) {
        cli::err(QStringLiteral("lexoria-cli kwic: No search term has been entered.\n"));
        return cli::kExitFailure;
    }
    if (!kwic_query_fits_span(p, p.span_size)) {
        cli::err(QStringLiteral("lexoria-cli kwic: ") + kKwicSpanWarning + QLatin1Char('\n'));
        return cli::kExitFailure;
    }

    RunContext ctx;
    QStringList warnings;
    ctx.onWarning = [&](const QString &text) { warnings << text; };
    const KwicLinesPtr result = run_kwic(p, ContextParams(), SQLParams(), ctx);
    for (const QString &w : warnings)
        cli::err(QStringLiteral("lexoria-cli kwic: ") + w + QLatin1Char('\n'));

    const KwicLines &lines = *result;
    // The output goes out in pieces of about a megabyte.
    const auto flushLarge = [](QString &text) {
        if (text.size() > (1 << 20)) {
            cli::out(text);
            text.clear();
        }
    };
    if (outFormat == QLatin1String("json")) {
        // QJsonDocument's indented form, written a line at a time: a document of a million lines took 1.8 GB
        // and 17 s when built whole.
        QString text = QStringLiteral("{\n    \"hit_count\": %1,\n    \"lines\": [\n").arg(lines.hit_count());
        for (int i = 0; i < lines.hit_count(); ++i) {
            const KwicLine &l = lines.lines[size_t(i)];
            const QJsonObject line{{QStringLiteral("doc_id"), l.doc_id},
                                   {QStringLiteral("file_name"), lines.file_name(i)},
                                   {QStringLiteral("position"), l.doc_token_id},
                                   {QStringLiteral("left"), lines.left_text(i)},
                                   {QStringLiteral("hit"), p.hide_search_query ? QString() : lines.hit_text(i)},
                                   {QStringLiteral("right"), lines.right_text(i)}};
            QString object = QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Indented)).trimmed();
            object.replace(QLatin1Char('\n'), QStringLiteral("\n        "));
            text += QStringLiteral("        ") + object + (i + 1 < lines.hit_count() ? ",\n" : "\n");
            flushLarge(text);
        }
        cli::out(text + QStringLiteral("    ]\n}\n"));
    } else {
        QString text = QStringLiteral("doc_id\tfile_name\tposition\tleft\thit\tright\n");
        for (int i = 0; i < lines.hit_count(); ++i) {
            const KwicLine &l = lines.lines[size_t(i)];
            text += QString::number(l.doc_id) + QLatin1Char('\t') + tsvField(lines.file_name(i)) + QLatin1Char('\t')
                    + QString::number(l.doc_token_id) + QLatin1Char('\t') + tsvField(lines.left_text(i))
                    + QLatin1Char('\t') + (p.hide_search_query ? QString() : tsvField(lines.hit_text(i)))
                    + QLatin1Char('\t') + tsvField(lines.right_text(i)) + QLatin1Char('\n');
            flushLarge(text);
        }
        cli::out(text);
    }
    if (lines.hit_count() == 0 && warnings.isEmpty())
        cli::err(QStringLiteral("No hits found!\n"));
    return warnings.isEmpty() ? cli::kExitOk : cli::kExitFailure;
}

const cli::CommandRegistration kRegistration({"kwic", "search a corpus and print concordance lines", &run});

} // namespace
