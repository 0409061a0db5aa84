// Implements the n-gram sort options and the ranking of rows.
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
