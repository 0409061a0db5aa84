// Implements the n-gram sort options, the record accessors and the ranking of rows.
#include "engines/ngram/ngram_sort.h"

#include "db/sql_functions.h"
#include "engines/ngram/ngram_params.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>
#include <optional>

QStringList ngram_sort_by_options(int size, int openSlots)
{
    QStringList options{QStringLiteral("Type"), QStringLiteral("TypeEnd"), QStringLiteral("Frequency"),
                        QStringLiteral("Range")};
    if (openSlots > 0)
        for (int x = 1; x <= size - 2; ++x)
            options << QStringLiteral("S%1_ttratio").arg(x) << QStringLiteral("S%1_entropy").arg(x);
    return options;
}

QString ngram_sort_key(const QString &option)
{
    static const QHash<QString, QString> keys{{QStringLiteral("Type"), QStringLiteral("type")},
                                              {QStringLiteral("TypeEnd"), QStringLiteral("type_end")},
                                              {QStringLiteral("Frequency"), QStringLiteral("freq")},
                                              {QStringLiteral("Range"), QStringLiteral("range")}};
    return keys.value(option, option);
}

namespace {

// The order of the forms' texts as SQLite compares them (BINARY: the UTF-8 bytes), read forwards or backwards: the
// place of each form in it.
std::vector<qint32> formOrder(const QStringList &forms, bool backwards)
{
    std::vector<QByteArray> bytes;
    bytes.reserve(size_t(forms.size()));
    for (const QString &form : forms)
        bytes.push_back((backwards ? reverse_code_points(form) : form).toUtf8());
    std::vector<qint32> order(bytes.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qint32 a, qint32 b) { return bytes[size_t(a)] < bytes[size_t(b)]; });
    std::vector<qint32> place(bytes.size());
    for (size_t i = 0; i < order.size(); ++i)
        place[size_t(order[i])] = qint32(i);
    return place;
}

// Sets the ranks and returns the row numbers in display order; the rows stay where they are.
std::vector<quint32> rankOrder(NgramResult &result, const QString &sortBy, bool invert)
{
    std::vector<NgramRow> &rows = result.rows;
    const int n = result.ngram_size;
    // The slot of an open-slot column, when the key names one the result has.
    static const QRegularExpression slotColumn(QStringLiteral("^S(\\d+)_(entropy|ttratio)$"));
    const QRegularExpressionMatch match = slotColumn.match(sortBy);
    const int slot = match.hasMatch() ? match.captured(1).toInt() : -1;
    const bool bySlot = slot >= 1 && slot <= n - 2 && !result.open_slots.empty();
    const bool entropy = bySlot && match.captured(2) == QLatin1String("entropy");
    const bool byText = sortBy == QLatin1String("type") || sortBy == QLatin1String("type_end");
    const bool byRange = sortBy == QLatin1String("range");
    const bool ascending = byText != invert;

    std::vector<qint32> place;
    if (byText)
        place = formOrder(result.forms, sortBy == QLatin1String("type_end"));
    // A slot's place in the text order, -1 (as NULL, before every text) for an open slot.
    auto textAt = [&](const NgramRow &row, int x) {
        const qint32 form = result.cells[size_t(row.cells) * size_t(n) + size_t(x)];
        return form < 0 ? -1 : place[size_t(form)];
    };
    // An open-slot value, none (NULL) where the slot is fixed.
    auto slotValue = [&](const NgramRow &row) -> std::optional<double> {
        if (row.open < 0)
            return std::nullopt;
        const NgramResult::Inner &inner = result.open_slots[size_t(row.open) + size_t(slot - 1)];
        if (!inner.open)
            return std::nullopt;
        return entropy ? inner.values.entropy : inner.values.ttratio;
    };
    // -1, 0 or 1: a before, equal to or after b in ascending order.
    auto compare = [&](const NgramRow &a, const NgramRow &b) -> int {
        if (byText) {
            for (int x = 0; x < n; ++x) {
                const qint32 ta = textAt(a, x), tb = textAt(b, x);
                if (ta != tb)
                    return ta < tb ? -1 : 1;
            }
            return 0;
        }
        if (bySlot) {
            const std::optional<double> va = slotValue(a), vb = slotValue(b);
            if (va.has_value() != vb.has_value())
                return va.has_value() ? 1 : -1;
            if (!va || *va == *vb)
                return 0;
            return *va < *vb ? -1 : 1;
        }
        const qint64 va = byRange ? a.range : a.freq, vb = byRange ? b.range : b.freq;
        return va == vb ? 0 : va < vb ? -1 : 1;
    };
    std::vector<quint32> order(rows.size());
    std::iota(order.begin(), order.end(), quint32(0));
    std::stable_sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
        const int c = compare(rows[a], rows[b]);
        return ascending ? c < 0 : c > 0;
    });
    for (size_t i = 0; i < order.size(); ++i) {
        NgramRow &row = rows[order[i]];
        row.rank = i > 0 && compare(rows[order[i - 1]], row) == 0 ? rows[order[i - 1]].rank : qint32(i + 1);
    }
    return order;
}

void putInOrder(NgramResult &result, const std::vector<quint32> &order)
{
    // Place k takes the row at order[k], cycle by cycle, without a second array of rows.
    std::vector<NgramRow> &rows = result.rows;
    std::vector<bool> placed(rows.size(), false);
    for (size_t start = 0; start < rows.size(); ++start) {
        if (placed[start])
            continue;
        // Follow k -> order[k] until the cycle closes.
        NgramRow first = rows[start];
        size_t k = start;
        while (true) {
            placed[k] = true;
            const size_t from = order[k];
            if (from == start) {
                rows[k] = first;
                break;
            }
            rows[k] = rows[from];
            k = from;
        }
    }
}

} // namespace

void rank_ngram_rows(NgramResult &result, const QString &sortBy, bool invert)
{
    putInOrder(result, rankOrder(result, sortBy, invert));
}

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
        texts << (t.isEmpty() && openSlot(row, x) ? QStringLiteral("+") : t);
    }
    return texts.join(QLatin1Char(' '));
}

const NgramOpenSlot *NgramResult::openSlot(size_t row, int slot) const
{
    const NgramRow &r = rows[row];
    if (r.open < 0 || slot < 1 || slot > ngram_size - 2)
        return nullptr;
    const Inner &inner = open_slots[size_t(r.open) + size_t(slot - 1)];
    return inner.open ? &inner.values : nullptr;
}

QStringList NgramResult::columns() const
{
    QStringList out{QStringLiteral("freq"), QStringLiteral("range")};
    const bool withOpen = !open_slots.empty();
    for (int x = 0; x < ngram_size; ++x) {
        out << QStringLiteral("S%1_type").arg(x) << QStringLiteral("S%1_type_id").arg(x);
        if (withOpen && x >= 1 && x <= ngram_size - 2)
            out << QStringLiteral("S%1_types").arg(x) << QStringLiteral("S%1_entropy").arg(x)
                << QStringLiteral("S%1_ttratio").arg(x);
    }
    return out;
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
