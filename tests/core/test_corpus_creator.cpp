// Raw-file corpus creator: rows, numbering, counts, indexers, headword lists, progress and bad input.
#include "corpus_fixture.h"

#include "creator/corpus_creator_engine.h"
#include "db/corpus_schema.h"
#include "tokens/token_definition_filters.h"

#include <QFileInfo>
#ifdef Q_OS_UNIX
#include <sys/file.h>
#endif

using namespace corpus_fixture;

namespace {

// Joins rows into one newline-separated string, so a whole query result is compared at once and a
// failure prints readable rows. An empty result becomes an empty string.
std::string lines(const QStringList &l) { return l.join(QLatin1Char('\n')).toStdString(); }

// Builds the expected text of padding rows with ids from and to both included; from greater than
// to gives no rows. The first four values are id, doc_id, doc_token_id and type_id, with -1
// marking no document, position or type, and the five empty fields after them are the text
// columns.
QStringList fillers(qint64 from, qint64 to)
{
    QStringList out;
    for (qint64 id = from; id <= to; ++id)
        out << QStringLiteral("%1|-1|-1|-1|||||").arg(id);
    return out;
}

} // namespace

// Pins the numbering that the later tests rely on. Fifty filler rows take ids 0 to 49, the
// document starts at 50 with a row of type_id -1 for the text before its first token, and fifty
// more fillers follow. For "a b" the tokens are 51 and 52, so docs stores 50|52 and the closing
// fillers run from 53 to 102.
TEST(CorpusCreator, OneFileABGivesTheRowsDocsAndLexiconRowByRow)
{
    QTemporaryDir dir;
    const QString file = writeFile(dir, "ab.txt", "a b");
    const BuildRun run = build(params(dir, {file}));
    ASSERT_TRUE(run.report) << run.report.errorText().toStdString();
    const QString db = run.report->db_path;
    EXPECT_EQ(db, QFileInfo(dir.filePath("out/t.db")).absoluteFilePath());

    QStringList expected = fillers(0, 49);
    // The separator after a token is stored with that token: the space sits in type_ws of "a",
    // while "b" ends the text and has an empty one. The row at id 50 is empty here because the
    // text begins with a token.
    expected << "50|0|0|-1|||||"
             << "51|0|1|0|a|a| ||"
             << "52|0|2|1|b|b|||";
    expected += fillers(53, 102);
    EXPECT_EQ(lines(rows(db, "SELECT * FROM corpus ORDER BY rowid")), lines(expected));
    EXPECT_EQ(lines(rows(db, "SELECT * FROM docs")), "0|ab.txt|2|2|50|52");
    EXPECT_EQ(lines(rows(db, "SELECT * FROM lexicon")), "0|a|a|||1|1|1\n1|b|b|||1|1|1");
    EXPECT_EQ(lines(rows(db, "SELECT * FROM corpus_info")),
              "t|t|1|2|2|utf_8_sig|[\\p{L}]+|False|False|False|raw_files|type|simple_word_indexer");
    EXPECT_EQ(lines(rows(db, "SELECT count(*) FROM spans")), "0");
    EXPECT_EQ(lines(rows(db, "SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name")),
              "corpus_id_index\ncorpus_type_id_index\nlexicon_type_id_index");
    EXPECT_EQ(run.processed, QStringList{file});
    EXPECT_TRUE(run.warnings.isEmpty());
}

