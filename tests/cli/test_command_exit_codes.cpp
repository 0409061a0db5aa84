// Every lexoria-cli command in the same situations: its exit code, its message on stderr and what it prints.
#include "cli_run.h"
#include "db/database.h"
#include "kwic_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A corpus as the word-list builder writes it: the list itself, no tokens.
QString writeWordListCorpus(const QString &path)
{
    // The INSERT into corpus_info leaves out format and indexer_type, so their defaults apply and
    // the row says word_list. That value is what the token searches refuse below. The counts agree
    // with the single word: one type, and a frequency of 2 for two tokens. Its range is left to
    // the default 1, which is why wordlist prints cat with rank 1, frequency 2 and range 1.
    EXPECT_TRUE(Database::open(path, OpenMode::Create)
                    ->exec("CREATE TABLE wordlist (type TEXT NOT NULL, pos TEXT DEFAULT '', headword TEXT DEFAULT '',"
                           " freq INTEGER NOT NULL, range INTEGER DEFAULT 1);"
                           "INSERT INTO wordlist (type, freq) VALUES ('cat', 2);"
                           "CREATE TABLE wordlist_info (search_with_case INTEGER NOT NULL, type_count INTEGER NOT NULL,"
                           " token_count INTEGER NOT NULL, file_count INTEGER NOT NULL);"
                           "INSERT INTO wordlist_info VALUES (0, 1, 2, 1);"
                           "CREATE TABLE corpus_info (type_count INTEGER NOT NULL, token_count INTEGER NOT NULL,"
                           " format TEXT DEFAULT 'word_list', indexer_type TEXT DEFAULT 'type_pos_headword');"
                           "INSERT INTO corpus_info (type_count, token_count) VALUES (1, 2);"));
    return path;
}

} // namespace

