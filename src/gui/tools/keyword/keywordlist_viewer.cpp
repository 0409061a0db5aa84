// Implements the Keyword tool's results table: columns, count labels, normalised values, filter words, jump.
#include "tools/keyword/keywordlist_viewer.h"

#include "engines/keyword/keyword_params.h"
#include "engines/wordlist/wordlist_list_type.h"
#include "settings/settings_store.h"
#include "stats/thresholds.h"
#include "widgets/caption_label.h"
#include "widgets/pagination_controller.h"
#include "widgets/table_widget_copy_contents.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

namespace {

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
constexpr int kStoredEffect = kRangeRef + 2;

} // namespace

KeywordlistViewer::KeywordlistViewer(SettingsGroup *preferences, QWidget *parent)
    : PagedTableViewer(preferences, parent)
{
    setColumns(headers());
    labelTypes = new QLabel(QStringLiteral("0"), this);
    labelTypes->setObjectName(QStringLiteral("labelTypes"));
    labelTokens = new QLabel(QStringLiteral("0"), this);
    labelTokens->setObjectName(QStringLiteral("labelTokens"));

    // The counts and the paging bar go above the table, in one row.
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->removeWidget(pagination());
    auto *bar = new QHBoxLayout;
    bar->addWidget(caption_label(QStringLiteral("Keyword Types"), this));
    bar->addWidget(labelTypes);
    bar->addSpacing(12);
    bar->addWidget(caption_label(QStringLiteral("Keyword Tokens"), this));
    bar->addWidget(labelTokens);
    bar->addSpacing(12);
    bar->addWidget(pagination(), 1);
    column->insertLayout(0, bar);

    connect(table(), &TableWidgetCopyContents::doubleClickAction, this, [this](int, int column, const QString &text) {
        if (column == kType)
            Q_EMIT doubleClickAction(text);
    });
}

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
    m_display = display;
    m_tarTokens = result.tar_token_count;
    m_refTokens = result.ref_token_count;
    m_tarFiles = result.tar_file_count;
    m_refFiles = result.ref_file_count;
    m_typesText = QStringLiteral("%1/%2").arg(result.hit_type_count).arg(result.tar_type_count);
    m_tokensText = QStringLiteral("%1/%2").arg(result.hit_token_count).arg(result.tar_token_count);
    const auto listType = WordListListType::parse(display.list_type);
    m_typeHoldsForms = listType && listType->keys.contains(QStringLiteral("type"));

    TableWidgetCopyContents *t = table();
    t->setColumnHidden(kType, !display.list_type.contains(QLatin1String("type")));
    t->setColumnHidden(kPos, !display.list_type.contains(QLatin1String("pos")));
    t->setColumnHidden(kHeadword, !display.list_type.contains(QLatin1String("headword")));
    for (int c : {kFreqTar, kFreqRef, kRangeTar, kRangeRef, kLikelihood, kEffect})
        t->setColumnHidden(c, !display.show_raw);
    for (int c : {kNormFreqTar, kNormFreqRef, kNormRangeTar, kNormRangeRef})
        t->setColumnHidden(c, !display.show_norm);

    QList<QVariantList> rows;
    rows.reserve(qsizetype(result.rows.size()));
    for (const KeywordListRow &row : result.rows)
        rows.append(QVariantList{row.type, row.pos, row.headword, row.rank, row.freq_tar, row.freq_ref, row.range_tar,
                                 row.range_ref, row.likelihood, row.effect});
    show_results(std::move(rows));
}

void KeywordlistViewer::fillRow(int tableRow, const QVariantList &values)
{
    TableWidgetCopyContents *t = table();
    auto put = [&](int column, const QVariant &value) {
        auto *item = new QTableWidgetItem;
        item->setData(Qt::DisplayRole, value);
        if (column >= kHeadword)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setItem(tableRow, column, item);
    };
    for (int c = kType; c <= kRangeRef; ++c)
        put(c, values.value(c));
    const int precision = m_display.float_precision;
    const auto fixed = [precision](double value) { return format_normalized(value, precision); };
    const double scaler = m_display.norm_freq_scaler;
    // NormFreq = freq · scaler / token count; NormRange = range / file count (of the target or the reference).
    put(kNormFreqTar, fixed(normalized_frequency(values.value(kFreqTar).toDouble(), scaler, double(m_tarTokens))));
    put(kNormFreqRef, fixed(normalized_frequency(values.value(kFreqRef).toDouble(), scaler, double(m_refTokens))));
    put(kNormRangeTar, fixed(normalized_range(values.value(kRangeTar).toDouble(), double(m_tarFiles))));
    put(kNormRangeRef, fixed(normalized_range(values.value(kRangeRef).toDouble(), double(m_refFiles))));
    // An empty (undefined) likelihood shows as 0.
    const double likelihood = values.value(kStoredLikelihood).toDouble();
    put(kLikelihood, fixed(std::isnan(likelihood) ? 0.0 : likelihood));
    put(kEffect, fixed(values.value(kStoredEffect).toDouble()));
}

bool KeywordlistViewer::rowShown(const QVariantList &values) const
{
    // Rows without word forms in their type column (no type part, or its summaries) are never filtered.
    return !m_typeHoldsForms || settings_store().global.filters.shows(values.value(kType).toString());
}

void KeywordlistViewer::updateHeaderCounts(int rowCount)
{
    // The counts of a result with rows; 0 before one and after clearing.
    labelTypes->setText(rowCount > 0 ? m_typesText : QStringLiteral("0"));
    labelTokens->setText(rowCount > 0 ? m_tokensText : QStringLiteral("0"));
}
