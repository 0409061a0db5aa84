// Implements the record of the spans a search has found.
#include "engines/hits/hit_spans.h"

#include <algorithm>

bool HitSpans::FirstTokens::insert(qint64 first)
{
    if (first < 0 || first >= kDenseLimit)
        return sparse.insert(first).second;
    // Each word of `bits` holds 64 tokens: first 130 gives word 2 (130 >> 6) and bit 2 (130 & 63).
    const size_t word = size_t(first) >> 6;
    if (word >= bits.size())
        bits.resize(std::max(word + 1, bits.size() * 2), 0);
    const quint64 bit = quint64(1) << (first & 63);
    if (bits[word] & bit)
        return false;
    bits[word] |= bit;
    return true;
}

bool HitSpans::insert(qint64 first, int size) { return m_found[size].insert(first); }

void HitSpans::keep_new(std::vector<Hit> &hits, int size)
{
    FirstTokens &found = m_found[size];
    // The insert both tests and records, so a rowid that comes twice within `hits` itself keeps
    // just its first hit.
    hits.erase(std::remove_if(hits.begin(), hits.end(), [&](const Hit &hit) { return !found.insert(hit.rowid); }),
               hits.end());
}
