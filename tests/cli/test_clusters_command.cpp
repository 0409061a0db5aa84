// lexoria-cli clusters: positions, options and the TSV and JSON output.
#include "cli_run.h"
#include "kwic_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Compares the full TSV of six option sets over a two-file corpus, then one JSON result and three
// refused option values. PrintTo makes googletest show a QString as readable text when a
// comparison fails; it stands outside any namespace because it is found by argument-dependent
// lookup, through the namespace of QString.
inline void PrintTo(const QString &text, std::ostream *os) { *os << text.toStdString(); }

TEST(ClustersCommand, PositionsOptionsAndBothFormats)
{
    QTemporaryDir dir;
    const QString db = kwic_fixture::buildCorpus(
        dir.path(), "c", {{"a.txt", "The end of the day, the end of it."}, {"b.txt", "At the end of the road."}});
    ASSERT_FALSE(db.isEmpty());
    const QString header = "cluster\trank\tfreq\trange\n";
    // The comma in a.txt decides the --true-clusters case: "day, the" is no cluster there, which
    // leaves "of the" twice and "at the" once. With --case, "The end" at the start of a.txt is
    // counted apart from the two "the end".
    const struct {
        QStringList args;
        QString out;
    } cases[] = {
        {{"end", "--size", "3"}, header + "end of the\t1\t2\t2\nend of it\t2\t1\t1\n"},
        {{"end", "--position", "right", "--case"}, header + "the end\t1\t2\t2\nThe end\t2\t1\t1\n"},
        {{"end", "--position", "both", "--min-range", "2", "--sort", "type"},
         header + "end of\t1\t3\t2\nthe end\t2\t3\t2\n"},
        {{"the", "--sort", "type", "--invert", "--min-freq", "2"}, header + "the end\t1\t3\t2\n"},
        {{"the", "--true-clusters", "--position", "right"}, header + "of the\t1\t2\t2\nat the\t2\t1\t1\n"},
        {{"of", "--position", "right", "--size", "3", "--sort", "type_end"}, header + "the end of\t1\t3\t2\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = runCli(QStringList{"clusters", db} + c.args);
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, c.out);
    }

    const CliRun json = runCli({"clusters", db, "end", "--format", "json"});
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
    // No --size is given, so 2 is the default. "end of" occurs twice in a.txt and once in b.txt:
    // one type, three tokens, two files.
    EXPECT_EQ(root["cluster_size"].toInt(), 2);
    EXPECT_EQ(root["type_count"].toInt(), 1);
    EXPECT_EQ(root["token_count"].toInt(), 3);
    EXPECT_EQ(root["file_count"].toInt(), 2);
    EXPECT_EQ(root["rows"].toArray(),
              QJsonArray({QJsonObject({{"cluster", "end of"}, {"rank", 1}, {"freq", 3}, {"range", 2}})}));

    // The corpus and the query are good in these three runs, so code 2 can come from the option
    // value alone.
    EXPECT_EQ(runCli({"clusters", db, "end", "--position", "middle"}).code, 2);
    EXPECT_EQ(runCli({"clusters", db, "end", "--sort", "rank"}).code, 2);
    EXPECT_EQ(runCli({"clusters", db, "end", "--list-type", "pos"}).code, 2);
}
