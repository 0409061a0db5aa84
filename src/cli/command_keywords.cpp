// lexoria-cli keywords: prints the keyword list of a target corpus against a reference corpus as TSV or JSON.
#include "cli_command.h"

#include "db/database.h"
#include "engines/keyword/keyword_corpora.h"
#include "engines/keyword/keyword_engine.h"
#include "engines/keyword/keyword_sort.h"
#include "engines/wordlist/wordlist_list_type.h"
#include "stats/measures.h"
#include "stats/thresholds.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

const char *kHelp =
    "usage: lexoria-cli keywords TARGET.db REFERENCE.db [--list-type T] [--measure M] [--effect E]\n"
    "                            [--threshold T] [--effect-threshold T] [--negative] [--min-freq N]\n"
    "                            [--min-range N] [--query Q] [--sort KEY] [--invert] [--precision N]\n"
    "                            [--format tsv|json]\n"
    "\n"
    "Compares the word list of the corpus TARGET.db with that of REFERENCE.db as the Keyword tool does\n"
    "and prints the forms unusually frequent in the target (positive keywords), or with --negative those\n"
    "unusually rare there, with their rank, frequencies, ranges, keyness and effect size. The list is\n"
    "written to TARGET.db as keywordlist and keywordlist_info; both word lists are cached in their corpora.\n"
    "\n"
    "  --list-type T         a list type both corpora offer (type, type+pos, type+[pos], ...; default: the\n"
    "                        first of them)\n"
    "  --measure M           keyness measure as the Keyword tool names it (default \"Log-Likelihood (4-term)\"):\n"
    "%1\n"
    "  --effect E            effect-size measure (default \"Dice\"):\n"
    "%2\n"
    "  --threshold T         significance threshold (default \"p<0.05 (3.84 with Bonferroni)\"):\n"
    "%3\n"
    "  --effect-threshold T  effect-size threshold (default \"All values\"):\n"
    "%4\n"
    "  --negative            list negative keywords instead of positive ones\n"
    "  --min-freq N          leave out forms seen fewer than N times in a corpus (default 1)\n"
    "  --min-range N         leave out forms found in fewer than N files of a corpus (default 1)\n"
    "  --query Q             compare only the forms a search text matches (in both corpora)\n"
    "  --sort KEY            the order of the rows (default likelihood):\n"
    "%5\n"
    "  --invert              reverse the sort direction\n"
    "  --precision N         decimals of keyness and effect size, 0 to 7 (default 3)\n"
    "  --format F            tsv (default: a header line, then one line per row; tabs, line breaks and\n"
    "                        backslashes in a field escaped as \\t, \\n and \\\\) or json (an object with the\n"
    "                        counts and the rows; an infinite or undefined value is null)\n"
    "\n"
    "Exit status: 0 printed (also an empty list), 1 the list could not be made (the reason on stderr),\n"
    "2 usage error.\n";

// The names a value may take, quoted and wrapped under the option's description.
QString names(const QStringList &labels, bool quoted = true)
{
    QString text;
    QString line = QStringLiteral("                        ");
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const QString name = (quoted ? QLatin1Char('"') + labels[i] + QLatin1Char('"') : labels[i])
                             + (i + 1 < labels.size() ? QStringLiteral(",") : QString());
        if (line.size() + name.size() + 1 > 100) {
            text += line + QLatin1Char('\n');
            line = QStringLiteral("                        ");
        }
        line += (line.trimmed().isEmpty() ? QString() : QStringLiteral(" ")) + name;
    }
    return text + line;
}

QString help()
{
    return QString::fromLatin1(kHelp).arg(names(keyword_likelihood_labels()), names(effect_size_labels()),
                                          names(likelihood_threshold_labels()), names(effect_threshold_labels()),
                                          names(keyword_sort_keys(), false));
}

QString tsvField(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return text;
}

struct Options {
    QString target;
    QString reference;
    KeywordListParams params;
    QString format = QStringLiteral("tsv");
};

// Parses the arguments; returns an error text for a usage error.
QString parseOptions(const QStringList &args, Options &o)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        auto value = [&](QString &out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        auto number = [&](int &out, int lowest, int highest) {
            QString text;
            bool ok = false;
            if (value(text))
                out = text.toInt(&ok);
            return ok && out >= lowest && out <= highest;
        };
        auto label = [&](QString &out, const QStringList &labels) { return value(out) && labels.contains(out); };
        if (a == "--negative") {
            o.params.show_negative_keywords = true;
        } else if (a == "--invert") {
            o.params.invert_order = true;
        } else if (a == "--list-type") {
            if (!value(o.params.list_type))
                return "--list-type needs a value";
            o.params.list_type = o.params.list_type.toLower();
        } else if (a == "--measure") {
            if (!label(o.params.keyword_measure, keyword_likelihood_labels()))
                return "--measure needs one of the keyness measures listed below";
        } else if (a == "--effect") {
            if (!label(o.params.effect_size_measure, effect_size_labels()))
                return "--effect needs one of the effect-size measures listed below";
        } else if (a == "--threshold") {
            if (!label(o.params.keyness_measure_threshold, likelihood_threshold_labels()))
                return "--threshold needs one of the significance thresholds listed below";
        } else if (a == "--effect-threshold") {
            if (!label(o.params.effect_size_measure_threshold, effect_threshold_labels()))
                return "--effect-threshold needs one of the effect-size thresholds listed below";
        } else if (a == "--min-freq") {
            if (!number(o.params.min_freq, 1, 9999))
                return "--min-freq needs a whole number from 1 to 9999";
        } else if (a == "--min-range") {
            if (!number(o.params.min_range, 1, 99999))
                return "--min-range needs a whole number from 1 to 99999";
        } else if (a == "--precision") {
            if (!number(o.params.float_precision, 0, 7))
                return "--precision needs a whole number from 0 to 7";
        } else if (a == "--sort") {
            if (!label(o.params.sort_by, keyword_sort_keys()))
                return "--sort needs one of " + keyword_sort_keys().join(", ");
        } else if (a == "--query") {
            if (!value(o.params.search_query))
                return "--query needs a value";
            o.params.search_query = o.params.search_query.trimmed();
        } else if (a == "--format") {
            if (!value(o.format) || (o.format != "tsv" && o.format != "json"))
                return "--format needs tsv or json";
        } else if (a.startsWith(QLatin1Char('-')) || !o.reference.isEmpty()) {
            return "unexpected argument " + a;
        } else {
            (o.target.isEmpty() ? o.target : o.reference) = a;
        }
    }
    return o.reference.isEmpty() ? QStringLiteral("expected a target and a reference database path") : QString();
}

