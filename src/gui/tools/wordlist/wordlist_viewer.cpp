// Implements the Word tool's results table: columns, count labels, normalised values, filter words, jump.
#include "tools/wordlist/wordlist_viewer.h"

#include "engines/wordlist/wordlist_list_type.h"
#include "engines/wordlist/wordlist_params.h"
#include "settings/settings_store.h"
#include "stats/thresholds.h"
#include "widgets/caption_label.h"
#include "widgets/pagination_controller.h"
#include "widgets/table_widget_copy_contents.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

enum Column { kType, kPos, kHeadword, kRank, kFreq, kRange, kNormFreq, kNormRange };

} // namespace

WordlistViewer::WordlistViewer(SettingsGroup *preferences, QWidget *parent) : PagedTableViewer(preferences, parent)
{
    setColumns(headers());
    labelEntries = new QLabel(QStringLiteral("0"), this);
    labelEntries->setObjectName(QStringLiteral("labelEntries"));
    labelTotalFreq = new QLabel(QStringLiteral("0"), this);
    labelTotalFreq->setObjectName(QStringLiteral("labelTotalFreq"));

    // The counts and the paging bar go above the table, in one row.
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->removeWidget(pagination());
    auto *bar = new QHBoxLayout;
    bar->addWidget(caption_label(QStringLiteral("Entries"), this));
    bar->addWidget(labelEntries);
    bar->addSpacing(12);
    bar->addWidget(caption_label(QStringLiteral("Total Freq"), this));
    bar->addWidget(labelTotalFreq);
    bar->addSpacing(12);
    bar->addWidget(pagination(), 1);
    column->insertLayout(0, bar);

    connect(table(), &TableWidgetCopyContents::doubleClickAction, this, [this](int, int column, const QString &text) {
        if (column == kType)
            Q_EMIT doubleClickAction(text);
    });
}

const QStringList &WordlistViewer::headers()
{
    static const QStringList names = {"Type", "POS", "Headword", "Rank", "Freq", "Range", "NormFreq", "NormRange"};
    return names;
}

void WordlistViewer::show_wordlist(const WordListResult &result, const WordlistDisplay &display)
{
    m_display = display;
    m_corpusTokenCount = result.corpus_token_count;
    m_corpusFileCount = result.corpus_file_count;
    const auto listType = WordListListType::parse(display.list_type);
    m_typeHoldsForms = listType && listType->keys.contains(QStringLiteral("type"));

    TableWidgetCopyContents *t = table();
    t->setColumnHidden(kType, !display.list_type.contains(QLatin1String("type")));
    t->setColumnHidden(kPos, !display.list_type.contains(QLatin1String("pos")));
    t->setColumnHidden(kHeadword, !display.list_type.contains(QLatin1String("headword")));
    t->setColumnHidden(kFreq, !display.show_raw);
    t->setColumnHidden(kRange, !display.show_raw);
    t->setColumnHidden(kNormFreq, !display.show_norm);
    t->setColumnHidden(kNormRange, !display.show_norm);

    labelEntries->setText(QStringLiteral("%1/%2").arg(result.type_count).arg(result.corpus_type_count));
    labelTotalFreq->setText(QStringLiteral("%1/%2").arg(result.token_count).arg(result.corpus_token_count));

    // The result's columns by name: the list type's columns, then rank, freq, range.
    const qsizetype typeAt = result.columns.indexOf(QStringLiteral("type"));
    const qsizetype posAt = result.columns.indexOf(QStringLiteral("pos"));
    const qsizetype headwordAt = result.columns.indexOf(QStringLiteral("headword"));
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
    TableWidgetCopyContents *t = table();
    auto put = [&](int column, const QVariant &value, bool number) {
        auto *item = new QTableWidgetItem;
        item->setData(Qt::DisplayRole, value);
        if (number)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setItem(tableRow, column, item);
    };
    for (int c = kType; c <= kHeadword; ++c)
        put(c, values.value(c), false);
    for (int c = kRank; c <= kRange; ++c)
        put(c, values.value(c), true);
    const int precision = m_display.float_precision;
    // NormFreq = freq · scaler / corpus tokens; NormRange = range / corpus files.
    put(kNormFreq,
        format_normalized(normalized_frequency(values.value(kFreq).toDouble(), m_display.norm_freq_scaler,
                                               double(m_corpusTokenCount)),
                          precision),
        true);
    put(kNormRange,
        format_normalized(normalized_range(values.value(kRange).toDouble(), double(m_corpusFileCount)), precision),
        true);
}

bool WordlistViewer::rowShown(const QVariantList &values) const
{
    // Rows without word forms in their type column (no type part, or its summaries) are never filtered.
    return !m_typeHoldsForms || settings_store().global.filters.shows(values.value(kType).toString());
}

void WordlistViewer::updateHeaderCounts(int rowCount)
{
    // show_wordlist writes the counts of a result; a cleared view reads 0.
    if (rowCount == 0) {
        labelEntries->setText(QStringLiteral("0"));
        labelTotalFreq->setText(QStringLiteral("0"));
    }
}
