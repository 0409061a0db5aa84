// Keyword list engine: every measure on a target/reference pair counted by hand, the sign filter, both
// thresholds, sort orders and ranks, the joins of the list types, real texts, word-list corpora, bad input.
#include "corpus_fixture.h"
#include "db/sql_functions.h"
#include "engines/database_errors.h"
#include "engines/keyword/keyword_corpora.h"
#include "engines/keyword/keyword_engine.h"
#include "engines/keyword/keyword_sort.h"
#include "engines/run_control.h"
#include "engines/wordlist/wordlist_engine.h"
#include "wordlist_test_corpus.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// A document from (form, count) pairs; every token is tagged NN and is its own headword.
TestDocument counted(const std::vector<std::pair<QString, int>> &counts)
{
    // Copies of one form are laid side by side and the pairs keep their order, so the document has
    // as many tokens as the counts add up to: {{"key", 5}, {"solo", 4}, {"even", 1}, {"filler",
    // 240}} gives 250.
    TestDocument doc;
    for (const auto &[form, n] : counts)
        for (int i = 0; i < n; ++i)
            doc.push_back({form, QStringLiteral("NN"), form});
    return doc;
}

// What one run gave back. An unset result means the run ended without a list, which is not the
// same as a result with no rows; types() is empty in both cases, so a test that expects an empty
// list has to check result itself.
struct KeywordRun {
    std::optional<KeywordListResult> result;
    QStringList warnings;
    QStringList statuses;

    // The forms in the order of the result's rows, so a comparison with a fixed list also checks
    // the sort order.
    QStringList types() const
    {
        QStringList out;
        if (result)
            for (const KeywordListRow &row : result->rows)
                out << row.type;
        return out;
    }
    // The first row with this form, or nullptr if it is not listed. The pointer goes into
    // result->rows, so it holds only as long as this KeywordRun lives and is not assigned a new
    // run.
    const KeywordListRow *row(const QString &type) const
    {
        if (result)
            for (const KeywordListRow &r : result->rows)
                if (r.type == type)
                    return &r;
        return nullptr;
    }
};

// Runs the engine once with a fresh context and keeps what it reports. The two handlers write into
// the local run by reference, which works because they are needed only until run_keywordlist
// returns.
KeywordRun runKeywords(const KeywordListParams &params, const ContextParams &context = {}, const SQLParams &sql = {})
{
    KeywordRun run;
    RunContext ctx;
    ctx.onWarning = [&](const QString &w) { run.warnings << w; };
    ctx.progress.onStatus = [&](const QString &s) { run.statuses << s; };
    run.result = run_keywordlist(params, context, sql, ctx);
    return run;
}

// The table names of a database file, sorted; empty for a file that is no database.
QStringList tablesOf(const QString &path)
{
    // Opened read-only, so that looking at a file can neither create it nor change what the test
    // is about to compare.
    auto db = Database::open(path, OpenMode::ReadOnly);
    if (!db)
        return {};
    QStringList names = db->tableNames();
    names.sort();
    return names;
}

// A corpus built from a word list: corpus_info, wordlist_info and wordlist as the word-list builder writes them.
QString writeWordListCorpus(const QString &path, const QString &listType,
                            const std::vector<std::tuple<QString, QString, QString, int, int>> &rows, int files)
{
    // Gives an empty string on success and the error text otherwise, so that callers can compare
    // with QString() and see the reason in a failure message.
    auto db = Database::open(path, OpenMode::Create);
    if (!db)
        return db.errorText();
    Status st = db->exec(
        "CREATE TABLE wordlist (type TEXT NOT NULL, pos TEXT DEFAULT '', headword TEXT DEFAULT '',"
        " freq INTEGER NOT NULL, range INTEGER DEFAULT 1);"
        "CREATE TABLE wordlist_info (search_with_case INTEGER NOT NULL, type_count INTEGER NOT NULL,"
        " token_count INTEGER NOT NULL, file_count INTEGER NOT NULL, is_imported INTEGER DEFAULT 1,"
        " list_type TEXT DEFAULT 'type');"
        "CREATE TABLE corpus_info (type_count INTEGER NOT NULL, token_count INTEGER NOT NULL,"
        " full_name TEXT DEFAULT 'w', short_name TEXT DEFAULT 'w', encoding TEXT DEFAULT 'utf-8-sig',"
        " indexer_type TEXT DEFAULT 'type_pos_headword', format TEXT DEFAULT 'word_list',"
        " file_count INTEGER DEFAULT 1)");
    if (!st)
        return st.errorText();
    // The token count is the sum of the rows' frequencies, while the type count stored below is
    // the number of rows: with ship stored once as NN and once as VB, both rows count as types.
    qint64 tokens = 0;
    // One statement serves every row. It has to be reset after each insert, since SQLite refuses
    // to bind values to a statement that has been stepped and not reset.
    auto insert = db->prepare("INSERT INTO wordlist VALUES (?, ?, ?, ?, ?)");
    for (const auto &[type, pos, headword, freq, range] : rows) {
        insert->bind(1, type).bind(2, pos).bind(3, headword).bind(4, freq).bind(5, range);
        if (Status s = insert->exec(); !s)
            return s.errorText();
        (void)insert->reset();
        tokens += freq;
    }
    // The values go in by position, so they must follow the column order of the CREATE TABLE
    // above: the literal 0 is search_with_case and the literal 1 is is_imported.
    auto info = db->prepare("INSERT INTO wordlist_info VALUES (0, ?, ?, ?, 1, ?)");
    info->bind(1, qint64(rows.size())).bind(2, tokens).bind(3, files).bind(4, listType);
    if (Status s = info->exec(); !s)
        return s.errorText();
    // Only four columns are named; the rest take their defaults, among them format 'word_list',
    // which marks the corpus as one without texts. The indexer type is the list type with "_" for
    // "+", so "type+pos" becomes "type_pos"; the replacement works on a copy because listType is
    // const.
    auto corpus = db->prepare(
        "INSERT INTO corpus_info (type_count, token_count, indexer_type, file_count) "
        "VALUES (?, ?, ?, ?)");
    corpus->bind(1, qint64(rows.size())).bind(2, tokens).bind(3, QString(listType).replace('+', '_')).bind(4, files);
    if (Status s = corpus->exec(); !s)
        return s.errorText();
    return {};
}