// Builds the same file through both parameter sets, because the columns of corpus_info follow the
// info record that is passed in. The quick record has no ignore_header and ignore_items, which
// gives 11 columns instead of 13, and its database is named temp.db, so both builds can share one
// folder.
TEST(CorpusCreator, TablesHaveTheirColumnsInOrderForBothRecords)
{
    QTemporaryDir dir;
    const QString file = writeFile(dir, "a.txt", "x");
    const BuildRun manager = build(params(dir, {file}));
    const BuildRun quick = build(CorpusCreatorParams::quickCorpus({file}, dir.filePath("out")));
    ASSERT_TRUE(manager.report && quick.report);
    EXPECT_EQ(quick.report->db_path, QFileInfo(dir.filePath("out/temp.db")).absoluteFilePath());

    auto db = Database::open(manager.report->db_path, OpenMode::ReadOnly);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->tableNames(), QStringList({"corpus", "corpus_info", "docs", "spans", "lexicon"}));
    EXPECT_EQ(db->columnNames("corpus"), QStringList({"id", "doc_id", "doc_token_id", "type_id", "type", "type_lc",
                                                      "type_ws", "pos", "headword"}));
    EXPECT_EQ(db->columnNames("docs"),
              QStringList({"doc_id", "doc_file_name", "type_count", "token_count", "corpus_id_from", "corpus_id_to"}));
    EXPECT_EQ(db->columnNames("lexicon"),
              QStringList({"type_id", "type", "type_lc", "pos", "headword", "freq", "range", "range_lc"}));
    // Name and declared type are checked together, so that a count column stored as TEXT would
    // show up here as well as a wrong order.
    EXPECT_EQ(lines(rows(manager.report->db_path, "SELECT name || ' ' || type FROM pragma_table_info('corpus_info')")),
              lines({"full_name TEXT", "short_name TEXT", "file_count INTEGER", "token_count INTEGER",
                     "type_count INTEGER", "encoding TEXT", "token_definition TEXT", "ignore_header TEXT",
                     "ignore_items TEXT", "number_replace TEXT", "format TEXT", "indexer_type TEXT", "indexer TEXT"}));
    EXPECT_EQ(lines(rows(quick.report->db_path, "SELECT name FROM pragma_table_info('corpus_info')")),
              lines({"full_name", "short_name", "file_count", "token_count", "type_count", "encoding",
                     "token_definition", "number_replace", "format", "indexer_type", "indexer"}));
    EXPECT_EQ(lines(rows(quick.report->db_path, "SELECT * FROM corpus_info")),
              "temp|temp|1|1|1|utf_8_sig|[\\p{L}]+|False|raw_files|word|simple_word_indexer");
}

TEST(CorpusCreator, InfoRecordWithoutIndexerTypeStoresTheDetectedOne)
{
    // The counts and the detected indexer_type go in front of the first key without "name".
    const QList<corpus_schema::InfoColumn> cols =
        corpus_schema::corpus_info_columns({"full_name", "format", "indexer"});
    QStringList names;
    for (const auto &c : cols)
        names << c.name;
    EXPECT_EQ(names, QStringList({"full_name", "file_count", "token_count", "type_count", "indexer_type", "format",
                                  "indexer"}));

    QTemporaryDir dir;
    // The items have different shapes, w_NN with two parts and x_VB_x with three, and the detected
    // type expected below is type_pos.
    CorpusCreatorParams p = params(dir, {writeFile(dir, "a.txt", "w_NN x_VB_x")}, kSimpleWordPosHeadwordIndexer);
    // Replaces the default record with one that has no indexer_type key, so the stored value has
    // to come from detection. The token definition is placed last to show that the caller's key
    // order is kept.
    p.info = {{"full_name", "t"},
              {"format", "raw_files"},
              {"indexer", kSimpleWordPosHeadwordIndexer},
              {"token_definition", "\\s+"}};
    const BuildRun run = build(p);
    ASSERT_TRUE(run.report) << run.report.errorText().toStdString();
    EXPECT_EQ(scalar(run.report->db_path, "SELECT * FROM corpus_info").toStdString(),
              "t|1|2|2|type_pos|raw_files|simple_word_pos_headword_indexer|\\s+");
}

// Types are told apart by exact spelling, so The, the and THE get a lexicon row each, while
// range_lc counts the documents in which the lower-case form occurs in whatever spelling.
TEST(CorpusCreator, CaseVariantsAreSeparateTypesSharingTheirLowerCaseRange)
{
    QTemporaryDir dir;
    const BuildRun run =
        build(params(dir, {writeFile(dir, "1.txt", "The the THE"), writeFile(dir, "2.txt", "the cat.")}));
    ASSERT_TRUE(run.report);
    const QString db = run.report->db_path;
    // freq, range and range_lc: 'the' occurs in both documents, so every case variant has range_lc 2.
    EXPECT_EQ(lines(rows(db, "SELECT type, type_lc, freq, range, range_lc FROM lexicon ORDER BY type_id")),
              "The|the|1|1|2\nthe|the|2|2|2\nTHE|the|1|1|2\ncat|cat|1|1|1");
    // The per-document type counts are 3 and 2, but the corpus has 4 types and not 5, because
    // "the" occurs in both documents and is one type.
    EXPECT_EQ(lines(rows(db, "SELECT doc_id, type_count, token_count FROM docs")), "0|3|3\n1|2|2");
    EXPECT_EQ(lines(rows(db, "SELECT file_count, token_count, type_count FROM corpus_info")), "2|5|4");
    // type and type_ws of a document give its text back; the second document follows without fillers.
    EXPECT_EQ(lines(rows(db,
                         "SELECT group_concat(type || type_ws, '') FROM "
                         "(SELECT * FROM corpus WHERE doc_id = 1 ORDER BY doc_token_id)")),
              "the cat.");
    // The leading row is part of a document's range: document 0 has row 50 plus tokens 51 to 53,
    // and document 1 has row 54 plus tokens 55 and 56. The difference between the two ends is
    // therefore the token count.
    EXPECT_EQ(lines(rows(db, "SELECT corpus_id_from, corpus_id_to FROM docs")), "50|53\n54|56");
}

