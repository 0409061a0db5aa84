// Per-row formulas of the keyness and effect-size measures, in both the keyword and the new_stat_ form.
#include "stats/measures.h"

#include <algorithm>
#include <cmath>

using namespace stats_columns;

namespace {

// One row's 2 x 2 contingency table with its margins and expected frequencies.
struct Cells {
    double o11, o12, o21, o22;
    double R1, R2, C1, C2, N;
    double E11, E12, E21, E22;

    // From the two observed counts of the candidate row and the two row totals.
    static Cells fromRows(double o11, double o21, double R1, double R2)
    {
        return make(o11, o21, R1, R2, o11 + o21, R1 + R2);
    }
    // From the per-row margins of the collocate form: o21 = C1 - o11.
    static Cells fromMargins(double o11, double R1, double R2, double C1, double N)
    {
        return make(o11, C1 - o11, R1, R2, C1, N);
    }

private:
    static Cells make(double o11, double o21, double R1, double R2, double C1, double N)
    {
        Cells c{};
        c.o11 = o11;
        c.o21 = o21;
        c.o12 = R1 - o11;
        c.o22 = R2 - o21;
        c.R1 = R1;
        c.R2 = R2;
        c.C1 = C1;
        c.N = N;
        c.C2 = N - C1;
        // E11 = R1·C1/N, E12 = R1·C2/N, E21 = R2·C1/N, E22 = R2·C2/N
        c.E11 = R1 * C1 / N;
        c.E12 = R1 * c.C2 / N;
        c.E21 = R2 * C1 / N;
        c.E22 = R2 * c.C2 / N;
        return c;
    }
};

using Formula = double (*)(const Cells &);

// o·ln(o/E), 0 when the observed count is 0.
double logTerm(double o, double e) { return o == 0 ? 0.0 : o * std::log(o / e); }
double chiTerm(double o, double e) { return (o - e) * (o - e) / e; }
// Yates: |O - E| reduced by 0.5, not below 0, squared, over E.
double yatesTerm(double o, double e)
{
    const double d = std::max(std::fabs(o - e) - 0.5, 0.0);
    return d * d / e;
}

// Log-likelihood (2-term) = 2·(o11·ln(o11/E11) + o21·ln(o21/E21))
double ll2(const Cells &c) { return 2.0 * (logTerm(c.o11, c.E11) + logTerm(c.o21, c.E21)); }
// Log-likelihood (4-term) = 2·Σ o·ln(o/E) over the four cells (the G statistic)
double ll4(const Cells &c)
{
    return 2.0 * (logTerm(c.o11, c.E11) + logTerm(c.o12, c.E12) + logTerm(c.o21, c.E21) + logTerm(c.o22, c.E22));
}
// Chi-squared = Σ (O - E)²/E over the four cells
double chi2(const Cells &c)
{
    return chiTerm(c.o11, c.E11) + chiTerm(c.o12, c.E12) + chiTerm(c.o21, c.E21) + chiTerm(c.o22, c.E22);
}
double chi2Yates(const Cells &c)
{
    return yatesTerm(c.o11, c.E11) + yatesTerm(c.o12, c.E12) + yatesTerm(c.o21, c.E21) + yatesTerm(c.o22, c.E22);
}
// Dice = 2·o11 / (R1 + C1)
double dice(const Cells &c) { return 2.0 * c.o11 / (c.R1 + c.C1); }
// MI = log2(o11 / E11); MI2 = log2(o11² / E11); MI3 = log2(o11³ / E11)
double mi(const Cells &c) { return std::log2(c.o11 / c.E11); }
double mi2(const Cells &c) { return std::log2(c.o11 * c.o11 / c.E11); }
double mi3(const Cells &c) { return std::log2(c.o11 * c.o11 * c.o11 / c.E11); }
// MS = min(o11/R1, o11/C1)
double ms(const Cells &c) { return std::min(c.o11 / c.R1, c.o11 / c.C1); }
// Mu = o11 / E11²
double mu(const Cells &c) { return c.o11 / c.E11 / c.E11; }
// RRF = (o11/R1) / ((C1 - o11)/R2); +inf when o21 is 0
double rrf(const Cells &c) { return (c.o11 / c.R1) / ((c.C1 - c.o11) / c.R2); }
// T-Score = (o11 - E11) / √o11
double tScore(const Cells &c) { return (c.o11 - c.E11) / std::sqrt(c.o11); }
// Z-Score = (o11 - E11) / √E11
double zScore(const Cells &c) { return (c.o11 - c.E11) / std::sqrt(c.E11); }

double at(const std::vector<double> &column, size_t row) { return row < column.size() ? column[row] : 0.0; }

// Keyword form: observed counts from two columns, row totals as arguments.
void applyRows(CandidateTable &table, const QString &out, const QString &col1, const QString &col2, double R1,
               double R2, Formula formula)
{
    const auto &a = table.column(col1);
    const auto &b = table.column(col2);
    std::vector<double> values(table.rowCount());
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = formula(Cells::fromRows(at(a, i), at(b, i), R1, R2));
    table.setColumn(out, std::move(values));
}

// new_stat_ form: every margin from the row's own columns.
void applyMargins(CandidateTable &table, const QString &out, Formula formula)
{
    const auto &o11 = table.column(kO11);
    const auto &r1 = table.column(kR1);
    const auto &r2 = table.column(kR2);
    const auto &c1 = table.column(kC1);
    const auto &n = table.column(kN);
    std::vector<double> values(table.rowCount());
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = formula(Cells::fromMargins(at(o11, i), at(r1, i), at(r2, i), at(c1, i), at(n, i)));
    table.setColumn(out, std::move(values));
}

// The effect measures in label order with both forms' formula.
struct EffectMeasure {
    QString label;
    Formula formula;
};

const std::vector<EffectMeasure> &effectMeasures()
{
    static const std::vector<EffectMeasure> kMeasures = {
        {QStringLiteral("Dice"), dice}, {QStringLiteral("MI"), mi},          {QStringLiteral("MI2"), mi2},
        {QStringLiteral("MI3"), mi3},   {QStringLiteral("MS"), ms},          {QStringLiteral("Mu"), mu},
        {QStringLiteral("RRF"), rrf},   {QStringLiteral("T-Score"), tScore}, {QStringLiteral("Z-Score"), zScore},
    };
    return kMeasures;
}

Formula effectFormula(const QString &label)
{
    for (const auto &m : effectMeasures())
        if (m.label == label)
            return m.formula;
    return nullptr;
}

} // namespace

