// Builds the token definition (a regular expression) from the `Tokens` record, one class group at a time.
#pragma once

#include "result.h"
#include "tokens/tokens.h"

#include <QRegularExpression>
#include <QString>

// Each builder returns its group's part of a character class, or the empty text when the group is
// off or has no box ticked; a group with all boxes ticked gives its whole category (\p{L} ...).
class GetRegex {
public:
    static QString get_letter_regex(const Tokens &t);
    static QString get_number_regex(const Tokens &t);
    static QString get_unicode_punc_regex(const Tokens &t);
    static QString get_custom_punc_regex(const Tokens &t); // \uXXXX escapes, never collapsed
    static QString get_mark_regex(const Tokens &t);
    static QString get_symbol_regex(const Tokens &t);
    static QString get_appended_regex(const Tokens &t); // distinct appended characters, unescaped
};

// The token definition of the record's mode: "[" + user characters + "]+", the user's regex unchanged,
// or "[" + the class groups' parts + "]+". The defaults give "[\p{L}]+".
QString convertToTokenDefinition(const Tokens &t);

// The record with `tokenDefinition` rebuilt from its other fields.
Tokens updateValues(Tokens t);

// The message shown when a token definition cannot be used.
inline constexpr const char *kTokenDefinitionError =
    "The token definition could not be processed. Please check the settings.";

// The pattern with \uXXXX escapes (backslash, "u", four hex digits) rewritten as \x{XXXX}, the form
// the engine (PCRE2) understands; every other escape is kept.
QString toEnginePattern(const QString &pattern);

// Compiles a token definition or a filter pattern: Unicode properties on (so \w, \b and \S are not
// ASCII-only), and \uXXXX escapes rewritten for the engine as \x{XXXX}. Fails with the engine's
// message and the offset in the pattern.
Result<QRegularExpression>
compileTokenPattern(const QString &pattern,
                    QRegularExpression::PatternOptions extra = QRegularExpression::NoPatternOption);

// Why a match of `pattern` stopped without an answer: the regular-expression engine gave up on it at its
// backtracking (or recursion) limit, which says neither "match" nor "no match". Names the pattern and a
// way out; `subject` (cut to its first characters) says where it gave up.
QString regexLimitMessage(const QString &pattern, QStringView subject);

// A token definition ready for the simple word indexer. Fails with kTokenDefinitionError, a line break
// and the engine's message when the pattern is empty or does not compile.
Result<QRegularExpression> compileTokenDefinition(const QString &definition);