// Three spellings within one document must count that document once. Adding up the range of the
// variants would give 3 instead of 1.
TEST(CorpusCreator, OneTypeInOneDocumentHasRangeLcOne)
{
    QTemporaryDir dir;
    const BuildRun run = build(params(dir, {writeFile(dir, "1.txt", "The the THE")}));
    ASSERT_TRUE(run.report);
    EXPECT_EQ(lines(rows(run.report->db_path, "SELECT type_lc, range_lc FROM lexicon")), "the|1\nthe|1\nthe|1");
    EXPECT_EQ(scalar(run.report->db_path, "SELECT type_count FROM corpus_info"), "3");
}

// Checks that a document can be rebuilt from its rows: type followed by type_ws, in id order,
// gives back the decoded text. Two things differ from the bytes on disk: the byte order mark is
// dropped and CRLF becomes a single newline.
TEST(CorpusCreator, TextOutsideTokensIsKeptInTypeWs)
{
    QTemporaryDir dir;
    // The text begins with spaces and a quotation mark, which must land in type_ws of the leading
    // row, and it has a number, which the letters-only token definition leaves between two tokens.
    const QByteArray text = "  \"Élan,\" she said\r\n\r\n-- ünd 42 end!\n";
    const BuildRun run = build(params(dir, {writeFile(dir, "a.txt", "\xEF\xBB\xBF" + text)}));
    ASSERT_TRUE(run.report);
    QString normalised = QString::fromUtf8(text);
    normalised.replace("\r\n", "\n");
    EXPECT_EQ(scalar(run.report->db_path,
                     "SELECT group_concat(type || type_ws, '') FROM "
                     "(SELECT * FROM corpus WHERE doc_id = 0 ORDER BY id)")
                  .toStdString(),
              normalised.toStdString());
    // The number 42 is missing from the lexicon although the rebuilt text has it, and lower-casing
    // has to work beyond ASCII, as with É to é.
    EXPECT_EQ(lines(rows(run.report->db_path, "SELECT type, type_lc FROM lexicon")),
              "Élan|élan\nshe|she\nsaid|said\nünd|ünd\nend|end");
}

// Unreadable files do not fail the build. With no document in between, the leading and closing
// fillers meet and give ids 0 to 99, and the two files share one warning with the plural wording.
TEST(CorpusCreator, AllFilesUnreadableGiveOnlyFillerRows)
{
    QTemporaryDir dir;
    const BuildRun run = build(params(dir, {dir.filePath("missing1.txt"), dir.filePath("missing2.txt")}));
    ASSERT_TRUE(run.report);
    const QString db = run.report->db_path;
    EXPECT_EQ(lines(rows(db, "SELECT * FROM corpus ORDER BY rowid")), lines(fillers(0, 99)));
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM docs"), "0");
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM lexicon"), "0");
    EXPECT_EQ(scalar(db, "SELECT file_count || '|' || token_count || '|' || type_count FROM corpus_info"), "0|0|0");
    ASSERT_EQ(run.warnings.size(), 1);
    EXPECT_EQ(run.warnings[0].first, "The following user files could not be read.\nSee the error report below.");
}

