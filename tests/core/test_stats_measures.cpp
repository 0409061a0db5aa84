// Measures, thresholds, rounding and normalised values checked against worked figures.
#include "stats/measures.h"
#include "stats/thresholds.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The example row: o11 = 10, o21 = 5, R1 = 1000, R2 = 2000 (N = 3000, C1 = 15, E11 = 5).
CandidateTable exampleKeywordRow()
{
    // Only the counts are columns here. The corpus sizes are the same for each row of a keyword
    // table, so the callers pass them as plain arguments.
    CandidateTable t;
    t.setColumn("o11", {10});
    t.setColumn("o21", {5});
    return t;
}

CandidateTable exampleCollocateRow()
{
    CandidateTable t;
    t.setColumn("o11", {10});
    // The collocate form carries its margins as columns, one value per row. There is no o21
    // column; it follows as C1 - o11 = 15 - 10 = 5, so both tables describe the same case.
    t.setColumn("R1", {1000});
    t.setColumn("R2", {2000});
    t.setColumn("C1", {15});
    t.setColumn("N", {3000});
    return t;
}

CandidateTable likelihoodRows(std::vector<double> values)
{
    CandidateTable t;
    t.setColumn("likelihood", std::move(values));
    return t;
}

} // namespace

TEST(StatsMeasures, ExampleRowInBothFormsForEveryMeasure)
{
    struct Case {
        const char *label;
        double expected;
    };
    // With E11 = 5 and E21 = 10, the 2-term value is 2·(10·ln 2 + 5·ln 0.5) = 10·ln 2 = 6.931472.
    // Chi-squared is 5²·(1/5 + 1/10 + 1/995 + 1/1990) = 7.537688; the Yates form uses 4.5² in
    // place of 5².
    const Case likelihoods[] = {
        {"Log-Likelihood (2-term)", 6.931472},
        {"Log-Likelihood (4-term)", 6.969192},
        {"Chi-Squared", 7.537688},
        {"Chi-Squared (YatesCorrection)", 6.105528},
    };
    for (const auto &c : likelihoods) {
        // A new table for each label, because the likelihood measures share one output column and
        // a leftover value could hide a call that wrote nothing.
        CandidateTable t = exampleKeywordRow();
        ASSERT_TRUE(add_keyword_likelihood(t, c.label, 1000, 2000, 0, 0)) << c.label;
        EXPECT_NEAR(t.column("likelihood")[0], c.expected, 5e-7) << c.label;
    }
    CandidateTable g = exampleCollocateRow();
    ASSERT_TRUE(add_collocate_likelihood(g, "Log-Likelihood"));
    EXPECT_NEAR(g.column("likelihood")[0], 6.969192, 5e-7);

    // Some by hand: Dice = 20/1015, MI = log2(10/5), MI2 = log2(100/5), MI3 = log2(1000/5), RRF =
    // (10/1000)/(5/2000), T-Score = 5/√10, Z-Score = 5/√5.
    const Case effects[] = {
        {"Dice", 0.019704}, {"MI", 1.0},  {"MI2", 4.321928},     {"MI3", 7.643856},     {"MS", 0.01},
        {"Mu", 0.4},        {"RRF", 4.0}, {"T-Score", 1.581139}, {"Z-Score", 2.236068},
    };
    // Ties the list of labels to this table: an effect size added there fails here until it has a
    // worked figure.
    ASSERT_EQ(effect_size_labels().size(), qsizetype(std::size(effects)));
    for (const auto &c : effects) {
        CandidateTable k = exampleKeywordRow();
        ASSERT_TRUE(add_keyword_effect(k, c.label, 1000, 2000)) << c.label;
        // Here the result column carries the label of the measure, unlike the likelihoods, which
        // write to "likelihood".
        EXPECT_NEAR(k.column(c.label)[0], c.expected, 5e-7) << c.label;
        CandidateTable n = exampleCollocateRow();
        ASSERT_TRUE(add_collocate_effect(n, c.label)) << c.label;
        EXPECT_NEAR(n.column(c.label)[0], c.expected, 5e-7) << c.label;
    }

    // The scalar-margin operations agree with the selection by label (N = R1 + R2).
    CandidateTable direct = exampleKeywordRow();
    // These take R1 and the total N = 3000, not R1 and R2 as the selection by label does; mixing
    // them up would give a plausible but different figure.
    stat_mu(direct, 1000, 3000);
    stat_dice(direct, 1000);
    stat_z_score(direct, 1000, 3000);
    EXPECT_NEAR(direct.column("Mu")[0], 0.4, 1e-12);
    EXPECT_NEAR(direct.column("Dice")[0], 0.019704, 5e-7);
    EXPECT_NEAR(direct.column("Z-Score")[0], 2.236068, 5e-7);
}

