// Cuts the plain terms of a search text into the words of a corpus with dictionary word breaks.
#include "query/dictionary_terms.h"

#include "tokens/word_breaks.h"

#include <QStringList>

namespace {

const QLatin1String kKeptTermChars("_#?*+[,]");

// A word as the query language reads it: no headword form, no tag or headword parts, no wildcards.
bool isPlainTerm(const QString &term)
{
    if (term.size() >= 3 && term.startsWith(QLatin1Char('{')) && term.endsWith(QLatin1Char('}')))
        return false;
    for (QChar c : term)
        if (kKeptTermChars.contains(c))
            return false;
    return true;
}

// One whitespace-separated piece of a search text, each of its alternatives cut where it is a plain word. A
// backslash may make "||" or "_" literal: such a piece stays whole.
QString cutTerm(const QString &term, DictionaryWordBreaker &breaker)
{
    if (term.contains(QLatin1Char('\\')))
        return term;
    QStringList alternatives = term.split(QStringLiteral("||"));
    for (QString &alternative : alternatives) {
        if (isPlainTerm(alternative))
            alternative = split_dictionary_words(alternative, breaker).join(QLatin1Char(' '));
    }
    return alternatives.join(QStringLiteral("||"));
}

} // namespace

QString cut_terms_by_dictionary(const QString &searchText, bool regex, DictionaryWordBreaker &breaker)
{
    if (regex)
        return searchText;
    QString out;
    out.reserve(searchText.size() + 8);
    const qsizetype n = searchText.size();
    qsizetype i = 0;
    while (i < n) {
        if (searchText.at(i).isSpace()) {
            out += searchText.at(i++);
            continue;
        }
        const qsizetype start = i;
        while (i < n && !searchText.at(i).isSpace())
            ++i;
        out += cutTerm(searchText.mid(start, i - start), breaker);
    }
    return out;
}
