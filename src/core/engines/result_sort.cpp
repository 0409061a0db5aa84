// Implements the sort option tables and the ordering and competition ranking of result rows.
#include "engines/result_sort.h"

#include "engines/large_memory.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>
#include <type_traits>
#include <utility>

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

std::pair<std::byte *, std::byte *> RadixRoom::areas(size_t bytes)
{
    if (bytes > m_bytes) {
        for (std::unique_ptr<std::byte[]> &area : m_areas) {
            area.reset(); // the old area goes before the new one is taken
            area.reset(new std::byte[bytes]);
            advise_huge_pages(area.get(), bytes);
        }
        m_bytes = bytes;
    }
    return {m_areas[0].get(), m_areas[1].get()};
}

namespace {

template<typename Key>
std::vector<quint32> radixOrder(const std::vector<quint64> &keys, quint64 range, RadixRoom &room)
{
    struct Entry {
        Key key;
        quint32 index;
    };
    static_assert(std::is_trivially_copyable_v<Entry>);
    constexpr int kDigitBits = 11;
    constexpr size_t kBuckets = size_t(1) << kDigitBits;
    const size_t n = keys.size();
    // Byte areas hold the entries (objects of a trivial type begin to live in them as they are written). They
    // are taken large enough for 64-bit keys, so that a later sort of such keys finds them big enough (what a
    // sort of 32-bit keys leaves untouched costs nothing).
    static_assert(sizeof(Entry) <= 2 * sizeof(quint64));
    const auto [first, second] = room.areas(std::max<size_t>(n, 1) * 2 * sizeof(quint64));
    Entry *from = reinterpret_cast<Entry *>(first);
    Entry *to = reinterpret_cast<Entry *>(second);
    for (size_t i = 0; i < n; ++i)
        from[i] = {Key(keys[i]), quint32(i)};
    const int bits = range > 1 ? 64 - std::countl_zero(range - 1) : 0;
    for (int shift = 0; shift < bits; shift += kDigitBits) {
        std::array<size_t, kBuckets> start{};
        for (size_t i = 0; i < n; ++i)
            ++start[size_t(from[i].key >> shift) & (kBuckets - 1)];
        size_t sum = 0;
        for (size_t &c : start)
            sum += std::exchange(c, sum);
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

std::vector<quint32> radix_order(const std::vector<quint64> &keys, quint64 range, RadixRoom *room)
{
    RadixRoom own;
    RadixRoom &used = room ? *room : own;
    // Keys of 32 bits halve the memory the passes go through.
    return range <= (quint64(1) << 32) ? radixOrder<quint32>(keys, range, used)
                                       : radixOrder<quint64>(keys, range, used);
}
