// lexoria-cli compact: the result tables go, the corpus stays row for row, the file shrinks; a kill at any moment
// leaves a whole corpus and the next compaction removes what the killed one left.
#include "cli_run.h"
#include "db/corpus_compact.h"
#include "db/database.h"
#include "kwic_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Every row of a table with its rowid, hashed.
QByteArray tableDigest(Database &db, const QString &table)
{
    auto stmt = db.prepare(("SELECT rowid, * FROM " + quoteIdentifier(table) + " ORDER BY rowid").toStdString());
    if (!stmt)
        return "no table";
    QCryptographicHash hash(QCryptographicHash::Sha1);
    while (stmt->step())
        for (int c = 0; c < stmt->columnCount(); ++c)
            hash.addData(stmt->columnValue(c).toString().toUtf8() + '\x1f');
    return hash.result().toHex();
}

// The base tables' digests and the names of all tables.
struct Contents {
    QMap<QString, QByteArray> base;
    QStringList tables;
    bool operator==(const Contents &) const = default;
};
Contents contents(const QString &path)
{
    auto db = Database::open(path, OpenMode::ReadOnly);
    EXPECT_TRUE(db);
    if (!db)
        return {};
    Contents c;
    c.tables = db->tableNames();
    for (const char *t : {"corpus", "corpus_info", "docs", "spans", "lexicon", "doc_year"})
        c.base[t] = tableDigest(*db, t);
    return c;
}

// A corpus with large stored results (a KWIC of a frequent word, a word list) and a metadata-like table.
QString corpusWithResults(const QTemporaryDir &dir, int repeats)
{
    QString text;
    for (int i = 0; i < repeats; ++i)
        text += QStringLiteral("the cat sat on the mat and the dog saw the cat %1 ").arg(i);
    const QString db = kwic_fixture::buildCorpus(dir.path(), "big", {{"a.txt", text}, {"b.txt", text.left(5000)}});
    EXPECT_FALSE(db.isEmpty());
    EXPECT_EQ(runCli({"kwic", db, "the"}).code, 0);
    EXPECT_EQ(runCli({"wordlist", db}).code, 0);
    auto d = Database::open(db, OpenMode::ReadWrite);
    EXPECT_TRUE(d->exec("CREATE TABLE doc_year (doc_id INTEGER, year INTEGER); INSERT INTO doc_year VALUES (0, 1611)"));
    return db;
}

} // namespace

TEST(CompactCommand, DropsTheResultTablesKeepsTheCorpusAndShrinksTheFile)
{
    QTemporaryDir dir;
    const QString db = corpusWithResults(dir, 3000);
    const Contents before = contents(db);
    ASSERT_TRUE(before.tables.contains("kwic") && before.tables.contains("wordlist_info"));
    const qint64 size = QFileInfo(db).size();

    const CliRun run = runCli({"compact", db});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QStringList fields = run.out.split('\n').value(1).split('\t');
    ASSERT_EQ(fields.size(), 3) << run.out.toStdString();
    EXPECT_EQ(fields[0].toLongLong(), size);
    EXPECT_EQ(fields[1].toLongLong(), QFileInfo(db).size());
    EXPECT_LT(fields[1].toLongLong(), size * 2 / 3);
    EXPECT_EQ(fields[2], "kwic kwic_info wordlist wordlist_info");

    const Contents after = contents(db);
    for (auto it = before.base.cbegin(); it != before.base.cend(); ++it)
        EXPECT_EQ(after.base.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(after.tables, QStringList({"corpus", "corpus_info", "docs", "spans", "lexicon", "doc_year"}));
    // A search works on the compacted corpus and stores its result again.
    EXPECT_EQ(runCli({"kwic", db, "dog"}).code, 0);
    EXPECT_EQ(QDir(dir.path()).entryList({".big.db.*"}, QDir::Files | QDir::Hidden), QStringList());
}

TEST(CompactCommand, ResultTablesByFormat)
{
    const struct {
        const char *name;
        bool raw, wordList;
    } cases[] = {
        {"kwic", true, true},           {"kwic_info", true, true},        {"plots_info", true, true},
        {"temp_doc", true, true},       {"ngram_2", true, true},          {"ngram_12_stats_info", true, true},
        {"collocates", true, true},     {"keywordlist_info", true, true}, {"wordlist", true, false},
        {"wordlist_info", true, false}, {"corpus", false, false},         {"lexicon", false, false},
        {"spans", false, false},        {"docs", false, false},           {"ngram_x", false, false},
        {"kwicx", false, false},        {"doc_year", false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(is_result_table(c.name, "raw_files"), c.raw) << c.name;
        EXPECT_EQ(is_result_table(c.name, "word_list"), c.wordList) << c.name;
    }
}

// Killed at random moments of its work, a compaction leaves the corpus whole (with or without its result tables),
// and the next one leaves no part file behind.
TEST(CompactCommand, AKilledCompactionNeverLosesTheCorpus)
{
    QTemporaryDir dir;
    const QString db = corpusWithResults(dir, 20000);
    const Contents before = contents(db);
    QRandomGenerator random(20270102);
    for (int attempt = 0; attempt < 6; ++attempt) {
        SCOPED_TRACE(attempt);
        if (!contents(db).tables.contains("kwic")) {
            ASSERT_EQ(runCli({"kwic", db, "the"}).code, 0);
        }
        QProcess p;
        p.start(QStringLiteral(LEXORIA_CLI_PATH), {"compact", db});
        ASSERT_TRUE(p.waitForStarted());
        QThread::msleep(random.bounded(5, 250));
        p.kill();
        p.waitForFinished();
        const Contents now = contents(db);
        EXPECT_EQ(now.base, before.base);
        auto check = Database::open(db, OpenMode::ReadOnly)->scalar("PRAGMA integrity_check");
        ASSERT_TRUE(check);
        EXPECT_EQ(check->toString(), "ok");
    }
    ASSERT_EQ(runCli({"compact", db}).code, 0);
    EXPECT_EQ(contents(db).base, before.base);
    EXPECT_EQ(QDir(dir.path()).entryList({".big.db.*"}, QDir::Files | QDir::Hidden), QStringList());
}
