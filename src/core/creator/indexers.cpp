// The three indexers that cut a document's text into corpus rows.
#include "creator/indexers.h"

#include "creator/corpus_creator_params.h"
#include "creator/source_text.h"
#include "tokens/get_regex.h"
#include "tokens/word_breaks.h"

namespace {

// Turns a document's text into entries pushed one by one into a TokenSink, cutting it by pattern
// or dictionary matches, by underscore-joined items, or by tagged lines. Indexer::create() picks
// the implementation by name and refuses unusable settings. Entries hold views, some into strings
// local to tokenize(), so a sink must copy what it keeps before that call returns. A false from
// the sink ends the cutting at once and becomes the result of tokenize().
inline bool isLineEnd(QChar c) { return c == u'\n' || c == u'\r'; }

// The entries of running text: each token with the text before it given to the entry of the token before.
class EntryStream {
public:
    EntryStream(QStringView text, TokenSink &sink) : m_text(text), m_sink(sink) {}
    bool token(qsizetype start, qsizetype end)
    {
        // An entry is sent one token late, because its following text is known only when the next
        // token starts. With letters as tokens, "a, b" sends an empty entry, then "a" with ", ",
        // and finish() sends "b".
        m_entry.following = m_text.sliced(m_pos, start - m_pos);
        if (!m_sink.add(m_entry))
            return false;
        m_entry.type = m_entry.raw = m_text.sliced(start, end - start);
        m_pos = end;
        return true;
    }
    // Must follow the last token() call, or the last token does not reach the sink. A text without
    // tokens gives one empty entry that carries the whole text.
    bool finish()
    {
        m_entry.following = m_text.sliced(m_pos);
        return m_sink.add(m_entry);
    }

private:
    QStringView m_text;
    TokenSink &m_sink;
    TokenEntry m_entry;
    qsizetype m_pos = 0;
};

// Running text: the token definition's matches alternate with the stretches between them, and
// an empty entry holding the text before the first match comes first. Captures of the pattern
// itself play no part: the whole match is the token. With dictionary word breaks, a text holding runs
// of the scripts written without spaces has those runs cut into words instead (tokens/word_breaks.h);
// any other text is cut exactly as without them.
class SimpleWordIndexer final : public Indexer {
public:
    // Members are initialized in declaration order, so m_definition is filled before
    // isRepeatedClass() reads it; the parameter of that name has been moved from by then.
    SimpleWordIndexer(QRegularExpression re, QString definition, bool dictionaryWords)
        : m_re(std::move(re)), m_definition(std::move(definition)), m_mayGiveUp(!isRepeatedClass(m_definition))
    {
        if (dictionaryWords)
            m_dictionary = std::make_unique<DictionaryTokenizer>(m_re);
    }

    bool tokenize(QStringView text, TokenSink &sink) const override
    {
        EntryStream entries(text, sink);
        if (cutsByDictionary(text)) {
            if (!m_dictionary->forEachToken(text,
                                            [&](qsizetype start, qsizetype end) { return entries.token(start, end); }))
                return false;
            return entries.finish();
        }
        QRegularExpressionMatchIterator it = m_re.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (!entries.token(m.capturedStart(0), m.capturedEnd(0)))
                return false;
        }
        return entries.finish();
    }

    QString detectedIndexerType(QStringView) const override { return QStringLiteral("type"); }

    bool cutsByDictionary(QStringView text) const override
    {
        // m_dictionary is null without dictionary word breaks, which skips the search. A run that
        // starts at the text's end means that there is none.
        return m_dictionary && next_dictionary_run(text, 0).start < text.size();
    }

    QString problem(QStringView text) const override
    {
        if (!m_mayGiveUp)
            return {};
        if (!cutsByDictionary(text))
            return problemIn(text);
        QString problem;
        // The callback cannot stop the walk, so once a problem is found the remaining stretches
        // are passed over and the first one is reported.
        DictionaryTokenizer::forEachStretch(text, [&](qsizetype start, qsizetype end) {
            if (problem.isEmpty())
                problem = problemIn(text.sliced(start, end - start));
        });
        return problem;
    }

private:
    // One character class repeated ("[\p{L}]+", "[abc]+"): a match of it never backtracks.
    static bool isRepeatedClass(const QString &definition)
    {
        // Between the brackets only escaped pairs and characters other than backslash and brackets
        // are accepted, up to a final "]+". So "[a-z]+" qualifies, but "[a]+[b]+" and "[a]+?" do
        // not; a definition turned down here only costs the extra pass in problem().
        static const QRegularExpression repeatedClass(QStringLiteral("^\\[(?:\\\\.|[^\\\\\\]\\[])+\\]\\+$"));
        return repeatedClass.match(definition).hasMatch();
    }

