// Dispersion of hits inside one document: bin counts, standard deviation, variation coefficient, Juilland's D, range.
#pragma once

#include <QString>
#include <vector>

// The measure names as the Plot settings offer them.
inline const QString kJuillandsD = QStringLiteral("Juilland's D");
inline const QString kDispersionRange = QStringLiteral("Range");
inline const QString kStandardDeviation = QStringLiteral("Standard Deviation");
inline const QString kStandardDeviationNormed = QStringLiteral("Standard Deviation (Normed)");

// All four values for one document, unrounded.
struct DispersionValues {
    double sd = 0; // population standard deviation of the bin counts
    double vc = 0; // sd ÷ (f / n); 0 without hits
    double d = 0;  // Juilland's D = 1 − vc ÷ √(n − 1); 1 with a single bin (see dispersion_values)
    int range = 0; // bins holding at least one hit
};

// The token interval [0, T) is cut into n equal bins, bin k covering [k·T/n, (k+1)·T/n); each hit start is
// counted in its bin. A start at or past T lands in the last bin: doc_token_id also counts the rows that
// are not tokens (the empty first row of a document), so the last word of a document sits at T. Negative
// starts are counted in no bin. n below 1 is taken as 1.
// With one bin Juilland's D would divide by √0; the counts of a single bin cannot differ (vc is always 0),
// which is perfectly even spread, so D is 1 there, the value every bin size gives for vc = 0.
DispersionValues dispersion_values(qint64 tokenCount, const std::vector<qint64> &starts, int binSize);

// The value of one measure: D, sd and vc rounded to 3 decimals, the range as a real number. An unknown
// measure name gives Juilland's D.
double plot_stats(qint64 tokenCount, const std::vector<qint64> &starts, int binSize, const QString &measure);