// Target: 1000 tokens in 4 files; reference: 2000 tokens in 5 files. By hand (R1 1000, R2 2000, N 3000):
//   key    o11 10, o21 5 (files 2 of 4, 1 of 5): E11 5, sign 5, the example row of every measure
//   solo   o11 4,  o21 0: E11 4/3, sign 8/3, LL2 = 2·4·ln 3
//   twin   o11 3,  o21 0: E11 1, sign 2, LL2 = 2·3·ln 3 = 6.591674
//   even   o11 2,  o21 4: E11 2, sign 0 (equal relative frequencies: a positive keyword)
//   filler o11 981, o21 1984: E11 988.33, sign -7.33 (the only negative keyword)
//   refonly only in the reference: never listed
class KeywordEngine : public ::testing::Test {
protected:
    // Builds both corpora anew for each test. A failed ASSERT here keeps the test body from
    // running on half-built files.
    void SetUp() override
    {
        target = dir.filePath("tar.db");
        reference = dir.filePath("ref.db");
        // Each of the four files has 250 tokens, which makes R1 1000: 5+4+1+240, 5+3+1+241, 250
        // and 250. When a count changes, filler has to make up the difference, or every expected
        // value in these tests shifts.
        ASSERT_EQ(write_test_corpus(target, {counted({{"key", 5}, {"solo", 4}, {"even", 1}, {"filler", 240}}),
                                             counted({{"key", 5}, {"twin", 3}, {"even", 1}, {"filler", 241}}),
                                             counted({{"filler", 250}}), counted({{"filler", 250}})}),
                  QString());
        // Each of the five files has 400 tokens, which makes R2 2000. filler comes to 384 + 4·400
        // = 1984, and key stands in one file only, which gives its range_ref of 1.
        ASSERT_EQ(write_test_corpus(reference, {counted({{"key", 5}, {"refonly", 7}, {"even", 4}, {"filler", 384}}),
                                                counted({{"filler", 400}}), counted({{"filler", 400}}),
                                                counted({{"filler", 400}}), counted({{"filler", 400}})}),
                  QString());
    }

    // Parameters that cut nothing off by default, so a test sees every positive keyword unless it
    // sets a threshold itself. The precision of 6 matters: the expected values are written with
    // six decimals and compared as doubles.
    KeywordListParams params(const QString &measure = QStringLiteral("Log-Likelihood (2-term)"),
                             const QString &threshold = QStringLiteral("All values")) const
    {
        KeywordListParams p;
        p.corpus_path = target;
        p.ref_corpus_path = reference;
        p.list_type = QStringLiteral("type");
        p.keyword_measure = measure;
        p.keyness_measure_threshold = threshold;
        p.float_precision = 6;
        return p;
    }

    // Deleted with all it holds when the fixture goes. Each test has a fixture object of its own,
    // so tables written by one test are not seen by the next.
    QTemporaryDir dir;
    QString target;
    QString reference;
};

} // namespace

