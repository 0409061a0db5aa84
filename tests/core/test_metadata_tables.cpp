// Metadata tables of a build: names, columns and types from the files; bad files left out whole with a message.
#include "corpus_fixture.h"

#include "creator/metadata_tables.h"

using namespace corpus_fixture;

namespace {

// One string per result lets a single comparison cover all rows and their order, and a mismatch
// prints whole. A line break inside a value looks like a row break here, as in the "hats" title of
// the works.2020 check.
std::string lines(const QStringList &l) { return l.join(QLatin1Char('\n')).toStdString(); }

// Builds a corpus from one short text plus the given metadata files, in the order given. The order
// matters to callers: the reported errors follow it, and of two files with the same stem the
// earlier one keeps the table.
BuildRun buildWithMetadata(const QTemporaryDir &dir, const QStringList &metadata, bool strict = true)
{
    const QString text = dir.filePath("text.txt");
    // A text.txt that already stands in the directory is kept, so a test may put its own text
    // there before the call.
    if (!QFile::exists(text))
        writeFile(dir, "text.txt", "The cat sat on the mat.");
    CorpusCreatorParams p = params(dir, {text});
    p.metadata_files = metadata;
    p.strict_decoding = strict;
    return build(p);
}

// Indexes are left out by the type filter. SQLite compares names byte by byte here, so a
// capitalised table name would come before all the lower-case ones in the expected lists.
QStringList tableNames(const QString &db)
{
    return rows(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
}

} // namespace

TEST(MetadataTables, ATablePerFileNamedAfterItsStemWithColumnsTypedByTheFirstRow)
{
    QTemporaryDir dir;
    // The first data row settles the types: 0 and 1999 read as whole numbers and give INTEGER,
    // Smith gives TEXT.
    const QString authors = writeFile(dir, "authors.tsv", "doc_id\tauthor\tyear\n0\tSmith\t1999\n");
    // Standard quoting: a comma, a doubled quote and a line break inside quoted values; a short row and an empty
    // value give NULL; a blank line is skipped; the stem keeps its inner dots.
    const QString works = writeFile(dir, "works.2020.CSV",
                                    "\xEF\xBB\xBF doc_id , title,score,note\r\n"
                                    "0,\"Cats, \"\"mats\"\" and\nhats\",2.5,x\r\n"
                                    "\n"
                                    "1,Dogs,3,\n"
                                    "2,Birds\n");
    const BuildRun run = buildWithMetadata(dir, {authors, works});
    ASSERT_TRUE(run.report) << run.report.errorText().toStdString();
    const QString db = run.report->db_path;
    EXPECT_TRUE(run.warnings.isEmpty());
    EXPECT_TRUE(run.report->metadata_errors.isEmpty());
    EXPECT_EQ(lines(rows(db, "SELECT name, type FROM pragma_table_info('authors') ORDER BY cid")),
              "doc_id|INTEGER\nauthor|TEXT\nyear|INTEGER");
    EXPECT_EQ(lines(rows(db, "SELECT doc_id, author, year, typeof(year) FROM authors")), "0|Smith|1999|integer");
    // The expected names also show that the byte order mark and the blanks around " doc_id " and "
    // title" do not become part of the column names.
    EXPECT_EQ(lines(rows(db, "SELECT name, type FROM pragma_table_info('works.2020') ORDER BY cid")),
              "doc_id|INTEGER\ntitle|TEXT\nscore|REAL\nnote|TEXT");
    // The dot makes the double quotes necessary: unquoted, SQL would read works.2020 as a table
    // inside a schema. The 2.5 of the first row makes score REAL, so the 3 of the second row is
    // stored as real although it prints as 3. coalesce makes a NULL note visible; the missing
    // score of the Birds row has no such help and shows as nothing between two bars, with typeof
    // giving null.
    EXPECT_EQ(lines(rows(db, "SELECT doc_id, title, score, typeof(score), coalesce(note, 'NULL') FROM \"works.2020\"")),
              "0|Cats, \"mats\" and\nhats|2.5|real|x\n1|Dogs|3|real|NULL\n2|Birds||null|NULL");
    // The tables sit beside the base tables, written before the indexes.
    EXPECT_EQ(lines(tableNames(db)), "authors\ncorpus\ncorpus_info\ndocs\nlexicon\nspans\nworks.2020");
}

// Each bad file is refused whole with a message naming the file and the line; the good files around it become
// tables, the corpus is built, and no table of a refused file exists, not even in part.
TEST(MetadataTables, BadFilesAreLeftOutWholeWithTheirFileAndLine)
{
    QTemporaryDir dir;
    struct Case {
        const char *file;
        QByteArray bytes;
        const char *message; // what the report line says after the path
    };
    const Case cases[] = {
        {"duplicate.tsv", "doc_id\tYear\tyear\n0\t1\t2\n", "Line 1: the column name \"year\" is given twice"},
        {"corpus.tsv", "doc_id\n0\n", "Error: The metadata table cannot be called \"corpus\" or \"docs\""},
        {"Docs.csv", "doc_id\n0\n", "Error: The metadata table cannot be called \"corpus\" or \"docs\""},
        {"lexicon.tsv", "doc_id\n0\n", "cannot be called \"lexicon\": the corpus keeps a table of that name."},
        {"KWIC_info.tsv", "doc_id\n0\n", "cannot be called \"KWIC_info\": the corpus keeps a table of that name."},
        {"ngram_3_stats.tsv", "doc_id\n0\n", "cannot be called \"ngram_3_stats\": the corpus keeps a table"},
        {"sqlite_stat1.tsv", "doc_id\n0\n", "cannot be called \"sqlite_stat1\": the corpus keeps a table"},
        {"a\"; DROP TABLE docs; --.tsv", "doc_id\n0\n", "its name may hold only letters, digits, blanks"},
        {"sqlcolumn.tsv", "doc_id\tyear\" INTEGER); DROP TABLE docs; --\n0\t1\n",
         "Line 1: the column name \"year\" INTEGER); DROP TABLE docs; --\" may hold only letters"},
        {"noname.csv", "doc_id,,year\n0,1,2\n", "Line 1: column 2 of the header has no name."},
        {"ragged.tsv", "doc_id\tyear\n0\t1999\n1\t2000\textra\n", "Line 3: the row has 3 values, but the header"},
        {"encoding.tsv", "doc_id\tauthor\n0\tSmith\n1\tM\xfcller\n", "Error: Line 3 cannot be read as UTF-8: "},
        {"contradicts.tsv", "doc_id\tyear\n0\t1999\n1\t2001\n2\tn/a\n",
         "Line 4: the value \"n/a\" of the column \"year\" is not a whole number, but the first data row made "
         "the column INTEGER."},
        {"contradicts_real.csv", "doc_id,score\n0,1.5\n\n1,\"high\"\n",
         "Line 4: the value \"high\" of the column \"score\" is not a number"},
        {"unclosed.csv", "doc_id,title\n0,\"open\n1,x\n", "Line 2: a value in double quotes is not closed."},
        {"header_only.tsv", "doc_id\tyear\n",
         "Error: The metadata table is incorrectly formated and cannot be "
         "processed.\nSee the error below:\nThe file has a header but no data"},
        {"empty.tsv", "", "The file has no header row."},
    };
    // The order is good, the cases, missing, last, so case i stands at files[i + 1]. The checks
    // below rely on this offset; another file put before the cases would shift it.
    QStringList files;
    const QString good = writeFile(dir, "good.tsv", "doc_id\tgenre\n0\tnews\n");
    files << good;
    for (const Case &c : cases)
        files << writeFile(dir, QString::fromUtf8(c.file), c.bytes);
    // This path is only named and no file is written for it, so opening it has to fail.
    const QString missing = dir.filePath("missing.tsv");
    files << missing;
    const QString last = writeFile(dir, "last.csv", "doc_id,rank\n0,1\n");
    files << last;

    const BuildRun run = buildWithMetadata(dir, files);
    ASSERT_TRUE(run.report) << run.report.errorText().toStdString();
    const QString db = run.report->db_path;
    EXPECT_EQ(lines(tableNames(db)), "corpus\ncorpus_info\ndocs\ngood\nlast\nlexicon\nspans");
    EXPECT_EQ(lines(rows(db, "SELECT * FROM good")), "0|news");
    EXPECT_EQ(lines(rows(db, "SELECT * FROM last")), "0|1");
    // The corpus's own docs table still lists the one text, untouched by the Docs.csv among the
    // metadata files.
    EXPECT_EQ(lines(rows(db, "SELECT doc_file_name FROM docs")), "text.txt");

    const QList<CorpusFileError> &errors = run.report->metadata_errors;
    // The extra one is the missing file. This has to be an ASSERT because the loop below indexes
    // the list by case number.
    ASSERT_EQ(errors.size(), qsizetype(std::size(cases)) + 1);
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        EXPECT_EQ(errors[i].path, files[i + 1]);
        EXPECT_TRUE(errors[i].error.contains(QString::fromUtf8(cases[i].message)))
            << cases[i].file << " gave: " << errors[i].error.toStdString();
    }
    EXPECT_EQ(errors.last().path, missing);
    EXPECT_TRUE(errors.last().error.startsWith("Error: Exception: No such file or directory"))
        << errors.last().error.toStdString();

