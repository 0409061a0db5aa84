// The five text filters applied before tokenising: header, footer, non-embedded tags, embedded tags, numbers.
#pragma once

#include "result.h"
#include "tokens/tokens.h"

#include <QString>
#include <functional>

// What one filter returns: the new text, or the text unchanged and the engine's error.
struct FilterResult {
    QString text;
    QString error; // empty on success
    bool ok() const { return error.isEmpty(); }
};

// Each filter does nothing unless its group is on. The tag texts are regular-expression source as
// typed (not escaped). Stateless; callable from any thread.
class TokenDefinitionFilters {
public:
    // start tag + ".*?" + end tag, dot matching line ends: the first match only is removed.
    static FilterResult apply_ignore_header(const QString &text, const Tokens &t);
    // start tag + ".*", dot matching line ends: the first start tag and everything after it go.
    static FilterResult apply_ignore_footer(const QString &text, const Tokens &t);
    // start + ".*?" + end within a line: every match is removed.
    static FilterResult apply_ignore_non_embed_tags(const QString &text, const Tokens &t);
    // marker + "\S+": every match is removed.
    static FilterResult apply_ignore_embed_tags(const QString &text, const Tokens &t);
    // "[" + numbers part + "]" (each digit) or "[...]+" (all digits) replaced by the replacement character;
    // active only while both "Numbers" and "Number Replacement" are on.
    static FilterResult apply_number_filter(const QString &text, const Tokens &t);
};

// The five filters in their fixed order. A failing filter stops the chain with its user message
// ("The ignore header setting could not be processed. Please check the setting." and its siblings).
Result<QString> applyTokenFilters(const QString &text, const Tokens &t);

// The corpus creator's text filter for a copy of the record: runs the five filters on the text in
// place and returns the failing filter's message, or an empty text (the text is then filtered).
std::function<QString(QString &text)> makeTextFilter(const Tokens &t);

// The "Token Testing Area": filters the text, then counts every match of the token definition (with
// checkBoxWordBreaks every token the corpus creator would cut, runs of scripts written without spaces cut into
// dictionary words).
// Rows are "match<TAB>count", by descending count, then by match text ascending.
// Fails with the failing filter's message or the token definition message.
Result<QStringList> testTokenDefinition(const QString &text, const Tokens &t);
