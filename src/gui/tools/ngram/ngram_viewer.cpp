// Implements the N-Gram tool's results table.
#include "tools/ngram/ngram_viewer.h"

#include "settings/settings_store.h"
#include "stats/thresholds.h"
#include "widgets/table_widget_copy_contents.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <numeric>

namespace {

// Draws pages of n-gram results straight from the stored result. show_ngrams keeps the result and
// the display options, sets columns and count labels, then hands over the line numbers from 0 up;
// fillLine and lineShown turn such a number back into a result row. Both read m_result without a
// check, so it must be set before lines are shown. The column numbers must keep the order of
// headers(), with the open slots' pairs last. A Shift double-click is caught on the table's
// viewport and ends in signalOpenSlots.
enum Column { kType, kRank, kFreq, kRange, kNormFreq, kNormRange, kFirstSlotColumn };

// A stored real in its shortest decimal form (0.5, 1.0, 0.722).
QString shortest(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // A whole number comes out without a fraction, so "1" becomes "1.0"; text with an exponent,
    // "nan" and "inf" hold an e or n and stay as they are.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

NgramViewer::NgramViewer(SettingsGroup *preferences, QWidget *parent)
    : FrequencyTableViewer(preferences, headers(2, 0),
                           {{QStringLiteral("N-Gram Types"), QStringLiteral("labelTypes")},
                            {QStringLiteral("N-Gram Tokens"), QStringLiteral("labelTokens")}},
                           parent)
{
    setJumpColumn(kType);
    // Mouse events of an item view arrive at its viewport; a filter on the table itself would miss
    // the double-clicks.
    table()->viewport()->installEventFilter(this);
}

QStringList NgramViewer::headers(int size, int openSlots)
{
    QStringList names{QStringLiteral("Type"),  QStringLiteral("Rank"),     QStringLiteral("Freq"),
                      QStringLiteral("Range"), QStringLiteral("NormFreq"), QStringLiteral("NormRange")};
    // The first and last slot get no columns: size 4 gives S1 and S2, size 2 gives none. openSlots
    // matters only as zero or not, which is why show_ngrams passes just 1 or 0.
    if (openSlots > 0)
        for (int x = 1; x <= size - 2; ++x)
            names << QStringLiteral("S%1_TT").arg(x) << QStringLiteral("S%1_Ent").arg(x);
    return names;
}

void NgramViewer::setupColumns(int size, int openSlots)
{
    setColumns(headers(size, openSlots));
    // A column hidden for an earlier result could stay hidden for this one; show_ngrams hides its
    // own choice afterwards.
    for (int c = 0; c < table()->columnCount(); ++c)
        table()->setColumnHidden(c, false);
}

void NgramViewer::show_ngrams(const NgramResultPtr &result, const NgramDisplay &display)
{
    // A null result becomes an empty one, so the code below and the row methods can dereference
    // m_result.
    m_result = result ? result : std::make_shared<const NgramResult>();
    m_display = display;
    m_openSlots = !m_result->open_slots.empty();
    setupColumns(m_result->ngram_size, m_openSlots ? 1 : 0);
    setColumnsHidden({kFreq, kRange}, !display.show_raw);
    setColumnsHidden({kNormFreq, kNormRange}, !display.show_norm);
    setCountTexts({QStringLiteral("%1/%2").arg(m_result->search_type_count).arg(m_result->corpus_type_count),
                   QStringLiteral("%1/%2").arg(m_result->search_token_count).arg(m_result->corpus_token_count)});
    QList<int> lines(qsizetype(m_result->rows.size()));
    std::iota(lines.begin(), lines.end(), 0);
    show_line_numbers(std::move(lines));
}

void NgramViewer::clear_ngrams()
{
    // The view is emptied while the result still exists, because its lines are numbers into that
    // result.
    clear_view();
    m_result.reset();
}

void NgramViewer::fillLine(int tableRow, int line)
{
    const NgramResult &r = *m_result;
    const NgramRow &row = r.rows[size_t(line)];
    const QString text = r.text(size_t(line));
    putCell(tableRow, kType, text, false);
    QTableWidgetItem *item = table()->item(tableRow, kType);
    item->setData(Qt::UserRole, QVariantList{text, row.rowid});
    // The result line is kept in the cell for eventFilter, since a table row's own index differs
    // from it after paging or filtering.
    item->setData(Qt::UserRole + 1, line);
    putCell(tableRow, kRank, row.rank, true);
    putCell(tableRow, kFreq, row.freq, true);
    putCell(tableRow, kRange, row.range, true);
    const int precision = m_display.float_precision;
    // NormFreq = freq · scaler / the n-gram occurrences of this size; NormRange = range / corpus files.
    putCell(tableRow, kNormFreq,
            format_normalized(
                normalized_frequency(double(row.freq), m_display.norm_freq_scaler, double(r.corpus_token_count)),
                precision),
            true);
    putCell(tableRow, kNormRange,
            format_normalized(normalized_range(double(row.range), double(r.corpus_file_count)), precision), true);
    if (!m_openSlots)
        return;
    for (int x = 1; x <= r.ngram_size - 2; ++x) {
        const NgramOpenSlot *slot = r.openSlot(size_t(line), x);
        // Each inner slot takes two columns after the six fixed ones: slot 1 has 6 and 7, slot 2
        // has 8 and 9.
        const int column = kFirstSlotColumn + 2 * (x - 1);
        putCell(tableRow, column, slot ? shortest(slot->ttratio) : QString(), true);
        putCell(tableRow, column + 1, slot ? shortest(slot->entropy) : QString(), true);
    }
}

bool NgramViewer::lineShown(int line) const
{
    // The fixed slots' values; an open slot is none.
    const NgramResult &r = *m_result;
    QStringList fixed;
    // This loop covers the first and last position too: in a size 3 row with slot 1 open, the
    // words at 0 and 2 are tested.
    for (int x = 0; x < r.ngram_size; ++x)
        if (!r.openSlot(size_t(line), x))
            fixed << r.slotText(size_t(line), x);
    return settings_store().global.filters.shows_any(fixed);
}

bool NgramViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != table()->viewport() || event->type() != QEvent::MouseButtonDblClick)
        return FrequencyTableViewer::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // Returning false lets a plain double-click go on to the table and its usual handling.
    if (!(mouse->modifiers() & Qt::ShiftModifier))
        return false;
    // Shift: the Open Slot Viewer of the row under the pointer, never the jump to KWIC.
    const QModelIndex index = table()->indexAt(mouse->position().toPoint());
    const QTableWidgetItem *item = index.isValid() ? table()->item(index.row(), index.column()) : nullptr;
    if (item && index.column() == kType && m_result && m_openSlots) {
        const int line = item->data(Qt::UserRole + 1).toInt();
        QStringList slotTypes;
        for (int x = 1; x <= m_result->ngram_size - 2; ++x) {
            const NgramOpenSlot *slot = m_result->openSlot(size_t(line), x);
            // A fixed slot adds an empty string, so that list entry x - 1 stands for slot x.
            slotTypes << (slot ? slot->types : QString());
        }
        Q_EMIT signalOpenSlots(item->text(), slotTypes);
    }
    // The event stops here even when no signal was sent, so a Shift double-click on another column
    // has no effect.
    return true;
}
