// Implements the dispersion measures of the plot engine.
#include "stats/plot_stats.h"

#include "stats/thresholds.h"

#include <cmath>

DispersionValues dispersion_values(qint64 tokenCount, const std::vector<qint64> &starts, int binSize)
{
    const qint64 n = std::max(binSize, 1);
    std::vector<qint64> counts(size_t(n), 0);
    const double f = double(starts.size());
    if (tokenCount > 0) {
        for (qint64 s : starts) {
            if (s < 0)
                continue;
            // s lies in bin k when k·T ≤ s·n < (k+1)·T: integer arithmetic, no rounding at the bin edges.
            const qint64 k = s >= tokenCount ? n - 1 : (s * n) / tokenCount;
            ++counts[size_t(k)];
        }
    }
    DispersionValues out;
    double sum = 0;
    for (qint64 c : counts) {
        sum += double(c);
        if (c > 0)
            ++out.range;
    }
    const double mean = sum / double(n);
    double squares = 0;
    for (qint64 c : counts)
        squares += (double(c) - mean) * (double(c) - mean);
    // sd = √(Σ (v_k − mean)² ÷ n)
    out.sd = std::sqrt(squares / double(n));
    // vc = sd ÷ (f / n); not a number without hits, then 0
    const double vc = out.sd / (f / double(n));
    out.vc = std::isfinite(vc) ? vc : 0.0;
    // D = 1 − vc ÷ √(n − 1)
    out.d = n > 1 ? 1.0 - out.vc / std::sqrt(double(n - 1)) : 1.0;
    return out;
}

double plot_stats(qint64 tokenCount, const std::vector<qint64> &starts, int binSize, const QString &measure)
{
    const DispersionValues v = dispersion_values(tokenCount, starts, binSize);
    if (measure == kDispersionRange)
        return double(v.range);
    if (measure == kStandardDeviation)
        return round_half_even(v.sd, 3);
    if (measure == kStandardDeviationNormed)
        return round_half_even(v.vc, 3);
    return round_half_even(v.d, 3);
}
