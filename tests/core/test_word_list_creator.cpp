// Word-list corpus creators: the tables of a simple and an advanced build, list files of every dialect, the
// problems each bad file is reported with, progress, Stop, and an existing corpus kept whole by a failed build.
#include "corpus_fixture.h"

#include "creator/list_file.h"
#include "creator/word_list_columns.h"
#include "creator/word_list_creator.h"
#include "db/list_types.h"

#include <QDir>
#include <QFileInfo>

using namespace corpus_fixture;

namespace {

// Joins rows into one std::string so that a single EXPECT_EQ compares a whole result and a
// mismatch prints it readably. A row that itself held a line break would look like two rows here.
std::string text(const QStringList &l) { return l.join(QLatin1Char('\n')).toStdString(); }

// What one build returned and what it sent through its callbacks. A scrolled entry pairs the fixed
// message (first) with the details (second); the details hold one problem per paragraph, which is
// why tests split them at a blank line.
struct WordListRun {
    // Starts as an error, so the record does not read as a success before collect() has assigned
    // the real result.
    Result<WordListBuildReport> report = Error{};
    QList<int> progress;
    QStringList warnings;                    // onWarning
    QList<QPair<QString, QString>> scrolled; // onWarningScroll
};

// Runs one build and records what it reported.
WordListRun collect(const std::function<Result<WordListBuildReport>(Progress &, const WordListCreatorEvents &)> &build,
                    const std::atomic_bool *cancel = nullptr)
{
    // The callbacks below hold references to this local record, so they may fire only while
    // build() is running. That holds because build() is called here directly and its result is
    // stored before the record is returned.
    WordListRun run;
    Progress progress;
    // The default null pointer stands for a build that nobody can stop. A flag that is passed in
    // must outlive the call, since only its address is kept.
    progress.cancel = cancel;
    progress.onValue = [&run](int v) { run.progress << v; };
    WordListCreatorEvents events;
    events.onWarning = [&run](const QString &m) { run.warnings << m; };
    events.onWarningScroll = [&run](const QString &m, const QString &d) { run.scrolled.append({m, d}); };
    run.report = build(progress, events);
    return run;
}

WordListRun buildSimple(const QTemporaryDir &dir, const QString &list, const QString &name = QStringLiteral("wl"),
                        bool strict = true, const std::atomic_bool *cancel = nullptr)
{
    // The corpus goes to out/<name>.db inside the test's folder. Tests that build more than once
    // in one folder pass different names, so that one build does not replace the corpus of
    // another.
    SimpleWordListParams p;
    p.db_name = name + QStringLiteral(".db");
    p.save_to_path = dir.filePath(QStringLiteral("out"));
    p.wordlist_path = list;
    p.strict_decoding = strict;
    // Capturing `p` by reference is sound because collect() runs the lambda before it returns.
    return collect(
        [&](Progress &progress, const WordListCreatorEvents &events) {
            return run_simple_word_list_creator(p, progress, events);
        },
        cancel);
}

WordListRun buildComplex(const QTemporaryDir &dir, const QString &corpusInfo, const QString &listInfo,
                         const QString &list)
{
    // The output is always out/adv.db, so a test that calls this twice targets the same file. Each
    // of the three inputs has its own path and may use its own delimiter.
    ComplexWordListParams p;
    p.db_name = QStringLiteral("adv.db");
    p.save_to_path = dir.filePath(QStringLiteral("out"));
    p.corpus_info_path = corpusInfo;
    p.wordlist_info_path = listInfo;
    p.wordlist_path = list;
    return collect([&](Progress &progress, const WordListCreatorEvents &events) {
        return run_complex_word_list_creator(p, progress, events);
    });
}

// "name TYPE" of every column of a table, in order.
QStringList schemaOf(const QString &db, const QString &table)
{
    QStringList out;
    // Each row comes back as name|type|notnull|default. So "range|INTEGER|0|1" is a nullable
    // integer with default 1, and "freq|INTEGER|1|" is NOT NULL with no default. The name notnull
    // is quoted because it is also an SQLite keyword.
    for (const QString &row : rows(db, QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM "
                                                      "pragma_table_info('%1')")
                                           .arg(table)
                                           .toUtf8()
                                           .constData()))
        out << row;
    return out;
}

QStringList wordlistRows(const QString &db)
{
    // Ordering by rowid gives the rows in the order they were inserted, which the tests compare
    // with the line order of the list file.
    return rows(db, "SELECT type, pos, headword, freq, range FROM wordlist ORDER BY rowid");
}