// One situation, every command it applies to, the same message from each.
TEST(CommandExitCodes, EveryCommandSaysTheSameForTheSameSituation)
{
    // All inputs and outputs of the table lie in this folder, which is removed at the end of the
    // test. The cases share it, so a database written by one case is still there for the next.
    QTemporaryDir dir;
    const QString text = writeInputFile(dir.filePath("a.txt"), "The cat sat on the mat. A dog saw the cat.");
    // One document of six tokens keeps the expected rows easy to derive: cat is token 2 and occurs
    // once, so kwic starts its row with document 0, c.txt and position 2, and plot gives 6 tokens
    // and frequency 1. "the" occurs twice once case is ignored, which puts it first in the word
    // list.
    const QString db = kwic_fixture::buildCorpus(dir.path(), "c", {{"c.txt", "The cat sat on the mat."}});
    // The test stops here without a corpus, since most cases below would then fail for the wrong
    // reason.
    ASSERT_FALSE(db.isEmpty());
    // This path is never created. It must stay unused by the builds below, or the missing-database
    // cases would find a file.
    const QString missing = dir.filePath("none.db");
    // The file exists and can be read, so it gets past the check for a missing file and has to be
    // refused for its content.
    const QString notADb = writeInputFile(dir.filePath("text.db"), "not a database at all, just text");
    const QString noInfo = dir.filePath("noinfo.db");
    // A real database without corpus_info. It separates "opens as a database" from "is a corpus",
    // and must give the same opening words as the text file above.
    ASSERT_TRUE(Database::open(noInfo, OpenMode::Create)->exec("CREATE TABLE t (x)"));
    const QString wordList = writeWordListCorpus(dir.filePath("wl.db"));
    // A database with a corpus_info row that is no corpus: no format, or a format without its tables.
    const QString noFormat = dir.filePath("noformat.db");
    // The row is there but the table has no format column, so the refusal names the missing format
    // and not a missing table.
    ASSERT_TRUE(Database::open(noFormat, OpenMode::Create)
                    ->exec("CREATE TABLE corpus_info (a); INSERT INTO corpus_info VALUES (1)"));
    const QString noTables = dir.filePath("notables.db");
    // Here the format is a known one, so the check gets one step further than with noFormat and
    // reports the first table it misses, corpus.
    ASSERT_TRUE(Database::open(noTables, OpenMode::Create)
                    ->exec("CREATE TABLE corpus_info (format); INSERT INTO corpus_info VALUES ('raw_files')"));
    const QString folderDb = dir.filePath("folder/x.db");
    // mkpath creates both levels, so x.db is itself a folder. A build named x with --out set to
    // its parent then meets a folder at the very path it wants to write, while info on the same
    // path reports that there is no database file.
    ASSERT_TRUE(QDir().mkpath(folderDb));
    // The first export case writes this file. The later cases that name it fail on their database
    // or on their arguments, so they expect no path on stdout.
    const QString zip = dir.filePath("out.zip");
    // The ending matters: wordcloud takes .png or .svg and treats a missing --out as a usage
    // error.
    const QString png = dir.filePath("cloud.png");
    // The columns type and freq are enough for a build. The same file also stands in for
    // --corpus-info in the case where --list-info is absent, which is refused as a usage error.
    const QString list = writeTestFile(dir.filePath("list.tsv"), "type\tfreq\ncat\t2\n");
    // The word "two" in the freq column is no number, so the build fails with code 1: the command
    // line is correct and the content is not.
    const QString badList = writeTestFile(dir.filePath("bad.csv"), "type,freq\ncat,two\n");
    // Two queries, one on each line. Under "No sort" the hit of cat at position 2 comes before
    // that of mat at position 6, so the first printed row is known.
    const QString terms = writeTestFile(dir.filePath("terms.txt"), "cat\nmat\n");
    // Never created either. An unreadable terms file ends with code 2, unlike a missing database,
    // which ends with 1.
    const QString noTerms = dir.filePath("noterms.txt");

    // Each case is one complete run. err and out are prefixes, not whole texts, because what
    // follows may be long, such as a help text, or may depend on the database library.
    struct Case {
        // The arguments start with the command name; the program name is not among them.
        QStringList args;
        // 0 is success, which includes help and a search without hits; 1 is a run that failed on
        // its data, database or service; 2 is a wrong command line. Scripts can tell the cases
        // apart by this number alone.
        int code;
        QString err; // how stderr starts
        QString out; // how stdout starts; empty: nothing on stdout
    };
    // The header strings serve two kinds of case: followed by the start of a row where there are
    // hits, and alone where a search finds nothing or its query fails. In the latter cases the
    // header is still expected on stdout.
    const QString kwicHeader = "doc_id\tfile_name\tposition\tleft\thit\tright\n";
    const QString plotHeader = "doc_id\tfile_name\ttokens\tfreq\tnorm_freq\tdispersion\thits\n";
    // The row expected after it for the small corpus is "the" with rank 1, frequency 2 and range
    // 1: two tokens in one file.
    const QString wordHeader = "type\trank\tfreq\trange\n";
    // Comparing the corpus with itself gives "the" the same frequency, 2, on both sides and so a
    // likelihood of 0.000. It is printed because the threshold is "All values"; under the default
    // threshold the same comparison ends in "No hits found!".
    const QString keywordHeader = "type\trank\tfreq_tar\tfreq_ref\trange_tar\trange_ref\tlikelihood\teffect\n";
    const QString clusterHeader = "cluster\trank\tfreq\trange\n";
    // All five bigrams of the sentence occur once, so frequency cannot order them. Sorting by type
    // makes "cat sat" the first row for certain.
    const QString ngramHeader = "ngram\trank\tfreq\trange\n";
    // mat occurs once, so its freq_s of 10 is 1 times the ten places of the default window.
    // Sorting by type puts it before on, sat and the.
    const QString collocateHeader = "type\trank\tfreq_s\tfreq_lr\tfreq_l\tfreq_r\trange\tlikelihood\teffect\tids\n";
    const QString cloudHeader = "word\tweight\tfont_size\tx\ty\torientation\tcolor\n";
    // A key set on the machine that runs the tests would let the chat case go on to the service.
    // It has to be removed before the loop, so that the command stops with its message about the
    // missing key.
    qunsetenv("OPENAI_API_KEY");
    // The order of the cases matters, because they share databases. w.db is built from a word list
    // and later again from a text, and must be replaced without complaint. Searches on db can
    // leave results that a later case would read, so a new case should use its own query if it
    // depends on a failure. The size guards are tested with three words against a limit of two:
    // "the cat sat" exceeds a context of 2, the default cluster size and an ngram size of 2.
    const QList<Case> cases{
        // Success.
        {{"build", "--name", "b", "--out", dir.path(), text}, 0, "", dir.filePath("b.db") + "\n"},
        {{"build", "--name", "w", "--out", dir.path(), "--word-list", list}, 0, "", dir.filePath("w.db") + "\n"},
        {{"info", db}, 0, "", "full_name\tshort_name\t"},
        {{"kwic", db, "cat"}, 0, "", kwicHeader + "0\tc.txt\t2\t"},
        {{"plot", db, "cat"}, 0, "", plotHeader + "0\tc.txt\t6\t1\t"},
        {{"wordlist", db}, 0, "", wordHeader + "the\t1\t2\t1\n"},
        {{"kwic", db, "--terms", terms, "--sort-option", "No sort"}, 0, "", kwicHeader + "0\tc.txt\t2\t"},
        {{"plot", db, "cat", "--context-include", "sat", "--meta", R"(["docs", "doc_id = 0", "doc_id"])"},
         0,
         "",
         plotHeader + "0\tc.txt\t6\t1\t"},
        {{"build", "--name", "m", "--out", dir.path(), "--metadata",
          writeTestFile(dir.filePath("m.tsv"), "doc_id\n0\n"), text},
         0,
         "",
         dir.filePath("m.db") + "\n"},
        {{"build", "--name", "w", "--out", dir.path(), "--word-breaks", "dictionary", text},
         0,
         "",
         dir.filePath("w.db") + "\n"},
        {{"wordlist", wordList}, 0, "", wordHeader + "cat\t1\t2\t1\n"},
        {{"export", db, zip, "corpus_info"}, 0, "", zip + "\n"},
        {{"keywords", db, db, "--threshold", "All values", "--sort", "freq_tar"},
         0,
         "",
         keywordHeader + "the\t1\t2\t2\t1\t1\t0.000\t"},
        {{"clusters", db, "the", "--sort", "type"}, 0, "", clusterHeader + "the cat\t1\t1\t1\n"},
        {{"ngrams", db, "--size", "2", "--sort", "type"}, 0, "", ngramHeader + "cat sat\t1\t1\t1\n"},
        {{"collocates", db, "cat", "--threshold", "All values", "--sort", "type"},
         0,
         "",
         collocateHeader + "mat\t1\t10\t1\t0\t1\t1\t"},
        {{"wordcloud", db, "--out", png, "--seed", "1"}, 0, "", cloudHeader + "the\t1\t"},
        {{"tokens", "hello world", "--model", "gpt-4"}, 0, "", "encoding\ttokens\ncl100k_base\t2\n"},
        // A search without hits succeeds and says so.
        {{"kwic", db, "zebra"}, 0, "No hits found!\n", kwicHeader},
        {{"plot", db, "zebra"}, 0, "No hits found!\n", plotHeader},
        {{"keywords", db, db}, 0, "No hits found!\n", keywordHeader}, // no form passes the threshold
        {{"clusters", db, "zebra"}, 0, "No hits found!\n", clusterHeader},
        {{"ngrams", db, "--size", "2", "--query", "zebra"}, 0, "No hits found!\n", ngramHeader},
        {{"collocates", db, "zebra"}, 0, "No hits found!\n", collocateHeader},
        // Help on stdout.
        {{"build", "--help"}, 0, "", "usage: lexoria-cli build "},
        {{"info", "-h"}, 0, "", "usage: lexoria-cli info "},
        {{"kwic", "--help"}, 0, "", "usage: lexoria-cli kwic "},
        {{"plot", "--help"}, 0, "", "usage: lexoria-cli plot "},
        {{"wordlist", "--help"}, 0, "", "usage: lexoria-cli wordlist "},
        {{"export", "--help"}, 0, "", "usage: lexoria-cli export "},
        {{"keywords", "--help"}, 0, "", "usage: lexoria-cli keywords "},
        {{"clusters", "--help"}, 0, "", "usage: lexoria-cli clusters "},
        {{"ngrams", "--help"}, 0, "", "usage: lexoria-cli ngrams "},
        {{"collocates", "--help"}, 0, "", "usage: lexoria-cli collocates "},
        {{"wordcloud", "--help"}, 0, "", "usage: lexoria-cli wordcloud "},
        {{"chat", "--help"}, 0, "", "usage: lexoria-cli chat "},
        {{"compact", "--help"}, 0, "", "usage: lexoria-cli compact "},
        {{"library", "--help"}, 0, "", "usage: lexoria-cli library list "},
        {{"library"},
         2,
         "lexoria-cli library: expected one of: list, fetch-list, download, delete, export, import\n",
         ""},
        {{"library", "download", "--library", dir.path()},
         2,
         "lexoria-cli library: download expects the names of corpora\n",
         ""},
        {{"library", "import", missing, "--library", dir.path()},
         1,
         "lexoria-cli library: The archive " + QDir::toNativeSeparators(missing) + " cannot be imported: ",
         ""},
        {{"library", "fetch-list", "--library", dir.path(), "--host", "127.0.0.1", "--port", "1"},
         1,
         "lexoria-cli library: A Internet connection error was found. See the error below:\n\n",
         ""},
        {{"compact", missing}, 1, "lexoria-cli compact: no database file: " + missing + "\n", ""},
        {{"compact", notADb}, 1, "lexoria-cli compact: " + notADb + " is not a corpus database: ", ""},
        {{"compact"}, 2, "lexoria-cli compact: expected exactly one database path\n\nusage: lexoria-cli compact ", ""},
        {{"tokens", "--help"}, 0, "", "usage: lexoria-cli tokens "},
        // No key for the chat service (the environment of this test has none).
        {{"chat", "hi"}, 1, "lexoria-cli chat: No OpenAI API Key has been supplied.", ""},
        // Missing database.
        {{"info", missing}, 1, "lexoria-cli info: no database file: " + missing + "\n", ""},
        {{"kwic", missing, "cat"}, 1, "lexoria-cli kwic: no database file: " + missing + "\n", ""},
        {{"plot", missing, "cat"}, 1, "lexoria-cli plot: no database file: " + missing + "\n", ""},
        {{"wordlist", missing}, 1, "lexoria-cli wordlist: no database file: " + missing + "\n", ""},
        {{"export", missing, zip, "kwic"}, 1, "lexoria-cli export: no database file: " + missing + "\n", ""},
        {{"keywords", db, missing}, 1, "lexoria-cli keywords: no database file: " + missing + "\n", ""},
        {{"clusters", missing, "cat"}, 1, "lexoria-cli clusters: no database file: " + missing + "\n", ""},
        {{"ngrams", missing, "--size", "2"}, 1, "lexoria-cli ngrams: no database file: " + missing + "\n", ""},
        {{"collocates", missing, "cat"}, 1, "lexoria-cli collocates: no database file: " + missing + "\n", ""},
        {{"wordcloud", missing, "--out", png}, 1, "lexoria-cli wordcloud: no database file: " + missing + "\n", ""},
        {{"wordcloud", db, "--out", png, "--from", "keywords", "--reference", missing},
         1,
         "lexoria-cli wordcloud: no database file: " + missing + "\n",
         ""},
        {{"info", dir.path()}, 1, "lexoria-cli info: no database file: " + dir.path() + "\n", ""},
        // A file that is not a database, or a database that is not a corpus.
        {{"info", notADb}, 1, "lexoria-cli info: " + notADb + " is not a corpus database: ", ""},
        {{"kwic", notADb, "cat"}, 1, "lexoria-cli kwic: " + notADb + " is not a corpus database: ", ""},
        {{"plot", notADb, "cat"}, 1, "lexoria-cli plot: " + notADb + " is not a corpus database: ", ""},
        {{"wordlist", notADb}, 1, "lexoria-cli wordlist: " + notADb + " is not a corpus database: ", ""},
        {{"export", notADb, zip, "kwic"}, 1, "lexoria-cli export: " + notADb + " is not a corpus database: ", ""},
        {{"keywords", notADb, db}, 1, "lexoria-cli keywords: " + notADb + " is not a corpus database: ", ""},
        {{"clusters", notADb, "cat"}, 1, "lexoria-cli clusters: " + notADb + " is not a corpus database: ", ""},
        {{"ngrams", notADb, "--size", "2"}, 1, "lexoria-cli ngrams: " + notADb + " is not a corpus database: ", ""},
        {{"collocates", notADb, "cat"}, 1, "lexoria-cli collocates: " + notADb + " is not a corpus database: ", ""},
        {{"wordcloud", notADb, "--out", png},
         1,
         "lexoria-cli wordcloud: " + notADb + " is not a corpus database: ",
         ""},
        {{"info", noInfo}, 1, "lexoria-cli info: " + noInfo + " is not a corpus database: ", ""},
        {{"info", noFormat},
         1,
         "lexoria-cli info: " + noFormat + " is not a corpus database: its corpus_info names no corpus format",
         ""},
        {{"wordlist", noFormat}, 1, "lexoria-cli wordlist: " + noFormat + " is not a corpus database: ", ""},
        {{"export", noFormat, zip, "corpus_info"},
         1,
         "lexoria-cli export: " + noFormat + " is not a corpus database: ",
         ""},
        {{"keywords", noFormat, db}, 1, "lexoria-cli keywords: " + noFormat + " is not a corpus database: ", ""},
        {{"info", noTables},
         1,
         "lexoria-cli info: " + noTables + " is not a corpus database: it has no table corpus\n",
         ""},
        // A folder named like a database.
        {{"build", "--name", "x", "--out", dir.filePath("folder"), text},
         1,
         "lexoria-cli build: Error creating the corpus database. Check that the folder can be written. The error is "
         "shown below:\nThe corpus file "
             + folderDb + " cannot be written: a folder of that name is in its place.",
         ""},
        {{"info", folderDb}, 1, "lexoria-cli info: no database file: " + folderDb + "\n", ""},
        // A word list that makes no corpus.
        {{"build", "--name", "w", "--out", dir.path(), "--word-list", badList},
         1,
         "lexoria-cli build: The following errors occurred and the corpus cannot be created.\n",
         ""},
        {{"wordlist", noInfo}, 1, "lexoria-cli wordlist: " + noInfo + " is not a corpus database: ", ""},
        // The searches over tokens need a corpus built from texts.
        {{"kwic", wordList, "cat"}, 1, "lexoria-cli kwic: " + wordList + " is not a raw-files corpus database\n", ""},
        {{"plot", wordList, "cat"}, 1, "lexoria-cli plot: " + wordList + " is not a raw-files corpus database\n", ""},
        {{"clusters", wordList, "cat"},
         1,
         "lexoria-cli clusters: " + wordList + " is not a raw-files corpus database\n",
         ""},
        {{"ngrams", wordList, "--size", "2"},
         1,
         "lexoria-cli ngrams: " + wordList + " is not a raw-files corpus database\n",
         ""},
        {{"collocates", wordList, "cat"},
         1,
         "lexoria-cli collocates: " + wordList + " is not a raw-files corpus database\n",
         ""},
        // Usage errors: the message, a blank line and the help.
        {{"build", "--name", "n", text}, 2, "lexoria-cli build: --out is required\n\nusage: lexoria-cli build ", ""},
        {{"build", "--name", "n", "--out", dir.path(), "--word-breaks", "icu", text},
         2,
         "lexoria-cli build: --word-breaks takes 'none' or 'dictionary', not 'icu'\n\nusage: lexoria-cli build ",
         ""},
        {{"build", "--name", "n", "--out", dir.path(), "--word-breaks", "dictionary", "--indexer",
          "simple_word_bibertag_indexer", text},
         2,
         "lexoria-cli build: --word-breaks applies to simple_word_indexer only\n\nusage: lexoria-cli build ",
         ""},
        {{"build", "--name", "n", "--out", dir.path(), "--word-list", list, "--corpus-info", list},
         2,
         "lexoria-cli build: --corpus-info and --list-info go together\n\nusage: lexoria-cli build ",
         ""},
        {{"build", "--name", "n", "--out", dir.path(), "--word-list", list, text},
         2,
         "lexoria-cli build: a FILE argument applies to a build from text files, not to --word-list\n\n",
         ""},
        {{"build", "--name", "../n", "--out", dir.path(), text},
         2,
         "lexoria-cli build: --name: The corpus name \"../n\" cannot be used: ",
         ""},
        {{"info"}, 2, "lexoria-cli info: expected exactly one database path\n\nusage: lexoria-cli info ", ""},
        {{"kwic", db}, 2, "lexoria-cli kwic: expected a database path and a query\n\nusage: lexoria-cli kwic ", ""},
        {{"plot", db}, 2, "lexoria-cli plot: expected a database path and a query\n\nusage: lexoria-cli plot ", ""},
        {{"clusters", db},
         2,
         "lexoria-cli clusters: expected a database path and a query\n\nusage: lexoria-cli clusters ",
         ""},
        {{"ngrams"}, 2, "lexoria-cli ngrams: expected a database path\n\nusage: lexoria-cli ngrams ", ""},
        {{"ngrams", db}, 2, "lexoria-cli ngrams: --size is required\n\nusage: lexoria-cli ngrams ", ""},
        {{"wordlist"}, 2, "lexoria-cli wordlist: expected a database path\n\nusage: lexoria-cli wordlist ", ""},
        {{"keywords", db},
         2,
         "lexoria-cli keywords: expected a target and a reference database path\n\nusage: lexoria-cli keywords ",
         ""},
        {{"collocates", db},
         2,
         "lexoria-cli collocates: expected a database path and a query\n\nusage: lexoria-cli collocates ",
         ""},
        {{"collocates", db, "cat", "--left", "0", "--right", "0"},
         2,
         "lexoria-cli collocates: --left and --right cannot both be 0\n\n",
         ""},
        {{"wordcloud"}, 2, "lexoria-cli wordcloud: expected a database path\n\nusage: lexoria-cli wordcloud ", ""},
        {{"wordcloud", db},
         2,
         "lexoria-cli wordcloud: --out needs a file name ending in .png or .svg\n\nusage: lexoria-cli wordcloud ",
         ""},
        {{"wordcloud", db, "--out", png, "--from", "texts"},
         2,
         "lexoria-cli wordcloud: --from needs one of wordlist, keywords, collocates, ngrams, clusters\n\n",
         ""},
        {{"wordcloud", db, "--out", png, "--width", "0"},
         2,
         "lexoria-cli wordcloud: --width needs a whole number from 1 to 9999\n\n",
         ""},
        {{"export", db, zip},
         2,
         "lexoria-cli export: expected a database path, a zip path and at least one table\n\n",
         ""},
        {{"kwic", db, "cat", "--format", "xml"}, 2, "lexoria-cli kwic: --format must be tsv or json\n\n", ""},
        {{"plot", db, "cat", "--format", "xml"}, 2, "lexoria-cli plot: --format must be tsv or json\n\n", ""},
        {{"wordlist", db, "--format", "xml"}, 2, "lexoria-cli wordlist: --format must be tsv or json\n\n", ""},
        {{"keywords", db, db, "--format", "xml"}, 2, "lexoria-cli keywords: --format must be tsv or json\n\n", ""},
        {{"clusters", db, "cat", "--format", "xml"}, 2, "lexoria-cli clusters: --format must be tsv or json\n\n", ""},
        {{"ngrams", db, "--size", "2", "--format", "xml"},
         2,
         "lexoria-cli ngrams: --format must be tsv or json\n\n",
         ""},
        {{"ngrams", db, "--size", "3", "--open-slots", "2"},
         2,
         "lexoria-cli ngrams: --open-slots must be at most the size less 2\n\n",
         ""},
        {{"clusters", db, "cat", "--size", "26"},
         2,
         "lexoria-cli clusters: --size needs a whole number from 1 to 25\n\n",
         ""},
        {{"collocates", db, "cat", "--format", "xml"},
         2,
         "lexoria-cli collocates: --format must be tsv or json\n\n",
         ""},
        {{"wordcloud", db, "--out", png, "--format", "xml"},
         2,
         "lexoria-cli wordcloud: --format must be tsv or json\n\n",
         ""},
        {{"chat"}, 2, "lexoria-cli chat: expected one prompt\n\nusage: lexoria-cli chat ", ""},
        {{"chat", "hi", "--temperature", "3"},
         2,
         "lexoria-cli chat: --temperature needs a number from 0.0 to 2.0\n\n",
         ""},
        {{"tokens", "x", "--encoding", "p50k_base"},
         2,
         "lexoria-cli tokens: --encoding must be cl100k_base or o200k_base\n\n",
         ""},
        {{"chat", "hi", "--format", "xml"}, 2, "lexoria-cli chat: --format must be tsv or json\n\n", ""},
        {{"info", db, "--bogus"}, 2, "lexoria-cli info: Unknown option 'bogus'.\n\n", ""},
        {{"wordlist", db, "--min-freq"}, 2, "lexoria-cli wordlist: Missing value after '--min-freq'.\n\n", ""},
        // The advanced-search options.
        {{"kwic", db, "cat", "--terms", terms},
         2,
         "lexoria-cli kwic: expected a database path alone with --terms (its queries replace QUERY)\n\n",
         ""},
        {{"kwic", db, "--terms", noTerms}, 2, "lexoria-cli kwic: the terms file " + noTerms + " cannot be read: ", ""},
        {{"wordlist", db, "--query", "cat", "--terms", terms},
         2,
         "lexoria-cli wordlist: --query and --terms exclude each other\n\n",
         ""},
        {{"plot", db, "cat", "--context-include", "sat", "--context-exclude", "mat"},
         2,
         "lexoria-cli plot: --context-include and --context-exclude exclude each other\n\n",
         ""},
        {{"collocates", db, "cat", "--context-span", "1,1"},
         2,
         "lexoria-cli collocates: --context-span needs --context-include or --context-exclude\n\n",
         ""},
        {{"keywords", db, db, "--context-all"},
         2,
         "lexoria-cli keywords: --context-all needs --context-include or --context-exclude\n\n",
         ""},
        {{"kwic", db, "cat", "--context-exclude", "sat", "--context-span", "26,1"},
         2,
         "lexoria-cli kwic: --context-span needs two whole numbers from 0 to 25, as L,R\n\n",
         ""},
        {{"build", "--name", "n", "--out", dir.path(), "--metadata", text, text},
         2,
         "lexoria-cli build: --metadata takes .csv or .tsv files, not '" + text + "'\n\n",
         ""},
        // Usage is checked before the database is opened.
        {{"kwic", missing, "cat", "--context", "26"}, 2, "lexoria-cli kwic: --context must be", ""},
        // The search guards, after the corpus: an empty query, then the size.
        {{"kwic", missing, "  "}, 1, "lexoria-cli kwic: no database file: ", ""},
        {{"kwic", db, "  "}, 1, "lexoria-cli kwic: No search term has been entered.\n", ""},
        {{"plot", db, "  "}, 1, "lexoria-cli plot: No search term has been entered.\n", ""},
        {{"clusters", db, "  "}, 1, "lexoria-cli clusters: No search term has been entered.\n", ""},
        {{"collocates", db, "  "}, 1, "lexoria-cli collocates: No search term has been entered.\n", ""},
        {{"kwic", db, "the cat sat", "--context", "2"},
         1,
         "lexoria-cli kwic: The number of search terms exceeds the span size setting.\n",
         ""},
        {{"clusters", db, "the cat sat"},
         1,
         "lexoria-cli clusters: The number of search terms exceeds the cluster size setting.\n",
         ""},
        {{"ngrams", db, "--size", "2", "--query", "the cat sat"},
         1,
         "lexoria-cli ngrams: The number of search terms exceeds the ngram size setting.\n",
         ""},
        // A query the database refuses: the engine's warning, the rows it has, and a failure.
        {{"kwic", db, "(", "--regex"}, 1, "lexoria-cli kwic: ", kwicHeader},
        {{"plot", db, "cat(", "--regex"}, 1, "lexoria-cli plot: ", plotHeader},
        {{"clusters", db, "cat(", "--regex"}, 1, "lexoria-cli clusters: ", clusterHeader},
        {{"ngrams", db, "--size", "2", "--query", "cat(", "--regex"}, 1, "lexoria-cli ngrams: ", ngramHeader},
        {{"collocates", db, "cat(", "--regex"},
         1,
         "lexoria-cli collocates: Error creating the database entries.",
         collocateHeader},
        {{"wordlist", db, "--query", "the cat"}, 1, "lexoria-cli wordlist: ", wordHeader},
        // A metadata condition on a table the corpus lacks: the query warning, no lines.
        {{"kwic", db, "cat", "--meta", R"(["authors", "year = 1", "doc_id"])"},
         1,
         "lexoria-cli kwic: Error creating the database entries. Check that your search query is valid. The error "
         "is shown below:\nThe metadata table \"authors\" does not exist in the corpus.\n",
         kwicHeader},
        {{"wordlist", db, "--context-include", "cat sat"}, 1, "lexoria-cli wordlist: ", wordHeader},
        // A word list that fails makes no keyword list: nothing on stdout. (Its own query: the failed word list
        // of "the cat" above is kept as that search's list, and a keyword run would read it, empty, without a
        // warning.)
        {{"keywords", db, db, "--query", "cat sat"}, 1, "lexoria-cli keywords: ", ""},
        // A word list that fails gives no words: the engine's warning, then the cloud's refusal.
        {{"wordcloud", db, "--out", png, "--query", "sat on"}, 1, "lexoria-cli wordcloud: ", ""},
        {{"wordcloud", db, "--out", png, "--from", "keywords"},
         1,
         "lexoria-cli wordcloud: No reference corpus has been loaded.",
         ""},
    };
    for (const Case &c : cases) {
        // The checks below have the same source lines for all cases, so the trace with the
        // arguments is what tells which one failed.
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = runCli(c.args);
        // These are EXPECT checks, so one failing case does not hide the others. Code, stderr and
        // stdout are checked separately because they do not follow from each other: a bad regular
        // expression gives code 1, a warning and still a header, while a search without hits gives
        // code 0 and a message.
        EXPECT_EQ(run.code, c.code);
        // Any text starts with an empty string, so a prefix test would accept anything here. An
        // empty expectation is therefore compared exactly: a successful info run must leave stderr
        // empty.
        if (c.err.isEmpty())
            EXPECT_EQ(run.err, QString());
        else
            EXPECT_TRUE(run.err.startsWith(c.err)) << run.err.toStdString();
        // The same distinction for stdout. It makes sure that a refused command line prints its
        // help on stderr and leaves nothing in the output that a pipe would pass on.
        if (c.out.isEmpty())
            EXPECT_EQ(run.out, QString());
        else
            EXPECT_TRUE(run.out.startsWith(c.out)) << run.out.toStdString();
    }
}

