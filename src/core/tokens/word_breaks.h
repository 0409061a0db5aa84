// Dictionary word breaks for the scripts written without spaces (Chinese, Japanese, Thai, Lao, Khmer, Burmese):
// where their runs are cut into words, by ICU's word break iterator and the dictionaries ICU ships.
#pragma once

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <memory>

// The value of the corpus description's `word_breaks` key (and of `lexoria-cli build --word-breaks`) of a
// corpus whose runs of those scripts are cut into dictionary words. A corpus without the key has none.
inline const QString kDictionaryWordBreaks = QStringLiteral("dictionary");
// The key of the corpus description that names the option, and the one that names the ICU version that cut the
// words (another ICU version may cut some runs elsewhere).
inline const QString kWordBreaksKey = QStringLiteral("word_breaks");
inline const QString kWordBreaksIcuKey = QStringLiteral("word_breaks_icu");

// ICU's version, as "72.1".
QString word_breaks_icu_version();

// Whether a code point starts or continues a run cut by dictionary: one of its scripts (Unicode's script
// extensions) is Han, Hiragana, Katakana, Thai, Lao, Khmer or Myanmar. So the ideographic punctuation (、。「」)
// and the prolonged sound mark ー belong to the runs, full-width Latin letters and digits do not. Code points
// below U+0E00 never do.
bool is_dictionary_script(char32_t c);

// The next run of those scripts in `text` at or after `from`: [start, end), or start == end == text.size()
// when there is none. A run also holds the combining marks, joiners and variation selectors inside or after it.
struct ScriptRun {
    qsizetype start = 0;
    qsizetype end = 0;
};
ScriptRun next_dictionary_run(QStringView text, qsizetype from);

// Cuts runs of those scripts into their words with one ICU word break iterator (ICU's root locale, so the cut
// is the same whatever the user's locale). Create one per thread: it keeps the iterator's state between calls.
class DictionaryWordBreaker {
public:
    DictionaryWordBreaker();
    ~DictionaryWordBreaker();
    DictionaryWordBreaker(const DictionaryWordBreaker &) = delete;
    DictionaryWordBreaker &operator=(const DictionaryWordBreaker &) = delete;

    // The ends of the pieces of `run` (offsets into it, ascending, the last one run.size()): its dictionary
    // words and the stretches between them (punctuation, digits of those scripts). ICU failing gives one piece,
    // the whole run.
    void cut(QStringView run, QList<qsizetype> &ends);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The tokens of texts under a token definition with dictionary word breaks: outside the runs of those scripts
// the definition's matches as without the option (so a text without such a run gives exactly the same tokens);
// inside a run every piece that holds a match of the definition (a dictionary word of letters, with the
// default definition) is one token, the other pieces (punctuation) are text between tokens. Keeps its ICU
// iterator and the pieces it has judged: use it on one thread.
class DictionaryTokenizer {
public:
    explicit DictionaryTokenizer(QRegularExpression definition);
    ~DictionaryTokenizer();

    // Calls token(start, end) for every token of `text` in order (offsets into it; the empty matches the
    // definition may give outside the runs included, as the indexer has always kept them); stops when token
    // returns false, and returns false then.
    bool forEachToken(QStringView text, const std::function<bool(qsizetype, qsizetype)> &token) const;
    // Calls stretch(start, end) for each stretch of `text` outside the runs: where the definition itself is
    // matched.
    static void forEachStretch(QStringView text, const std::function<void(qsizetype, qsizetype)> &stretch);

private:
    // Whether a piece of a run holds a non-empty match of the definition (judged once per distinct piece).
    bool isToken(QStringView piece) const;

    QRegularExpression m_definition;
    std::unique_ptr<DictionaryWordBreaker> m_breaker;
    mutable QList<qsizetype> m_ends;
    mutable QHash<QString, bool> m_judged;
};

// A text cut where a corpus with dictionary word breaks cuts it: at both edges of every run of those scripts
// and between the pieces ICU finds inside it; other text stays in one piece. Empty text gives no piece.
QStringList split_dictionary_words(QStringView text, DictionaryWordBreaker &breaker);
