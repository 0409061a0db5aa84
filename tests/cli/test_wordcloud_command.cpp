// lexoria-cli wordcloud: the image it writes (PNG the same bytes for the same seed, SVG text), the placed words
// it prints, a keyword source, and a mask that leaves no room.
#include "cli_run.h"
#include "kwic_fixture.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(WordcloudCommand, WritesTheImageAndPrintsThePlacedWords)
{
    QTemporaryDir dir;
    const QString db = kwic_fixture::buildCorpus(
        dir.path(), "c", {{"a.txt", "the cat sat on the mat and the dog sat on the cat"}, {"b.txt", "a dog barked"}});
    ASSERT_FALSE(db.isEmpty());
    const QString ref =
        kwic_fixture::buildCorpus(dir.path(), "r", {{"r.txt", QString("the bird flew over the hill ").repeated(30)}});
    ASSERT_FALSE(ref.isEmpty());

    const QStringList common = {"wordcloud", db, "--seed", "42", "--width", "300", "--height", "200"};
    const CliRun first = runCli(common + QStringList{"--out", dir.filePath("one.png")});
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_EQ(first.err, QString());
    const CliRun second = runCli(common + QStringList{"--out", dir.filePath("two.png")});
    ASSERT_EQ(second.code, 0);
    EXPECT_EQ(readAll(dir.filePath("one.png")), readAll(dir.filePath("two.png")));
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(QImage(dir.filePath("one.png")).size(), QSize(300, 200));
    const QStringList lines = first.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + 9); // every form of the corpus
    EXPECT_TRUE(lines[1].startsWith("the\t1\t100\t")) << lines[1].toStdString();

    const CliRun json = runCli(common + QStringList{"--out", dir.filePath("c.svg"), "--format", "json"});
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    const QJsonObject doc = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(doc["width"].toInt(), 300);
    EXPECT_EQ(doc["words"].toArray().size(), 9);
    EXPECT_EQ(doc["words"].toArray()[0].toObject()["word"].toString(), "the");
    const QByteArray svg = readAll(dir.filePath("c.svg"));
    EXPECT_TRUE(svg.startsWith("<svg "));
    EXPECT_EQ(svg.count("<text "), 9);

    // Keywords of a target against the reference: only "cat" is unusually frequent.
    const QString target =
        kwic_fixture::buildCorpus(dir.path(), "t", {{"t.txt", QString("the cat flew over the hill ").repeated(30)}});
    const CliRun keywords = runCli(
        {"wordcloud", target, "--out", dir.filePath("k.png"), "--from", "keywords", "--reference", ref, "--seed", "1"});
    EXPECT_EQ(keywords.code, 0) << keywords.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("k.png")));
    EXPECT_TRUE(keywords.out.startsWith("word\tweight\tfont_size\tx\ty\torientation\tcolor\ncat\t1\t"))
        << keywords.out.toStdString();

    // The lists of a search term: its collocates by window frequency (under the Collocate tool's significance
    // threshold, in the corpus where "cat" is frequent enough), its clusters, and the bigrams it starts.
    const struct {
        const char *from;
        QString corpus;
        QStringList firstWords; // the most frequent first (equal weights: any of them)
    } lists[] = {
        {"collocates", target, {"the"}},
        {"clusters", db, {"cat sat"}},
        {"ngrams", db, {"cat sat"}},
    };
    for (const auto &list : lists) {
        SCOPED_TRACE(list.from);
        const CliRun run = runCli({"wordcloud", list.corpus, "--out", dir.filePath("l.png"), "--from", list.from,
                                   "--query", "cat", "--seed", "1"});
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        const QStringList rows = run.out.split('\n', Qt::SkipEmptyParts).mid(1);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_TRUE(list.firstWords.contains(rows[0].section('\t', 0, 0))) << rows[0].toStdString();
    }
    const CliRun noTerm = runCli({"wordcloud", db, "--out", dir.filePath("l.png"), "--from", "clusters"});
    EXPECT_EQ(noTerm.code, 1);
    EXPECT_EQ(noTerm.err, "lexoria-cli wordcloud: No search term has been entered.\n");

    // A mask white all over leaves no room.
    QImage white(100, 100, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(dir.filePath("white.png")));
    const CliRun masked =
        runCli({"wordcloud", db, "--out", dir.filePath("m.png"), "--mask", dir.filePath("white.png")});
    EXPECT_EQ(masked.code, 1);
    EXPECT_EQ(masked.err.toStdString(),
              "lexoria-cli wordcloud: Couldn't find space to draw. Either the Canvas size is "
              "too small or too much of the image is masked out.\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("m.png")));
}
