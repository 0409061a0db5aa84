// Implements the Keyword tool's results table: its columns, count texts and normalised values.
#include "tools/keyword/keywordlist_viewer.h"

#include "engines/keyword/keyword_params.h"
#include "stats/thresholds.h"

#include <QLabel>
#include <cmath>

namespace {

// Shows keyword results in fourteen table columns while storing ten values per row. show_keywords
// keeps the display options and corpus totals, sets count texts and column visibility, and hands
// over the stored rows; fillRow then turns one stored row into table cells and computes the
// normalised values. These enumerators serve both as table columns and, up to Range_Ref, as
// positions in a stored row. The enum, the header list and the stored row must therefore be
// changed together.
enum Column {
    kType,
    kPos,
    kHeadword,
    kRank,
    kFreqTar,
    kFreqRef,
    kRangeTar,
    kRangeRef,
    kNormFreqTar,
    kNormFreqRef,
    kNormRangeTar,
    kNormRangeRef,
    kLikelihood,
    kEffect
};
// A stored row: the table's columns up to Range_Ref, then likelihood and effect.
constexpr int kStoredLikelihood = kRangeRef + 1;
// With kRangeRef at 7, likelihood is stored at 8 and effect at 9, while the table shows them in
// columns 12 and 13.
constexpr int kStoredEffect = kRangeRef + 2;

} // namespace

// The order of the two label pairs decides which label countLabel(0) and countLabel(1) return, and
// setCountTexts follows the same order.
KeywordlistViewer::KeywordlistViewer(SettingsGroup *preferences, QWidget *parent)
    : FrequencyTableViewer(preferences, headers(),
                           {{QStringLiteral("Keyword Types"), QStringLiteral("labelTypes")},
                            {QStringLiteral("Keyword Tokens"), QStringLiteral("labelTokens")}},
                           parent),
      labelTypes(countLabel(0)), labelTokens(countLabel(1))
{
    setJumpColumn(kType);
}

// The list is built on the first call and kept until the program ends, so the returned reference
// stays valid. Being static, it can be used by the constructor before the viewer's own members
// exist.
const QStringList &KeywordlistViewer::headers()
{
    static const QStringList names = {"Type",
                                      "POS",
                                      "Headword",
                                      "Rank",
                                      "Freq_Tar",
                                      "Freq_Ref",
                                      "Range_Tar",
                                      "Range_Ref",
                                      "NormFreq_Tar",
                                      "NormFreq_Ref",
                                      "NormRange_Tar",
                                      "NormRange_Ref",
                                      "Keyness (Likelihood)",
                                      "Keyness (Effect)"};
    return names;
}

void KeywordlistViewer::show_keywords(const KeywordListResult &result, const KeywordlistDisplay &display)
{
    // The options and totals are stored before the rows are handed over, because fillRow reads
    // them for each row it fills.
    m_display = display;
    m_tarTokens = result.tar_token_count;
    m_refTokens = result.ref_token_count;
    m_tarFiles = result.tar_file_count;
    m_refFiles = result.ref_file_count;
    // With 12 keyword types among 3400 target types the first label reads "12/3400".
    setCountTexts({QStringLiteral("%1/%2").arg(result.hit_type_count).arg(result.tar_type_count),
                   QStringLiteral("%1/%2").arg(result.hit_token_count).arg(result.tar_token_count)});
    showListTypeColumns(display.list_type, kType, kPos, kHeadword);
    // Rank belongs to neither set, so it stays visible even when raw and normalised values are
    // both switched off.
    setColumnsHidden({kFreqTar, kFreqRef, kRangeTar, kRangeRef, kLikelihood, kEffect}, !display.show_raw);
    setColumnsHidden({kNormFreqTar, kNormFreqRef, kNormRangeTar, kNormRangeRef}, !display.show_norm);

    QList<QVariantList> rows;
    rows.reserve(qsizetype(result.rows.size()));
    // Values are appended in the order fillRow reads them by index: the first eight as in the
    // enum, then likelihood and effect.
    for (const KeywordListRow &row : result.rows)
        rows.append(QVariantList{row.type, row.pos, row.headword, row.rank, row.freq_tar, row.freq_ref, row.range_tar,
                                 row.range_ref, row.likelihood, row.effect});
    show_results(std::move(rows));
}

void KeywordlistViewer::fillRow(int tableRow, const QVariantList &values)
{
    auto put = [&](int column, const QVariant &value) { putCell(tableRow, column, value, column >= kHeadword); };
    for (int c = kType; c <= kRangeRef; ++c)
        put(c, values.value(c));
    const int precision = m_display.float_precision;
    const auto fixed = [precision](double value) { return format_normalized(value, precision); };
    // With a scaler of 1000000, a frequency of 50 in 200000 tokens gives 50 · 1000000 / 200000 =
    // 250.
    const double scaler = m_display.norm_freq_scaler;
    // NormFreq = freq · scaler / token count; NormRange = range / file count (of the target or the reference).
    put(kNormFreqTar, fixed(normalized_frequency(values.value(kFreqTar).toDouble(), scaler, double(m_tarTokens))));
    // Reference counts are divided by the reference's own total, which makes corpora of different
    // sizes comparable.
    put(kNormFreqRef, fixed(normalized_frequency(values.value(kFreqRef).toDouble(), scaler, double(m_refTokens))));
    // A word found in 3 of 12 files gets 3 / 12 = 0.25; no scaler applies to ranges.
    put(kNormRangeTar, fixed(normalized_range(values.value(kRangeTar).toDouble(), double(m_tarFiles))));
    put(kNormRangeRef, fixed(normalized_range(values.value(kRangeRef).toDouble(), double(m_refFiles))));
    // An empty (undefined) likelihood shows as 0.
    const double likelihood = values.value(kStoredLikelihood).toDouble();
    // An invalid QVariant already converts to 0.0, so the explicit test is there for a stored NaN.
    put(kLikelihood, fixed(std::isnan(likelihood) ? 0.0 : likelihood));
    put(kEffect, fixed(values.value(kStoredEffect).toDouble()));
}
