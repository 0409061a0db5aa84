// The start of every search: the three parameter records built from a tool's settings, and the guards.
#pragma once

#include "query/params.h"

#include <QString>
#include <QStringList>

// What a tool reads from its settings when Start is pressed, copied on the GUI thread.
struct SearchInputs {
    QString corpus_path;         // the tool's corpus path
    QString search_text;         // comboBoxSearchTerm
    bool words = true;           // checkBoxWords
    bool case_sensitive = false; // checkBoxCase
    bool regex = false;          // checkBoxRegex
    QStringList list_types;      // Preferences.comboBoxListTypes
    QString list_type;           // Preferences.comboBoxListType as shown ("Type+POS")
    bool adv_search = false;     // checkBoxAdvSearch
    // The shared advanced-search group.
    bool list_search = false;    // groupBoxListSearch
    QStringList search_terms;    // listWidgetSearchTerms
    bool context_search = false; // groupBoxContextSearch
    QStringList context_terms;   // listWidgetContextTerms
    bool context_words = true;   // checkBoxContextWords
    bool context_case = false;   // checkBoxContextCase
    bool context_regex = false;  // checkBoxContextRegex
    int span_from = 5;           // spinBoxSpanFrom
    int span_to = 5;             // spinBoxSpanTo
    bool not_in_context = false; // radioButtonNotInContext
    bool or_condition = true;    // radioButtonOR
    bool sql_search = false;     // groupBoxSQLSearch
    QStringList sql_conditions;  // listWidgetSearchSQL
    // Global radioButtonRTL, for the tools that mirror the context spans.
    bool swap_spans = false;
};

struct SearchRecords {
    Params params;
    ContextParams context;
    SQLParams sql;
};

// Steps 2 to 6 of a search start: the records, with the advanced term list replacing the search text
// when list search is in force, and use_context / use_sql only while Adv Search is on.
SearchRecords build_search_records(const SearchInputs &inputs);

// The guards of a search start, in their order. A tool fills what applies to it.
struct SearchGuards {
    bool running = false;            // this tool's worker thread is running
    bool refuse_empty_query = false; // KWIC, Plot, Cluster, Collocate, ...
    int size_limit = -1;             // the size setting; -1 when the tool has none
    QString size_message;            // "The number of search terms exceeds the span size setting."
};

inline const QString kWaitMessage = QStringLiteral("Wait for the previous action to finish.");
inline const QString kNoCorpusMessage = QStringLiteral("No corpus has been loaded.");
inline const QString kNoSearchTermMessage = QStringLiteral("No search term has been entered.");

// The warning of the first guard that fails, or the empty text when the search may start.
QString search_guard_message(const SearchGuards &guards, const Params &params);
