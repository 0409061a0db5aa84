// lexoria-cli build and info: the real binary, its output streams and its exit codes.
#include "cli_run.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the build and info commands from outside, by exit code, standard output, standard error
// and the files left on disk. Each test writes small inputs into its own temporary folder and runs
// the binary through cli(); where the stored result matters, the path that build prints is handed
// to info and the row is read back. The last two tests are tables of argument lists or names with
// the exit code expected for each.
CliRun cli(const QStringList &args) { return runCli(args); }

// Writes the bytes unchanged, so a test can supply text that is not valid UTF-8. The file is
// closed when f goes out of scope, before the caller starts the binary.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
}

} // namespace

TEST(CliBuild, BuildsPrintsThePathAndInfoPrintsTheRowAsTsv)
{
    QTemporaryDir dir;
    const QString a = writeFile(dir, "a.txt", "one two two");
    // The byte E9 opens a three-byte sequence in UTF-8, but the file ends there, so decoding
    // fails.
    const QString bad = writeFile(dir, "bad.txt", "caf\xE9");
    const CliRun run = cli({"build", "--name", "demo corpus with a long name", "--out", dir.filePath("lib"), a, bad,
                            dir.filePath("missing.txt")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QString db = QFileInfo(dir.filePath("lib/demo corpus with a long name.db")).absoluteFilePath();
    // Standard output holds the path and nothing else, even though two of the three inputs failed.
    EXPECT_EQ(run.out, db + "\n");
    // Per-file problems are listed on stderr; the build goes on.
    EXPECT_TRUE(run.err.contains("The following user files could not be read."));
    EXPECT_TRUE(run.err.contains(bad + "\nUnicodeDecodeError: "));
    EXPECT_TRUE(run.err.contains(dir.filePath("missing.txt") + "\nException: "));

    const CliRun info = cli({"info", db});
    ASSERT_EQ(info.code, 0) << info.err.toStdString();
    // Only a.txt counts: one file, three tokens and two types from "one two two". The short name
    // here is the first 16 characters of the full name, and the backslash of the token definition
    // comes out doubled.
    EXPECT_EQ(info.out.toStdString(),
              "full_name\tshort_name\tfile_count\ttoken_count\ttype_count\tencoding\ttoken_definition\tignore_header\t"
              "ignore_items\tnumber_replace\tformat\tindexer_type\tindexer\n"
              "demo corpus with a long name\tdemo corpus with\t1\t3\t2\tutf_8_sig\t[\\\\p{L}]+\tFalse\tFalse\tFalse\t"
              "raw_files\ttype\tsimple_word_indexer\n");
}

TEST(CliBuild, OptionsChooseIndexerRowProcessorAndHeadwords)
{
    QTemporaryDir dir;
    // One file with two lines: --per-line makes each line a document, hence the file_count of 2
    // below.
    const QString tagged = writeFile(dir, "t.txt", "goes_VBZ_go\nwent_VBD_x\n");
    const QString list = writeFile(dir, "hw.txt", "go\tgoes\twent\n");
    const CliRun run = cli({"build", "--name", "tg", "--out", dir.path(), "--indexer",
                            "simple_word_pos_headword_indexer", "--per-line", "--headwords", list, tagged});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const CliRun info = cli({"info", run.out.trimmed()});
    const QStringList header = info.out.split('\n')[0].split('\t');
    const QStringList row = info.out.split('\n')[1].split('\t');
    // Cells are looked up by the position of their column name, which needs a row as long as the
    // header. Stopping here also keeps the indexing below within the row.
    ASSERT_EQ(header.size(), row.size());
    EXPECT_EQ(row[header.indexOf("file_count")], "2");
    EXPECT_EQ(row[header.indexOf("indexer_type")], "type_pos_headword");
    EXPECT_EQ(row[header.indexOf("token_definition")], "\\\\s+"); // a backslash is escaped in TSV
}

TEST(CliBuild, ExitCodes)
{
    QTemporaryDir dir;
    const QString a = writeFile(dir, "a.txt", "word");
    const QString notADb = writeFile(dir, "x.db", "not a database at all, just text");
    struct Case {
        QStringList args;
        int code;
    };
    // Code 2 stands for a command line that is refused, 1 for a well-formed command that fails at
    // its work, and 0 for success. In the --out case with "/sub", a is a regular file, so no
    // folder can be made beneath it.
    const QList<Case> cases{
        {{}, 2},
        {{"--help"}, 0},
        {{"frobnicate"}, 2},
        {{"build", "--help"}, 0},
        {{"build", "--out", dir.path(), a}, 2},             // no --name
        {{"build", "--name", "n", a}, 2},                   // no --out
        {{"build", "--name", "n", "--out", dir.path()}, 2}, // no FILE
        {{"build", "--name", "n", "--out", dir.path(), "--indexer", "nope", a}, 2},
        {{"build", "--name", "n", "--out", dir.path(), "--bogus", a}, 2},
        {{"build", "--name", "n", "--out", a + "/sub", a}, 1}, // folder cannot be created
        {{"info", "--help"}, 0},
        {{"info"}, 2},
        {{"info", dir.filePath("missing.db")}, 1},
        {{"info", notADb}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.code, c.code) << run.err.toStdString();
        // The cases with code 0 are all requests for help, so usage text is expected on standard
        // output. A successful build or info added to the table would not pass this check.
        if (c.code == 0)
            EXPECT_TRUE(run.out.startsWith("usage: lexoria-cli"));
        else
            EXPECT_FALSE(run.err.isEmpty());
    }
}

// --name follows the corpus manager's corpus-name rule, so that the database lands in --out and nowhere else.
TEST(CliBuild, NameFollowsTheCorpusNameRule)
{
    QTemporaryDir dir;
    const QString a = writeFile(dir, "a.txt", "word");
    // Two levels below the temporary folder, so that "../../escaped" would resolve to escaped.db
    // directly in it, where the test can look and where it is removed afterwards.
    const QString out = dir.filePath("lib/sub");
    const struct {
        QString name;
        int code;
        QString written; // where a database must (code 0) or must not appear
    } cases[] = {
        {"../../escaped", 2, dir.filePath("escaped.db")},
        {dir.filePath("abs/x"), 2, dir.filePath("abs/x.db")},
        {"a/b", 2, out + "/a/b.db"},
        {"what?", 2, out + "/what?.db"},
        {"CON", 2, out + "/CON.db"},
        {"ends with a dot.", 2, out + "/ends with a dot..db"},
        {"line\nbreak", 2, out + "/line\nbreak.db"},
        {"fine name", 0, out + "/fine name.db"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const CliRun run = cli({"build", "--name", c.name, "--out", out, a});
        EXPECT_EQ(run.code, c.code) << run.err.toStdString();
        // Checks both directions: an accepted name must leave its database at that path, and a
        // refused one must leave none there.
        EXPECT_EQ(QFileInfo::exists(c.written), c.code == 0);
        if (c.code != 0) {
            EXPECT_TRUE(run.err.contains("cannot be used")) << run.err.toStdString();
        }
    }
}
