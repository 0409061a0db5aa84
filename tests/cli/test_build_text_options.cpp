// lexoria-cli build with encodings, token definitions and the text filters, checked in the database written.
#include "cli_run.h"
#include "db/database.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds small corpora through the command-line program, then opens the written databases
// read-only and compares the stored tokens and settings with the options given. The column helper
// flattens a query result into a list of strings, so one comparison covers either a column of many
// rows or a single row of many columns. Wrong option values are checked by exit code and message
// instead.
QStringList column(const QString &dbPath, const char *sql)
{
    QStringList out;
    Result<Database> db = Database::open(dbPath, OpenMode::ReadOnly);
    EXPECT_TRUE(db);
    // EXPECT_TRUE records the failure but goes on, so this return is needed to keep a failed open
    // from being used below.
    if (!db)
        return out;
    Result<Statement> st = db->prepare(sql);
    EXPECT_TRUE(st) << sql;
    while (st && st->step())
        for (int c = 0; c < st->columnCount(); ++c)
            out << st->columnText(c);
    return out;
}

// Also reports a short write as failure, and callers assert on the result, so that no build runs
// on incomplete input.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

TEST(BuildTextOptions, FiltersEncodingAndNumbersAreAppliedAndRecorded)
{
    QTemporaryDir dir;
    // The text has one piece for each option: a header up to </h>, the byte E9 for é in cp1252, a
    // pair of tags, the suffix _NN, two numbers and a footer that starts at its marker and runs to
    // the end.
    ASSERT_TRUE(
        writeFile(dir.filePath("a.txt"), "<h>skip this</h>Caf\xE9 <b>au</b> lait_NN in 2024 and 12.\n<footer>gone"));
    const CliRun r = runCli({"build",
                             "--name",
                             "opts",
                             "--out",
                             dir.path(),
                             "--encoding",
                             "cp1252",
                             "--ignore-header",
                             "<h>",
                             "</h>",
                             "--ignore-footer",
                             "<footer>",
                             "--ignore-tags",
                             "<",
                             ">",
                             "--ignore-embedded",
                             "_",
                             "--replace-numbers",
                             "all",
                             "9",
                             dir.filePath("a.txt")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString db = dir.filePath("opts.db");
    // Ordering by id gives the tokens in text order, and rows with a negative type_id are left
    // out. Both 2024 and 12 become a single 9, because "all" replaces a whole number and not its
    // digits one by one.
    EXPECT_EQ(column(db, "SELECT type FROM corpus WHERE type_id >= 0 ORDER BY id"),
              QStringList({QString::fromUtf8("Café"), "au", "lait", "in", "9", "and", "9"}));
    // No token definition was passed. The recorded one includes \p{N}, without which the
    // replacement digit 9 would not count as a token.
    EXPECT_EQ(
        column(db, "SELECT encoding, token_definition, ignore_header, ignore_items, number_replace FROM corpus_info"),
        QStringList({"cp1252", "[\\p{L}\\p{N}]+", "True", "True", "True"}));
}

TEST(BuildTextOptions, UserTokenDefinitionIsUsedAndABadOneIsExplained)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.filePath("a.txt"), "don't stop-me now"));
    CliRun r = runCli(
        {"build", "--name", "re", "--out", dir.path(), "--token-definition", "[\\w'\\u002D]+", dir.filePath("a.txt")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(column(dir.filePath("re.db"), "SELECT type FROM corpus WHERE type_id >= 0 ORDER BY id"),
              QStringList({"don't", "stop-me", "now"}));
    EXPECT_EQ(column(dir.filePath("re.db"), "SELECT token_definition FROM corpus_info"),
              QStringList({"[\\w'\\u002D]+"}));

    // The character class is never closed, so the pattern does not compile. This counts as a
    // failed build with code 1, not as a usage error, and no database file may remain.
    r = runCli({"build", "--name", "bad", "--out", dir.path(), "--token-definition", "[a-", dir.filePath("a.txt")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("The token definition could not be processed. Please check the settings."))
        << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("bad.db")));
}

TEST(BuildTextOptions, UsageErrorsForCodecsAndFilterValues)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.filePath("a.txt"), "x"));
    const QString file = dir.filePath("a.txt");
    struct Case {
        QStringList extra;
        const char *message;
    };
    // Each entry holds arguments that are wrong in one respect, with a part of the message
    // expected for them.
    const Case cases[] = {
        {{"--encoding", "klingon"}, "unknown encoding 'klingon'"},
        {{"--encoding", "cp720"}, "the encoding 'cp720' has no converter"},
        {{"--replace-numbers", "some", "9"}, "takes 'each' or 'all'"},
        {{"--replace-numbers", "each", "x"}, "takes a digit 0-9"},
        {{"--indexer", "simple_word_pos_headword_indexer", "--token-definition", "\\w+"}, "simple_word_indexer only"},
    };
    for (const Case &c : cases) {
        // The extra arguments go between valid options and an existing file, so that they are the
        // sole reason for the error.
        const CliRun r =
            runCli(QStringList({"build", "--name", "u", "--out", dir.path()}) + c.extra + QStringList{file});
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    // The option takes a start and an end marker but gets one value. It stands last so that the
    // file name cannot be taken for the second.
    const CliRun dangling = runCli({"build", "--name", "u", "--out", dir.path(), file, "--ignore-header", "<h>"});
    EXPECT_EQ(dangling.code, 2);
    const CliRun list = runCli({"build", "--list-encodings"});
    EXPECT_EQ(list.code, 0);
    // Counts the line feeds, one for each listed encoding, so the number has to change whenever
    // the list does.
    EXPECT_EQ(list.out.count('\n'), 98);
    EXPECT_TRUE(list.out.contains("Western Europe [latin_1]\tlatin_1\n"));
}