// The files of a folder, hidden ones included (a temporary file left behind shows here).
QStringList filesIn(const QString &folder)
{
    // Sorting by name keeps the comparison independent of the order in which the file system
    // returns the entries.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// The header mixes case and uses the alternative names Frequency and Doc_Freq, which must arrive
// as freq and range. Note is not a recognised name, so it is kept as an extra text column in lower
// case.
TEST(WordListCreator, SimpleListStoresRecognisedColumnsAndDerivedDescriptions)
{
    QTemporaryDir dir;
    const QString list = writeFile(dir, "list.csv", "Type,Frequency,Doc_Freq,Note\nthe,120,4,x\nsea,30,3,\n");
    const WordListRun run = buildSimple(dir, list);
    // An ASSERT rather than an EXPECT, because the next line reads through the result and must not
    // run on a failed build.
    ASSERT_TRUE(run.report) << run.report.errorText().toStdString();
    const QString db = run.report->db_path;
    EXPECT_EQ(db, QFileInfo(dir.filePath("out/wl.db")).absoluteFilePath());
    EXPECT_TRUE(run.warnings.isEmpty() && run.scrolled.isEmpty());

    // The columns pos and headword exist although the list has neither; their default '' fills
    // them. The extra column is NOT NULL without a default, so it depends on the file giving a
    // field, even an empty one, in every row.
    EXPECT_EQ(text(schemaOf(db, "wordlist")), text({"type|TEXT|1|", "pos|TEXT|0|''", "headword|TEXT|0|''",
                                                    "freq|INTEGER|1|", "range|INTEGER|0|1", "note|TEXT|1|"}));
    EXPECT_EQ(text(schemaOf(db, "wordlist_info")),
              text({"search_with_case|INTEGER|1|", "type_count|INTEGER|1|", "token_count|INTEGER|1|",
                    "file_count|INTEGER|1|", "is_imported|INTEGER|0|1", "list_type|TEXT|0|'type'"}));
    EXPECT_EQ(text(schemaOf(db, "corpus_info")),
              text({"type_count|INTEGER|1|", "token_count|INTEGER|1|", "full_name|TEXT|0|'my_wordist_corpus'",
                    "short_name|TEXT|0|'my_wordist_corpus'", "encoding|TEXT|0|'utf-8-sig'",
                    "indexer_type|TEXT|0|'type_pos_headword'", "format|TEXT|0|'word_list'", "file_count|INTEGER|0|1"}));
    // The empty last field of the "sea" line is stored as an empty text. typeof shows that the
    // counts went in as integers and not as the text read from the file.
    EXPECT_EQ(text(rows(db, "SELECT type, pos, headword, freq, range, note, typeof(freq) FROM wordlist")),
              "the|||120|4|x|integer\nsea|||30|3||integer");
    // The values are derived from the rows: 2 types, 120 + 30 = 150 tokens, and a file count of 4,
    // the largest range. Case is 0, the imported flag is 1, and the list type is "type" because
    // neither pos nor headword is present.
    EXPECT_EQ(text(rows(db, "SELECT * FROM wordlist_info")), "0|2|150|4|1|type");
    // Both names come from the database name without its ".db", and the indexer type is "type"
    // instead of the column's default "type_pos_headword".
    EXPECT_EQ(text(rows(db, "SELECT * FROM corpus_info")), "2|150|wl|wl|utf-8-sig|type|word_list|4");
    EXPECT_EQ(filesIn(dir.filePath("out")), QStringList{"wl.db"});
}

TEST(WordListCreator, ListTypeAndIndexerTypeFollowTheColumnsPresent)
{
    struct Case {
        const char *header, *row, *listType, *indexerType;
        QStringList listTypes; // what the tools derive from indexer_type
    };
    // The list type has a fixed order, while the indexer type follows the header. "headword, type,
    // freq" gives the list type "type+headword" but the indexer type "headword_type"; freq takes
    // no part in either name.
    const std::vector<Case> cases = {
        {"type\tpos\tfreq", "run\tVB\t3", "type+pos", "type_pos", {"type", "type+pos", "pos"}},
        {"headword\ttype\tfreq",
         "go\twent\t3",
         "type+headword",
         "headword_type",
         {"type", "type+headword", "headword"}},
        {"freq\tpos\theadword\ttype", "3\tVB\tgo\twent", "type+pos+headword", "pos_headword_type",
         create_list_types("type_pos_headword")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.header);
        QTemporaryDir dir;
        const QString list = writeFile(dir, "list.tsv", QByteArray(c.header) + '\n' + QByteArray(c.row) + '\n');
        const WordListRun run = buildSimple(dir, list);
        ASSERT_TRUE(run.report) << run.report.errorText().toStdString();
        EXPECT_EQ(text(rows(run.report->db_path, "SELECT list_type FROM wordlist_info")), c.listType);
        EXPECT_EQ(text(rows(run.report->db_path, "SELECT indexer_type FROM corpus_info")), c.indexerType);
        // The indexer type must be one that create_list_types understands in whatever order the
        // header gave it. The last case expects "pos_headword_type" to offer the same list types
        // as "type_pos_headword".
        EXPECT_EQ(create_list_types(c.indexerType), c.listTypes);
    }
}

// Each file gives the same three entries.
TEST(WordListCreator, ListFilesOfEveryDialectGiveTheSameRows)
{
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    // The form "a, b" holds a comma, so it is quoted in the comma files and bare in the others.
    // The cases also vary line ends, a byte order mark, a missing final line break, blank lines,
    // padding around fields, grouped digits and alternative column names.
    const std::vector<Case> cases = {
        {"comma.csv", "type,freq,range\nthe,1200,4\nsea,30,3\n\"a, b\",2,1\n"},
        {"tab.tsv", "type\tfreq\trange\nthe\t1200\t4\nsea\t30\t3\na, b\t2\t1\n"},
        {"tab.txt", "type\tfreq\trange\r\nthe\t1200\t4\r\nsea\t30\t3\r\na, b\t2\t1\r\n"},
        {"semicolon.csv", "type;freq;range\nthe;1200;4\nsea;30;3\na, b;2;1\n"},
        {"bar.txt", "type|freq|range\nthe|1200|4\nsea|30|3\na, b|2|1\n"},
        {"bom-crlf.csv", "\xEF\xBB\xBFtype,freq,range\r\nthe,1200,4\r\n\r\nsea,30,3\r\n\"a, b\",2,1"},
        {"cr-only.csv", "type,freq,range\rthe,1200,4\rsea,30,3\r\"a, b\",2,1\r"},
        {"quoted.csv", "\"type\",\"freq\",\"range\"\n\"the\",\"1,200\",\"4\"\n\"sea\",\"30\",\"3\"\n\"a, b\",2,1\n"},
        {"thousands.tsv", "type\tfreq\trange\nthe\t1 200\t4\nsea\t30\t3\na, b\t2\t1\n"},
        {"blanks.csv", "  type , freq , range \n\n the , 1200 , 4 \n   \nsea,30,3\n\"a, b\",2,1\n\n"},
        {"renamed.csv", "TYPE,Frequency,doc_frequency\nthe,1200,4\nsea,30,3\n\"a, b\",2,1\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const WordListRun run = buildSimple(dir, writeFile(dir, c.name, c.bytes));
        ASSERT_TRUE(run.report) << run.report.errorText().toStdString();
        EXPECT_EQ(text(wordlistRows(run.report->db_path)), "the|||1200|4\nsea|||30|3\na, b|||2|1");
        // Three forms, 1200 + 30 + 2 = 1232 tokens and a largest range of 4. A grouped number cut
        // at its separator would change the sum.
        EXPECT_EQ(text(rows(run.report->db_path, "SELECT * FROM wordlist_info")), "0|3|1232|4|1|type");
    }
}

TEST(WordListCreator, ListsWithoutHeaderOrRangeOrQuotesReadAsTheirColumnsSay)
{
    QTemporaryDir dir;
    // No header line: two columns, the second a count, are type and freq; without a range the file count is 0.
    WordListRun run = buildSimple(dir, writeFile(dir, "plain.txt", "the\t12\nsea\t3\n"));
    ASSERT_TRUE(run.report) << run.report.errorText().toStdString();
    // The stored range is 1 for both rows, which is the column's default. The file count checked
    // next is still 0, so it does not come from that default.
    EXPECT_EQ(text(wordlistRows(run.report->db_path)), "the|||12|1\nsea|||3|1");
    EXPECT_EQ(text(rows(run.report->db_path, "SELECT type_count, token_count, file_count FROM corpus_info")), "2|15|0");
    EXPECT_EQ(text(rows(run.report->db_path, "SELECT indexer_type FROM corpus_info")), "type");

    // A tab-separated list that shows no quoted field reads a double quote as a form of its own.
    run = buildSimple(dir, writeFile(dir, "quote.tsv", "type\tfreq\n\"\t7\nsay\"\t1\n"), "q");
    ASSERT_TRUE(run.report) << run.report.errorText().toStdString();
    EXPECT_EQ(text(rows(run.report->db_path, "SELECT type, freq FROM wordlist")), "\"|7\nsay\"|1");

    // A quoted comma-separated field may hold the delimiter, doubled quotes and a line break is refused as a form.
    run = buildSimple(dir, writeFile(dir, "inner.csv", "type,freq\n\"say \"\"hi\"\", Jo\",4\n"), "i");
    ASSERT_TRUE(run.report) << run.report.errorText().toStdString();
    // The outer quotes are removed, each doubled quote becomes one, and the comma inside stays
    // part of the form: "say ""hi"", Jo" is stored as say "hi", Jo.
    EXPECT_EQ(text(rows(run.report->db_path, "SELECT type, freq FROM wordlist")), "say \"hi\", Jo|4");
}

// Each bad file is refused with its file and line, through the one scrolling warning; nothing is written.
TEST(WordListCreator, BadListsAreRefusedNamingFileAndLineAndLeaveTheCorpusAsItWas)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QString problem; // after "<path>, line N: " or "<path>: "
    };
    // Some cases show which check speaks first. An unquoted 1,234 is cut at its comma, so it is
    // reported as a line of 3 fields and not as a bad number. "freq" and "Frequency" are the same
    // column, hence named twice, while "count" is no substitute for freq. A file with just a byte
    // order mark and blank lines counts as empty.
    const std::vector<Case> cases = {
        {"empty.csv", "", ": the file is empty."},
        {"bom-only.csv", "\xEF\xBB\xBF\n\n", ": the file is empty."},
        {"header-only.csv", "type,freq\n", ": the file holds no rows below its header line."},
        {"word.csv", "type,freq\nthe,many\n", ", line 2: \"freq\" must be a whole number of 0 or more, not \"many\"."},
        {"decimal.csv", "type,freq\nthe,\"1.5\"\n",
         ", line 2: \"freq\" must be a whole number of 0 or more, not \"1.5\"."},
        {"negative.tsv", "type\tfreq\nthe\t-3\n",
         ", line 2: \"freq\" must be a whole number of 0 or more, not \"-3\"."},
        {"badgroup.csv", "type,freq\nthe,\"12,34\"\n",
         ", line 2: \"freq\" must be a whole number of 0 or more, not \"12,34\"."},
        {"unquoted-thousands.csv", "type,freq\nsea,3\nthe,1,234\n",
         ", line 3: the line has 3 field(s) where the first line has 2."},
        {"short.tsv", "type\tfreq\trange\nthe\t3\t1\nsea\t4\n",
         ", line 3: the line has 2 field(s) where the first line has 3."},
        {"empty-type.csv", "type,freq\n\"\",3\n", ", line 2: \"type\" is empty."},
        {"range.csv", "type,freq,range\nthe,3,some\n",
         ", line 2: \"range\" must be a whole number of 0 or more, not \"some\"."},
        {"duplicate.tsv", "type\tfreq\nthe\t3\nsea\t2\nthe\t5\n",
         ", line 4: the row repeats line 2 (type \"the\"); each form may be listed once."},
        {"no-freq.csv", "type,count\nthe,3\n",
         ", line 1: the first line must name the columns, among them \"type\" and \"freq\" (or \"frequency\"); it "
         "reads: type, count."},
        {"twice.csv", "type,freq,Frequency\nthe,3,3\n", ", line 1: the column \"freq\" is named twice."},
        {"unnamed.csv", "type,freq,\nthe,3,\n", ", line 1: column 3 of the header line has no name."},
        {"line-break.csv", "type,freq\n\"the\nsea\",3\n",
         ", line 2: \"type\" holds a line break (is a double quote left open?)."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString list = writeFile(dir, c.name, c.bytes);
        ASSERT_TRUE(QDir().mkpath(dir.filePath("out")));
        // This content is not a database; the test needs only bytes it can recognise. It has the
        // name the build will target, so a build that wrote to its destination before checking the
        // list would show up below.
        const QString existing = writeFile(dir, "out/wl.db", "the corpus that was there");
        const WordListRun run = buildSimple(dir, list);
        ASSERT_FALSE(run.report);
        EXPECT_EQ(run.report.error().code, ErrorCode::FileDamaged);
        // Exactly one warning is required, however the problem was found, and the ASSERT also
        // protects the access to element 0 that follows.
        ASSERT_EQ(run.scrolled.size(), 1);
        EXPECT_EQ(run.scrolled[0].first, kWordListErrorsMessage);
        EXPECT_EQ(run.scrolled[0].second.toStdString(), (QDir::toNativeSeparators(list) + c.problem).toStdString());
        EXPECT_TRUE(run.warnings.isEmpty());
        EXPECT_EQ(readBytes(existing), "the corpus that was there");
        // A single entry shows that the failed build left no temporary file beside the old corpus.
        EXPECT_EQ(filesIn(dir.filePath("out")), QStringList{"wl.db"});
    }
}

TEST(WordListCreator, ReadFailuresNameTheFileAndTheLine)
{
    QTemporaryDir dir;
    struct Case {
        QString path;
        QString details;
    };
    // The literal is split after \xFF because "a" is a hexadecimal digit: written together, \xFFa
    // would be read as one longer escape instead of the byte 0xff followed by the letter.
    const QString badUtf8 = writeFile(dir, "bad.csv",
                                      "type,freq\nthe,3\ns\xFF"
                                      "a,2\n");
    const QString open = writeFile(dir, "open.csv", "type,freq\nthe,3\n\"sea,2\nship,1\n");
    const QString stray = writeFile(dir, "stray.csv", "type,freq\nthe,3\n\"sea\"x,2\n");
    const QString longField =
        writeFile(dir, "long.csv", "type,freq\nthe,3\n\"sea,2\n" + QByteArray("ship,1\n").repeated(200000));
    const QString wide = writeFile(dir, "wide.csv", "type,freq\nthe,3\n" + QByteArray("x,").repeated(20000) + "\n");
    const std::vector<Case> cases = {
        {dir.filePath("missing.csv"), "No such file: " + dir.filePath("missing.csv")},
        {badUtf8, "line 3: the text is not UTF-8 (it holds the byte 0xff)."},
        {open, "line 3: a field's opening double quote is never closed."},
        {stray,
         "line 3: a double quote is out of place: a field that holds double quotes must be enclosed in them, "
         "each inner one doubled."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const WordListRun run = buildSimple(dir, c.path);
        ASSERT_FALSE(run.report);
        ASSERT_EQ(run.scrolled.size(), 1);
        // A file that cannot be read gets a different text from one with bad rows: a fixed
        // introduction, the path on a line of its own, and then the cause. The line number
        // therefore stands in the cause and not after the path.
        EXPECT_EQ(run.scrolled[0].second.toStdString(),
                  ("The following word list file could not be read.\n" + QDir::toNativeSeparators(c.path)
                   + "\nSee the error report below.\n" + c.details)
                      .toStdString());
    }
    // Without strict decoding the undecodable byte is dropped.
    const WordListRun lenient = buildSimple(dir, badUtf8, QStringLiteral("lenient"), false);
    ASSERT_TRUE(lenient.report) << lenient.report.errorText().toStdString();
    // With the byte 0xff dropped, the third line reads "sa,2". The row is kept with the shortened
    // form, where the strict run above refused the whole file.
    EXPECT_EQ(text(rows(lenient.report->db_path, "SELECT type, freq FROM wordlist")), "the|3\nsa|2");
}

TEST(WordListCreator, RepeatedRowsAreFoundByTheirWholeKeyInLineOrder)
{
    QTemporaryDir dir;
    // the/DT and the/NN differ; sea/NN comes three times, ship/NN twice, The/DT once (case counts).
    const QString list = writeFile(dir, "rep.tsv",
                                   "type\tpos\tfreq\nthe\tDT\t9\nsea\tNN\t3\nthe\tNN\t1\nship\tNN\t2\n"
                                   "sea\tNN\t4\nThe\tDT\t2\nship\tNN\t1\nsea\tNN\t5\n");
    const WordListRun run = buildSimple(dir, list);
    ASSERT_EQ(run.scrolled.size(), 1);
    const QString file = QDir::toNativeSeparators(list);
    EXPECT_EQ(run.scrolled[0].second.toStdString(),
              (file
               + ", line 9: the row repeats line 3 (type \"sea\", pos \"NN\"), 3 rows in all; each form may be "
                 "listed once.\n\n"
               + file + ", line 8: the row repeats line 5 (type \"ship\", pos \"NN\"); each form may be listed once.")
                  .toStdString());

    // More than ten repeated forms: ten are listed.
    QByteArray bytes = "type\tfreq\n";
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 12; ++i)
            bytes += "w" + QByteArray::number(i) + "\t1\n";
    const WordListRun many = buildSimple(dir, writeFile(dir, "many.tsv", bytes), QStringLiteral("many"));
    ASSERT_EQ(many.scrolled.size(), 1);
    const QStringList entries = many.scrolled[0].second.split("\n\n");
    // Ten entries and one closing paragraph. The closing text gives no number of further repeats,
    // unlike the one for bad lines.
    ASSERT_EQ(entries.size(), 11);
    EXPECT_TRUE(entries[0].endsWith(", line 14: the row repeats line 2 (type \"w0\"); each form may be listed once."));
    EXPECT_TRUE(entries[10].endsWith(": more rows repeat an earlier row."));
}

TEST(WordListCreator, ManyBadLinesAreListedUpToTenAndCounted)
{
    QTemporaryDir dir;
    QByteArray bytes = "type,freq\n";
    for (int i = 0; i < 25; ++i)
        bytes += "w" + QByteArray::number(i) + ",x\n";
    const QString list = writeFile(dir, "many.csv", bytes);
    const WordListRun run = buildSimple(dir, list);
    ASSERT_EQ(run.scrolled.size(), 1);
    const QStringList entries = run.scrolled[0].second.split("\n\n");
    ASSERT_EQ(entries.size(), 11);
    EXPECT_TRUE(entries[0].endsWith(", line 2: \"freq\" must be a whole number of 0 or more, not \"x\"."));
    EXPECT_TRUE(entries[9].contains(", line 11: "));
    EXPECT_EQ(entries[10], QDir::toNativeSeparators(list) + ": 15 more line(s) have errors.");
}

TEST(WordListCreator, ProgressOfBothBuildsAndStop)
{
    QTemporaryDir dir;
    const QString list = writeFile(dir, "list.csv", "type,freq\nthe,3\n");
    const WordListRun simple = buildSimple(dir, list);
    ASSERT_TRUE(simple.report);
    // These are the steps of a list this short; a long list adds values in between while it is
    // being read. The exact sequence also shows that no value is reported twice or out of order.
    EXPECT_EQ(simple.progress, QList<int>({0, 20, 40, 60, 80, 100}));

    const QString corpusInfo = writeFile(dir, "ci.csv", "type_count,token_count\n1,3\n");
    const QString listInfo = writeFile(dir, "li.csv", "search_with_case,type_count,token_count,file_count\n0,1,3,1\n");
    const WordListRun complex = buildComplex(dir, corpusInfo, listInfo, list);
    ASSERT_TRUE(complex.report) << complex.report.errorText().toStdString();
    // The advanced build moves in thirds rather than fifths, and it too must start at 0 and end at
    // 100.
    EXPECT_EQ(complex.progress, QList<int>({0, 33, 66, 100}));

    // Stop: no warning, no file, and the corpus that was there stays.
    const QString existing = writeFile(dir, "out/stop.db", "kept");
    // Stop is already set when the build starts, so the outcome does not depend on timing.
    const std::atomic_bool cancel{true};
    const WordListRun stopped =
        buildSimple(dir, writeFile(dir, "big.csv", QByteArray("type,freq\n") + QByteArray("w,1\n").repeated(5000)),
                    QStringLiteral("stop"), true, &cancel);
    // The 5000 rows are all the same form, so a build that went on to check them would report
    // repeats. The empty warnings below show that a stopped build says nothing about the file's
    // contents.
    ASSERT_FALSE(stopped.report);
    EXPECT_EQ(stopped.report.error().code, ErrorCode::Cancelled);
    EXPECT_TRUE(stopped.warnings.isEmpty() && stopped.scrolled.isEmpty());
    EXPECT_EQ(readBytes(existing), "kept");
    // The folder also holds the corpora of the two earlier builds, so the test looks for the
    // temporary suffix instead of comparing the whole listing.
    EXPECT_FALSE(filesIn(dir.filePath("out")).join(' ').contains(".part"));
}

TEST(WordListCreator, AdvancedBuildTakesTheThreeFilesWithTheirOwnColumns)
{
    QTemporaryDir dir;
    const QString corpusInfo = writeFile(dir, "corpus_info.csv",
                                         "full_name,Type_Count,token_count,source,format\n"
                                         "Sea texts,3,45,archive,raw_files\nignored,0,0,x,y\n");
    const QString listInfo = writeFile(dir, "wordlist_info.tsv",
                                       "search_with_case\ttype_count\ttoken_count\tfile_count\tlist_type\tnote\n"
                                       "True\t3\t45\t7\ttype+pos\tcounted by hand\n");
    const QString list = writeFile(dir, "wordlist.csv",
                                   "type,pos,freq,doc_freq,gloss\nsea,NN,30,5,water\nship,NN,10,4,boat\n"
                                   "sail,VB,5,2,go\n");
    const WordListRun run = buildComplex(dir, corpusInfo, listInfo, list);
    ASSERT_TRUE(run.report) << run.report.errorText().toStdString();
    const QString db = run.report->db_path;
    EXPECT_EQ(text(schemaOf(db, "corpus_info")),
              text({"type_count|INTEGER|1|", "token_count|INTEGER|1|", "full_name|TEXT|0|'my_wordist_corpus'",
                    "short_name|TEXT|0|'my_wordist_corpus'", "encoding|TEXT|0|'utf-8-sig'",
                    "indexer_type|TEXT|0|'type_pos_headword'", "format|TEXT|0|'word_list'", "file_count|INTEGER|0|1",
                    "source|TEXT|1|"}));
    // Only the first data row is stored; the "ignored" row is not. Fields absent from the file
    // take the column defaults and are not worked out from the list: the short name, the indexer
    // type, and a file count of 1 although the list description says 7. The format is "word_list"
    // even though the file gives "raw_files".
    EXPECT_EQ(text(rows(db, "SELECT * FROM corpus_info")),
              "3|45|Sea texts|my_wordist_corpus|utf-8-sig|type_pos_headword|word_list|1|archive");
    EXPECT_EQ(text(schemaOf(db, "wordlist_info")),
              text({"search_with_case|INTEGER|1|", "type_count|INTEGER|1|", "token_count|INTEGER|1|",
                    "file_count|INTEGER|1|", "is_imported|INTEGER|0|1", "list_type|TEXT|0|'type'", "note|TEXT|1|"}));
    // "True" is stored as 1. The imported flag is not in the file and comes from its default,
    // while the list type is taken as the file gives it.
    EXPECT_EQ(text(rows(db, "SELECT * FROM wordlist_info")), "1|3|45|7|1|type+pos|counted by hand");
    // Here the required columns type and freq come first, then the optional ones, then the extras.
    // A simple build orders them type, pos, headword, freq, range, so a SELECT * gives a different
    // order for the two kinds of corpus.
    EXPECT_EQ(text(schemaOf(db, "wordlist")), text({"type|TEXT|1|", "freq|INTEGER|1|", "pos|TEXT|0|''",
                                                    "headword|TEXT|0|''", "range|INTEGER|0|1", "gloss|TEXT|1|"}));
    EXPECT_EQ(text(rows(db, "SELECT * FROM wordlist")), "sea|30|NN||5|water\nship|10|NN||4|boat\nsail|5|VB||2|go");
}

TEST(WordListCreator, AdvancedBuildReportsTheProblemsOfAllThreeFiles)
{
    QTemporaryDir dir;
    const QString corpusInfo = writeFile(dir, "ci.csv", "full_name,type_count\nx,3\n");
    const QString listInfo =
        writeFile(dir, "li.csv", "search_with_case,type_count,token_count,file_count\nmaybe,1,3,1\n");
    const QString list = writeFile(dir, "wl.csv", "type,freq\nthe,3\nthe,4\n");
    const WordListRun run = buildComplex(dir, corpusInfo, listInfo, list);
    ASSERT_FALSE(run.report);
    ASSERT_EQ(run.scrolled.size(), 1);
    const QStringList entries = run.scrolled[0].second.split("\n\n");
    // The list repeats "the" as well, but there is no third entry: problems of the two description
    // files are collected together, and the list's own rows are not reported until those are
    // right.
    ASSERT_EQ(entries.size(), 2) << run.scrolled[0].second.toStdString();
    EXPECT_EQ(entries[0], QDir::toNativeSeparators(corpusInfo)
                              + ", line 1: the header line must name the column(s) \"token_count\"; it reads: "
                                "full_name, type_count.");
    EXPECT_EQ(entries[1], QDir::toNativeSeparators(listInfo)
                              + ", line 2: \"search_with_case\" must be 0 or 1 (False or True), not \"maybe\".");
    // The list itself is checked too, once the descriptions are right.
    const QString goodInfo = writeFile(dir, "ci2.csv", "type_count,token_count\n1,3\n");
    const QString goodListInfo =
        writeFile(dir, "li2.csv", "search_with_case,type_count,token_count,file_count\n0,1,3,1\n");
    const WordListRun again = buildComplex(dir, goodInfo, goodListInfo, list);
    ASSERT_EQ(again.scrolled.size(), 1);
    EXPECT_EQ(again.scrolled[0].second, QDir::toNativeSeparators(list)
                                            + ", line 3: the row repeats line 2 (type \"the\"); each form may be "
                                              "listed once.");
    // Neither of the two refused builds may leave a database under the name they share.
    EXPECT_FALSE(QFile::exists(dir.filePath("out/adv.db")));
}

TEST(WordListCreator, DialectDetectionPrefersTheConsistentDelimiter)
{
    struct Case {
        const char *sample, *path;
        char delimiter;
        bool quoting;
    };
    // The delimiter that cuts every line into the same number of fields wins over the file's
    // extension, so a .txt with commas is comma-separated. In "the;1,5" the comma cuts only the
    // second line, which leaves the semicolon. A tab-separated sample has quoting only when a
    // field is quoted; the comma and semicolon samples always have it. With no delimiter at all, a
    // .csv falls back to the comma.
    const std::vector<Case> cases = {
        {"type,freq\nthe,3\n", "a.txt", ',', true},         {"type\tfreq\nthe\t3\n", "a.csv", '\t', false},
        {"type\tfreq\n\"the\"\t3\n", "a.tsv", '\t', true},  {"type;freq\nthe;1,5\n", "a.csv", ';', true},
        {"the\t1,234\nsea\t2,000\n", "a.tsv", '\t', false}, // both cut every line in two: the file type decides
        {"the\t1,234\nsea\t2,000\n", "a.csv", ',', true},   {"single\ncolumn\n", "a.csv", ',', true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sample);
        // The path serves as a name only: the sample is passed as text, and the test creates no
        // such file.
        const ListDialect d = detect_list_dialect(QString::fromUtf8(c.sample), c.path);
        EXPECT_EQ(d.delimiter, c.delimiter);
        EXPECT_EQ(d.quoting, c.quoting);
    }
}

TEST(WordListCreator, WholeNumbersWithThousandsSeparators)
{
    // Groups after the first must have exactly three digits and share one separator, so "1,234
    // 567" is refused. Signs, decimals and exponents are refused too. The bytes C2 A0 are a
    // no-break space in UTF-8, and the literal is split so that the digits after it are not read
    // into the escape. The last two values are the largest qint64 and one more, which must fail
    // instead of wrapping round.
    const std::vector<std::pair<const char *, std::optional<qint64>>> cases = {
        {"0", 0},
        {"007", 7},
        {"1234", 1234},
        {"1,234", 1234},
        {"1,234,567", 1234567},
        {"1 234", 1234},
        {"1'234", 1234},
        {"1\xC2\xA0"
         "234",
         1234},
        {" 12 ", 12},
        {"12,34", std::nullopt},
        {"1,2345", std::nullopt},
        {"1,234 567", std::nullopt},
        {"1.5", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"", std::nullopt},
        {"1e3", std::nullopt},
        {",123", std::nullopt},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"9223372036854775808", std::nullopt},
    };
    for (const auto &[input, expected] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(parse_count(input), expected);
    }
}