void stat_LL2(CandidateTable &t, double R1, double R2) { applyRows(t, kLikelihood, kO11, kO21, R1, R2, ll2); }
void stat_LL4(CandidateTable &t, double R1, double R2) { applyRows(t, kLikelihood, kO11, kO21, R1, R2, ll4); }
void stat_chi2(CandidateTable &t, double R1, double R2) { applyRows(t, kLikelihood, kO11, kO21, R1, R2, chi2); }
void stat_chi2_yates(CandidateTable &t, double R1, double R2)
{
    applyRows(t, kLikelihood, kO11, kO21, R1, R2, chi2Yates);
}
void stat_TextDispersionKeyness_2term(CandidateTable &t, double tarFiles, double refFiles)
{
    applyRows(t, kLikelihood, kRangeTar, kRangeRef, tarFiles, refFiles, ll2);
}
void stat_TextDispersionKeyness_4term(CandidateTable &t, double tarFiles, double refFiles)
{
    applyRows(t, kLikelihood, kRangeTar, kRangeRef, tarFiles, refFiles, ll4);
}

// The effect forms that take N pass R2 = N - R1; those that take only R1 never read R2 or N.
void stat_dice(CandidateTable &t, double R1) { applyRows(t, "Dice", kO11, kO21, R1, 0, dice); }
void stat_mi(CandidateTable &t, double R1, double N) { applyRows(t, "MI", kO11, kO21, R1, N - R1, mi); }
void stat_mi2(CandidateTable &t, double R1, double N) { applyRows(t, "MI2", kO11, kO21, R1, N - R1, mi2); }
void stat_mi3(CandidateTable &t, double R1, double N) { applyRows(t, "MI3", kO11, kO21, R1, N - R1, mi3); }
void stat_ms(CandidateTable &t, double R1) { applyRows(t, "MS", kO11, kO21, R1, 0, ms); }
void stat_mu(CandidateTable &t, double R1, double N) { applyRows(t, "Mu", kO11, kO21, R1, N - R1, mu); }
void stat_rrf(CandidateTable &t, double R1, double R2) { applyRows(t, "RRF", kO11, kO21, R1, R2, rrf); }
void stat_t_score(CandidateTable &t, double R1, double N) { applyRows(t, "T-Score", kO11, kO21, R1, N - R1, tScore); }
void stat_z_score(CandidateTable &t, double R1, double N) { applyRows(t, "Z-Score", kO11, kO21, R1, N - R1, zScore); }

