// The parameter records a tool copies from its settings and hands to its search worker.
#pragma once

#include <QString>
#include <QStringList>

// The main search. Holds the fields every searching tool shares; a tool whose engine needs
// more (span size, sort keys, thresholds, ...) derives its own record from this one, e.g.
// `struct KwicParams : Params { int span_size = 5; ... };`, so the query language and the
// cache rule can read the shared part of any tool's record.
// A snapshot: copied on the GUI thread when a search starts, read only by the worker.
struct Params {
    QString corpus_path;            // the tool's corpus path (set by the corpus manager)
    QString search_query;           // comboBoxSearchTerm, trimmed; or listWidgetSearchTerms joined with "||"
    bool search_with_words = true;  // checkBoxWords
    bool search_with_case = false;  // checkBoxCase
    bool search_with_regex = false; // checkBoxRegex
    QStringList list_types;         // Preferences.comboBoxListTypes
    QString list_type;              // Preferences.comboBoxListType, lower-cased ("type+pos")
    bool use_context = false;       // checkBoxAdvSearch and groupBoxContextSearch both on
    bool use_sql = false;           // checkBoxAdvSearch and groupBoxSQLSearch both on
};

// The context condition of the advanced search: hits must (or must not) have a context term
// within span_left tokens before and span_right tokens after the hit's first token.
struct ContextParams {
    QString search_query;           // listWidgetContextTerms, each trimmed, joined with "||"
    bool search_with_words = true;  // checkBoxContextWords
    bool search_with_case = false;  // checkBoxContextCase
    bool search_with_regex = false; // checkBoxContextRegex
    int span_left = 5;              // spinBoxSpanFrom ("L"); spinBoxSpanTo when the text runs right to left
    int span_right = 5;             // spinBoxSpanTo ("R"); spinBoxSpanFrom when the text runs right to left
    bool not_in_context = false;    // radioButtonNotInContext
    bool or_condition = true;       // radioButtonOR (false: radioButtonAND)
};

// The metadata ("SQL") conditions of the advanced search. Each condition is a JSON array of
// three strings [table, condition, join column]; conditions are joined with "||".
struct SQLParams {
    QString search_query; // listWidgetSearchSQL, each trimmed, joined with "||"
};
