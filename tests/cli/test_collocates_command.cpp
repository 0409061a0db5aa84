// lexoria-cli collocates: TSV and JSON output, the window and list-type options, and the checks of every option.
#include "../core/wordlist_test_corpus.h"
#include "cli_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs collocates on a small tagged corpus of two documents whose token ids are known, so that the
// counts can be worked out by hand. The fixture writes the corpus anew for each test, and this
// helper puts the command name before the arguments. One test checks a TSV result by word form and
// a JSON result by tag; the other adds one bad option or pair of options at a time to a good
// search and expects a usage error.
CliRun collocates(const QStringList &args) { return runCli(QStringList{"collocates"} + args); }

// ids: empty row 50, The 51, whale 52, saw 53, the 54, ship 55, whale 56; doc 1: empty row 57, whale 58, sank 59.
class CollocatesCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = dir.filePath("c.db");
        // An empty string means the corpus was written. A failed ASSERT in SetUp makes googletest
        // skip the test body, so no search runs on a broken corpus.
        ASSERT_EQ(write_test_corpus(db, {test_document("The_DT_the whale_NN_whale saw_VBD_see the_DT_the ship_NN_ship "
                                                       "whale_NN_whale"),
                                         test_document("whale_NN_whale sank_VBD_sink")}),
                  QString());
    }
    QTemporaryDir dir;
    QString db;
};

} // namespace

TEST_F(CollocatesCommand, PrintsTheCollocatesAsTsvAndJson)
{
    // whale at 52, 56 and 58, one token on each side inside its document.
    const CliRun tsv =
        collocates({db, "whale", "--left", "1", "--right", "1", "--threshold", "All values", "--sort", "type"});
    ASSERT_EQ(tsv.code, 0) << tsv.err.toStdString();
    QStringList rows;
    // Fields 0 to 6 and the ids in field 9 are kept; 7 and 8, the likelihood and the effect, are
    // left out of this comparison.
    for (const QString &line : tsv.out.split('\n', Qt::SkipEmptyParts))
        rows << line.section('\t', 0, 6) + "|" + line.section('\t', 9, 9);
    // The window stops at the document's edge: 56 has ship on its left and nothing on its right,
    // 58 has sank on its right and nothing on its left. freq_s is the corpus frequency times the
    // window width: "the" occurs twice and the window is 1 + 1 wide, which gives 4.
    EXPECT_EQ(rows, QStringList({"type\trank\tfreq_s\tfreq_lr\tfreq_l\tfreq_r\trange|ids", "sank\t1\t2\t1\t0\t1\t1|59",
                                 "saw\t2\t2\t1\t0\t1\t1|53", "ship\t3\t2\t1\t1\t0\t1|55", "the\t4\t4\t1\t1\t0\t1|51"}));

    // The pos list type, Case on (The and the are one DT key either way), JSON with the counts.
    const CliRun json =
        collocates({db, "whale", "--case", "--list-type", "pos", "--left", "2", "--right", "2", "--threshold",
                    "All values", "--effect", "Dice", "--sort", "freq_lr", "--format", "json"});
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(root["columns"].toArray(), QJsonArray({"type", "rank", "freq_s", "freq_lr", "freq_l", "freq_r", "range",
                                                     "likelihood", "effect", "ids"}));
    // 52: DT 51 | VBD 53, DT 54; 56: DT 54, NN 55; 58: VBD 59.
    const QJsonArray list = root["rows"].toArray();
    // Six collocates fall into three tags: DT 3, VBD 2 and NN 1, which is also their order under
    // freq_lr.
    ASSERT_EQ(list.size(), 3);
    const QJsonObject dt = list[0].toObject();
    EXPECT_EQ(dt["type"].toString(), "DT");
    EXPECT_EQ(dt["freq_lr"].toInt(), 3);
    EXPECT_EQ(dt["freq_l"].toInt(), 2);
    // Token 54 is counted twice, right of 52 and left of 56, but its id is listed once.
    EXPECT_EQ(dt["ids"].toString(), "51,54");
    // Two DT tokens times a window of 2 + 2 places.
    EXPECT_EQ(dt["freq_s"].toInt(), 8);
    // Dice = 2·o11 / (R1 + C1) = 6 / (6 + 8)
    EXPECT_DOUBLE_EQ(dt["effect"].toDouble(), 0.429);
    EXPECT_EQ(list[1].toObject()["type"].toString(), "VBD");
    // saw is in the first document and sank in the second.
    EXPECT_EQ(list[1].toObject()["range"].toInt(), 2);
    EXPECT_EQ(root["type_count"].toInt(), 3);
    // The sum of freq_lr, 3 + 2 + 1, which is also the R1 of the Dice value above.
    EXPECT_EQ(root["token_count"].toInt(), 6);
}

TEST_F(CollocatesCommand, EveryOptionIsChecked)
{
    // The numbers lie just outside their ranges where possible, such as 26 for a highest value of
    // 25, so a limit moved by one shows up here.
    const struct {
        QStringList args;
        QString err;
    } cases[] = {
        {{"--left", "26"}, "--left needs a whole number from 0 to 25"},
        {{"--right", "-1"}, "--right needs a whole number from 0 to 25"},
        {{"--min-freq", "0"}, "--min-freq needs a whole number from 1 to 99"},
        {{"--min-range", "x"}, "--min-range needs a whole number from 1 to 99999"},
        {{"--precision", "8"}, "--precision needs a whole number from 0 to 7"},
        {{"--effect", "Cosine"}, "--effect needs one of the names listed below"},
        {{"--threshold", "p<0.5"}, "--threshold needs one of the names listed below"},
        {{"--effect-threshold", "top 7"}, "--effect-threshold needs one of the names listed below"},
        {{"--sort", "freq"}, "--sort needs one of the names listed below"},
        {{"--list-type", "type+[pos]"}, "the corpus offers the list types type, type+pos, type+headword, "},
        {{"--words", "--no-words"}, "--words and --no-words exclude each other"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = collocates(QStringList{db, "whale"} + c.args);
        EXPECT_EQ(run.code, 2);
        // Just the start is compared, because more text, such as the list of names, may follow the
        // message.
        EXPECT_TRUE(run.err.startsWith("lexoria-cli collocates: " + c.err)) << run.err.toStdString();
        EXPECT_EQ(run.out, QString());
    }
}
