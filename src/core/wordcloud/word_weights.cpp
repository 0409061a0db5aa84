// Implements the word lists of the word cloud: counting, reading tables, filtering and log scaling.
#include "wordcloud/word_weights.h"

#include "settings/global_settings.h"

#include <QHash>
#include <cmath>

namespace {

// Adds one to `word`'s count, keeping first-seen order.
void count(std::vector<WordWeight> &out, QHash<QString, std::size_t> &index, const QString &word)
{
    const auto it = index.constFind(word);
    if (it != index.constEnd()) {
        out[*it].weight += 1;
        return;
    }
    // The index maps a word to its position in `out`. The size is read before the push, so it is
    // the position the new word is about to take.
    index.insert(word, out.size());
    out.push_back({word, 1});
}

void countMatches(std::vector<WordWeight> &out, QHash<QString, std::size_t> &index, const QString &text,
                  const QRegularExpression &token)
{
    // Adds to the lists it is given, so that count_kwic_tokens() can gather many cells into one
    // count.
    QRegularExpressionMatchIterator it = token.globalMatch(text);
    while (it.hasNext()) {
        const QString word = it.next().captured(0);
        // A token pattern that can match nothing yields empty matches, which are not words.
        if (!word.isEmpty())
            count(out, index, word);
    }
}

// The cells of every line of tab-separated text (the header first), without trailing empty lines.
QList<QStringList> tsvRows(const QString &tsv)
{
    QStringList lines = tsv.split(QLatin1Char('\n'));
    // Empty input splits into one empty line, which is dropped here, so it gives no rows, not even
    // a header. A blank line in the middle stays, as a row with one empty cell.
    while (!lines.isEmpty() && (lines.last().isEmpty() || lines.last() == QLatin1String("\r")))
        lines.removeLast();
    QList<QStringList> rows;
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        rows << line.split(QLatin1Char('\t'));
    }
    return rows;
}

} // namespace

std::vector<WordWeight> count_tokens(const QString &text, const QRegularExpression &token)
{
    std::vector<WordWeight> out;
    QHash<QString, std::size_t> index;
    countMatches(out, index, text, token);
    return out;
}

std::vector<WordWeight> count_kwic_tokens(const QString &tsv, const QRegularExpression &token)
{
    std::vector<WordWeight> out;
    QHash<QString, std::size_t> index;
    const QList<QStringList> rows = tsvRows(tsv);
    if (rows.isEmpty())
        return out;
    // Columns are found by header name, so their order in the table does not matter. Missing ones
    // are skipped, and with none present the result is empty, not an error.
    QList<qsizetype> columns;
    for (const char *name : {"Left Context", "Hit", "Right Context"}) {
        if (const qsizetype i = rows.first().indexOf(QLatin1String(name)); i >= 0)
            columns << i;
    }
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList &cells = rows[r];
        for (const qsizetype c : columns) {
            // Rows may be shorter than the header; their missing cells count as empty.
            if (c < cells.size())
                countMatches(out, index, cells[c], token);
        }
    }
    return out;
}

Result<std::vector<WordWeight>> table_weights(const QString &tsv, const QString &label, const QString &value)
{
    const Error unusable{ErrorCode::Failed, QString::fromLatin1(kUnusableDataSettings)};
    std::vector<WordWeight> out;
    QHash<QString, std::size_t> index;
    const QList<QStringList> rows = tsvRows(tsv);
    // Empty input succeeds with an empty list; the error is kept for tables that have a header but
    // cannot be used.
    if (rows.isEmpty())
        return out;
    const qsizetype labelColumn = rows.first().indexOf(label);
    const qsizetype valueColumn = rows.first().indexOf(value);
    if (labelColumn < 0 || valueColumn < 0)
        return unusable;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList &cells = rows[r];
        // One short row makes the whole table unusable, and so does a blank line between rows.
        if (labelColumn >= cells.size() || valueColumn >= cells.size())
            return unusable;
        bool ok = false;
        const double weight = cells[valueColumn].trimmed().toDouble(&ok);
        if (!ok)
            return unusable;
        const QString &word = cells[labelColumn];
        if (const auto it = index.constFind(word); it != index.constEnd()) {
            // Rows a 3, b 5, a 7 give a 7, b 5: weights are replaced, not added up.
            out[*it].weight = weight;
        } else {
            index.insert(word, out.size());
            out.push_back({word, weight});
        }
    }
    return out;
}

Result<std::vector<WordWeight>> source_weights(WordSourceKind kind, const QString &data, const QString &label,
                                               const QString &value, const QRegularExpression &token)
{
    switch (kind) {
    case WordSourceKind::Text: return count_tokens(data, token);
    case WordSourceKind::Kwic: return count_kwic_tokens(data, token);
    case WordSourceKind::Table: break;
    }
    // Tables leave the switch to reach this line, which also gives the function a return value for
    // every path.
    return table_weights(data, label, value);
}

std::vector<WordWeight> filtered_weights(std::vector<WordWeight> words, const FiltersSettings &filters)
{
    std::erase_if(words, [&](const WordWeight &w) { return !filters.shows(w.word); });
    return words;
}

std::vector<WordWeight> log_scaled(std::vector<WordWeight> words)
{
    // Written as a negated comparison so that NaN, for which every comparison is false, is dropped
    // along with 0 and negative weights.
    std::erase_if(words, [](const WordWeight &w) { return !(w.weight > 0); });
    for (WordWeight &w : words)
        w.weight = 1.0 + std::log2(w.weight);
    return words;
}

double scaling_factor(const QString &text)
{
    static const QRegularExpression numberPattern(QStringLiteral("[0-9]+(?:\\.[0-9]+)?"));
    const QRegularExpressionMatch m = numberPattern.match(text);
    // Matched text is plain digits with an optional fraction, so the conversion succeeds; 0.5
    // stands only for text without digits.
    return m.hasMatch() ? m.captured(0).toDouble() : 0.5;
}

QStringList default_label_and_value(WordSourceKind kind, const QStringList &headers)
{
    if (kind != WordSourceKind::Table)
        return {QStringLiteral("Word"), QStringLiteral("Freq")};
    // The order of `names` decides, not that of the headers: "Type" followed by "Word" still gives
    // "Word". With no headers at all, value(0) gives an empty string instead of reading out of
    // range.
    const auto firstOf = [&](const QStringList &names) {
        for (const QString &name : names) {
            if (headers.contains(name))
                return name;
        }
        return headers.value(0);
    };
    // The label comes first and the value second, in the same order as for the other kinds above.
    return {firstOf({QStringLiteral("Word"), QStringLiteral("Cluster"), QStringLiteral("Type"),
                     QStringLiteral("Collocate")}),
            firstOf({QStringLiteral("Freq"), QStringLiteral("FreqLR"), QStringLiteral("Freq_Tar")})};
}
