// lexoria-cli build --word-list: the word list printed by lexoria-cli wordlist builds a corpus that lists and
// compares as its source does; advanced word lists; refused lists and options.
#include "cli_run.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Takes build --word-list through a round trip and a refusal, with files in a temporary folder.
// writeFile puts the input bytes on disk and returns the path that runCli passes on; the database
// path printed by a build becomes an argument of the next command. The first test prints the word
// list of a corpus, builds a second corpus from that output and compares both, with withoutRank
// removing what ties may change. The second builds from a list with two info files, then runs a
// failing build under the same name and checks that info still prints the same.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
}

// The printed rows without the rank column (ties may be ranked in another order), sorted.
QStringList withoutRank(const QString &tsv, int rankColumn)
{
    // Skipping empty parts drops the piece after the final newline, which would have no rank field
    // to remove.
    QStringList lines = tsv.split('\n', Qt::SkipEmptyParts);
    for (QString &line : lines) {
        QStringList fields = line.split('\t');
        // The header loses the field too, so names and values stay aligned: with rankColumn 1,
        // type, rank, freq, range becomes type, freq, range.
        fields.removeAt(rankColumn);
        line = fields.join('\t');
    }
    // Sorting starts one past the beginning to keep the header first, so the text must hold at
    // least that line.
    std::sort(lines.begin() + 1, lines.end());
    return lines;
}

} // namespace

TEST(CliBuildWordList, TheWordListOfACorpusBuildsACorpusThatListsAndComparesTheSame)
{
    QTemporaryDir dir;
    const QString a = writeFile(dir, "a.txt", "The sea and the ship. The sea rose; a ship sank.");
    const QString b = writeFile(dir, "b.txt", "Ships sail the sea, and the wind rose.");
    const QString r = writeFile(dir, "r.txt", "The land and the hills. A road ran to the sea.");
    const CliRun target = runCli({"build", "--name", "texts", "--out", dir.path(), a, b});
    const CliRun reference = runCli({"build", "--name", "ref", "--out", dir.path(), r});
    ASSERT_EQ(target.code, 0) << target.err.toStdString();
    ASSERT_EQ(reference.code, 0) << reference.err.toStdString();
    // The path is printed with a newline at its end, which must go before it can serve as an
    // argument.
    const QString rawDb = target.out.trimmed();

    const CliRun list = runCli({"wordlist", rawDb});
    ASSERT_EQ(list.code, 0) << list.err.toStdString();
    // The printed TSV is stored unchanged, rank column included, so build has to read the list
    // without any editing.
    const QString listFile = writeFile(dir, "texts.tsv", list.out.toUtf8());
    const CliRun built = runCli({"build", "--name", "texts_list", "--out", dir.path(), "--word-list", listFile});
    ASSERT_EQ(built.code, 0) << built.err.toStdString();
    const QString listDb = QFileInfo(dir.filePath("texts_list.db")).absoluteFilePath();
    EXPECT_EQ(built.out, listDb + "\n");

    const CliRun again = runCli({"wordlist", listDb});
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_EQ(withoutRank(again.out, 1), withoutRank(list.out, 1));

    // Keywords: freq_tar and freq_ref (and the keyness, which reads the token counts only) as from the texts.
    const QString refDb = reference.out.trimmed();
    const QStringList options = {"--threshold", "All values", "--measure", "Log-Likelihood (2-term)"};
    const CliRun fromTexts = runCli(QStringList{"keywords", rawDb, refDb} + options);
    const CliRun fromList = runCli(QStringList{"keywords", listDb, refDb} + options);
    ASSERT_EQ(fromTexts.code, 0) << fromTexts.err.toStdString();
    ASSERT_EQ(fromList.code, 0) << fromList.err.toStdString();
    // More than three newlines means a header and at least three rows, so two empty keyword lists
    // cannot pass as equal.
    EXPECT_GT(fromTexts.out.count('\n'), 3);
    EXPECT_EQ(withoutRank(fromList.out, 1), withoutRank(fromTexts.out, 1));
}

TEST(CliBuildWordList, AdvancedWordListAndRefusedInput)
{
    QTemporaryDir dir;
    // The counts match the list below: two types and 30 + 10 = 40 tokens.
    const QString corpusInfo = writeFile(dir, "ci.csv", "full_name,type_count,token_count\nSea,2,40\n");
    const QString listInfo = writeFile(dir, "li.csv", "search_with_case,type_count,token_count,file_count\n0,2,40,3\n");
    const QString list = writeFile(dir, "wl.csv", "type,freq,range\nsea,30,3\nship,10,2\n");
    const CliRun built = runCli({"build", "--name", "adv", "--out", dir.path(), "--word-list", list, "--corpus-info",
                                 corpusInfo, "--list-info", listInfo});
    ASSERT_EQ(built.code, 0) << built.err.toStdString();
    const CliRun info = runCli({"info", built.out.trimmed()});
    // The full name is the one in the corpus info file, not the adv of --name, and file_count is 1
    // although the list info gives 3.
    EXPECT_EQ(info.out.toStdString(),
              "type_count\ttoken_count\tfull_name\tshort_name\tencoding\tindexer_type\tformat\t"
              "file_count\n2\t40\tSea\tmy_wordist_corpus\tutf-8-sig\ttype_pos_headword\t"
              "word_list\t1\n");

    // A refused list: every problem with its file and line on stderr, and the corpus there stays.
    const QString bad = writeFile(dir, "bad.csv", "type,freq\nsea,30\nship,ten\nsea,4\n");
    // The name adv aims this build at the database made above, which is what puts that database at
    // risk.
    const CliRun refused = runCli({"build", "--name", "adv", "--out", dir.path(), "--word-list", bad});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err.toStdString(),
              ("lexoria-cli build: The following errors occurred and the corpus cannot be created.\n"
               "See the error report below.\n\n"
               + bad + ", line 3: \"freq\" must be a whole number of 0 or more, not \"ten\".\n")
                  .toStdString());
    EXPECT_EQ(runCli({"info", built.out.trimmed()}).out, info.out);
}
