// lexoria-cli wordlist: prints the word list of a corpus (frequency and range of every form) as TSV or JSON.
#include "cli_command.h"

#include "db/database.h"
#include "engines/wordlist/wordlist_engine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char *kHelp =
    "usage: lexoria-cli wordlist DB [--list-type T] [--case] [--min-freq N] [--min-range N]\n"
    "                           [--sort type|type_end|pos|headword|freq|range] [--invert]\n"
    "                           [--query Q] [--format tsv|json]\n"
    "\n"
    "Lists every word form of the corpus DB with its rank, frequency and range (number of\n"
    "documents), as the Word tool does. --list-type chooses what a row stands for (type,\n"
    "type+pos, type+[pos], headword+[type], ...; default type); --case keeps letter case;\n"
    "--query restricts the list to the forms a search text matches. A corpus built from a word\n"
    "list is printed as stored (search and minimums do not apply). The list is cached in DB.\n"
    "TSV: a header line, then one line per row (tabs, line breaks and backslashes escaped as\n"
    "\\t, \\n and \\\\). JSON: an object with the corpus counts and the rows.\n"
    "Exit status: 0 printed, 1 the list could not be made (the reason on stderr), 2 usage error.\n";

QString tsvField(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return text;
}

struct Options {
    QString db;
    WordListParams params;
    QString format = QStringLiteral("tsv");
};

// Parses the arguments; returns an error text for a usage error.
QString parseOptions(const QStringList &args, Options &o)
{
    static const QStringList kSortKeys = {"type", "type_end", "pos", "headword", "freq", "range"};
    o.params.list_type = QStringLiteral("type");
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        auto value = [&](QString &out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        auto number = [&](int &out) {
            QString text;
            bool ok = false;
            if (value(text))
                out = text.toInt(&ok);
            return ok && out >= 1;
        };
        if (a == "--case") {
            o.params.search_with_case = true;
        } else if (a == "--invert") {
            o.params.invert_order = true;
        } else if (a == "--list-type") {
            if (!value(o.params.list_type))
                return "--list-type needs a value";
            o.params.list_type = o.params.list_type.toLower();
        } else if (a == "--min-freq") {
            if (!number(o.params.min_freq))
                return "--min-freq needs a whole number of at least 1";
        } else if (a == "--min-range") {
            if (!number(o.params.min_range))
                return "--min-range needs a whole number of at least 1";
        } else if (a == "--sort") {
            if (!value(o.params.sort_by) || !kSortKeys.contains(o.params.sort_by))
                return "--sort needs one of " + kSortKeys.join(", ");
        } else if (a == "--query") {
            if (!value(o.params.search_query))
                return "--query needs a value";
            o.params.search_query = o.params.search_query.trimmed();
        } else if (a == "--format") {
            if (!value(o.format) || (o.format != "tsv" && o.format != "json"))
                return "--format needs tsv or json";
        } else if (a.startsWith(QLatin1Char('-')) || !o.db.isEmpty()) {
            return "unexpected argument " + a;
        } else {
            o.db = a;
        }
    }
    return o.db.isEmpty() ? QStringLiteral("expected a database path") : QString();
}

QString printTsv(const WordListResult &r)
{
    QString text = r.columns.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const WordListRow &row : r.rows) {
        QStringList cells;
        for (const QString &v : row.values)
            cells << tsvField(v);
        cells << QString::number(row.rank) << QString::number(row.freq) << QString::number(row.range);
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

QString printJson(const WordListResult &r)
{
    QJsonArray rows;
    for (size_t i = 0; i < r.rows.size(); ++i) {
        QJsonObject row;
        for (const QString &column : r.columns)
            row.insert(column, QJsonValue::fromVariant(r.value(i, column)));
        rows.append(row);
    }
    QJsonObject root{{"columns", QJsonArray::fromStringList(r.columns)},
                     {"corpus_type_count", r.corpus_type_count},
                     {"corpus_token_count", r.corpus_token_count},
                     {"corpus_file_count", r.corpus_file_count},
                     {"type_count", r.type_count},
                     {"token_count", r.token_count},
                     {"rows", rows}};
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

int run(const QStringList &args)
{
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        cli::out(QLatin1String(kHelp));
        return cli::kExitOk;
    }
    Options o;
    if (const QString problem = parseOptions(args, o); !problem.isEmpty()) {
        cli::err("lexoria-cli wordlist: " + problem + "\n\n" + QLatin1String(kHelp));
        return cli::kExitUsage;
    }
    QString format;
    {
        auto db = Database::open(o.db, OpenMode::ReadOnly);
        if (!db) {
            cli::err(QStringLiteral("lexoria-cli wordlist: %1: %2\n").arg(o.db, db.errorText()));
            return cli::kExitFailure;
        }
        auto value = db->scalar("SELECT format FROM corpus_info LIMIT 1");
        if (!value) {
            cli::err(
                QStringLiteral("lexoria-cli wordlist: %1 is not a corpus database: %2\n").arg(o.db, value.errorText()));
            return cli::kExitFailure;
        }
        format = value->toString();
    }
    QStringList warnings;
    RunContext ctx;
    ctx.onWarning = [&](const QString &w) { warnings << w; };
    o.params.corpus_path = o.db;
    o.params.corpus_format = format;
    WordListResult result;
    if (format == QLatin1String("word_list")) {
        WordListRefSort sort;
        sort.sort_by = o.params.sort_by;
        sort.invert_order = o.params.invert_order;
        sort.list_type = o.params.list_type;
        result = run_wordlist_ref({o.db}, sort, ctx);
    } else {
        result = run_wordlist(o.params, {}, {}, ctx);
    }
    if (!warnings.isEmpty()) {
        cli::err("lexoria-cli wordlist: " + warnings.join("\n") + "\n");
        return cli::kExitFailure;
    }
    cli::out(o.format == "json" ? printJson(result) : printTsv(result));
    return cli::kExitOk;
}

const cli::CommandRegistration kRegistration({"wordlist", "print the word list (frequency and range) of a corpus",
                                              &run});

} // namespace