TEST(WordListCreator, PreviewShowsTheColumnsAsTheyWillBeStoredAndTheFirstProblem)
{
    QTemporaryDir dir;
    WordListFilePreview p = preview_word_list_file(writeFile(dir, "a.csv", "Type,Frequency,extra\nthe,3,x\nsea,y,z\n"),
                                                   WordListTable::SimpleList, true, 5);
    EXPECT_EQ(p.dialect, "comma-separated, fields may be in double quotes");
    EXPECT_TRUE(p.hasHeader);
    EXPECT_EQ(p.columns, QStringList({"type", "freq", "extra"}));
    // The row with the bad count is still shown as it was read; a preview reports a problem
    // without hiding the line that causes it.
    EXPECT_EQ(p.rows, QList<QStringList>({{"the", "3", "x"}, {"sea", "y", "z"}}));
    // The text starts at the line number, without the path that the build's report puts in front.
    EXPECT_EQ(p.problem, "line 3: \"freq\" must be a whole number of 0 or more, not \"y\".");

    p = preview_word_list_file(writeFile(dir, "b.txt", "the\t3\nsea\t4\nship\t5\n"), WordListTable::SimpleList, true,
                               2);
    EXPECT_FALSE(p.hasHeader);
    EXPECT_EQ(p.columns, QStringList({"type", "freq"}));
    // The limit of 2 cuts off the third row. Since there is no header line, the first line counts
    // as data and is among the two.
    EXPECT_EQ(p.rows, QList<QStringList>({{"the", "3"}, {"sea", "4"}}));
    EXPECT_TRUE(p.problem.isEmpty());

    // The preview reads a few MiB at most: a first line longer than that is not read to its end.
    p = preview_word_list_file(writeFile(dir, "wide.csv", (QByteArray(1000, 'x') + ',').repeated(5000) + "\n"),
                               WordListTable::SimpleList, true, 5);
    // The line is 1001 × 5000 = 5,005,000 bytes long, more than the 4,194,304 bytes of 4 MiB, so
    // its line break lies beyond what the preview reads.
    EXPECT_EQ(p.problem, "The first 4 MiB of the file hold no complete line.");

    p = preview_word_list_file(writeFile(dir, "c.csv", "full_name\nx\n"), WordListTable::CorpusInfo, true, 5);
    // All missing required columns are named in one message, so they can be added in one go.
    EXPECT_EQ(p.problem,
              "line 1: the header line must name the column(s) \"type_count\", \"token_count\"; it "
              "reads: full_name.");
}