// The result's columns: the list type's form columns, then rank, the counts, likelihood and effect.
QStringList shownColumns(const QString &listType)
{
    const auto parsed = WordListListType::parse(listType);
    QStringList columns = parsed ? parsed->columns : QStringList();
    const QStringList all = KeywordListResult::columns();
    return columns + all.mid(all.indexOf(QStringLiteral("rank")));
}

QString cellText(const QVariant &value, int precision)
{
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'f', precision);
    return value.toString();
}

QString printTsv(const KeywordListResult &r, const QStringList &columns, int precision)
{
    QString text = columns.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (size_t i = 0; i < r.rows.size(); ++i) {
        QStringList cells;
        for (const QString &column : columns)
            cells << tsvField(cellText(r.value(i, column), precision));
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

QString printJson(const KeywordListResult &r, const QStringList &columns)
{
    QJsonArray rows;
    for (size_t i = 0; i < r.rows.size(); ++i) {
        QJsonObject row;
        for (const QString &column : columns) {
            const QVariant value = r.value(i, column);
            const bool finite = value.typeId() != QMetaType::Double || std::isfinite(value.toDouble());
            row.insert(column, finite ? QJsonValue::fromVariant(value) : QJsonValue());
        }
        rows.append(row);
    }
    QJsonObject root{{"columns", QJsonArray::fromStringList(columns)},
                     {"hit_type_count", r.hit_type_count},
                     {"hit_token_count", r.hit_token_count},
                     {"tar_type_count", r.tar_type_count},
                     {"tar_token_count", r.tar_token_count},
                     {"tar_file_count", r.tar_file_count},
                     {"ref_type_count", r.ref_type_count},
                     {"ref_token_count", r.ref_token_count},
                     {"ref_file_count", r.ref_file_count},
                     {"rows", rows}};
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

int run(const QStringList &args)
{
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        cli::out(help());
        return cli::kExitOk;
    }
    Options o;
    if (const QString problem = parseOptions(args, o); !problem.isEmpty()) {
        cli::err("lexoria-cli keywords: " + problem + "\n\n" + help());
        return cli::kExitUsage;
    }
    // The list types both corpora offer; the engine checks both files again before it writes.
    KeywordCorpus corpora[2];
    for (int i = 0; i < 2; ++i) {
        const QString &path = i == 0 ? o.target : o.reference;
        auto db = Database::open(path, OpenMode::ReadOnly);
        auto corpus = db ? read_keyword_corpus(*db) : Result<KeywordCorpus>(db.error());
        if (!corpus) {
            cli::err(QStringLiteral("lexoria-cli keywords: %1 is not a corpus database: %2\n")
                         .arg(path, corpus.errorText()));
            return cli::kExitFailure;
        }
        corpora[i] = *corpus;
    }
    const QStringList listTypes = keyword_list_types(corpora[0], corpora[1]);
    if (listTypes.isEmpty()) {
        cli::err("lexoria-cli keywords: " + kNotComparableMessage + "\n");
        return cli::kExitFailure;
    }
    if (o.params.list_type.isEmpty()) {
        o.params.list_type = listTypes.first();
    } else if (!listTypes.contains(o.params.list_type)) {
        cli::err(QStringLiteral("lexoria-cli keywords: both corpora offer only the list types %1\n")
                     .arg(listTypes.join(QStringLiteral(", "))));
        return cli::kExitFailure;
    }

    QStringList warnings;
    RunContext ctx;
    ctx.onWarning = [&](const QString &w) { warnings << w; };
    o.params.corpus_path = o.target;
    o.params.ref_corpus_path = o.reference;
    const std::optional<KeywordListResult> result = run_keywordlist(o.params, {}, {}, ctx);
    if (!warnings.isEmpty() || !result) {
        cli::err("lexoria-cli keywords: " + warnings.join("\n") + "\n");
        return cli::kExitFailure;
    }
    const QStringList columns = shownColumns(o.params.list_type);
    cli::out(o.format == "json" ? printJson(*result, columns) : printTsv(*result, columns, o.params.float_precision));
    return cli::kExitOk;
}

const cli::CommandRegistration kRegistration({"keywords",
                                              "print the keyword list of a target against a reference corpus", &run});

} // namespace
