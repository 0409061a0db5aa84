// Implements the Word tool's results table: its columns, count texts and normalised values.
#include "tools/wordlist/wordlist_viewer.h"

#include "engines/wordlist/wordlist_params.h"
#include "stats/thresholds.h"

#include <QLabel>

namespace {

// Turns one word list result into table rows and normalises its figures row by row. show_wordlist
// keeps the display settings and corpus totals, sets columns and counts, then hands the rows to
// the base class. Those members must be set before show_results, since fillRow reads them as it
// fills a row. The first six enumerators are also the positions in a row's value list, so the
// enum, headers() and the lists built in show_wordlist must keep one order.
enum Column { kType, kPos, kHeadword, kRank, kFreq, kRange, kNormFreq, kNormRange };

} // namespace

WordlistViewer::WordlistViewer(SettingsGroup *preferences, QWidget *parent)
    : FrequencyTableViewer(preferences, headers(),
                           {{QStringLiteral("Entries"), QStringLiteral("labelEntries")},
                            {QStringLiteral("Total Freq"), QStringLiteral("labelTotalFreq")}},
                           parent),
      labelEntries(countLabel(0)), labelTotalFreq(countLabel(1))
{
    setJumpColumn(kType);
}

const QStringList &WordlistViewer::headers()
{
    // The position of a name is its column number, so a new column needs its name here at the
    // place it has in the enum.
    static const QStringList names = {"Type", "POS", "Headword", "Rank", "Freq", "Range", "NormFreq", "NormRange"};
    return names;
}

void WordlistViewer::show_wordlist(const WordListResult &result, const WordlistDisplay &display)
{
    m_display = display;
    m_corpusTokenCount = result.corpus_token_count;
    m_corpusFileCount = result.corpus_file_count;
    // The list type decides more than visibility: this call also picks the column that the filter
    // words test, so it has to come before the rows are shown.
    showListTypeColumns(display.list_type, kType, kPos, kHeadword);
    setColumnsHidden({kFreq, kRange}, !display.show_raw);
    setColumnsHidden({kNormFreq, kNormRange}, !display.show_norm);
    // The counts show before the rows, also for a list without rows.
    setCountTexts({QStringLiteral("%1/%2").arg(result.type_count).arg(result.corpus_type_count),
                   QStringLiteral("%1/%2").arg(result.token_count).arg(result.corpus_token_count)},
                  CountsShown::AtOnce);

    // The result's columns by name: the list type's columns, then rank, freq, range.
    const qsizetype typeAt = result.columns.indexOf(QStringLiteral("type"));
    const qsizetype posAt = result.columns.indexOf(QStringLiteral("pos"));
    const qsizetype headwordAt = result.columns.indexOf(QStringLiteral("headword"));
    // indexOf gives -1 for a column the list type lacks. The null string returned then holds the
    // place, so rank, freq and range stay at positions 3 to 5 for every list type.
    auto text = [](const WordListRow &row, qsizetype at) { return at >= 0 ? row.values.value(at) : QString(); };
    QList<QVariantList> rows;
    rows.reserve(qsizetype(result.rows.size()));
    for (const WordListRow &row : result.rows)
        rows.append(
            QVariantList{text(row, typeAt), text(row, posAt), text(row, headwordAt), row.rank, row.freq, row.range});
    show_results(std::move(rows));
}

void WordlistViewer::fillRow(int tableRow, const QVariantList &values)
{
    for (int c = kType; c <= kHeadword; ++c)
        putCell(tableRow, c, values.value(c), false);
    for (int c = kRank; c <= kRange; ++c)
        putCell(tableRow, c, values.value(c), true);
    // Worked example: 50 hits in 200000 tokens with a scaler of 1000000 give a NormFreq of 250,
    // and a word found in 3 of 12 files gets a NormRange of 0.25.
    const int precision = m_display.float_precision;
    // NormFreq = freq · scaler / corpus tokens; NormRange = range / corpus files.
    putCell(tableRow, kNormFreq,
            format_normalized(normalized_frequency(values.value(kFreq).toDouble(), m_display.norm_freq_scaler,
                                                   double(m_corpusTokenCount)),
                              precision),
            true);
    putCell(tableRow, kNormRange,
            format_normalized(normalized_range(values.value(kRange).toDouble(), double(m_corpusFileCount)), precision),
            true);
}