TEST(CorpusCreator, BadInputIsListedWithItsReasonAndTheOtherFilesAreBuilt)
{
    QTemporaryDir dir;
    // A folder that bears a text file's name exists but cannot be read as a file, which is a
    // different case from a missing path.
    QDir(dir.path()).mkdir("folder.txt");
    struct Case {
        const char *name;
        // Null and empty are different here: a null array means that no file is created, while an
        // empty one creates a file of zero bytes.
        QByteArray bytes; // null: not written
        const char *reason;
    };
    // The byte positions in the reasons count from zero: in "caf\xE9" the bad byte has position 3.
    // The binary case passes its length of 9 because its first byte is zero, and a plain C string
    // would end there.
    const QList<Case> bad{
        {"binary.bin", QByteArray("\x00\x01\xFF\xFE\x80 abc", 9),
         "UnicodeDecodeError: 'utf-8' codec can't decode byte 0xff in position 2"},
        {"latin1.txt", "caf\xE9 au lait", "UnicodeDecodeError: 'utf-8' codec can't decode byte 0xe9 in position 3"},
        {"empty.txt", "", "Error: The file contains no data."},
        {"punct.txt", "... !? -- 42", "Error: The file contains no tokens."},
        {"missing.txt", QByteArray(), "Exception: "},
        {"folder.txt", QByteArray(), "Exception: "},
    };
    // The good files stand at both ends of the list, so the build has to carry on after the bad
    // ones.
    QStringList files{writeFile(dir, "good1.txt", "first good")};
    for (const Case &c : bad)
        files << (c.bytes.isNull() ? dir.filePath(c.name) : writeFile(dir, c.name, c.bytes));
    files << writeFile(dir, "good2.txt", "second");

    const BuildRun run = build(params(dir, files));
    ASSERT_TRUE(run.report) << run.report.errorText().toStdString();
    // Files that are left out use up no document number: good2.txt is eighth in the list but gets
    // doc_id 1.
    EXPECT_EQ(lines(rows(run.report->db_path, "SELECT doc_id, doc_file_name, token_count FROM docs")),
              "0|good1.txt|2\n1|good2.txt|1");
    ASSERT_EQ(run.warnings.size(), 1);
    // The warning text holds one entry per file, split by a blank line, with the path on the first
    // line of an entry and the reason on the next. The entries follow the input order, which the
    // loop relies on when it pairs them by index.
    const QStringList entries = run.warnings[0].second.split("\n\n");
    ASSERT_EQ(entries.size(), bad.size());
    for (qsizetype i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(bad[i].name);
        // Compares the beginning of an entry, since the text after the given reason is not pinned
        // by this test.
        EXPECT_TRUE(entries[i].startsWith(dir.filePath(bad[i].name) + "\n" + bad[i].reason))
            << entries[i].toStdString();
        EXPECT_EQ(run.report->file_errors[i].path, dir.filePath(bad[i].name));
    }
}

TEST(CorpusCreator, FirstFileUnreadableMakesTheSecondDocumentZeroWithTheSingleFileWarning)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("gone.txt");
    const BuildRun run = build(params(dir, {missing, writeFile(dir, "b.txt", "b")}));
    ASSERT_TRUE(run.report);
    EXPECT_EQ(scalar(run.report->db_path, "SELECT doc_id || doc_file_name FROM docs"), "0b.txt");
    ASSERT_EQ(run.warnings.size(), 1);
    EXPECT_EQ(run.warnings[0].first, "The following user file could not be read.\nSee the error report below.");
    EXPECT_TRUE(run.warnings[0].second.startsWith(missing + "\nException: "));
}

// The word, tag and headword together identify a type here: run_VB_run and run_NN_run give two
// lexicon rows for the same spelling. In x__SP_y the doubled underscore does not produce an empty
// tag; the stored pos is SP.
TEST(CorpusCreator, TaggedItemsSplitIntoTypePosAndHeadword)
{
    QTemporaryDir dir;
    const BuildRun run = build(
        params(dir, {writeFile(dir, "a.txt", "The_DT_the cat_NN_cat the_DT_the\n run_VB_run run_NN_run x__SP_y\n")},
               kSimpleWordPosHeadwordIndexer));
    ASSERT_TRUE(run.report) << run.report.errorText().toStdString();
    const QString db = run.report->db_path;
    EXPECT_EQ(lines(rows(db, "SELECT type_id, type, type_lc, pos, headword, freq, range_lc FROM lexicon")),
              lines({"0|The|the|DT|the|1|1", "1|cat|cat|NN|cat|1|1", "2|the|the|DT|the|1|1", "3|run|run|VB|run|1|1",
                     "4|run|run|NN|run|1|1", "5|x|x|SP|y|1|1"}));
    // Rows: the words each followed by the whitespace after the tagged item; the trailing
    // whitespace leaves an empty-type row at the end.
    EXPECT_EQ(lines(rows(db,
                         "SELECT doc_token_id, type_id, type, replace(type_ws, char(10), '\\n') FROM corpus "
                         "WHERE doc_id = 0 ORDER BY id")),
              lines({"0|0|The| ", "1|1|cat| ", "2|2|the|\\n ", "3|3|run| ", "4|4|run| ", "5|5|x|\\n", "6|-1||"}));
    // The closing row with type_id -1 is not a token, so the document has seven rows but a token
    // count of 6.
    EXPECT_EQ(lines(rows(db, "SELECT type_count, token_count FROM docs")), "6|6");
    EXPECT_EQ(lines(rows(db, "SELECT type_count, indexer_type, token_definition FROM corpus_info")),
              "6|type_pos_headword|\\s+");
}