    // Where the definition gives up on a stretch it is matched on.
    QString problemIn(QStringView text) const
    {
        QRegularExpressionMatchIterator it = m_re.globalMatch(text);
        qsizetype end = 0;
        while (it.hasNext())
            end = it.next().capturedEnd(0);
        // Running out of matches and a matching error both end the loop, and only isValid() tells
        // them apart. After an error, end is where the last good match stopped, so the message
        // gets the text from there.
        return it.isValid() ? QString() : regexLimitMessage(m_definition, text.sliced(end));
    }

    QRegularExpression m_re;
    QString m_definition;
    bool m_mayGiveUp;
    std::unique_ptr<DictionaryTokenizer> m_dictionary; // with dictionary word breaks
};

// Whitespace-separated items written as word_tag_headword (tag and headword optional).
class PosHeadwordIndexer final : public Indexer {
public:
    bool tokenize(QStringView input, TokenSink &sink) const override
    {
        // Declared outside the condition because text and the entries' views point into it until
        // the loop ends.
        QString replaced;
        QStringView text = input;
        // Split as it stands, "x__SP" would get an empty tag and the headword "SP"; with one
        // underscore less, "SP" is the tag.
        if (input.contains(QLatin1String("__SP"))) {
            replaced = input.toString();
            replaced.replace(QLatin1String("__SP"), QLatin1String("_SP"));
            text = replaced;
        }
        const qsizetype n = text.size();
        qsizetype i = 0;
        // Each round takes one item and the whitespace after it. Leading whitespace therefore
        // yields an empty first entry that carries it, and an empty text yields one empty entry.
        while (true) {
            const qsizetype itemStart = i;
            while (i < n && !text[i].isSpace())
                ++i;
            const qsizetype wsStart = i;
            while (i < n && text[i].isSpace())
                ++i;
            TokenEntry entry = split(text.sliced(itemStart, wsStart - itemStart));
            entry.following = text.sliced(wsStart, i - wsStart);
            if (!sink.add(entry))
                return false;
            if (i >= n) {
                // The text ended with whitespace: the empty item after it.
                if (wsStart < n)
                    return sink.add(TokenEntry{});
                return true;
            }
        }
    }

    QString detectedIndexerType(QStringView input) const override
    {
        // The same replacement as in tokenize() keeps the count in step with it: "x__SP" has two
        // parts, not three. Only the text before the first whitespace is judged, so a text with
        // leading whitespace gives "type".
        const QString replaced = input.toString().replace(QLatin1String("__SP"), QLatin1String("_SP"));
        const QStringView text = replaced;
        qsizetype end = 0;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        const qsizetype parts = text.first(end).count(u'_') + 1;
        if (parts == 1)
            return QStringLiteral("type");
        if (parts == 2)
            return QStringLiteral("type_pos");
        return QStringLiteral("type_pos_headword");
    }

private:
    static TokenEntry split(QStringView item)
    {
        TokenEntry entry;
        entry.raw = item;
        const qsizetype u1 = item.indexOf(u'_');
        if (u1 < 0) {
            entry.type = item;
            return entry;
        }
        // An item that starts with an underscore gets an empty type, so it is a non-token row that
        // can still have a tag.
        entry.type = item.first(u1);
        const qsizetype u2 = item.indexOf(u'_', u1 + 1);
        if (u2 < 0) {
            entry.pos = item.sliced(u1 + 1);
            return entry;
        }
        entry.pos = item.sliced(u1 + 1, u2 - u1 - 1);
        const qsizetype u3 = item.indexOf(u'_', u2 + 1);
        // A third underscore ends the headword, and what follows it stays in raw only: "a_b_c_d"
        // gives "a", "b" and "c".
        entry.headword = u3 < 0 ? item.sliced(u2 + 1) : item.sliced(u2 + 1, u3 - u2 - 1);
        return entry;
    }
};