// A list of a million rows streams through in blocks: every row stored, the sum right, a late bad row named by line.
TEST(WordListCreator, AMillionRowsAreStoredAndALateBadRowIsFoundByItsLine)
{
    QTemporaryDir dir;
    const int n = 1000000;
    QByteArray bytes = "type\tpos\tfreq\trange\n";
    // A row takes at most 19 bytes: 3 for the w and the two-byte é, 6 digits, 4 for the tag and
    // its tabs, 3 for the frequency and 3 for the end. Reserving 22 each avoids growing the buffer
    // again and again.
    bytes.reserve(n * 22);
    for (int i = 0; i < n; ++i)
        bytes += "w\xC3\xA9" + QByteArray::number(i) + "\tNN\t" + QByteArray::number(i % 100 + 1) + "\t1\n";
    const WordListRun run = buildSimple(dir, writeFile(dir, "huge.tsv", bytes));
    ASSERT_TRUE(run.report) << run.report.errorText().toStdString();
    EXPECT_EQ(run.report->rows, n);
    // The frequencies run from 1 to 100 and start over, which adds up to 5050 per hundred rows;
    // 10,000 such rounds give 50,500,000.
    EXPECT_EQ(text(rows(run.report->db_path, "SELECT type_count, token_count, file_count FROM corpus_info")),
              "1000000|50500000|1");
    EXPECT_EQ(text(rows(run.report->db_path, "SELECT type FROM wordlist WHERE rowid = 1000000")), "w\u00e9999999");
    // A short list gives six values, so more than six means that some were sent during the
    // reading.
    EXPECT_GT(run.progress.size(), 6); // the reading reports as it goes

    bytes.replace(
        "w\xC3\xA9"
        "999998\tNN\t99",
        "w\xC3\xA9"
        "999998\tNN\tx9");
    const WordListRun bad = buildSimple(dir, writeFile(dir, "huge-bad.tsv", bytes), QStringLiteral("bad"));
    ASSERT_EQ(bad.scrolled.size(), 1);
    EXPECT_TRUE(
        bad.scrolled[0].second.endsWith(", line 1000000: \"freq\" must be a whole number of 0 or more, not "
                                        "\"x9\"."))
        << bad.scrolled[0].second.toStdString();
}
