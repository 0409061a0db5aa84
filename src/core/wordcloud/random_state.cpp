// Implements the word cloud's random source.
#include "wordcloud/random_state.h"

RandomState::RandomState(std::optional<std::uint64_t> seed)
{
    if (seed) {
        // seed_seq's mixing is fixed by the standard, so the sequence is too.
        std::seed_seq sequence{std::uint32_t(*seed & 0xffffffffu), std::uint32_t(*seed >> 32)};
        m_generator.seed(sequence);
    } else {
        std::random_device device;
        std::seed_seq sequence{device(), device(), device(), device()};
        m_generator.seed(sequence);
    }
}

double RandomState::random()
{
    // 27 high bits and 26 high bits of two draws: (a * 2^26 + b) / 2^53.
    const std::uint32_t a = std::uint32_t(m_generator()) >> 5;
    const std::uint32_t b = std::uint32_t(m_generator()) >> 6;
    return (double(a) * 67108864.0 + double(b)) * (1.0 / 9007199254740992.0);
}

std::uint32_t RandomState::below(std::uint32_t n)
{
    if (n <= 1)
        return 0;
    // The largest multiple of n within 2^32; draws at or above it are thrown away.
    const std::uint64_t range = std::uint64_t(1) << 32;
    const std::uint64_t limit = range - range % n;
    for (;;) {
        const std::uint64_t draw = std::uint32_t(m_generator());
        if (draw < limit)
            return std::uint32_t(draw % n);
    }
}
