// Implements the accessors of the n-gram result record.
#include "engines/ngram/ngram_params.h"

#include <QRegularExpression>

// Turns the compact rows back into texts and values. NgramRow::cells counts blocks of ngram_size
// entries in the parallel arrays cells and type_ids, so slot x lies at cells * ngram_size + x, and
// the form number there picks the text from forms. text and value both ask openSlot whether a slot
// was left free. Only value checks the row number; the others need a valid one.
QString NgramResult::slotText(size_t row, int slot) const
{
    const qint32 form = cells[size_t(rows[row].cells) * size_t(ngram_size) + size_t(slot)];
    return form < 0 ? QString() : forms.at(form);
}

QString NgramResult::text(size_t row) const
{
    QStringList texts;
    for (int x = 0; x < ngram_size; ++x) {
        const QString t = slotText(row, x);
        // An empty text alone does not prove an open slot, since a form may itself be empty;
        // openSlot decides.
        texts << (t.isEmpty() && openSlot(row, x) ? QStringLiteral("+") : t);
    }
    return texts.join(QLatin1Char(' '));
}

const NgramOpenSlot *NgramResult::openSlot(size_t row, int slot) const
{
    const NgramRow &r = rows[row];
    // The first and last slots are never open. With n = 5, slots 1 to 3 lie at r.open + 0 to
    // r.open + 2.
    if (r.open < 0 || slot < 1 || slot > ngram_size - 2)
        return nullptr;
    const Inner &inner = open_slots[size_t(r.open) + size_t(slot - 1)];
    return inner.open ? &inner.values : nullptr;
}

QVariant NgramResult::value(size_t row, const QString &column) const
{
    if (row >= rows.size())
        return {};
    const NgramRow &r = rows[row];
    if (column == QLatin1String("rowid"))
        return r.rowid;
    if (column == QLatin1String("rank"))
        return r.rank;
    if (column == QLatin1String("freq"))
        return r.freq;
    if (column == QLatin1String("range"))
        return r.range;
    static const QRegularExpression slotColumn(QStringLiteral("^S(\\d+)_(type|type_id|types|entropy|ttratio)$"));
    const QRegularExpressionMatch match = slotColumn.match(column);
    // For n = 3, "S2_type" reads slot 2, while "S3_type" gives an invalid value.
    const int x = match.hasMatch() ? match.captured(1).toInt() : -1;
    if (x < 0 || x >= ngram_size)
        return {};
    const QString part = match.captured(2);
    const size_t cell = size_t(r.cells) * size_t(ngram_size) + size_t(x);
    if (part == QLatin1String("type"))
        return cells[cell] < 0 ? QVariant() : QVariant(forms.at(cells[cell]));
    if (part == QLatin1String("type_id"))
        return type_ids[cell] < 0 ? QVariant() : QVariant(QString::number(type_ids[cell]));
    const NgramOpenSlot *open = openSlot(row, x);
    if (!open)
        return {};
    if (part == QLatin1String("types"))
        return open->types;
    return part == QLatin1String("entropy") ? open->entropy : open->ttratio;
}