// Varies one measure at a time: first the keyness measures with the default effect size, then the
// effect sizes with the default keyness measure, so each loop can also check that the other column
// stays as it was. The end looks at the whole list and its edge rows.
TEST_F(KeywordEngine, EveryMeasureOfTheExampleRow)
{
    // With E11 5 and E21 10, the 2-term value is 2·(10·ln 2 − 5·ln 2) = 6.931472. Chi-Squared adds
    // up all four cells, 25/5 + 25/10 + 25/995 + 25/1990 = 7.537688; the Yates form takes 0.5 off
    // each difference, so 4.5² = 20.25 replaces 25.
    const std::vector<std::pair<QString, double>> keyness = {
        {"Log-Likelihood (2-term)", 6.931472},
        {"Log-Likelihood (4-term)", 6.969192},
        {"Chi-Squared", 7.537688},
        {"Chi-Squared (YatesCorrection)", 6.105528},
        {"TextDispersionKeyness (2-term)", 0.600209}, // files: 2 of 4 against 1 of 5
        {"TextDispersionKeyness (4-term)", 0.908053},
    };
    for (const auto &[label, expected] : keyness) {
        SCOPED_TRACE(label.toStdString());
        const KeywordRun run = runKeywords(params(label));
        EXPECT_TRUE(run.warnings.isEmpty()) << run.warnings.join("\n").toStdString();
        const KeywordListRow *key = run.row("key");
        // The row is checked before it is read, as row() gives nullptr for a form that is not
        // listed. A failure here ends the whole test, not just this measure.
        ASSERT_NE(key, nullptr);
        EXPECT_DOUBLE_EQ(key->likelihood, expected);
        EXPECT_DOUBLE_EQ(key->effect, 0.019704); // Dice = 2·10 / (1000 + 15)
    }
    // Worked from o11 10 and E11 5: MI is log2(10/5), MI2 log2(100/5), MI3 log2(1000/5), T-Score
    // 5/√10 and Z-Score 5/√5. RRF compares the relative frequencies, (10/1000) / (5/2000) = 4.
    const std::vector<std::pair<QString, double>> effects = {
        {"Dice", 0.019704}, {"MI", 1.0},  {"MI2", 4.321928},     {"MI3", 7.643856},     {"MS", 0.01},
        {"Mu", 0.4},        {"RRF", 4.0}, {"T-Score", 1.581139}, {"Z-Score", 2.236068},
    };
    for (const auto &[label, expected] : effects) {
        SCOPED_TRACE(label.toStdString());
        KeywordListParams p = params();
        p.effect_size_measure = label;
        const KeywordRun run = runKeywords(p);
        const KeywordListRow *key = run.row("key");
        ASSERT_NE(key, nullptr);
        EXPECT_DOUBLE_EQ(key->effect, expected);
        EXPECT_DOUBLE_EQ(key->likelihood, 6.931472);
    }

    // RRF is used for the whole list because it is the measure that turns infinite for a form the
    // reference lacks. The order below still follows keyness, 8.79, 6.93, 6.59 and 0, and is not
    // disturbed by the infinite effects of solo and twin.
    KeywordListParams p = params();
    p.effect_size_measure = QStringLiteral("RRF");
    const KeywordRun run = runKeywords(p);
    // Positive keywords: every target form whose sign is 0 or more, the sign-0 form included.
    EXPECT_EQ(run.types(), QStringList({"solo", "key", "twin", "even"}));
    const KeywordListRow *key = run.row("key");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(std::vector<qint64>({key->freq_tar, key->freq_ref, key->range_tar, key->range_ref}),
              std::vector<qint64>({10, 5, 2, 1}));
    // A form absent from the reference: freq_ref and range_ref 0, LL2 = 2·o11·ln(o11/E11), RRF infinite.
    const KeywordListRow *solo = run.row("solo");
    ASSERT_NE(solo, nullptr);
    EXPECT_EQ(std::vector<qint64>({solo->freq_tar, solo->freq_ref, solo->range_tar, solo->range_ref}),
              std::vector<qint64>({4, 0, 1, 0}));
    EXPECT_DOUBLE_EQ(solo->likelihood, 8.788898);
    // Infinity has to come through the rounding to float_precision unharmed, and with a positive
    // sign.
    EXPECT_TRUE(std::isinf(solo->effect) && solo->effect > 0);
    const KeywordListRow *even = run.row("even");
    ASSERT_NE(even, nullptr);
    // even has the same relative frequency on both sides, 2/1000 and 4/2000, so its keyness is
    // exactly 0 and its RRF exactly 1; plain equality is enough here.
    EXPECT_EQ(even->likelihood, 0.0);
    EXPECT_EQ(even->effect, 1.0);
}

// The negative list holds the target forms with a sign below 0. The sign filter has to come before
// the Bonferroni correction, since the number of rows left by it sets the cut-off.
TEST_F(KeywordEngine, NegativeKeywordsAreTargetFormsRarerThanExpected)
{
    // The Keyword tool's default measure and threshold: Bonferroni over the one negative row keeps the
    // cut-off at 3.84, which filler's LL4 6.541027 passes (over all five joined rows it would be 6.63).
    KeywordListParams p =
        params(QStringLiteral("Log-Likelihood (4-term)"), QStringLiteral("p<0.05 (3.84 with Bonferroni)"));
    p.show_negative_keywords = true;
    const KeywordRun run = runKeywords(p);
    // even is missing as well: its sign of 0 puts it among the positive keywords, so a form cannot
    // stand in both lists.
    ASSERT_EQ(run.types(), QStringList({"filler"})); // refonly, absent from the target, forms no row
    const KeywordListRow &filler = run.result->rows.front();
    EXPECT_EQ(filler.freq_tar, 981);
    EXPECT_EQ(filler.freq_ref, 1984);
    EXPECT_DOUBLE_EQ(filler.likelihood, 6.541027);
    EXPECT_GE(filler.likelihood, 0); // keyness is unsigned either way
}

// Each case puts values just above and just below a cut-off. The corrected cut-off comes from
// dividing the level by the number of rows of the chosen sign: 0.05/4 = 0.0125, which gives
// 6.238533 with one degree of freedom, against 3.84 without the correction.
TEST_F(KeywordEngine, ThresholdsCutAtTheirBoundaries)
{
    // types is in the engine's default order, by falling keyness, so a case checks both which rows
    // stay and how they are ordered.
    struct Case {
        const char *measure;
        const char *threshold;
        const char *effectThreshold;
        QStringList types;
    };
    const std::vector<Case> cases = {
        // Bonferroni over the 4 positive rows: cut-off 6.238533, so twin (6.591674) stays; even (0) goes.
        {"Log-Likelihood (2-term)", "p<0.05 (3.84 with Bonferroni)", "All values", {"solo", "key", "twin"}},
        {"Log-Likelihood (2-term)", "p<0.05 (3.84)", "All values", {"solo", "key", "twin"}},
        // Cut-off 6.634897: key 6.931472 stays, twin 6.591674 goes.
        {"Log-Likelihood (2-term)", "p<0.01 (6.63)", "All values", {"solo", "key"}},
        {"Log-Likelihood (2-term)", "p<0.001 (10.83)", "All values", {}},
        // Yates: key 6.105528 against 6.238533 goes; solo 5.288301 goes too.
        {"Chi-Squared (YatesCorrection)", "p<0.05 (3.84 with Bonferroni)", "All values", {}},
        // top 10 of 4 rows keeps all 4.
        {"Log-Likelihood (2-term)", "All values", "top 10", {"solo", "key", "twin", "even"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.measure) + " / " + c.threshold);
        KeywordListParams p = params(c.measure, c.threshold);
        p.effect_size_measure_threshold = c.effectThreshold;
        const KeywordRun run = runKeywords(p);
        ASSERT_TRUE(run.result.has_value()); // an empty list is still a result
        EXPECT_EQ(run.types(), c.types);
        // The type count of the result is taken after the thresholds, so it has to agree with the
        // rows that are left and not with the four positive keywords.
        EXPECT_EQ(run.result->hit_type_count, c.types.size());
    }
}