// Fields longer than a run of sixteen bytes are escaped wherever the bytes to escape lie in them (before, at and
// after the sixteenth byte), and a field without any is written as it is.
TEST(CommandExitCodes, TsvEscapesLongFieldsAnywhere)
{
    QTemporaryDir dir;
    // The words set where the escapes fall. In the left field 19 letters come first, so the two
    // tabs are bytes 20 and 21 and the newline is byte 41. In the hit, 17 letters and a space put
    // the tab at byte 19 and the newline at 20. In the right field the backslash follows 21
    // letters.
    const QString file = writeInputFile(dir.filePath("long.txt"),
                                        "alphabetagammadelta\t\tepsilonzetaetatheta\niotakappalambdamu \t\n"
                                        "nuxiomicronpisigmatau\\rho upsilonphichipsiomegaalphabeta");
    // This definition makes a token of any run without white space, so the backslash stays inside
    // its token. The tabs, spaces and newlines between tokens are printed with the token before
    // them.
    const CliRun build =
        runCli({"build", "--name", "long", "--out", dir.path(), "--token-definition", "[^\\s]+", file});
    // The next command takes its database path from this output, so the test cannot go on after a
    // failed build.
    ASSERT_EQ(build.code, 0) << build.err.toStdString();
    const CliRun kwic = runCli({"kwic", build.out.trimmed(), "iotakappalambdamu", "--context", "2"});
    // section from 1 on drops the header and keeps all the rest, so an additional row would fail
    // as well. A context of 2 gives two tokens on the left and one on the right, which is why the
    // last word of the file is absent. In the expected text a doubled backslash with t is the
    // escape, while a plain tab separates fields.
    EXPECT_EQ(kwic.out.section('\n', 1).toStdString(),
              "0\tlong.txt\t3\talphabetagammadelta\\t\\tepsilonzetaetatheta\\n\tiotakappalambdamu \\t\\n\t"
              "nuxiomicronpisigmatau\\\\rho \n");
}

