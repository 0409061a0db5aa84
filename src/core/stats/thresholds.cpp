// Threshold rules over the likelihood and effect columns, rounding and normalised values.
#include "stats/thresholds.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include <boost/math/distributions/chi_squared.hpp>

namespace {

// Filters, ranks and rounds the rows of a candidate table according to text labels. The labels are
// parsed: the likelihood path reads p from the text, turns it into a chi-square critical value and
// drops rows through a mask, while the effect path reads a row count, ranks the rows and keeps the
// front of the ranking. Both take a label containing the constant below as a request for no
// filtering. The plain sort and the effect path share one ranking function, so they treat NaN and
// ties alike.
const QString kAllValues = QStringLiteral("All values");

// Boost.Math reports domain and overflow problems through errno instead of exceptions.
using NoThrowPolicy =
    boost::math::policies::policy<boost::math::policies::domain_error<boost::math::policies::errno_on_error>,
                                  boost::math::policies::overflow_error<boost::math::policies::errno_on_error>,
                                  boost::math::policies::evaluation_error<boost::math::policies::errno_on_error>>;

} // namespace

// likelihood_cutoff reads these texts back, so p must stay the first number in the label and the
// word Bonferroni must be present for the correction. The figure in brackets is for display; the
// cut-off is computed afresh from p.
QStringList likelihood_threshold_labels()
{
    return {kAllValues,
            QStringLiteral("p<0.05 (3.84)"),
            QStringLiteral("p<0.01 (6.63)"),
            QStringLiteral("p<0.001 (10.83)"),
            QStringLiteral("p<0.0001 (15.13)"),
            QStringLiteral("p<0.05 (3.84 with Bonferroni)"),
            QStringLiteral("p<0.01 (6.63 with Bonferroni)"),
            QStringLiteral("p<0.001 (10.83 with Bonferroni)"),
            QStringLiteral("p<0.0001 (15.13 with Bonferroni)")};
}

QStringList effect_threshold_labels()
{
    return {kAllValues,
            QStringLiteral("top 10"),
            QStringLiteral("top 50"),
            QStringLiteral("top 100"),
            QStringLiteral("top 500"),
            QStringLiteral("top 1000"),
            QStringLiteral("top 5000")};
}

double chi2_critical_value(double p)
{
    // Written as a negation so that NaN lands here too. No likelihood is strictly greater than an
    // infinite cut-off.
    if (!(p > 0))
        return std::numeric_limits<double>::infinity();
    if (p >= 1)
        return 0.0;
    const boost::math::chi_squared_distribution<double, NoThrowPolicy> dist(1.0);
    // Working from the upper tail keeps precision for tiny p, where 1 - p would round to 1. For
    // example p = 0.05 gives about 3.84.
    return boost::math::quantile(boost::math::complement(dist, p));
}

bool likelihood_cutoff(const QString &label, size_t rowCount, double *cutoff)
{
    if (label.contains(kAllValues))
        return false;
    static const QRegularExpression kNumber(QStringLiteral("[0-9.]+"));
    const QRegularExpressionMatch match = kNumber.match(label);
    if (!match.hasMatch())
        return false;
    bool ok = false;
    double p = match.captured().toDouble(&ok);
    if (!ok)
        return false;
    // With 1000 rows, p = 0.05 becomes 0.00005 and the cut-off rises. An empty table keeps p as it
    // is, which avoids a division by zero.
    if (label.contains(QLatin1String("Bonferroni")) && rowCount > 0)
        p /= double(rowCount);
    *cutoff = chi2_critical_value(p);
    return true;
}

void apply_likelihood_threshold(CandidateTable &table, const QString &label)
{
    double cutoff = 0;
    if (!likelihood_cutoff(label, table.rowCount(), &cutoff))
        return;
    const auto &likelihood = table.column(QStringLiteral("likelihood"));
    // Rows start out as dropped, so one beyond the end of the likelihood column is removed as
    // well.
    std::vector<bool> keep(table.rowCount(), false);
    for (size_t i = 0; i < keep.size() && i < likelihood.size(); ++i)
        keep[i] = likelihood[i] > cutoff; // NaN compares false and is removed
    table.keepRows(keep);
}

namespace {

// Row indexes ordered by the column, largest first, NaN last, stable.
std::vector<size_t> descendingOrder(const CandidateTable &table, const QString &column)
{
    const auto &values = table.column(column);
    std::vector<size_t> order(table.rowCount());
    std::iota(order.begin(), order.end(), size_t(0));
    auto value = [&](size_t row) { return row < values.size() ? values[row] : std::nan(""); };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const double x = value(a), y = value(b);
        // A plain x > y would make NaN tie with every number, which is not the consistent ordering
        // std::stable_sort requires. A number goes before NaN, and two NaNs count as equal.
        if (std::isnan(x) || std::isnan(y))
            return !std::isnan(x) && std::isnan(y);
        return x > y;
    });
    return order;
}

} // namespace

void sort_rows_descending(CandidateTable &table, const QString &column)
{
    table.selectRows(descendingOrder(table, column));
}

void apply_effect_threshold(CandidateTable &table, const QString &label, const QString &effectColumn)
{
    if (label.contains(kAllValues))
        return;
    static const QRegularExpression kWholeNumber(QStringLiteral("[0-9]+"));
    const QRegularExpressionMatch match = kWholeNumber.match(label);
    if (!match.hasMatch())
        return;
    const size_t k = match.captured().toULongLong();
    std::vector<size_t> order = descendingOrder(table, effectColumn);
    // A table of K rows or fewer loses nothing but is still reordered.
    if (order.size() > k)
        order.resize(k);
    table.selectRows(order);
}

double round_half_even(double value, int precision)
{
    if (!std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, precision);
    const double scaled = value * scale;
    // Scaling can overflow for a huge value, which then has no decimals left to round and is
    // returned as it came. In the normal case 0.125 at precision 2 becomes 12.5, then 12, then
    // 0.12.
    if (!std::isfinite(scaled))
        return value;
    // nearbyint rounds halves to even in the default rounding mode.
    return std::nearbyint(scaled) / scale;
}

void apply_precision(CandidateTable &table, int precision, const QStringList &columns)
{
    for (const QString &name : columns)
        if (auto *values = table.mutableColumn(name))
            for (double &v : *values)
                v = round_half_even(v, precision);
}

double normalized_frequency(double freq, double scaler, double tokenCount)
{
    // For example 50 hits in 2,000,000 tokens with a scaler of 1,000,000 give 25.
    return tokenCount == 0 ? 0.0 : freq * scaler / tokenCount;
}

double normalized_range(double range, double fileCount) { return fileCount == 0 ? 0.0 : range / fileCount; }

QString format_normalized(double value, int precision) { return QString::number(value, 'f', precision); }
