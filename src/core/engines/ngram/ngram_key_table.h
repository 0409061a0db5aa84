// Numbers the distinct keys of a fixed number of small integers (the form numbers of an n-gram's slots).
#pragma once

#include <QtGlobal>
#include <vector>

// An open-addressing hash table from keys of `width` non-negative values to dense numbers 0, 1, 2, ... in the
// order the keys first came. Keys whose values fit together into 64 bits are kept packed (one word per key);
// wider ones are kept in a flat array. Memory is a few words per distinct key. One thread at a time.
class NgramKeyTable {
public:
    // `largest`: the largest value a key may hold.
    NgramKeyTable(int width, quint64 largest);

    // The number of the key at `values` (width values); *added tells whether it is new.
    quint32 insert(const qint32 *values, bool *added);
    quint32 size() const { return m_count; }
    int width() const { return m_width; }
    // Writes the values of key `number` to out[0 .. width).
    void key(quint32 number, qint32 *out) const;
    // Frees the table; the keys stay readable through key().
    void dropIndex();

private:
    quint64 pack(const qint32 *values) const;
    quint64 hashOf(const qint32 *values) const;
    bool equal(quint32 number, const qint32 *values) const;
    void grow();

    int m_width;
    int m_bits = 0;      // bits per value when packed; 0 when the keys are wide
    quint32 m_count = 0; // keys so far
    // The slots: the number + 1 of the key there (0 for an empty slot), and its hash (or packed key) beside it
    // so that a probe seldom reads the key itself.
    std::vector<quint32> m_slots;
    std::vector<quint64> m_slotTags;
    std::vector<quint64> m_packed; // packed keys, by number
    std::vector<qint32> m_wide;    // wide keys, width values each, by number
};