// Lines map to rows one to one. A well-formed line stores the tag without its caret and a single
// space as type_ws, and text after the tag, such as "extra", is ignored. Malformed lines still
// take a position, and so does the empty piece after the last newline, which makes five rows from
// four lines.
TEST(CorpusCreator, BibertagLinesGiveOneRowEachAndBadLinesEmptyRows)
{
    QTemporaryDir dir;
    const BuildRun run =
        build(params(dir, {writeFile(dir, "a.txt", "run ^vb=run\nrun vb\r\nThe ^at=the extra\nran nn=run=x\n")},
                     kSimpleWordBibertagIndexer));
    ASSERT_TRUE(run.report) << run.report.errorText().toStdString();
    const QString db = run.report->db_path;
    EXPECT_EQ(lines(rows(db,
                         "SELECT doc_token_id, type_id, type, type_lc, type_ws, pos, headword FROM corpus "
                         "WHERE doc_id = 0 ORDER BY id")),
              lines({"0|0|run|run| |vb|run", "1|-1|||||", "2|1|The|the| |at|the", "3|-1|||||", "4|-1|||||"}));
    // Rows with type_id -1 keep their place in the document but are left out of both counts, so
    // five rows give 2|2.
    EXPECT_EQ(lines(rows(db, "SELECT type_count, token_count FROM docs")), "2|2");
}

TEST(CorpusCreator, HeadwordListGroupsWordFormsCaseSensitively)
{
    QTemporaryDir dir;
    CorpusCreatorParams p = params(dir, {writeFile(dir, "a.txt", "go goes went Goes gone")});
    // The list mixes outer spaces, an arrow between forms and a line that begins with a tab.
    // "went" is still grouped under go, and "gone", which is present on two lines, ends up under
    // be. "Goes" is not listed in that spelling and keeps itself as headword.
    p.grouping_list_file = writeFile(dir, "list.txt", "  go\tgoes\t->\twent  \n\tgone\nbe\tgone\n");
    const BuildRun run = build(p);
    ASSERT_TRUE(run.report);
    EXPECT_EQ(lines(rows(run.report->db_path, "SELECT type, headword FROM lexicon")),
              "go|go\ngoes|go\nwent|go\nGoes|Goes\ngone|be");
    EXPECT_TRUE(run.warnings.isEmpty());

    // A list that cannot be read costs a warning and not the build. The second build uses the same
    // parameters otherwise, so it writes to the same database path.
    p.grouping_list_file = dir.filePath("no-such-list.txt");
    const BuildRun missing = build(p);
    ASSERT_TRUE(missing.report);
    ASSERT_EQ(missing.warnings.size(), 1);
    EXPECT_EQ(missing.warnings[0].first,
              "The following headword/grouper file could not be read.\nSee the error report below.");
    // Path and reason are separated by a blank line here, unlike the entries for corpus files,
    // which use a single newline.
    EXPECT_TRUE(missing.warnings[0].second.startsWith(p.grouping_list_file + "\n\nException: "));
    // An empty grouper still makes every headword the type itself.
    EXPECT_EQ(lines(rows(missing.report->db_path, "SELECT DISTINCT type = headword FROM lexicon")), "1");
}