// Needs more than ten positive keywords, which the shared fixture does not have, so it builds a
// pair of its own. None of the twelve forms occurs in the reference, so all are positive, and the
// two with the smallest effect, w01 and w02, have to go.
TEST(KeywordEngineTopK, EffectThresholdKeepsTheLargestEffects)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("t.db"), reference = dir.filePath("r.db");
    std::vector<std::pair<QString, int>> forms;
    // wNN occurs NN times, 78 tokens in all, so its Dice value is 2·NN / (78 + NN) and no two
    // forms tie at the cut. The zero-padded names sort as text in the order of their counts.
    for (int i = 1; i <= 12; ++i)
        forms.push_back({QStringLiteral("w%1").arg(i, 2, 10, QLatin1Char('0')), i});
    ASSERT_EQ(write_test_corpus(target, {counted(forms)}), QString());
    ASSERT_EQ(write_test_corpus(reference, {counted({{"other", 500}})}), QString());
    KeywordListParams p;
    p.corpus_path = target;
    p.ref_corpus_path = reference;
    p.list_type = "type";
    p.keyness_measure_threshold = "All values";
    p.effect_size_measure = "Dice"; // grows with o11 here
    p.effect_size_measure_threshold = "top 10";
    const KeywordRun run = runKeywords(p);
    // Sorted because the test is about which forms stay; the engine lists them by keyness.
    QStringList types = run.types();
    types.sort();
    EXPECT_EQ(types, QStringList({"w03", "w04", "w05", "w06", "w07", "w08", "w09", "w10", "w11", "w12"}));
}

// Rows with equal values share a rank and the next rank is skipped: range_tar 2, 2, 1, 1 gives 1,
// 1, 3, 3. The order inside a tie is left open, so the tests must not depend on it.
TEST_F(KeywordEngine, SortOrdersAndCompetitionRanks)
{
    struct Case {
        const char *sortBy;
        bool invert;
        // A "*" hides only the form at that place; the rank there is still compared.
        QStringList types; // "*" where tied rows may come in either order
        std::vector<qint64> ranks;
    };
    const std::vector<Case> cases = {
        {"likelihood", false, {"solo", "key", "twin", "even"}, {1, 2, 3, 4}},
        {"likelihood", true, {"even", "twin", "key", "solo"}, {1, 2, 3, 4}},
        {"freq_tar", false, {"key", "solo", "twin", "even"}, {1, 2, 3, 4}},
        {"freq_ref", false, {"key", "even", "*", "*"}, {1, 2, 3, 3}},     // solo and twin: 0
        {"range_tar", false, {"*", "*", "*", "*"}, {1, 1, 3, 3}},         // key, even 2; solo, twin 1
        {"range_ref", true, {"*", "*", "*", "*"}, {1, 1, 3, 3}},          // solo, twin 0; key, even 1
        {"effect", false, {"key", "solo", "twin", "even"}, {1, 2, 3, 4}}, // Dice grows with o11
        {"type", false, {"even", "key", "solo", "twin"}, {1, 2, 3, 4}},
        {"type", true, {"twin", "solo", "key", "even"}, {1, 2, 3, 4}},
        {"type_end", false, {"even", "twin", "solo", "key"}, {1, 2, 3, 4}}, // neve, niwt, olos, yek
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.sortBy) + (c.invert ? " inverted" : ""));
        KeywordListParams p = params();
        p.sort_by = c.sortBy;
        p.invert_order = c.invert;
        const KeywordRun run = runKeywords(p);
        ASSERT_TRUE(run.result.has_value());
        QStringList types = run.types();
        std::vector<qint64> ranks;
        for (qsizetype i = 0; i < types.size(); ++i) {
            ranks.push_back(run.result->rows[size_t(i)].rank);
            // value() gives an empty string past the end, so a run with too many rows fails in the
            // comparison below instead of reading out of range.
            if (c.types.value(i) == "*")
                types[i] = "*";
        }
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(ranks, c.ranks);
    }
}