TEST(StatsMeasures, UnknownLabelAddsNoColumn)
{
    CandidateTable t = exampleKeywordRow();
    // The keyword form wants the number of terms in the label, while the collocate form accepts
    // the bare "Log-Likelihood".
    EXPECT_FALSE(add_keyword_likelihood(t, "Log-Likelihood", 1000, 2000, 0, 0));
    EXPECT_FALSE(add_keyword_effect(t, "Cosine", 1000, 2000));
    EXPECT_FALSE(add_collocate_likelihood(t, "Chi-Squared"));
    EXPECT_FALSE(t.hasColumn("likelihood"));
    EXPECT_FALSE(t.hasColumn("Cosine"));
}

TEST(StatsMeasures, ZeroCellsContributeNothingAndRrfIsInfinite)
{
    // o21 = 0: LL2 = 2·o11·ln(o11/E11) with E11 = 1000·10/3000; RRF = +inf.
    CandidateTable t;
    t.setColumn("o11", {10});
    t.setColumn("o21", {0});
    // The second term would be 0·ln 0, which is NaN in floating point, so it has to count as 0.
    // E11 is 3.33, which leaves 20·ln 3, about 21.97.
    stat_LL2(t, 1000, 2000);
    stat_rrf(t, 1000, 2000);
    EXPECT_NEAR(t.column("likelihood")[0], 2 * 10 * std::log(10 / (1000.0 * 10 / 3000)), 1e-9);
    EXPECT_EQ(t.column("RRF")[0], std::numeric_limits<double>::infinity());

    // A form in every target file: the TarFiles - range_tar cell is 0 and adds 0, not NaN.
    CandidateTable d;
    d.setColumn("range_tar", {4});
    d.setColumn("range_ref", {1});
    stat_TextDispersionKeyness_4term(d, 4, 6);
    // Of 10 files, 5 hold the form and 5 do not, so the expected cells are 2, 3 and 3. The fourth
    // observed cell is 4 - 4 = 0 and has no term in the sum.
    const double e11 = 4.0 * 5 / 10, e21 = 6.0 * 5 / 10, e22 = 6.0 * 5 / 10;
    const double expected = 2 * (4 * std::log(4 / e11) + 1 * std::log(1 / e21) + 5 * std::log(5 / e22));
    EXPECT_NEAR(d.column("likelihood")[0], expected, 1e-9);
    // Runs on the same table and has to replace the 4-term result in the shared column.
    stat_TextDispersionKeyness_2term(d, 4, 6);
    EXPECT_NEAR(d.column("likelihood")[0], 2 * (4 * std::log(4 / e11) + 1 * std::log(1 / e21)), 1e-9);
}

TEST(StatsThresholds, ChiSquareCutoffs)
{
    struct Case {
        double p;
        double cutoff;
    };
    for (const Case c :
         {Case{0.05, 3.841459}, {0.01, 6.634897}, {0.001, 10.827566}, {0.0001, 15.136705}, {0.00005, 16.448110}})
        EXPECT_NEAR(chi2_critical_value(c.p), c.cutoff, 5e-7) << c.p;

    double cutoff = 0;
    // The 3.84 in the label is the uncorrected value. Bonferroni divides p by the number of rows:
    // 0.05/1000 = 0.00005, hence 16.448110. With one row the cutoff stays at 3.841459.
    ASSERT_TRUE(likelihood_cutoff("p<0.05 (3.84 with Bonferroni)", 1000, &cutoff));
    EXPECT_NEAR(cutoff, 16.448110, 5e-7);
    ASSERT_TRUE(likelihood_cutoff("p<0.05 (3.84 with Bonferroni)", 1, &cutoff));
    EXPECT_NEAR(cutoff, 3.841459, 5e-7);
    EXPECT_FALSE(likelihood_cutoff("All values", 10, &cutoff));
}