void new_stat_gtest(CandidateTable &t) { applyMargins(t, kLikelihood, ll4); }
void new_stat_dice(CandidateTable &t) { applyMargins(t, "Dice", dice); }
void new_stat_mi(CandidateTable &t) { applyMargins(t, "MI", mi); }
void new_stat_mi2(CandidateTable &t) { applyMargins(t, "MI2", mi2); }
void new_stat_mi3(CandidateTable &t) { applyMargins(t, "MI3", mi3); }
void new_stat_ms(CandidateTable &t) { applyMargins(t, "MS", ms); }
void new_stat_mu(CandidateTable &t) { applyMargins(t, "Mu", mu); }
void new_stat_rrf(CandidateTable &t) { applyMargins(t, "RRF", rrf); }
void new_stat_t_score(CandidateTable &t) { applyMargins(t, "T-Score", tScore); }
void new_stat_z_score(CandidateTable &t) { applyMargins(t, "Z-Score", zScore); }

QStringList keyword_likelihood_labels()
{
    return {QStringLiteral("Log-Likelihood (2-term)"),
            QStringLiteral("Log-Likelihood (4-term)"),
            QStringLiteral("Chi-Squared"),
            QStringLiteral("Chi-Squared (YatesCorrection)"),
            QStringLiteral("TextDispersionKeyness (2-term)"),
            QStringLiteral("TextDispersionKeyness (4-term)")};
}

QStringList effect_size_labels()
{
    QStringList labels;
    for (const auto &m : effectMeasures())
        labels << m.label;
    return labels;
}

bool add_keyword_likelihood(CandidateTable &table, const QString &label, double R1, double R2, double tarFiles,
                            double refFiles)
{
    const QStringList labels = keyword_likelihood_labels();
    switch (labels.indexOf(label)) {
    case 0: stat_LL2(table, R1, R2); return true;
    case 1: stat_LL4(table, R1, R2); return true;
    case 2: stat_chi2(table, R1, R2); return true;
    case 3: stat_chi2_yates(table, R1, R2); return true;
    case 4: stat_TextDispersionKeyness_2term(table, tarFiles, refFiles); return true;
    case 5: stat_TextDispersionKeyness_4term(table, tarFiles, refFiles); return true;
    default: return false;
    }
}

bool add_keyword_effect(CandidateTable &table, const QString &label, double R1, double R2)
{
    const Formula formula = effectFormula(label);
    if (!formula)
        return false;
    applyRows(table, label, kO11, kO21, R1, R2, formula);
    return true;
}

bool add_collocate_likelihood(CandidateTable &table, const QString &label)
{
    if (label != QLatin1String("Log-Likelihood"))
        return false;
    new_stat_gtest(table);
    return true;
}

bool add_collocate_effect(CandidateTable &table, const QString &label)
{
    const Formula formula = effectFormula(label);
    if (!formula)
        return false;
    applyMargins(table, label, formula);
    return true;
}
