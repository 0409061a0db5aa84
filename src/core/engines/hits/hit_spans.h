// The spans a search has found, so that one span is one hit whichever of the search's statements find it.
#pragma once

#include "engines/hits/hit_statement.h"

#include <map>
#include <unordered_set>
#include <vector>

// A hit is a span of positions: its first token and its number of tokens. The query strings of one search
// can find a span more than once (alternatives that overlap, such as lord||lo*d, or that differ only in
// letter case with Case off), and it is still one hit, one line, one plot mark, one count: the first
// statement that returns it keeps it. Held by one search on its thread.
class HitSpans {
public:
    // Records a span; false when it was recorded before. `first` tells the first tokens of the spans
    // compared apart: their corpus rowid, or their position when all of them lie in one document.
    bool insert(qint64 first, int size);
    // Leaves out of `hits` (the hits of one statement, spans of `size` tokens, told apart by rowid) those
    // found before, keeping the others in their order, and records the others.
    void keep_new(std::vector<Hit> &hits, int size);

private:
    // The first tokens of the spans of one size: a bit per token up to kDenseLimit (rowids and positions
    // count from 0 without gaps, so a 10-million-token corpus takes 1.25 MB), a hash set beyond.
    struct FirstTokens {
        static constexpr qint64 kDenseLimit = qint64(1) << 28;
        std::vector<quint64> bits;
        std::unordered_set<qint64> sparse;
        bool insert(qint64 first);
    };
    std::map<int, FirstTokens> m_found; // by span size
};