// One token per line: the word, whitespace, then "^" (optional), the tag, "=", the headword.
class BibertagIndexer final : public Indexer {
public:
    bool tokenize(QStringView text, TokenSink &sink) const override
    {
        const qsizetype n = text.size();
        qsizetype i = 0;
        while (true) {
            const qsizetype lineStart = i;
            while (i < n && !isLineEnd(text[i]))
                ++i;
            if (!sink.add(parseLine(text.sliced(lineStart, i - lineStart))))
                return false;
            if (i >= n)
                return true;
            // A run of line breaks counts as one, so empty lines inside the text add no entries. A
            // break at the very start or end still leaves an empty line there, which is sent as an
            // empty entry.
            while (i < n && isLineEnd(text[i]))
                ++i;
        }
    }

    QString detectedIndexerType(QStringView) const override { return QStringLiteral("type_pos_headword"); }

private:
    static TokenEntry parseLine(QStringView line)
    {
        // Static because following is a view, and this blank is not part of the text it could
        // otherwise point into.
        static const QString kBlank = QStringLiteral(" ");
        const qsizetype n = line.size();
        qsizetype i = 0;
        while (i < n && !line[i].isSpace())
            ++i;
        const QStringView word = line.first(i);
        while (i < n && line[i].isSpace())
            ++i;
        const qsizetype tagStart = i;
        while (i < n && !line[i].isSpace())
            ++i;
        const QStringView tag = line.sliced(tagStart, i - tagStart);
        // Piece 2 exists only after a run of whitespace; it must split at "=" into exactly two parts.
        const qsizetype eq = tag.indexOf(u'=');
        // "walks ^vb=walk" passes and gives "walks", "vb" and "walk"; "walks vb" and "walks a=b=c"
        // become wholly empty entries, raw included.
        if (tagStart == word.size() || eq < 0 || tag.indexOf(u'=', eq + 1) >= 0)
            return TokenEntry{};
        TokenEntry entry;
        entry.raw = line;
        entry.type = word;
        entry.following = kBlank;
        entry.pos = tag.first(eq);
        if (entry.pos.startsWith(u'^'))
            entry.pos = entry.pos.sliced(1);
        entry.headword = tag.sliced(eq + 1);
        return entry;
    }
};

// Returns false at the first entry with a type, so found keeps that answer; entries without one
// let the indexer go on.
class FirstTokenSink final : public TokenSink {
public:
    bool found = false;
    bool add(const TokenEntry &entry) override
    {
        found = !entry.type.isEmpty();
        return !found;
    }
};

} // namespace

QString Indexer::problem(QStringView) const { return {}; }

bool Indexer::cutsByDictionary(QStringView) const { return false; }

bool Indexer::hasToken(QStringView text) const
{
    FirstTokenSink sink;
    // The result is not needed: false only says that the sink stopped, which found already tells.
    tokenize(text, sink);
    return sink.found;
}

Result<std::shared_ptr<const Indexer>> Indexer::create(const QString &name, const QString &tokenDefinition,
                                                       const QString &wordBreaks)
{
    // Tested before the name is looked up, so an unknown indexer given word breaks is reported as
    // taking none.
    if (!wordBreaks.isEmpty() && (wordBreaks != kDictionaryWordBreaks || name != kSimpleWordIndexer)) {
        return Error{ErrorCode::Failed, name != kSimpleWordIndexer
                                            ? QStringLiteral("The indexer %1 takes no word breaks.").arg(name)
                                            : QStringLiteral("Unknown word breaks: %1").arg(wordBreaks)};
    }
    if (name == kSimpleWordIndexer) {
        QRegularExpression re = token_definition_regex(tokenDefinition);
        if (!re.isValid() || tokenDefinition.isEmpty()) {
            return Error{ErrorCode::Failed,
                         QStringLiteral("The token definition could not be processed. Please check the settings.\n%1")
                             .arg(tokenDefinition.isEmpty() ? QStringLiteral("The token definition is empty.")
                                                            : re.errorString())};
        }
        // The check at the top leaves only the dictionary mode or an empty string here, so not
        // being empty is enough to switch it on.
        return std::shared_ptr<const Indexer>(
            std::make_shared<SimpleWordIndexer>(std::move(re), tokenDefinition, !wordBreaks.isEmpty()));
    }
    if (name == kSimpleWordPosHeadwordIndexer)
        return std::shared_ptr<const Indexer>(std::make_shared<PosHeadwordIndexer>());
    if (name == kSimpleWordBibertagIndexer)
        return std::shared_ptr<const Indexer>(std::make_shared<BibertagIndexer>());
    return Error{ErrorCode::Failed, QStringLiteral("Unknown indexer: %1").arg(name)};
}