// Two runs on the same target: the first restricted to one word, the second without a search and
// with another measure and precision. The stored tables must then describe the second run alone.
TEST_F(KeywordEngine, TablesAreRebuiltOnEveryRunWithWholeCorpusCounts)
{
    KeywordListParams p = params();
    p.search_query = QStringLiteral("key"); // restricts both lists, not the corpus counts
    KeywordRun run = runKeywords(p);
    EXPECT_TRUE(run.warnings.isEmpty()) << run.warnings.join("\n").toStdString();
    EXPECT_EQ(run.statuses.value(0), KeywordTexts::kStatus);
    ASSERT_EQ(run.types(), QStringList({"key"}));
    EXPECT_DOUBLE_EQ(run.result->rows[0].likelihood, 6.931472); // R1 1000 and R2 2000, not the list's 10 and 5
    const KeywordListResult &r = *run.result;
    // The first two numbers describe the restricted list, the other six the whole corpora: the
    // target has five types (key, solo, twin, even, filler) and the reference four, as it lacks
    // solo and twin but has refonly.
    EXPECT_EQ(std::vector<qint64>({r.hit_type_count, r.hit_token_count, r.tar_type_count, r.tar_token_count,
                                   r.tar_file_count, r.ref_type_count, r.ref_token_count, r.ref_file_count}),
              std::vector<qint64>({1, 10, 5, 1000, 4, 4, 2000, 5}));
    EXPECT_EQ(r.value(0, "freq_ref"), QVariant(qint64(5)));
    // A column that the list type does not fill is an empty string, not a null value.
    EXPECT_EQ(r.value(0, "headword"), QVariant(QString()));

    // The same parameters are used again, so the search has to be cleared; otherwise the second
    // list would again hold key alone.
    p.search_query.clear();
    p.keyword_measure = QStringLiteral("Chi-Squared");
    p.float_precision = 2;
    run = runKeywords(p);
    using corpus_fixture::rows;
    // Four rows and no second key row show that the first run's table was replaced. The values are
    // stored rounded to the new precision: solo's Chi-Squared is 8.01.
    EXPECT_EQ(rows(target, "SELECT type, freq_tar, freq_ref, range_tar, range_ref, likelihood FROM keywordlist"),
              QStringList({"solo|4|0|1|0|8.01", "key|10|5|2|1|7.54", "twin|3|0|1|0|6.01", "even|2|4|2|1|0"}));
    // A single row, so the information about the first run is gone too. The order of the fields is
    // that of the columns checked next.
    EXPECT_EQ(rows(target, "SELECT * FROM keywordlist_info"),
              QStringList({QStringList({target, reference, "Chi-Squared", "Dice", "All values", "All values", "2", "0",
                                        "5", "1000", "4", "4", "2000", "5", "type"})
                               .join('|')}));
    EXPECT_EQ(rows(target, "SELECT name FROM pragma_table_info('keywordlist_info')").join(','),
              "tar_corpus_path,ref_corpus_path,keyword_measure,effect_size_measure,keyness_measure_threshold,"
              "effect_size_measure_threshold,float_precision,show_negative_keywords,tar_type_count,tar_token_count,"
              "tar_file_count,ref_type_count,ref_token_count,ref_file_count,list_type");
}

