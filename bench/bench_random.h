// The benchmarks' deterministic random numbers, so that every run writes the same synthetic corpus.
#pragma once

#include <QtGlobal>

// A fixed 64-bit linear congruential generator.
struct Lcg {
    quint64 state;
    quint64 next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 11;
    }
    double unit() { return double(next()) / double(1ULL << 53); }
};
