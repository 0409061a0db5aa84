// Reads the shared options of the search commands.
#include "search_options.h"

#include "query/params.h"

#include <QCommandLineParser>

namespace cli {

// Holds the four switches that search commands have in common. A command first adds options() to
// its parser, then parses, and only then calls apply(), which looks the same options up again and
// fills the parameters.
SearchOptions::SearchOptions()
    : m_words(QStringLiteral("words")), m_noWords(QStringLiteral("no-words")), m_case(QStringLiteral("case")),
      m_regex(QStringLiteral("regex"))
{
}

QList<QCommandLineOption> SearchOptions::options() const { return {m_words, m_noWords, m_case, m_regex}; }

QString SearchOptions::apply(const QCommandLineParser &parser, Params &params) const
{
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2)
        return QStringLiteral("expected a database path and a query");
    if (parser.isSet(m_words) && parser.isSet(m_noWords))
        return QStringLiteral("--words and --no-words exclude each other");
    params.corpus_path = positional[0];
    params.search_query = positional[1].trimmed();
    // Whole-word matching is on unless --no-words is given; --words merely states the default and
    // matters only for the conflict test above.
    params.search_with_words = !parser.isSet(m_noWords);
    params.search_with_case = parser.isSet(m_case);
    params.search_with_regex = parser.isSet(m_regex);
    return {};
}

} // namespace cli
