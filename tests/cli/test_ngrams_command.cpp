// lexoria-cli ngrams: sizes, the search, open slots, options and the TSV and JSON output.
#include "cli_run.h"
#include "kwic_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Runs the ngrams command on a tiny two-file corpus and compares its output with counts that can
// be checked by hand. A table of option sets covers the TSV form, one JSON run covers the totals
// and slot columns, and the last calls cover refused options. The PrintTo overload makes
// GoogleTest show a QString as readable text when a comparison fails.
inline void PrintTo(const QString &text, std::ostream *os) { *os << text.toStdString(); }

TEST(NgramsCommand, SizesSearchOpenSlotsAndBothFormats)
{
    QTemporaryDir dir;
    const QString db = kwic_fixture::buildCorpus(
        dir.path(), "c", {{"a.txt", "In front of the house, in spite of it."}, {"b.txt", "in front of us"}});
    ASSERT_FALSE(db.isEmpty());
    const QString header = "ngram\trank\tfreq\trange\n";
    // Without --case, "In" and "in" count together, so "in front of" has freq 2. With type_end the
    // words are compared from their last letter, which puts "spite of" before "front of". For "in
    // + of" the slot holds front twice and spite once: entropy -(2/3 log2 2/3 + 1/3 log2 1/3) =
    // 0.918 and type-token ratio 2/3 = 0.667.
    const struct {
        QStringList args;
        QString out;
    } cases[] = {
        {{"--size", "3", "--query", "in"}, header + "in front of\t1\t2\t2\nin spite of\t2\t1\t1\n"},
        {{"--size", "2", "--query", "+ of", "--sort", "type_end"}, header + "spite of\t1\t1\t1\nfront of\t2\t2\t2\n"},
        {{"--size", "2", "--query", "In", "--case"}, header + "In front\t1\t1\t1\n"},
        {{"--size", "2", "--min-range", "2"}, header + "in front\t1\t2\t2\nfront of\t1\t2\t2\n"},
        // The comma after "house" ends no n-gram that "house" ends.
        {{"--size", "2", "--query", "the", "--true-ngrams"}, header + "the house\t1\t1\t1\n"},
        {{"--size", "2", "--query", "house", "--true-ngrams"}, header},
        {{"--size", "3", "--open-slots", "1", "--query", "in"},
         "ngram\trank\tfreq\trange\tS1_types\tS1_entropy\tS1_ttratio\n"
         "in + of\t1\t3\t2\tfront(2); spite(1)\t0.918\t0.667\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = runCli(QStringList{"ngrams", db} + c.args);
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, c.out);
    }

    const CliRun json = runCli({"ngrams", db, "--size", "4", "--open-slots", "2", "--format", "json"});
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(root["ngram_size"].toInt(), 4);
    // This counts four-word sequences, not words: 9 words without punctuation give 6 in a.txt, 4
    // words give 1 in b.txt.
    EXPECT_EQ(root["corpus_token_count"].toInt(), 7);
    EXPECT_EQ(root["search_type_count"].toInt(), root["rows"].toArray().size());
    const QJsonObject first = root["rows"].toArray().first().toObject();
    // All seven patterns occur once; the one expected first is the one that opens a.txt. Its slots
    // hold a single type each, hence entropy 0.
    EXPECT_EQ(first["ngram"].toString(), "in + + the");
    EXPECT_EQ(first["S2_types"].toString(), "of(1)");
    EXPECT_EQ(first["S1_entropy"].toDouble(), 0.0);

    EXPECT_EQ(runCli({"ngrams", db, "--size", "26"}).code, 2);
    // S1_entropy is a column only when there is an open slot, and none is asked for here.
    EXPECT_EQ(runCli({"ngrams", db, "--size", "2", "--sort", "S1_entropy"}).code, 2);
    EXPECT_EQ(runCli({"ngrams", db, "--size", "2", "--list-type", "pos"}).code, 2);
}