TEST(CorpusCreator, OneDocumentPerLineNamesDocumentsByTheirNumber)
{
    QTemporaryDir dir;
    CorpusCreatorParams p =
        params(dir, {writeFile(dir, "x.txt", "a\nb\n"), writeFile(dir, "y.txt", "\n\n...\nc d\r\n")});
    p.row_processor = true;
    const BuildRun run = build(p);
    ASSERT_TRUE(run.report);
    EXPECT_EQ(lines(rows(run.report->db_path,
                         "SELECT doc_id, doc_file_name, token_count, corpus_id_from, "
                         "corpus_id_to FROM docs")),
              "0|x_1.txt|1|50|51\n1|x_2.txt|1|52|53\n2|y_3.txt|2|54|56");
    // Processed entries are counted per document in this mode, three for the two input files.
    EXPECT_EQ(run.processed.size(), 3);
    EXPECT_TRUE(run.warnings.isEmpty());
}

TEST(CorpusCreator, ProgressFollowsTheFileSteps)
{
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 25; ++i)
        files << writeFile(dir, QStringLiteral("f%1.txt").arg(i), "word");
    const BuildRun many = build(params(dir, files));
    ASSERT_TRUE(many.report);
    // With 25 files the steps go up by ten and the last one before the end is 80, so 90 is never
    // reported. Code that waits for a particular value between 0 and 100 would not work for every
    // file count.
    EXPECT_EQ(many.progress, QList<int>({0, 10, 20, 30, 40, 50, 60, 70, 80, 100}));

    const BuildRun three = build(params(dir, files.mid(0, 3)));
    // Thirds are rounded down, to 33 and 66.
    EXPECT_EQ(three.progress, QList<int>({0, 33, 66, 100}));

    // An empty file list is an error, yet 100 is still reported, so a progress display reaches its
    // end on this failure too.
    const BuildRun none = build(params(dir, {}));
    ASSERT_FALSE(none.report);
    EXPECT_EQ(none.report.error().code, ErrorCode::NoFiles);
    EXPECT_EQ(none.progress, QList<int>({100}));
}

TEST(CorpusCreator, AnInvalidTokenDefinitionFailsBeforeTouchingTheTarget)
{
    QTemporaryDir dir;
    CorpusCreatorParams p = params(dir, {writeFile(dir, "a.txt", "a")});
    // The token definition is found by its position in the default info record, so adding an entry
    // before it in the fixture would make this test change a different setting. The unclosed
    // bracket makes the pattern invalid.
    p.info[3].value = "[a-";
    const BuildRun run = build(p);
    ASSERT_FALSE(run.report);
    EXPECT_TRUE(run.report.errorText().startsWith("The token definition could not be processed."));
    // The pattern has to be checked before the database file is created, otherwise a typing
    // mistake would leave a file behind or cost an existing corpus.
    EXPECT_FALSE(QFileInfo::exists(p.dbPath()));
}

