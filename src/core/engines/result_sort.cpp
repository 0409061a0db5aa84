// Implements the sort option tables and the ordering and competition ranking of result rows.
#include "engines/result_sort.h"

#include <algorithm>
#include <numeric>

QStringList sort_option_texts(std::span<const SortOption> table)
{
    QStringList texts;
    for (const SortOption &o : table)
        texts << QLatin1String(o.option);
    return texts;
}

QStringList sort_option_keys(std::span<const SortOption> table)
{
    QStringList keys;
    for (const SortOption &o : table)
        keys << QLatin1String(o.key);
    return keys;
}

QString sort_option_key(std::span<const SortOption> table, const QString &option, const QString &fallback)
{
    for (const SortOption &o : table)
        if (option == QLatin1String(o.option))
            return QLatin1String(o.key);
    return fallback;
}

RankedOrder rank_order(const std::vector<RankKey> &keys, bool text, bool ascending)
{
    const auto less = [&](size_t a, size_t b) {
        const RankKey &x = keys[a];
        const RankKey &y = keys[b];
        if (x.null || y.null)
            return x.null && !y.null;
        return text ? x.text < y.text : x.number < y.number;
    };
    const auto before = [&](size_t a, size_t b) { return ascending ? less(a, b) : less(b, a); };
    RankedOrder ranked;
    ranked.order.resize(keys.size());
    std::iota(ranked.order.begin(), ranked.order.end(), size_t(0));
    std::stable_sort(ranked.order.begin(), ranked.order.end(), before);
    ranked.ranks.resize(keys.size());
    for (size_t i = 0; i < ranked.order.size(); ++i) {
        // Equal to the previous key: the same rank; otherwise its position.
        const bool tied = i > 0 && !before(ranked.order[i - 1], ranked.order[i]);
        ranked.ranks[i] = tied ? ranked.ranks[i - 1] : qint64(i) + 1;
    }
    return ranked;
}
