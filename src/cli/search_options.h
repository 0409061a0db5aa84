// The options every corpus search command shares: DB QUERY, --words/--no-words, --case and --regex.
#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

class QCommandLineParser;
struct Params;

namespace cli {

class SearchOptions {
public:
    SearchOptions();
    QList<QCommandLineOption> options() const;
    // After parsing: the database path, the query and the three switches into `params`; the usage error, or an
    // empty text.
    QString apply(const QCommandLineParser &parser, Params &params) const;

private:
    QCommandLineOption m_words;
    QCommandLineOption m_noWords;
    QCommandLineOption m_case;
    QCommandLineOption m_regex;
};

} // namespace cli