// A token definition or a filter pattern that the regex engine gives up on part-way through a text (its
// backtracking limit) leaves the file out with its reason instead of storing the text cut short; the other
// files are built.
TEST(CorpusCreator, RegexLimitLeavesTheFileOutInsteadOfCuttingItShort)
{
    // Forty letters without a b after them are the worst input for (a+)+b: the nested repeats can
    // divide the run in an exponential number of ways, and each is tried before the match fails.
    // That reaches the backtracking limit quickly.
    const QByteArray fortyA(40, 'a');
    const QByteArray text = "start " + fortyA + " one two three four five six seven eight nine";
    struct Case {
        const char *name;
        const char *definition; // null: the default
        bool perLine;
        std::function<void(Tokens &)> filters;
        QByteArray bytes;
        const char *reason; // null: built
        qint64 tokens;      // of the whole corpus (good.txt has 2)
    };
    const QList<Case> cases{
        {"definition", "(a+)+b|[a-z]+", false, {}, text, "needs more backtracking", 2},
        {"definition per line", "(a+)+b|[a-z]+", true, {}, "good line\n" + text, "line 2: ", 2},
        {"control", "[a-z]+", false, {}, text, nullptr, 13},
        {"header", nullptr, false,
         [](Tokens &t) {
             t.groupBoxIgnoreHeader = true;
             t.lineEditHeaderStartTag = "(a+)+b|<h>";
             t.lineEditHeaderEndTag = "</h>";
         },
         fortyA + " <h>secret</h> word", "The ignore header setting could not be processed.", 2},
        {"tags", nullptr, false,
         [](Tokens &t) {
             t.groupBoxIgnoreNonEmbedTags = true;
             t.lineEditNonEmbedStartTag = "(a+)+b|<";
         },
         fortyA + " <b>word</b>", "The ignore non-embedded tag setting could not be processed.", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps one case's database from being read by the next.
        QTemporaryDir dir;
        const QString bad = writeFile(dir, "bad.txt", c.bytes);
        CorpusCreatorParams p = params(dir, {writeFile(dir, "good.txt", "good words"), bad});
        if (c.definition)
            p.info[3].value = QString::fromLatin1(c.definition);
        p.row_processor = c.perLine;
        Tokens tokens;
        // Cases without filter settings hold an empty std::function, and calling one of those
        // throws.
        if (c.filters)
            c.filters(tokens);
        p.filter_text = makeTextFilter(tokens);
        const BuildRun run = build(p);
        ASSERT_TRUE(run.report) << run.report.errorText().toStdString();
        EXPECT_EQ(run.report->token_count, c.tokens);
        if (!c.reason) {
            EXPECT_TRUE(run.report->file_errors.isEmpty());
            continue;
        }
        // Records the failure and goes on instead of asserting, so the remaining cases still run
        // and the index below is not used on an empty list.
        if (run.report->file_errors.size() != 1) {
            ADD_FAILURE() << "the file was not left out";
            continue;
        }
        EXPECT_EQ(run.report->file_errors[0].path, bad);
        EXPECT_TRUE(run.report->file_errors[0].error.contains(c.reason))
            << run.report->file_errors[0].error.toStdString();
        EXPECT_EQ(scalar(run.report->db_path, "SELECT group_concat(doc_file_name) FROM docs").toStdString(),
                  c.perLine ? "good_1.txt" : "good.txt");
    }
}

TEST(CorpusCreator, LargeDocumentsKeepEveryRowInOrder)
{
    // Enough rows for many blocks of the background writer, with documents ending mid-block.
    QTemporaryDir dir;
    QStringList files;
    QList<QByteArray> texts;
    for (int f = 0; f < 3; ++f) {
        QByteArray text = " ";
        // The default token definition takes letters, so each word gives the token "w" and its
        // number goes into type_ws. The varying numbers are what makes a lost or swapped row
        // visible when the text is rebuilt.
        for (int t = 0; t < 30000 + 7 * f; ++t)
            text += "w" + QByteArray::number((t * 7919 + f) % 5000) + (t % 13 == 0 ? ",\n" : " ");
        texts << text;
        files << writeFile(dir, QStringLiteral("big%1.txt").arg(f), text);
    }
    const BuildRun run = build(params(dir, files));
    ASSERT_TRUE(run.report) << run.report.errorText().toStdString();
    const QString db = run.report->db_path;
    EXPECT_EQ(run.report->token_count, 30000 + 30007 + 30014);
    // Row ids in SQLite start at 1 and corpus ids at 0, so a difference of one throughout means
    // that the rows were inserted in id order without a gap.
    EXPECT_EQ(lines(rows(db, "SELECT count(*) FROM corpus WHERE id != rowid - 1")), "0");
    // Each range is one row longer than its token count because of the leading row: document 1
    // starts at 30051 and ends at 30051 + 30007 = 60058.
    EXPECT_EQ(lines(rows(db, "SELECT doc_id, token_count, corpus_id_from, corpus_id_to FROM docs ORDER BY rowid")),
              "0|30000|50|30050\n1|30007|30051|60058\n2|30014|60059|90073");
    for (int f = 0; f < 3; ++f) {
        const std::string sql =
            "SELECT group_concat(type || type_ws, '') FROM (SELECT type, type_ws FROM corpus "
            "WHERE doc_id = "
            + std::to_string(f) + " ORDER BY id)";
        EXPECT_EQ(lines(rows(db, sql.c_str())).append("\n"), texts[f].toStdString() + "\n") << f;
    }
}

TEST(CorpusCreator, FailedOrCancelledBuildLeavesTheExistingCorpusUnchanged)
{
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 25; ++i)
        files << writeFile(dir, QStringLiteral("f%1.txt").arg(i), "new words here");
    const BuildRun first = build(params(dir, {writeFile(dir, "old.txt", "the old corpus")}));
    ASSERT_TRUE(first.report);
    const QString target = first.report->db_path;
    const QByteArray before = readBytes(target);
    ASSERT_FALSE(before.isEmpty());
    // Lists hidden files too, because the temporary files of a build have names that begin with a
    // dot and would otherwise go unnoticed.
    const auto leftovers = [&] {
        return QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    };

    // Cancelled half-way through the files.
    std::atomic_bool cancel{false};
    // The flag is set from the progress callback at 50 or more, so the build is stopped with some
    // files already handled. The check on processed below confirms that it did not stop before the
    // first one.
    const BuildRun cancelled = build(params(dir, files), &cancel, [&cancel](int v) {
        if (v >= 50)
            cancel = true;
    });
    ASSERT_FALSE(cancelled.report);
    EXPECT_EQ(cancelled.report.error().code, ErrorCode::Cancelled);
    EXPECT_FALSE(cancelled.processed.isEmpty());
    // Compares the bytes inside EXPECT_TRUE, so that a failure does not print the whole database.
    EXPECT_TRUE(readBytes(target) == before);
    EXPECT_EQ(leftovers(), QStringList{"t.db"});

    // Refused by the database: a key that is not an identifier.
    CorpusCreatorParams badKey = params(dir, files);
    // Info keys become column names of corpus_info, so a key with a space makes the database
    // reject the build. The error must leave the old corpus and no temporary file, just as
    // cancelling does.
    badKey.info.append(InfoEntry{"bad key", "x"});
    const BuildRun refused = build(badKey);
    ASSERT_FALSE(refused.report);
    EXPECT_EQ(refused.report.error().code, ErrorCode::Database);
    EXPECT_TRUE(readBytes(target) == before);
    EXPECT_EQ(leftovers(), QStringList{"t.db"});

    // The database folder cannot be created: a file stands in its way.
    CorpusCreatorParams blocked = params(dir, files);
    // A folder cannot be made below a regular file, whatever rights the user running the test has,
    // which makes this failure reliable.
    blocked.save_to_path = writeFile(dir, "plain-file", "x") + "/sub";
    const BuildRun noFolder = build(blocked);
    ASSERT_FALSE(noFolder.report);
    EXPECT_EQ(noFolder.report.error().code, ErrorCode::FolderFailed);

    // A successful build replaces the file.
    const BuildRun second = build(params(dir, files));
    ASSERT_TRUE(second.report);
    EXPECT_EQ(scalar(target, "SELECT file_count FROM corpus_info"), "25");
    EXPECT_EQ(leftovers(), QStringList{"t.db"});
}

