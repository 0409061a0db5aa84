// Implements the Cluster tool's results table: its columns, count texts, normalised values and filter words.
#include "tools/cluster/cluster_viewer.h"

#include "engines/cluster/cluster_params.h"
#include "settings/settings_store.h"
#include "stats/thresholds.h"
#include "widgets/table_widget_copy_contents.h"

namespace {

// Turns a cluster result into table rows and works out the normalised columns. show_clusters()
// keeps the display choices and totals and passes the rows on as variant lists, which fillRow()
// and rowShown() read back by index, so this enum, headers() and the row layout must keep the same
// order. Index 4 has two meanings: the token list in a stored row, but NormFreq in the table.
enum Column { kCluster, kRank, kFreq, kRange, kNormFreq, kNormRange };
// A stored row: the table's columns up to Range, then the cluster's tokens.
constexpr int kStoredTexts = kRange + 1;

} // namespace

ClusterViewer::ClusterViewer(SettingsGroup *preferences, QWidget *parent)
    : FrequencyTableViewer(preferences, headers(),
                           {{QStringLiteral("Cluster Types"), QStringLiteral("labelTypes")},
                            {QStringLiteral("Cluster Tokens"), QStringLiteral("labelTokens")}},
                           parent),
      labelTypes(countLabel(0)), labelTokens(countLabel(1))
{
    setJumpColumn(kCluster);
}

const QStringList &ClusterViewer::headers()
{
    static const QStringList names = {"Cluster", "Rank", "Freq", "Range", "NormFreq", "NormRange"};
    return names;
}

void ClusterViewer::show_clusters(const ClusterResult &result, const ClusterDisplay &display)
{
    // These three are set before show_results(), because fillRow() needs them for the normalised
    // cells.
    m_display = display;
    m_tokenCount = result.token_count;
    m_fileCount = result.file_count;
    setCountTexts({QString::number(result.type_count), QString::number(result.token_count)});
    setColumnsHidden({kFreq, kRange}, !display.show_raw);
    setColumnsHidden({kNormFreq, kNormRange}, !display.show_norm);

    QList<QVariantList> rows;
    rows.reserve(qsizetype(result.rows.size()));
    for (const ClusterRow &row : result.rows)
        rows.append(QVariantList{row.texts.join(QLatin1Char(' ')), row.rank, row.freq, row.range, row.texts});
    show_results(std::move(rows));
}

void ClusterViewer::fillRow(int tableRow, const QVariantList &values)
{
    putCell(tableRow, kCluster, values.value(kCluster), false);
    // Has to follow putCell(), as item() returns null for a cell that has no item yet.
    table()->item(tableRow, kCluster)->setData(Qt::UserRole, values.value(kStoredTexts));
    for (int c = kRank; c <= kRange; ++c)
        putCell(tableRow, c, values.value(c), true);
    // With 200 cluster tokens in all, a frequency of 5 gives 5 / 200 = 0.025; with 12 files, a
    // range of 3 gives 3 / 12 = 0.25.
    const int precision = m_display.float_precision;
    // NormFreq = freq / cluster tokens (a share, not per million); NormRange = range / corpus files.
    putCell(tableRow, kNormFreq,
            format_normalized(normalized_frequency(values.value(kFreq).toDouble(), 1, double(m_tokenCount)), precision),
            true);
    putCell(tableRow, kNormRange,
            format_normalized(normalized_range(values.value(kRange).toDouble(), double(m_fileCount)), precision), true);
}

bool ClusterViewer::rowShown(const QVariantList &values) const
{
    // A cluster with an empty token is never filtered.
    const QStringList texts = values.value(kStoredTexts).toStringList();
    // A null QString compares equal to an empty one, so this finds a token of length zero.
    if (texts.contains(QString()))
        return true;
    return settings_store().global.filters.shows_any(texts);
}
