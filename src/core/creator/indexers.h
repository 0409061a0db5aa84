// The three indexers that cut a document's text into corpus rows.
#pragma once

#include "result.h"

#include <QRegularExpression>
#include <QString>
#include <QStringView>
#include <memory>

// One row of a tokenized text. The views point into the text handed to the indexer.
struct TokenEntry {
    QStringView raw;       // the raw token string as read (word, tags and all), for distinct counting
    QStringView type;      // the word form; empty on a non-token row
    QStringView following; // the text after the token up to the next one (type_ws)
    QStringView pos;
    QStringView headword;
};

// Receives the entries of one text in order; returning false stops the indexer.
class TokenSink {
public:
    virtual bool add(const TokenEntry &entry) = 0;

protected:
    ~TokenSink() = default;
};

// Cuts texts into entries. Immutable after creation (but for the ICU iterator and the judged pieces of one
// with dictionary word breaks); used on one thread.
class Indexer {
public:
    virtual ~Indexer() = default;

    // Feeds the entries of `text` to `sink`; false when the sink stopped it.
    virtual bool tokenize(QStringView text, TokenSink &sink) const = 0;
    // The indexer type noted for a document with this text.
    virtual QString detectedIndexerType(QStringView text) const = 0;
    // Whether `text` yields at least one entry with a non-empty type (stops at the first).
    bool hasToken(QStringView text) const;
    // Whether the indexer cuts runs of `text` into dictionary words (it has dictionary word breaks and the text
    // holds a run of a script written without spaces).
    virtual bool cutsByDictionary(QStringView text) const;
    // Why `text` cannot be cut whole: the regular-expression engine gave up on the token definition part-way
    // through it (its backtracking limit), which would leave the rest of the text out. Empty when it can be
    // cut, and always for a definition that cannot backtrack that far (one character class repeated, as the
    // settings build it). Cuts the text once more where it checks.
    virtual QString problem(QStringView text) const;

    // "simple_word_indexer" (with the token definition, and with dictionary word breaks when `wordBreaks` is
    // "dictionary": tokens/word_breaks.h), "simple_word_pos_headword_indexer" or "simple_word_bibertag_indexer"
    // (which take no word breaks). An unknown name or word-break mode, or a token definition that cannot be
    // compiled, gives an error.
    static Result<std::shared_ptr<const Indexer>> create(const QString &name, const QString &tokenDefinition,
                                                         const QString &wordBreaks = QString());
};