// A build removes the temporary files that earlier builds of the same corpus left when their process died
// (no lock on them), and leaves alone those still being written, those of other corpora and other names.
TEST(CorpusCreator, StalePartFilesOfKilledBuildsAreRemovedByTheNextBuild)
{
    QTemporaryDir dir;
    // The leftovers are written before the first build, so the output folder has to be made here.
    QDir().mkpath(dir.filePath("out"));
    const auto part = [&](const QString &name, const QByteArray &bytes) {
        return writeFile(dir, QStringLiteral("out/") + name, bytes);
    };
    // A name counts as a build's own when it has a leading dot, the database name, six characters
    // and .part. The last three cases each break one part of that: another database name, seven
    // characters instead of six, and no leading dot.
    const struct {
        const char *name;
        QByteArray bytes;
        bool removed;
    } cases[] = {
        {".t.db.aB3dE9.part", QByteArray(4096, 'x'), true},    // left by a killed build
        {".t.db.Empty1.part", QByteArray(), true},             // killed before its first page was written
        {".other.db.aB3dE9.part", QByteArray(10, 'x'), false}, // another corpus's
        {".t.db.aB3dE9x.part", QByteArray(10, 'x'), false},    // not a build's name
        {"t.db.aB3dE9.part", QByteArray(10, 'x'), false},
    };
    for (const auto &c : cases)
        part(c.name, c.bytes);
#ifdef Q_OS_UNIX
    // One still being written: its writer holds the lock.
    QFile held(part(".t.db.Held01.part", QByteArray(10, 'x')));
    ASSERT_TRUE(held.open(QIODevice::ReadWrite));
    ASSERT_EQ(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);
#endif

    const BuildRun run = build(params(dir, {writeFile(dir, "a.txt", "a b")}));
    ASSERT_TRUE(run.report) << run.report.errorText().toStdString();
    for (const auto &c : cases)
        EXPECT_EQ(QFileInfo::exists(dir.filePath(QStringLiteral("out/") + c.name)), !c.removed) << c.name;
#ifdef Q_OS_UNIX
    EXPECT_TRUE(QFileInfo::exists(held.fileName()));
#endif
}
