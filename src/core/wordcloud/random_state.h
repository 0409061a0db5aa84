// The word cloud's random source: a Mersenne Twister with every distribution written out, so that one seed
// gives the same numbers with every compiler and standard library.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

// One generator, used by one thread at a time. The engine draws: random() for orientations and the "Random"
// colour range, below() for free positions, uniform() for colour brightness.
class RandomState {
public:
    // A whole-number seed gives the same sequence on every run; without one the generator is seeded from
    // the system's entropy source.
    explicit RandomState(std::optional<std::uint64_t> seed = std::nullopt);

    // A real number in [0, 1) with 53 random bits.
    double random();
    // A whole number in [0, n), uniform (rejection of the biased remainder); 0 when n is 0.
    std::uint32_t below(std::uint32_t n);
    // A real number in [low, high).
    double uniform(double low, double high) { return low + (high - low) * random(); }

private:
    std::mt19937 m_generator;
};