// A bracketed part of a list type is shown but takes no part in matching a target row with a
// reference row, so the same corpora give different frequencies for "type+pos" and "type+[pos]".
TEST(KeywordEngineListTypes, JoinOnTheKeyOutsideTheBrackets)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("t.db"), reference = dir.filePath("r.db");
    // Five target tokens against four reference tokens. cat is left out of the expected lists
    // because it is rarer than expected: 1 in the target, where 5·3/9 = 1.67 would be even. The
    // tag NN drops out in the same way, with 2 against 5·5/9 = 2.78.
    ASSERT_EQ(write_test_corpus(target, {test_document("run_VB_run run_VB_run run_NN_run ran_VB_run cat_NN_cat")}),
              QString());
    ASSERT_EQ(write_test_corpus(reference, {test_document("run_JJ_run cat_NN_cat cat_NN_cat dog_NN_dog")}), QString());
    KeywordListParams p;
    p.corpus_path = target;
    p.ref_corpus_path = reference;
    p.keyness_measure_threshold = "All values";
    p.show_negative_keywords = false;

    struct Case {
        const char *listType;
        QStringList rows; // type|pos|headword|freq_tar|freq_ref of the positive keywords, sorted
    };
    const std::vector<Case> cases = {
        {"type", {"ran|||1|0", "run|||3|1"}},
        // Keyed on type and pos: (run, JJ) of the reference meets no target row.
        {"type+pos", {"ran|VB||1|0", "run|NN||1|0", "run|VB||2|0"}},
        // Keyed on type alone; pos shows the target's feature summary.
        {"type+[pos]", {"ran|VB(1)||1|0", "run|VB(2); NN(1)||3|1"}},
        {"headword", {"||run|4|1"}},
        {"headword+[type]", {"run(3); ran(1)||run|4|1"}},
        {"pos", {"|VB||3|0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.listType);
        p.list_type = c.listType;
        const KeywordRun run = runKeywords(p);
        EXPECT_TRUE(run.warnings.isEmpty()) << run.warnings.join("\n").toStdString();
        ASSERT_TRUE(run.result.has_value());
        QStringList got;
        for (const KeywordListRow &row : run.result->rows)
            got << QStringList(
                       {row.type, row.pos, row.headword, QString::number(row.freq_tar), QString::number(row.freq_ref)})
                       .join('|');
        // Sorted as text, since this test is about the joined rows and not about their order.
        got.sort();
        EXPECT_EQ(got, c.rows);
    }
}

// Checks the engine against an independent count: the texts go through the real corpus builder on
// one side and through a plain regular expression on the other. The second text of the target and
// the last of the reference bring in capitals and an umlaut, so case folding has to work outside
// ASCII as well.
TEST(KeywordEngineRealText, FrequenciesOfEveryRowEqualACountOfTheTexts)
{
    QTemporaryDir dir;
    const QStringList targetTexts = {
        QStringLiteral("The whale, the whale! Ahab saw the white whale and the sea.\nCall me Ishmael."),
        QStringLiteral("Whales and ships: the ship sailed on; the sea was grey. Über die See."),
    };
    const QStringList referenceTexts = {
        QStringLiteral("It was the best of times, it was the worst of times, the age of wisdom."),
        QStringLiteral("The sea, the sea! A ship, a whale? Nothing of the kind, said the man."),
        QStringLiteral("über ÜBER times Times"),
    };
    const auto build = [&](const QString &name, const QStringList &texts) {
        QList<QPair<QString, QString>> files;
        for (int i = 0; i < texts.size(); ++i)
            files.append({QStringLiteral("%1_%2.txt").arg(name).arg(i), texts[i]});
        return kwic_fixture::buildCorpus(dir.path(), name, files);
    };
    const QString target = build("target", targetTexts), reference = build("reference", referenceTexts);
    ASSERT_FALSE(target.isEmpty());
    ASSERT_FALSE(reference.isEmpty());

    // The builder's token definition applied by hand, forms lower-cased (Case off).
    const QRegularExpression token(kDefaultTokenDefinition, QRegularExpression::UseUnicodePropertiesOption);
    const auto count = [&](const QStringList &texts) {
        std::map<QString, qint64> freq;
        for (const QString &text : texts)
            for (auto it = token.globalMatch(text); it.hasNext();)
                ++freq[it.next().captured().toLower()];
        return freq;
    };
    const std::map<QString, qint64> tarFreq = count(targetTexts), refFreq = count(referenceTexts);

    // Filled over both passes of the loop, positive and negative, so that a form listed twice is
    // caught and the union can be compared with all target forms at the end.
    std::set<QString> listed;
    for (bool negative : {false, true}) {
        KeywordListParams p;
        p.corpus_path = target;
        p.ref_corpus_path = reference;
        p.list_type = "type";
        p.keyness_measure_threshold = "All values";
        p.show_negative_keywords = negative;
        const KeywordRun run = runKeywords(p);
        EXPECT_TRUE(run.warnings.isEmpty()) << run.warnings.join("\n").toStdString();
        ASSERT_TRUE(run.result.has_value());
        for (const KeywordListRow &row : run.result->rows) {
            SCOPED_TRACE(row.type.toStdString());
            EXPECT_TRUE(listed.insert(row.type).second); // positive or negative, never both
            // at() throws for a form that the target texts do not contain, so an invented row
            // fails the test instead of counting as 0.
            EXPECT_EQ(row.freq_tar, tarFreq.at(row.type));
            // A lookup by find, because a target form may well be missing from the reference, and
            // then its frequency has to be 0.
            const auto ref = refFreq.find(row.type);
            EXPECT_EQ(row.freq_ref, ref == refFreq.end() ? 0 : ref->second);
        }
        qint64 tokens = 0;
        for (const auto &[form, n] : tarFreq)
            tokens += n;
        // The token count covers the whole target corpus and is the same in both passes, whichever
        // sign is listed.
        EXPECT_EQ(run.result->tar_token_count, tokens);
    }
    std::set<QString> forms;
    for (const auto &[form, n] : tarFreq)
        forms.insert(form);
    EXPECT_EQ(listed, forms); // every target form is a positive or a negative keyword
}

// Corpora of this kind have no texts to count again, so the engine works from the stored rows.
// Falling back to a smaller key can bring two stored rows together: ship is stored with 20 and
// with 5, and the later row stands, without adding them up to 25. Its 20 tokens still count in R1.
TEST(KeywordEngineWordListCorpora, StoredListsAreComparedOnTheirCommonListType)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("t.db"), reference = dir.filePath("r.db");
    // Stored as type+pos and type+headword: nothing is common until both fall back to type.
    ASSERT_EQ(
        writeWordListCorpus(
            target, "type+pos",
            {{"sea", "NN", "", 30, 3}, {"ship", "NN", "", 20, 2}, {"ship", "VB", "", 5, 1}, {"the", "DT", "", 45, 3}},
            3),
        QString());
    ASSERT_EQ(
        writeWordListCorpus(reference, "type+headword", {{"sea", "", "sea", 10, 5}, {"the", "", "the", 190, 5}}, 5),
        QString());
    // Both are opened read-only, just to read what kind of corpus each one is; the run below opens
    // the files by their paths.
    auto tarDb = Database::open(target, OpenMode::ReadOnly);
    auto refDb = Database::open(reference, OpenMode::ReadOnly);
    ASSERT_TRUE(tarDb && refDb);
    auto tar = read_keyword_corpus(*tarDb), ref = read_keyword_corpus(*refDb);
    ASSERT_TRUE(tar && ref);
    EXPECT_EQ(keyword_list_types(*tar, *ref), QStringList({"type"}));

    KeywordListParams p;
    p.corpus_path = target;
    p.ref_corpus_path = reference;
    p.list_type = "type";
    p.keyness_measure_threshold = "All values";
    p.search_query = "nothing matches this"; // a word-list corpus lists its stored rows whatever the search
    const KeywordRun run = runKeywords(p);
    EXPECT_TRUE(run.warnings.isEmpty()) << run.warnings.join("\n").toStdString();
    // R1 100, R2 200: sea 30 against 10 and ship (its later stored row, 5) are positive; the 45 against 190 is not.
    QStringList rows;
    for (const KeywordListRow &row : run.result->rows)
        rows << QStringLiteral("%1|%2|%3|%4").arg(row.type).arg(row.freq_tar).arg(row.freq_ref).arg(row.range_tar);
    // The last field is the stored range, so ship shows the 1 of its later row and not the 2 of
    // its first.
    EXPECT_EQ(rows, QStringList({"sea|30|10|3", "ship|5|0|1"}));
    EXPECT_EQ(run.result->tar_file_count, 3);
    EXPECT_EQ(run.result->ref_token_count, 200);
    EXPECT_EQ(tablesOf(reference), QStringList({"corpus_info", "wordlist", "wordlist_info"})); // read only
}

