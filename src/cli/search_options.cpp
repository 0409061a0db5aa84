// Reads the shared options of the search commands, the advanced search through the tools' own record builder.
#include "search_options.h"

#include "command_run.h"

#include "engines/search_start.h"
#include "query/params.h"
#include "query/term_list.h"
#include "text/file_io.h"

#include <QCommandLineParser>

namespace cli {

namespace {

// The entries of a repeatable option as a term list holds them.
QStringList listOf(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    // values() returns every use of the option in command-line order, where value() would return
    // only the last.
    return add_terms({}, parser.values(option));
}

} // namespace

// The option objects are kept as members because apply() asks the parser about the same ones that
// options() hands out for registration.
AdvancedSearchOptions::AdvancedSearchOptions(bool queryOption)
    : m_hasQuery(queryOption), m_query(value_option("query", "Q")), m_terms(value_option("terms", "FILE")),
      m_include(value_option("context-include", "Q")), m_exclude(value_option("context-exclude", "Q")),
      m_span(value_option("context-span", "L,R")), m_all(QStringLiteral("context-all")),
      m_case(QStringLiteral("context-case")), m_regex(QStringLiteral("context-regex")),
      m_meta(value_option("meta", "CONDITION"))
{
}

// Leaves out --query unless the constructor asked for it; apply() tests the same flag before
// reading it, so the parser is not asked about an option it was never given.
QList<QCommandLineOption> AdvancedSearchOptions::options() const
{
    QList<QCommandLineOption> out{m_terms, m_include, m_exclude, m_span, m_all, m_case, m_regex, m_meta};
    if (m_hasQuery)
        out.prepend(m_query);
    return out;
}

bool AdvancedSearchOptions::hasTerms(const QCommandLineParser &parser) const { return parser.isSet(m_terms); }

// The caller fills in the path, list type and search switches of `params` first. Returns an empty
// string on success, else the message for a usage error; on an error `context` and `sql` are left
// untouched, though the search text may already have been replaced by that of --query.
QString AdvancedSearchOptions::apply(const QCommandLineParser &parser, Params &params, ContextParams &context,
                                     SQLParams &sql) const
{
    if (m_hasQuery) {
        if (parser.isSet(m_query) && parser.isSet(m_terms))
            return QStringLiteral("--query and --terms exclude each other");
        params.search_query = parser.value(m_query).trimmed();
    }
    SearchInputs in;
    // Taken after the search text has been settled above, so either --query or the caller's own
    // query goes into the record.
    in.corpus_path = params.corpus_path;
    in.search_text = params.search_query;
    in.words = params.search_with_words;
    in.case_sensitive = params.search_with_case;
    in.regex = params.search_with_regex;
    in.list_types = params.list_types;
    in.list_type = params.list_type;

    if (parser.isSet(m_terms)) {
        // value() would quietly use the last file, so a second --terms is refused instead.
        if (parser.values(m_terms).size() > 1)
            return QStringLiteral("--terms takes one file");
        const QString path = parser.value(m_terms);
        auto text = FileIO::readText(path);
        if (!text)
            return QStringLiteral("the terms file %1 cannot be read: %2").arg(path, text.errorText());
        in.list_search = true;
        in.search_terms = add_terms({}, terms_from_text(*text));
    }

    const bool include = parser.isSet(m_include), exclude = parser.isSet(m_exclude);
    if (include && exclude)
        return QStringLiteral("--context-include and --context-exclude exclude each other");
    // The four detail options mean nothing without a context search, so the first one found set is
    // named in the error. names() gives the name without dashes, hence the "--" in the message.
    if (!include && !exclude) {
        for (const QCommandLineOption *o : {&m_span, &m_all, &m_case, &m_regex}) {
            if (parser.isSet(*o))
                return QStringLiteral("--%1 needs --context-include or --context-exclude").arg(o->names().first());
        }
    } else {
        in.context_search = true;
        // At most one of the two options is set here, so a single list is enough and
        // not_in_context records which one it came from.
        in.context_terms = listOf(parser, include ? m_include : m_exclude);
        in.not_in_context = exclude;
        in.or_condition = !parser.isSet(m_all);
        in.context_case = parser.isSet(m_case);
        in.context_regex = parser.isSet(m_regex);
        if (parser.isSet(m_span)) {
            const QStringList parts = parser.value(m_span).split(QLatin1Char(','));
            bool leftOk = false, rightOk = false;
            const int left = parts.value(0).trimmed().toInt(&leftOk);
            const int right = parts.value(1).trimmed().toInt(&rightOk);
            // "5" leaves the second part empty and its conversion fails; "1,2,3" converts, but is
            // caught by the count of parts. " 5, 3" passes as 5 and 3, since spaces are trimmed.
            if (parts.size() != 2 || !leftOk || !rightOk || left < 0 || left > 25 || right < 0 || right > 25)
                return QStringLiteral("--context-span needs two whole numbers from 0 to 25, as L,R");
            // Without --context-span both limits keep the values that SearchInputs starts with.
            in.span_from = left;
            in.span_to = right;
        }
    }

    if (parser.isSet(m_meta)) {
        in.sql_search = true;
        in.sql_conditions = listOf(parser, m_meta);
    }

    // Worked out last, because it depends on the three flags set in the blocks above.
    in.adv_search = in.list_search || in.context_search || in.sql_search;
    const SearchRecords records = build_search_records(in);
    // Only these three fields are copied back; everything else in `params` stays as the caller set
    // it.
    params.search_query = records.params.search_query;
    params.use_context = records.params.use_context;
    params.use_sql = records.params.use_sql;
    context = records.context;
    sql = records.sql;
    return {};
}

SearchOptions::SearchOptions()
    : m_words(QStringLiteral("words")), m_noWords(QStringLiteral("no-words")), m_case(QStringLiteral("case")),
      m_regex(QStringLiteral("regex"))
{
}

QList<QCommandLineOption> SearchOptions::options() const
{
    return QList<QCommandLineOption>{m_words, m_noWords, m_case, m_regex} + m_advanced.options();
}

// Checks the positional arguments and fills the basic search fields, then leaves the rest to the
// advanced options. Like the call it ends with, it returns an empty string on success and the
// usage message otherwise.
QString SearchOptions::apply(const QCommandLineParser &parser, Params &params, ContextParams &context,
                             SQLParams &sql) const
{
    const QStringList positional = parser.positionalArguments();
    const bool terms = m_advanced.hasTerms(parser);
    // With --terms only the database path may be given; without it both path and query are needed.
    // These checks also guarantee that the indexes used below exist.
    if (terms && positional.size() != 1)
        return QStringLiteral("expected a database path alone with --terms (its queries replace QUERY)");
    if (!terms && positional.size() != 2)
        return QStringLiteral("expected a database path and a query");
    if (parser.isSet(m_words) && parser.isSet(m_noWords))
        return QStringLiteral("--words and --no-words exclude each other");
    params.corpus_path = positional[0];
    params.search_query = terms ? QString() : positional[1].trimmed();
    // True when neither option is given, so --words merely states the default.
    params.search_with_words = !parser.isSet(m_noWords);
    params.search_with_case = parser.isSet(m_case);
    params.search_with_regex = parser.isSet(m_regex);
    // Has to come last, since it copies the path, query and switches set above into its own search
    // record.
    return m_advanced.apply(parser, params, context, sql);
}

} // namespace cli
