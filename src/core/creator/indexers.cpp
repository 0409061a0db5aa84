// The three indexers that cut a document's text into corpus rows.
#include "creator/indexers.h"

#include "creator/corpus_creator_params.h"
#include "creator/source_text.h"
#include "tokens/get_regex.h"

namespace {

inline bool isLineEnd(QChar c) { return c == u'\n' || c == u'\r'; }

// Running text: the token definition's matches alternate with the stretches between them, and
// an empty entry holding the text before the first match comes first. Captures of the pattern
// itself play no part: the whole match is the token.
class SimpleWordIndexer final : public Indexer {
public:
    SimpleWordIndexer(QRegularExpression re, QString definition)
        : m_re(std::move(re)), m_definition(std::move(definition)), m_mayGiveUp(!isRepeatedClass(m_definition))
    {
    }

    bool tokenize(QStringView text, TokenSink &sink) const override
    {
        TokenEntry entry;
        qsizetype pos = 0;
        QRegularExpressionMatchIterator it = m_re.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const qsizetype start = m.capturedStart(0);
            const qsizetype end = m.capturedEnd(0);
            entry.following = text.sliced(pos, start - pos);
            if (!sink.add(entry))
                return false;
            entry.type = entry.raw = text.sliced(start, end - start);
            pos = end;
        }
        entry.following = text.sliced(pos);
        return sink.add(entry);
    }

    QString detectedIndexerType(QStringView) const override { return QStringLiteral("type"); }

    QString problem(QStringView text) const override
    {
        if (!m_mayGiveUp)
            return {};
        QRegularExpressionMatchIterator it = m_re.globalMatch(text);
        qsizetype end = 0;
        while (it.hasNext())
            end = it.next().capturedEnd(0);
        return it.isValid() ? QString() : regexLimitMessage(m_definition, text.sliced(end));
    }

private:
    // One character class repeated ("[\p{L}]+", "[abc]+"): a match of it never backtracks.
    static bool isRepeatedClass(const QString &definition)
    {
        static const QRegularExpression repeatedClass(QStringLiteral("^\\[(?:\\\\.|[^\\\\\\]\\[])+\\]\\+$"));
        return repeatedClass.match(definition).hasMatch();
    }

    QRegularExpression m_re;
    QString m_definition;
    bool m_mayGiveUp;
};

// Whitespace-separated items written as word_tag_headword (tag and headword optional).
class PosHeadwordIndexer final : public Indexer {
public:
    bool tokenize(QStringView input, TokenSink &sink) const override
    {
        QString replaced;
        QStringView text = input;
        if (input.contains(QLatin1String("__SP"))) {
            replaced = input.toString();
            replaced.replace(QLatin1String("__SP"), QLatin1String("_SP"));
            text = replaced;
        }
        const qsizetype n = text.size();
        qsizetype i = 0;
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
        entry.type = item.first(u1);
        const qsizetype u2 = item.indexOf(u'_', u1 + 1);
        if (u2 < 0) {
            entry.pos = item.sliced(u1 + 1);
            return entry;
        }
        entry.pos = item.sliced(u1 + 1, u2 - u1 - 1);
        const qsizetype u3 = item.indexOf(u'_', u2 + 1);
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
            while (i < n && isLineEnd(text[i]))
                ++i;
        }
    }

    QString detectedIndexerType(QStringView) const override { return QStringLiteral("type_pos_headword"); }

private:
    static TokenEntry parseLine(QStringView line)
    {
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

bool Indexer::hasToken(QStringView text) const
{
    FirstTokenSink sink;
    tokenize(text, sink);
    return sink.found;
}

Result<std::shared_ptr<const Indexer>> Indexer::create(const QString &name, const QString &tokenDefinition)
{
    if (name == kSimpleWordIndexer) {
        QRegularExpression re = token_definition_regex(tokenDefinition);
        if (!re.isValid() || tokenDefinition.isEmpty()) {
            return Error{ErrorCode::Failed,
                         QStringLiteral("The token definition could not be processed. Please check the settings.\n%1")
                             .arg(tokenDefinition.isEmpty() ? QStringLiteral("The token definition is empty.")
                                                            : re.errorString())};
        }
        return std::shared_ptr<const Indexer>(std::make_shared<SimpleWordIndexer>(std::move(re), tokenDefinition));
    }
    if (name == kSimpleWordPosHeadwordIndexer)
        return std::shared_ptr<const Indexer>(std::make_shared<PosHeadwordIndexer>());
    if (name == kSimpleWordBibertagIndexer)
        return std::shared_ptr<const Indexer>(std::make_shared<BibertagIndexer>());
    return Error{ErrorCode::Failed, QStringLiteral("Unknown indexer: %1").arg(name)};
}