// Two text corpora share every list type that both indexers can supply, bracketed forms included.
// A stored list offers its own type, or plain type when the other side cannot match it; pos
// against headword has neither in common, so the result is empty.
TEST(KeywordEngineListTypes, CommonListTypesOfTwoCorpora)
{
    const KeywordCorpus rawTypePos{"raw_files", "type_pos", {}};
    const KeywordCorpus rawType{"raw_files", "type", {}};
    const KeywordCorpus rawAll{"raw_files", "type_pos_headword", {}};
    const KeywordCorpus listTypePos{"word_list", "type_pos", "type+pos"};
    const KeywordCorpus listTypeHead{"word_list", "type_headword", "type+headword"};
    const KeywordCorpus listPos{"word_list", "pos", "pos"};
    const KeywordCorpus listHead{"word_list", "headword", "headword"};
    EXPECT_EQ(keyword_list_types(rawTypePos, rawType), QStringList({"type"}));
    EXPECT_EQ(keyword_list_types(rawAll, rawTypePos), QStringList({"type", "type+pos", "type+[pos]", "pos"}));
    EXPECT_EQ(keyword_list_types(listTypePos, rawAll), QStringList({"type+pos"}));
    EXPECT_EQ(keyword_list_types(listTypePos, listTypeHead), QStringList({"type"}));
    EXPECT_EQ(keyword_list_types(listPos, listHead), QStringList());
    EXPECT_EQ(keyword_list_types(listTypeHead, rawType), QStringList({"type"}));
}

// Tries each kind of unusable file on either side, except the deleted one, which is tried as the
// reference. Each run has to end with a single warning and no result, and the files must look
// afterwards as they did before.
TEST_F(KeywordEngine, BadReferenceOrTargetWarnsAndWritesNothing)
{
    const QString text = corpus_fixture::writeFile(dir, "notes.db", "This is a text file, not a corpus.\n");
    const QString empty = dir.filePath("empty.db");
    {
        // The block closes this connection before the engine opens the same file.
        auto db = Database::open(empty, OpenMode::Create);
        ASSERT_TRUE(db && db->exec("CREATE TABLE something (x INTEGER)"));
    }
    const QString deleted = dir.filePath("deleted.db");
    ASSERT_EQ(write_test_corpus(deleted, {counted({{"key", 3}})}), QString());
    ASSERT_TRUE(QFile::remove(deleted)); // chosen, then deleted

    // Taken before the runs, to be compared with the state after all of them.
    const QStringList targetTables = tablesOf(target), referenceTables = tablesOf(reference);
    const QByteArray textBytes = corpus_fixture::readBytes(text);
    struct Case {
        QString target, reference, problem;
    };
    const std::vector<Case> cases = {
        {target, text, "file is not a database"},          {target, empty, "no such table: corpus_info"},
        {target, deleted, "unable to open database file"}, {text, reference, "file is not a database"},
        {empty, reference, "no such table: corpus_info"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.target + " / " + c.reference).toStdString());
        KeywordListParams p = params();
        p.corpus_path = c.target;
        p.ref_corpus_path = c.reference;
        const KeywordRun run = runKeywords(p);
        EXPECT_FALSE(run.result.has_value());
        ASSERT_EQ(run.warnings.size(), 1);
        // The general message comes first, on a line of its own, and SQLite's own text follows it.
        EXPECT_TRUE(run.warnings[0].startsWith(DatabaseErrors::kSelect + "\n")) << run.warnings[0].toStdString();
        EXPECT_TRUE(run.warnings[0].contains(c.problem)) << run.warnings[0].toStdString();
        // A bad reference is named (a target that is no database fails when its connection is prepared).
        if (c.target == target) {
            EXPECT_TRUE(run.warnings[0].contains(c.reference + ": ")) << run.warnings[0].toStdString();
        }
    }
    EXPECT_EQ(tablesOf(target), targetTables);
    EXPECT_EQ(tablesOf(reference), referenceTables);
    EXPECT_EQ(tablesOf(empty), QStringList({"something"}));
    // Compared byte by byte, because a file that is no database has no tables to compare.
    EXPECT_EQ(corpus_fixture::readBytes(text), textBytes);
    // Opening a missing file must not create it: SQLite would otherwise leave an empty database at
    // the path of the deleted corpus.
    EXPECT_FALSE(QFile::exists(deleted));
}

