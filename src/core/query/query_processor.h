// Translates a search text (and the advanced context and metadata conditions) into SQL pieces.
#pragma once

#include "query/params.h"
#include "result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;
class Statement;

// WHERE terms and their bind values, in matching order.
struct SqlTerms {
    QStringList terms;
    QStringList bind_values;
};

// One complete WHERE term (the context condition) with its bind values.
struct SqlCondition {
    QString term;
    QStringList bind_values;
};

// The metadata restriction: FROM items `main."<table>" AS META<k>` and, per condition, the
// condition term and the join term `META<k>."<col>" = R0."<col>"`. The condition's literals
// are bound: bind_values belong after the main search's binds and before the context's.
struct MetaSql {
    QStringList from_items;
    QStringList where_terms;
    QVariantList bind_values;
};

// One alternative of a search as a sequence of components with its optional gaps between them, before the
// gaps are expanded into query strings: `components` leaves the optional gaps " * " out, and gaps[j] is the
// number of optional gaps between components[j] and components[j + 1] (each gap stands for no token or for one
// token, as "+" does). "a * b * * c" is {a, b, c} with gaps {1, 2}; it stands for the query strings of every
// choice of gaps taken, whose hits run from min_size() to max_size() tokens.
struct QueryPattern {
    QStringList components; // not empty; "+" is a one-token gap, every other component a searched token
    QList<int> gaps;        // components.size() - 1 entries
    int min_size() const { return int(components.size()); }
    int max_size() const;
};

// Built on an engine's worker thread from one parameter record and dropped with the search;
// holds nothing but that record. It never opens a database and never runs SQL: each engine
// builds its own SELECT around these pieces.
//
// Calling order in an engine: for each string of get_query_strings(), build one SELECT whose
// FROM names the aliases the terms use (lexicon AS LEX<i>, corpus AS R<i> for each component
// i that is not "+"), whose WHERE holds generate_query_where_terms_and_bind_values(s, "LEX", "R"),
// then the metadata terms (use_sql), then the context term (use_context), all joined with
// " AND "; bind the values in the same order: main, metadata, context.
class QueryProcessor {
public:
    // Upper bound on the query strings one search text may expand into (optional gaps double
    // them); a longer expansion is refused by get_query_strings().
    static constexpr int kMaxQueryStrings = 4096;

    explicit QueryProcessor(const Params &params);
    explicit QueryProcessor(const ContextParams &params);
    explicit QueryProcessor(const SQLParams &params);

    // The alternatives of search_query: cut at "||" (not at "\||"), "\|" made "|", trimmed;
    // empty alternatives are dropped.
    QStringList get_query_or_strings() const;
    // Every alternative with its optional gaps " * " expanded, depth first, the form without the
    // gap before the form with a one-token gap "+"; one trailing " *" is dropped; a string whose
    // components equal an earlier one's is left out.
    // Fails, with a message about what was typed, when the expansion would exceed kMaxQueryStrings or
    // when a part would give a pattern that cannot be used (an invalid regular expression in Regex
    // mode, a "[" without its "]" among wildcards), so that no statement runs with it.
    Result<QStringList> get_query_strings() const;
    // The alternatives as patterns, in order, without expanding their optional gaps: one pattern per
    // alternative (one that equals an earlier one is left out). Fails, as get_query_strings() does, when a
    // part would give a pattern that cannot be used; there is no limit on the number of gaps.
    Result<QList<QueryPattern>> get_query_patterns() const;
    // An alternative without its one trailing optional gap " *" ("walk *" is "walk").
    static QString without_trailing_gap(const QString &or_string);
    // The non-empty pieces of a query string between runs of whitespace.
    static QStringList get_query_components(const QString &query_string);
    static int get_query_length(const QString &query_string);
    // For each alternative (gaps not expanded): its number of whitespace-separated pieces.
    QList<int> get_query_lengths() const;

    // WHERE terms for one query string, against lexicon aliases <lex_prefix><i> and corpus
    // aliases <corpus_prefix><i>, i the component's position.
    SqlTerms generate_query_where_terms_and_bind_values(const QString &query_string, const QString &lex_prefix,
                                                        const QString &corpus_prefix) const;

    // The context condition of a ContextParams record: one EXISTS (or NOT EXISTS) sub-select
    // over the window R0.id - span_left .. R0.id + span_right of the hit's document. Each
    // context term must be one word; the list must not be empty.
    Result<SqlCondition> create_sql_context_where_and_bind_values() const;

    // The metadata restriction of an SQLParams record, checked against the corpus database
    // (read through db's schema only): table and join column must exist and are quoted, the
    // condition must follow the metadata condition grammar (see meta_condition.h) and its
    // literals are bound. Any malformed condition fails the whole call with a message.
    Result<MetaSql> create_kwic_sql_meta_elements(Database &db) const;
    Result<QStringList> create_kwic_sql_meta_from_elements(Database &db) const;
    Result<QStringList> create_kwic_sql_meta_where_elements(Database &db) const;

    // Pattern-escapes a value: a backslash before each of ( ) [ ] { } ? * + | ^ $ \ . - # & ~
    static QString escape_pattern(const QString &value);
    // Wildcard translation: ? any one character, * zero or more, + one or more, [a,b] either;
    // a backslash keeps a wildcard literal; every other character is matched literally.
    static QString process_part_value(const QString &value);

private:
    // The first problem with the patterns of the components of these alternatives; empty when there is none.
    QString componentsProblem(const QStringList &orStrings) const;
    // The problem with one component's patterns, in the terms of what was typed; empty when there is none.
    QString patternProblem(const QString &component) const;
    // The two rows every part shares: Regex mode, and a value with wildcards. False otherwise.
    bool patternTerm(const QString &value, const QString &regexpTerm, SqlTerms &out) const;
    void get_type_sql(const QString &value, const QString &lex, SqlTerms &out) const;
    void get_pos_or_headword_sql(const QString &value, const QString &column, const QString &lex, SqlTerms &out) const;

    ContextParams m_params; // search fields, plus spans and logic for a context record
};

// Binds values to consecutive parameters from index `first` on; returns the next free index.
int bind_values(Statement &stmt, int first, const QStringList &values);
int bind_values(Statement &stmt, int first, const QVariantList &values);
