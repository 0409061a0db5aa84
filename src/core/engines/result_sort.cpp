// Implements the sort option tables and the ordering and competition ranking of result rows.
#include "engines/result_sort.h"

#include "engines/large_memory.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <numeric>
#include <utility>

// Looks up sort options and computes the order of rows from their keys. The option functions scan
// a small table in its own order. rank_order compares text or number keys and numbers the sorted
// positions, while radix_order sorts integer keys without comparisons, choosing the key width from
// the range. Both return row indexes and leave the keys untouched.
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
    // Descending swaps the arguments instead of negating the result, so equal keys still compare
    // as neither before the other. The stable sort then keeps their row order, and null keys come
    // last.
    const auto before = [&](size_t a, size_t b) { return ascending ? less(a, b) : less(b, a); };
    RankedOrder ranked;
    ranked.order.resize(keys.size());
    std::iota(ranked.order.begin(), ranked.order.end(), size_t(0));
    std::stable_sort(ranked.order.begin(), ranked.order.end(), before);
    ranked.ranks.resize(keys.size());
    // The rank comes from the position, not from a counter of distinct keys: sorted keys 5, 5, 7
    // get ranks 1, 1, 3.
    for (size_t i = 0; i < ranked.order.size(); ++i) {
        // Equal to the previous key: the same rank; otherwise its position.
        const bool tied = i > 0 && !before(ranked.order[i - 1], ranked.order[i]);
        ranked.ranks[i] = tied ? ranked.ranks[i - 1] : qint64(i) + 1;
    }
    return ranked;
}

namespace {

// Sorts key and index pairs by 11-bit digits, lowest digit first, moving them between two buffers.
// Keys must be below range, as higher bits are not looked at.
template<typename Key>
std::vector<quint32> radixOrder(const std::vector<quint64> &keys, quint64 range)
{
    struct Entry {
        Key key;
        quint32 index;
    };
    constexpr int kDigitBits = 11;
    constexpr size_t kBuckets = size_t(1) << kDigitBits;
    const size_t n = keys.size();
    // Left uninitialised: every entry is written before it is read.
    std::unique_ptr<Entry[]> areas[2] = {std::make_unique_for_overwrite<Entry[]>(n),
                                         std::make_unique_for_overwrite<Entry[]>(n)};
    for (const std::unique_ptr<Entry[]> &area : areas)
        advise_huge_pages(area.get(), n * sizeof(Entry));
    Entry *from = areas[0].get();
    Entry *to = areas[1].get();
    for (size_t i = 0; i < n; ++i)
        from[i] = {Key(keys[i]), quint32(i)};
    // Bits needed for the largest key, range - 1: a range of 5000 needs 13 bits and so two passes.
    // With a range of 0 or 1 no pass runs and the index order stays.
    const int bits = range > 1 ? 64 - std::countl_zero(range - 1) : 0;
    for (int shift = 0; shift < bits; shift += kDigitBits) {
        std::array<size_t, kBuckets> start{};
        for (size_t i = 0; i < n; ++i)
            ++start[size_t(from[i].key >> shift) & (kBuckets - 1)];
        size_t sum = 0;
        // Turns the counts into the first output slot of each bucket: counts 2, 0, 3 become 0, 2,
        // 2.
        for (size_t &c : start)
            sum += std::exchange(c, sum);
        // Going forward keeps entries with the same digit in their present order, which preserves
        // the work of the earlier passes.
        for (size_t i = 0; i < n; ++i)
            to[start[size_t(from[i].key >> shift) & (kBuckets - 1)]++] = from[i];
        std::swap(from, to);
    }
    std::vector<quint32> order = large_vector<quint32>(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = from[i].index;
    return order;
}

} // namespace

std::vector<quint32> radix_order(const std::vector<quint64> &keys, quint64 range)
{
    // Keys of 32 bits halve the memory the passes go through.
    return range <= (quint64(1) << 32) ? radixOrder<quint32>(keys, range) : radixOrder<quint64>(keys, range);
}