// A good run comes first, so that there is an old list which the failing run could wrongly leave
// behind as if it were its own.
TEST_F(KeywordEngine, FailingWordListIsReportedAndLeavesNoList)
{
    ASSERT_TRUE(runKeywords(params()).result.has_value());
    ASSERT_EQ(corpus_fixture::scalar(target, "SELECT COUNT(*) FROM keywordlist"), "4");

    // Two words: the word list statement fails on the target; no list is built from what its table holds.
    KeywordListParams p = params();
    p.search_query = QStringLiteral("in the");
    const KeywordRun run = runKeywords(p);
    EXPECT_FALSE(run.result.has_value());
    ASSERT_EQ(run.warnings.size(), 1);
    EXPECT_TRUE(run.warnings[0].startsWith(WordListTexts::kQueryError)) << run.warnings[0].toStdString();
    // The table is still there but empty, and the information table is gone, so nothing of the
    // earlier run can be taken for the result of this one.
    EXPECT_EQ(corpus_fixture::scalar(target, "SELECT COUNT(*) FROM keywordlist"), "0");
    EXPECT_EQ(corpus_fixture::scalar(target, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'keywordlist_info'"),
              "0");
}

// The stop comes from inside the progress handler, which fixes the moment without a second thread
// or a delay. It depends on the engine reporting exactly 25; if that value is no longer reported,
// nothing is cancelled and the first check fails.
TEST_F(KeywordEngine, CancelledRunShowsAndWritesNoList)
{
    RunControl control;
    RunContext ctx;
    QStringList warnings;
    ctx.onWarning = [&](const QString &w) { warnings << w; };
    ctx.progress.onValue = [&](int value) {
        if (value == 25) // the target's list is made
            control.cancel();
    };
    EXPECT_FALSE(run_keywordlist(params(), {}, {}, ctx, &control).has_value());
    // A cancelled run is not an error: it gives no result, but it must not warn either.
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
    EXPECT_FALSE(tablesOf(target).contains("keywordlist"));
    EXPECT_FALSE(tablesOf(reference).contains("wordlist")); // the reference's list was never made
}

// Uses SQLite as the yardstick: the same rows are sorted and ranked by RANK () in a table and by
// rank_keyword_rows in memory, for six keys in both directions.
TEST(KeywordSort, OrderAndRanksEqualSqliteRankOverTheStoredRows)
{
    // Forms with accents, a character outside the BMP, an empty and a null form; repeated values for ties;
    // undefined and infinite measures.
    const QStringList forms = {"b", "a", "é", "z", QString::fromUtf8("\xF0\x9D\x92\x9C"), "", QString(), "ab", "ba"};
    // SQLite stores NaN as NULL and sorts NULL below every number, so undefined values must come
    // last in falling order and first in rising order, and must tie with each other. The repeated
    // 2.0 makes ties of ordinary values.
    const std::vector<double> values = {1.5, std::nan(""), 2.0, INFINITY, 0.0, 2.0};
    std::vector<KeywordListRow> rows;
    for (int i = 0; i < 60; ++i) {
        KeywordListRow r;
        r.type = forms[i % forms.size()];
        r.freq_tar = i % 4;
        r.freq_ref = i % 3;
        r.range_tar = i % 5;
        r.range_ref = i % 2;
        r.likelihood = values[size_t(i) % values.size()];
        // Moves on every second row, so that effect does not simply follow likelihood and a sort
        // by the wrong column shows up.
        r.effect = values[size_t(i / 2) % values.size()];
        r.headword = QString::number(i); // the row's identity
        rows.push_back(r);
    }
    QTemporaryDir dir;
    auto db = Database::open(dir.filePath("s.db"), OpenMode::Create);
    // The functions have to be registered on this connection before the queries are prepared, as
    // the "type_end" key is checked with STR_REV.
    ASSERT_TRUE(db && register_sql_functions(*db, true));
    ASSERT_TRUE(
        db->exec("CREATE TABLE k (type TEXT, headword TEXT, freq_tar INTEGER, freq_ref INTEGER, "
                 "range_tar INTEGER, range_ref INTEGER, likelihood FLOAT, effect FLOAT)"));
    auto insert = db->prepare("INSERT INTO k VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (const KeywordListRow &r : rows) {
        insert->bind(1, r.type).bind(2, r.headword).bind(3, r.freq_tar).bind(4, r.freq_ref).bind(5, r.range_tar);
        insert->bind(6, r.range_ref).bind(7, r.likelihood).bind(8, r.effect);
        ASSERT_TRUE(insert->exec());
        ASSERT_TRUE(insert->reset());
    }
    // Each key with its direction when not inverted: forms rise, numbers fall.
    const std::vector<std::pair<QString, QString>> keys = {{"type", "type ASC"},
                                                           {"type_end", "STR_REV(type) ASC"},
                                                           {"freq_tar", "freq_tar DESC"},
                                                           {"range_ref", "range_ref DESC"},
                                                           {"likelihood", "likelihood DESC"},
                                                           {"effect", "effect DESC"}};
    for (const auto &[key, order] : keys)
        for (bool invert : {false, true}) {
            SCOPED_TRACE((key + (invert ? " inverted" : "")).toStdString());
            QString sqlOrder = order;
            // Swaps the direction word alone; the column names are in lower case, so the
            // replacement cannot touch them.
            if (invert)
                sqlOrder = sqlOrder.endsWith("ASC") ? sqlOrder.replace("ASC", "DESC") : sqlOrder.replace("DESC", "ASC");
            auto stmt =
                db->prepare(("SELECT headword, RANK () OVER (ORDER BY " + sqlOrder + ") FROM k ORDER BY " + sqlOrder)
                                .toStdString());
            ASSERT_TRUE(stmt);
            // Ranks by row identity, for checking each row; the vector next to it keeps them in
            // output order, for checking the sequence.
            std::map<QString, qint64> sqlRank;
            std::vector<qint64> sqlRanks;
            while (stmt->step()) {
                sqlRank[stmt->columnText(0)] = stmt->columnInt(1);
                sqlRanks.push_back(stmt->columnInt(1));
            }
            // A fresh copy for each case, so that every sort starts from the order of insertion
            // and not from the result of the one before.
            std::vector<KeywordListRow> ranked = rows;
            rank_keyword_rows(ranked, key, invert);
            std::vector<qint64> ranks;
            for (const KeywordListRow &r : ranked) {
                // A headword unknown to the map would give 0, which is no valid rank, so a lost
                // identity fails here too.
                EXPECT_EQ(r.rank, sqlRank[r.headword]) << r.headword.toStdString();
                ranks.push_back(r.rank);
            }
            EXPECT_EQ(ranks, sqlRanks); // the same order up to rows of equal keys
        }
}