// TSV escapes a field's tab, CR, LF, backslash and NUL in every command that prints rows; JSON keeps the text.
TEST(CommandExitCodes, TsvEscapesControlCharactersAndJsonKeepsTheText)
{
    QTemporaryDir dir;
    // The length is given because the text contains a NUL, at which a plain C string would end.
    // The 27 bytes reach up to and include the last newline. The tab in the file name brings a
    // second field that needs escaping.
    const QString file = writeInputFile(dir.filePath("t\ta.txt"), QByteArray("one\ttwo\nthree\\four x\0y end\n", 27));
    // The token definition holds a real tab character beside the escaped s, so that this setting
    // itself needs escaping when info prints it. The NUL is not excluded, so x, NUL and y form one
    // token.
    const CliRun build =
        runCli({"build", "--name", "n a me", "--out", dir.path(), "--token-definition", "[^\\s\t]+", file});
    ASSERT_EQ(build.code, 0) << build.err.toStdString();
    const QString db = build.out.trimmed();

    const CliRun info = runCli({"info", db});
    // The leading newline ties the match to the start of the data row. The name, which has spaces
    // and nothing to escape, stands unchanged in both name columns. After one file come five types
    // and five tokens: one, two, three\four, x NUL y, and end. The definition shows both
    // treatments: its backslash is doubled and its tab becomes a backslash and a t.
    EXPECT_TRUE(info.out.contains("\nn a me\tn a me\t1\t5\t5\tutf_8_sig\t[^\\\\s\\t]+\t")) << info.out.toStdString();

    const CliRun kwic = runCli({"kwic", db, "two", "--context", "2"});
    // The left field ends in an escaped tab and is followed at once by a real one. Without the
    // escape a reader would count one column too many, and the newline after two would break the
    // row in half.
    EXPECT_EQ(kwic.out.section('\n', 1).toStdString(), "0\tt\\ta.txt\t2\tone\\t\ttwo\\n\tthree\\\\four \n");

    const CliRun plot = runCli({"plot", db, "two"});
    // One hit in five tokens is 200000 per million. The file name is escaped here as in kwic.
    EXPECT_EQ(plot.out.section('\n', 1).toStdString(), "0\tt\\ta.txt\t5\t1\t200000.000\t0.000\t2-3\n");

    const CliRun words = runCli({"wordlist", db, "--sort", "type"});
    // Each of the five words occurs once, so sorting by type fixes both the order and the ranks.
    // The word with the NUL comes last here.
    EXPECT_EQ(words.out.section('\n', 1).toStdString(),
              "end\t1\t1\t1\none\t2\t1\t1\nthree\\\\four\t3\t1\t1\ntwo\t4\t1\t1\nx\\0y\t5\t1\t1\n");

    // A NUL inside a token: the TSV line of its hit is whole, and no word list row after it is lost.
    const CliRun nulHit = runCli({"kwic", db, "x*", "--context", "2"});
    // The pattern x* has to match past the NUL. Both neighbours are present: two tokens on the
    // left with their newline and backslash escaped, and end on the right.
    EXPECT_EQ(nulHit.out.section('\n', 1).toStdString(), "0\tt\\ta.txt\t4\ttwo\\nthree\\\\four \tx\\0y \tend\\n\n");
    // Inverting the order puts the word with the NUL first. If the output were cut off at that
    // byte, the four rows after it would be missing, which the ascending list, where it is last,
    // could not show.
    const CliRun inverted = runCli({"wordlist", db, "--sort", "type", "--invert"});
    EXPECT_EQ(inverted.out.section('\n', 1).toStdString(),
              "x\\0y\t1\t1\t1\ntwo\t2\t1\t1\nthree\\\\four\t3\t1\t1\none\t4\t1\t1\nend\t5\t1\t1\n");
    const CliRun collocates =
        runCli({"collocates", db, "two", "--left", "1", "--right", "1", "--threshold", "All values", "--sort", "type"});
    // Row 1 is the first after the header, and field 0 is its type. With one place on each side,
    // the neighbours of two are one and three\four, in that order by type.
    EXPECT_EQ(collocates.out.section('\n', 1).section('\t', 0, 0).toStdString(), "one");
    EXPECT_EQ(collocates.out.section('\n', 2).section('\t', 0, 0).toStdString(), "three\\\\four");

    const CliRun json = runCli({"kwic", db, "x*", "--context", "2", "--format", "json"});
    // kwic keeps its rows under "lines" in JSON, not under "rows" as clusters and collocates do.
    const QJsonArray lines = QJsonDocument::fromJson(json.out.toUtf8()).object()["lines"].toArray();
    // The checks below read element 0, so the test stops if the search did not give exactly one
    // line.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].toObject()["file_name"].toString(), "t\ta.txt");
    // The expected text is put together from parts because a C string literal would end at the
    // NUL. The space after the token belongs to the hit, as it does in the TSV row.
    EXPECT_EQ(lines[0].toObject()["hit"].toString(), QString("x") + QChar(0) + "y ");
    // This is the left field of the TSV row above without its escapes: a real newline and a single
    // backslash.
    EXPECT_EQ(lines[0].toObject()["left"].toString(), "two\nthree\\four ");
}