TEST(StatsThresholds, LikelihoodAtTheCutoffIsRemoved)
{
    const double c = chi2_critical_value(0.01);
    // nextafter gives the smallest double above the cutoff, so the first two rows pin the
    // comparison as strictly greater. NaN compares false with everything and is dropped as well.
    CandidateTable t = likelihoodRows({c, std::nextafter(c, 100.0), 100, std::nan(""), 1});
    t.setTextColumn("type", {"at", "above", "far", "nan", "low"});
    CandidateTable all = t;
    apply_likelihood_threshold(all, "All values");
    EXPECT_EQ(all.rowCount(), 5u);

    apply_likelihood_threshold(t, "p<0.01 (6.63)");
    // The text column has to lose the same rows as the numbers, or words and figures would no
    // longer line up.
    EXPECT_EQ(t.textColumn("type"), (std::vector<QString>{"above", "far"}));
    EXPECT_EQ(t.column("likelihood").size(), 2u);
}

TEST(StatsThresholds, TopKKeepsTheLargestEffects)
{
    CandidateTable t;
    t.setColumn("effect", {3, 9, std::nan(""), 7, 1, 9, 5});
    t.setTextColumn("type", {"c", "i", "n", "g", "a", "j", "e"});
    CandidateTable ten = t;
    apply_effect_threshold(ten, "top 10");
    // With fewer rows than the limit nothing is removed, not even the row without a value.
    EXPECT_EQ(ten.rowCount(), 7u);

    apply_effect_threshold(t, "top 3");
    // The result is sorted downwards, and the two rows with 9 keep their original order, i before
    // j.
    EXPECT_EQ(t.textColumn("type"), (std::vector<QString>{"i", "j", "g"}));
    EXPECT_EQ(t.column("effect"), (std::vector<double>{9, 9, 7}));
}

TEST(StatsThresholds, PrecisionRoundsHalvesToEven)
{
    EXPECT_EQ(round_half_even(2.5, 0), 2.0);
    EXPECT_EQ(round_half_even(3.5, 0), 4.0);
    EXPECT_EQ(round_half_even(-2.5, 0), -2.0);
    // 0.125 is exact in binary and so a real tie: 12.5 hundredths go to the even 12.
    EXPECT_EQ(round_half_even(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(round_half_even(6.9314718, 3), 6.931);
    EXPECT_EQ(round_half_even(std::numeric_limits<double>::infinity(), 3), std::numeric_limits<double>::infinity());

    CandidateTable t = likelihoodRows({2.5, 3.5});
    t.setColumn("effect", {0.5, 1.5});
    t.setColumn("o11", {2.5, 3.5});
    apply_precision(t, 0);
    EXPECT_EQ(t.column("likelihood"), (std::vector<double>{2, 4}));
    EXPECT_EQ(t.column("effect"), (std::vector<double>{0, 2}));
    // Counts are left alone; only the likelihood and effect columns are rounded.
    EXPECT_EQ(t.column("o11"), (std::vector<double>{2.5, 3.5}));
}

TEST(StatsNormalized, FrequencyAndRange)
{
    EXPECT_DOUBLE_EQ(normalized_frequency(5, 1000000, 2000), 2500);
    EXPECT_DOUBLE_EQ(normalized_range(3, 4), 0.75);
    // With no files or no tokens the result is 0 instead of a division by zero.
    EXPECT_EQ(normalized_range(3, 0), 0.0);
    EXPECT_EQ(normalized_frequency(3, 1000000, 0), 0.0);
    EXPECT_EQ(format_normalized(2500, 3), "2500.000");
}
