// Implements the table of distinct n-gram keys.
#include "engines/ngram/ngram_key_table.h"

#include <bit>

namespace {

// Gives each distinct key a dense number by linear probing in two parallel arrays, m_slots and
// m_slotTags, whose size stays a power of two. insert finds a key by its tag, the packed key
// itself or else a hash, and appends new keys to m_packed or m_wide. key reads just those two
// stores, so it works after dropIndex, whereas insert needs the slots and must come before it.
constexpr size_t kFirstSlots = 1024;

// The finaliser of MurmurHash3: every bit of the input moves every bit of the output.
quint64 mix(quint64 h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

} // namespace

NgramKeyTable::NgramKeyTable(int width, quint64 largest) : m_width(width)
{
    // With largest 1000 a value takes 10 bits: width 6 packs into 60 bits, width 7 would need 70
    // and goes wide. At least 1 bit, because m_bits 0 means wide.
    const int bits = std::max(1, int(std::bit_width(largest)));
    if (width > 0 && width * bits <= 64)
        m_bits = bits;
    m_slots.assign(kFirstSlots, 0);
    m_slotTags.assign(kFirstSlots, 0);
}

// The first value ends up highest: {3, 5} at 10 bits gives 3 * 1024 + 5 = 3077. A value above
// `largest` would spill into its neighbour.
quint64 NgramKeyTable::pack(const qint32 *values) const
{
    quint64 packed = 0;
    for (int i = 0; i < m_width; ++i)
        packed = (packed << m_bits) | quint64(quint32(values[i]));
    return packed;
}

quint64 NgramKeyTable::hashOf(const qint32 *values) const
{
    quint64 h = 0x9e3779b97f4a7c15ULL;
    for (int i = 0; i < m_width; ++i)
        h = mix(h ^ quint64(quint32(values[i])));
    return h;
}

bool NgramKeyTable::equal(quint32 number, const qint32 *values) const
{
    const qint32 *stored = m_wide.data() + size_t(number) * size_t(m_width);
    for (int i = 0; i < m_width; ++i)
        if (stored[i] != values[i])
            return false;
    return true;
}

quint32 NgramKeyTable::insert(const qint32 *values, bool *added)
{
    // Staying at most half full guarantees an empty slot, without which the probe below could not
    // end.
    if (size_t(m_count) * 2 >= m_slots.size())
        grow();
    const size_t mask = m_slots.size() - 1;
    // Packed keys are their own tag; wide keys are told apart by their hash first.
    const quint64 tag = m_bits ? pack(values) : hashOf(values);
    size_t at = size_t(m_bits ? mix(tag) : tag) & mask;
    while (true) {
        const quint32 slot = m_slots[at];
        if (slot == 0)
            break;
        // Different wide keys can share a hash, so their values are compared too.
        if (m_slotTags[at] == tag && (m_bits || equal(slot - 1, values))) {
            *added = false;
            return slot - 1;
        }
        at = (at + 1) & mask;
    }
    const quint32 number = m_count++;
    m_slots[at] = number + 1;
    m_slotTags[at] = tag;
    if (m_bits)
        m_packed.push_back(tag);
    else
        m_wide.insert(m_wide.end(), values, values + m_width);
    *added = true;
    return number;
}

void NgramKeyTable::grow()
{
    std::vector<quint32> grown(m_slots.size() * 2, 0);
    std::vector<quint64> tags(grown.size(), 0);
    const size_t mask = grown.size() - 1;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i] == 0)
            continue;
        // Must start where insert starts, or later lookups miss the key.
        size_t at = size_t(m_bits ? mix(m_slotTags[i]) : m_slotTags[i]) & mask;
        while (grown[at] != 0)
            at = (at + 1) & mask;
        grown[at] = m_slots[i];
        tags[at] = m_slotTags[i];
    }
    m_slots = std::move(grown);
    m_slotTags = std::move(tags);
}

void NgramKeyTable::key(quint32 number, qint32 *out) const
{
    if (!m_bits) {
        const qint32 *stored = m_wide.data() + size_t(number) * size_t(m_width);
        std::copy(stored, stored + m_width, out);
        return;
    }
    // Values are below 2^31, so a value takes at most 31 bits.
    quint64 packed = m_packed[number];
    const quint64 valueMask = (quint64(1) << m_bits) - 1;
    for (int i = m_width - 1; i >= 0; --i) {
        out[i] = qint32(packed & valueMask);
        packed >>= m_bits;
    }
}

void NgramKeyTable::dropIndex()
{
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<quint32>().swap(m_slots);
    std::vector<quint64>().swap(m_slotTags);
}