    // One warning for the metadata files, after the build's own, with each path and its report.
    ASSERT_EQ(run.warnings.size(), 1);
    EXPECT_EQ(run.warnings[0].first, "The following metadata files could not be read.\nSee the error report below.");
    // The report text is a series of entries, each a path, a line break and its error, with a
    // blank line between entries. files[1] is the first refused file, duplicate.tsv.
    EXPECT_TRUE(run.warnings[0].second.startsWith(files[1] + "\nError: The metadata table is incorrectly formated"));
    EXPECT_TRUE(run.warnings[0].second.contains("\n\n" + missing + "\nError: Exception:"));
}

TEST(MetadataTables, WithoutStrictDecodingUndecodableBytesAreDroppedAndOneFileGetsTheSingularMessage)
{
    QTemporaryDir dir;
    const QString latin = writeFile(dir, "authors.tsv", "doc_id\tauthor\n0\tM\xfcller\n");
    // The name check does not depend on the decoding mode, so this file is refused even without
    // strict decoding.
    const QString bad = writeFile(dir, "docs.tsv", "doc_id\n0\n");
    const BuildRun run = buildWithMetadata(dir, {latin, bad}, false);
    ASSERT_TRUE(run.report) << run.report.errorText().toStdString();
    // The byte 0xFC is no valid UTF-8 and vanishes without a replacement character, so the name
    // loses one letter; in strict mode the same byte refuses the whole file.
    EXPECT_EQ(lines(rows(run.report->db_path, "SELECT * FROM authors")), "0|Mller");
    ASSERT_EQ(run.warnings.size(), 1);
    EXPECT_EQ(run.warnings[0].first, "The following metadata file could not be read.\nSee the error report below.");
    // Compared in full, unlike the longer report above: a single entry has no separator and
    // nothing after its error.
    EXPECT_EQ(run.warnings[0].second, bad + "\nError: The metadata table cannot be called \"corpus\" or \"docs\"");
}

// Two files of one stem: the second would replace the first, so it is refused as a table the corpus keeps.
TEST(MetadataTables, ASecondFileOfTheSameStemIsRefusedAndTheFirstTableStays)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("other");
    const QString first = writeFile(dir, "authors.tsv", "doc_id\tauthor\n0\tSmith\n");
    // The stem differs from the first only in its capital A, which SQLite does not tell apart in
    // table names.
    const QString second = writeFile(dir, "other/Authors.csv", "doc_id,author\n0,Jones\n");
    const BuildRun run = buildWithMetadata(dir, {first, second});
    ASSERT_TRUE(run.report);
    EXPECT_EQ(lines(rows(run.report->db_path, "SELECT * FROM authors")), "0|Smith");
    ASSERT_EQ(run.report->metadata_errors.size(), 1);
    // The path shows that the later file was refused, which the count alone would not.
    EXPECT_EQ(run.report->metadata_errors[0].path, second);
}
