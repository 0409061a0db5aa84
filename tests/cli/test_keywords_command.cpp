// lexoria-cli keywords: TSV and JSON output, the measure and threshold names, negative keywords and exit codes.
#include "../core/wordlist_test_corpus.h"
#include "cli_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Puts the subcommand in front, so the tests list only its arguments.
CliRun keywords(const QStringList &args) { return runCli(QStringList{"keywords"} + args); }

// Target: 10 tokens, whale 4 and sea 1 absent from the reference; reference: 10 tokens.
class KeywordsCommand : public ::testing::Test {
protected:
    // Writes both corpora anew for each test. write_test_corpus returns a message, and an empty
    // one means success. The target is split into two documents of 5 tokens so that ranges differ
    // from frequencies: whale occurs 4 times in 2 documents, sea once in 1.
    void SetUp() override
    {
        target = dir.filePath("t.db");
        reference = dir.filePath("r.db");
        ASSERT_EQ(write_test_corpus(target, {test_document("the_DT_the whale_NN_whale the_DT_the whale_NN_whale "
                                                           "sea_NN_sea"),
                                             test_document("whale_NN_whale a_DT_a whale_NN_whale the_DT_the "
                                                           "a_DT_a")}),
                  QString());
        ASSERT_EQ(write_test_corpus(reference, {test_document("the_DT_the cat_NN_cat the_DT_the the_DT_the a_DT_a "
                                                              "a_DT_a a_DT_a cat_NN_cat the_DT_the dog_NN_dog")}),
                  QString());
    }
    QTemporaryDir dir;
    QString target;
    QString reference;
};

} // namespace

TEST_F(KeywordsCommand, PrintsTheKeywordsAsTsvAndJson)
{
    // LL2 of whale: 2·4·ln(4 / (10·4/20)) = 5.545; sea: 2·ln 2 = 1.386.
    const CliRun tsv = keywords({target, reference, "--measure", "Log-Likelihood (2-term)", "--threshold", "All values",
                                 "--effect", "RRF", "--precision", "2"});
    ASSERT_EQ(tsv.code, 0) << tsv.err.toStdString();
    // Only whale and sea are listed: "the" (3 against 4) and "a" (2 against 3) are rarer in the
    // target, and cat and dog do not occur in it. The effect is inf because both keywords have a
    // reference frequency of 0. Precision 2 turns 5.545 into 5.55 and 1.386 into 1.39.
    EXPECT_EQ(tsv.out,
              "type\trank\tfreq_tar\tfreq_ref\trange_tar\trange_ref\tlikelihood\teffect\n"
              "whale\t1\t4\t0\t2\t0\t5.55\tinf\n"
              "sea\t2\t1\t0\t1\t0\t1.39\tinf\n");

    // Neither --effect nor --precision is given here, so the values below also pin the defaults:
    // Dice as the effect and three decimals, in the JSON numbers too.
    const CliRun json = keywords({target, reference, "--measure", "Log-Likelihood (2-term)", "--threshold",
                                  "p<0.05 (3.84)", "--list-type", "type+pos", "--sort", "type", "--format", "json"});
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(root["columns"].toArray(), QJsonArray({"type", "pos", "rank", "freq_tar", "freq_ref", "range_tar",
                                                     "range_ref", "likelihood", "effect"}));
    // The token count is the sum over both target documents, 5 + 5; the file count below is the
    // reference's single document.
    EXPECT_EQ(root["tar_token_count"].toInt(), 10);
    EXPECT_EQ(root["ref_file_count"].toInt(), 1);
    const QJsonArray rows = root["rows"].toArray();
    ASSERT_EQ(rows.size(), 1); // sea's 1.386 does not pass 3.84
    EXPECT_EQ(rows[0].toObject()["type"].toString(), "whale");
    EXPECT_EQ(rows[0].toObject()["pos"].toString(), "NN");
    EXPECT_DOUBLE_EQ(rows[0].toObject()["likelihood"].toDouble(), 5.545);
    EXPECT_DOUBLE_EQ(rows[0].toObject()["effect"].toDouble(), 0.571); // Dice = 2·4 / (10 + 4)
}

TEST_F(KeywordsCommand, NegativeKeywordsAndExitCodes)
{
    // a: 2 of 10 against 3 of 10; the: 3 against 4. Both rarer in the target.
    const CliRun negative = keywords({target, reference, "--negative", "--threshold", "All values", "--sort", "type"});
    ASSERT_EQ(negative.code, 0) << negative.err.toStdString();
    QStringList types;
    // mid(1) drops the header line, and section keeps the first column, the type.
    for (const QString &line : negative.out.split('\n', Qt::SkipEmptyParts).mid(1))
        types << line.section('\t', 0, 0);
    // Whale and sea are more frequent in the target, so they are no negative keywords. Cat and dog
    // occur only in the reference and are not listed either.
    EXPECT_EQ(types, QStringList({"a", "the"}));

    QTemporaryDir other;
    const QString text = other.filePath("notes.db");
    {
        // The inner block closes the file, which flushes the text to disk before the CLI process
        // reads it.
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a corpus");
    }
    const CliRun notCorpus = keywords({target, text});
    EXPECT_EQ(notCorpus.code, 1);
    EXPECT_TRUE(notCorpus.err.contains("is not a corpus database")) << notCorpus.err.toStdString();
    // The query option takes a single word here; two words end with the query message and exit
    // code 1.
    const CliRun twoWords = keywords({target, reference, "--query", "the whale"});
    EXPECT_EQ(twoWords.code, 1);
    EXPECT_TRUE(twoWords.err.contains("Check that your search query is valid")) << twoWords.err.toStdString();
    // An unknown list type gives 1 and a message naming the accepted ones, unlike the option
    // values below, which give 2.
    const CliRun badListType = keywords({target, reference, "--list-type", "lemma"});
    EXPECT_EQ(badListType.code, 1);
    EXPECT_TRUE(badListType.err.contains("type, type+pos")) << badListType.err.toStdString();
    // From here on the command line itself is refused with 2: a missing reference, a measure
    // without its "(2-term)" part, a threshold name that is not offered, a precision of 8 and an
    // unknown sort key.
    EXPECT_EQ(keywords({target}).code, 2);
    EXPECT_EQ(keywords({target, reference, "--measure", "Log-Likelihood"}).code, 2);
    EXPECT_EQ(keywords({target, reference, "--threshold", "p<0.5"}).code, 2);
    EXPECT_EQ(keywords({target, reference, "--precision", "8"}).code, 2);
    EXPECT_EQ(keywords({target, reference, "--sort", "freq"}).code, 2);
    EXPECT_EQ(keywords({"--help"}).code, 0);
}
