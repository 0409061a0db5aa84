// The options every corpus search command shares: DB QUERY, --words/--no-words, --case, --regex, and the
// advanced search (--terms, --context-include / --context-exclude, --context-span, --meta, ...).
#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

class QCommandLineParser;
struct ContextParams;
struct Params;
struct SQLParams;

namespace cli {

// The lines of --help that describe the advanced-search options (each command lists them after its own).
inline constexpr const char *kAdvancedSearchHelp =
    "Advanced search (as the tools' Adv Search dialog):\n"
    "  --terms FILE          search every query of FILE (UTF-8, one per line) instead of QUERY; each\n"
    "                        span is found once, whichever queries find it\n"
    "  --context-include Q   hits must have one of the context terms Q near them (repeatable, or\n"
    "                        several terms joined with ||); each term is one word\n"
    "  --context-exclude Q   hits must have none of the context terms Q near them (repeatable)\n"
    "  --context-span L,R    the context window: L tokens before and R after the hit's first token,\n"
    "                        0 to 25 each (default 5,5); the window never leaves the hit's document\n"
    "  --context-all         every context term must occur (default: any one suffices)\n"
    "  --context-case        context terms are case-sensitive\n"
    "  --context-regex       context terms are regular expressions\n"
    "  --meta CONDITION      keep the hits of the documents a metadata condition selects (repeatable;\n"
    "                        all must hold): a JSON array of the table, the condition and the join\n"
    "                        column, e.g. '[\"authors\", \"year >= 2000 AND author LIKE ''S%''\", \"doc_id\"]';\n"
    "                        conditions compare columns with numbers or 'texts' (=, !=, <, <=, >, >=,\n"
    "                        LIKE, GLOB, IN, BETWEEN, IS NULL) joined by AND, OR, NOT and parentheses\n"
    "\n";

// The advanced-search options alone; with `queryOption` also --query Q, for the commands whose search text is an
// option (it and --terms exclude each other).
class AdvancedSearchOptions {
public:
    explicit AdvancedSearchOptions(bool queryOption = false);
    QList<QCommandLineOption> options() const;
    bool hasTerms(const QCommandLineParser &parser) const;
    // After parsing: the records as a tool builds them with Adv Search on and the groups these options name:
    // the queries of --terms (unique, in the term list's order) replace params.search_query; the context terms
    // and metadata conditions fill `context` and `sql` and switch use_context and use_sql on. Reads params'
    // search text (--query's, trimmed, with queryOption), Words, Case and Regex. The usage error, or an empty text.
    QString apply(const QCommandLineParser &parser, Params &params, ContextParams &context, SQLParams &sql) const;

private:
    bool m_hasQuery;
    QCommandLineOption m_query;
    QCommandLineOption m_terms;
    QCommandLineOption m_include;
    QCommandLineOption m_exclude;
    QCommandLineOption m_span;
    QCommandLineOption m_all;
    QCommandLineOption m_case;
    QCommandLineOption m_regex;
    QCommandLineOption m_meta;
};

class SearchOptions {
public:
    SearchOptions();
    // The switches and the advanced-search options.
    QList<QCommandLineOption> options() const;
    // After parsing: the database path, the query (DB alone with --terms) and the three switches into `params`,
    // then the advanced search into all three records; the usage error, or an empty text.
    QString apply(const QCommandLineParser &parser, Params &params, ContextParams &context, SQLParams &sql) const;

private:
    QCommandLineOption m_words;
    QCommandLineOption m_noWords;
    QCommandLineOption m_case;
    QCommandLineOption m_regex;
    AdvancedSearchOptions m_advanced;
};

} // namespace cli
