// A corpus built from one file of every format, read through get_content with the token settings applied.
#include "creator/corpus_creator_engine.h"
#include "db/database.h"
#include "document_fixtures.h"
#include "tokens/get_regex.h"
#include "tokens/token_definition_filters.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each document's tokens in order, keyed by document file name.
QMap<QString, QStringList> tokensByDocument(const QString &dbPath)
{
    // A document without tokens gets no key, so comparing the whole map also shows which files
    // left nothing in the corpus.
    QMap<QString, QStringList> out;
    Result<Database> db = Database::open(dbPath, OpenMode::ReadOnly);
    EXPECT_TRUE(db) << db.errorText().toStdString();
    // Googletest's ASSERT macros need a void function, so the failure is recorded with EXPECT and
    // an empty map is returned before db is dereferenced.
    if (!db)
        return out;
    // Rows with a negative type_id are left out, and ordering by c.id makes the appends below
    // follow the corpus rows.
    Result<Statement> st = db->prepare(
        "SELECT d.doc_file_name, c.type FROM corpus c JOIN docs d ON c.doc_id = d.doc_id "
        "WHERE c.type_id >= 0 ORDER BY c.id");
    EXPECT_TRUE(st);
    while (st->step())
        out[st->columnText(0)].append(st->columnText(1));
    return out;
}

} // namespace

// One build takes fifteen files, eleven that give tokens and four that fail, so the test also
// shows that a bad file doesn't stop the ones after it.
TEST(CorpusFromDocuments, EveryFormatGivesItsTokensAndBadFilesAreListed)
{
    QTemporaryDir dir;
    auto p = [&](const QString &n) { return dir.filePath(n); };
    ASSERT_TRUE(fixtures::writeFile(p("a.txt"), "plain_NN text_VB in 2024\r\n"));
    ASSERT_TRUE(fixtures::writeDocxParagraphs(p("b.docx"), {"docx words", "second para"}));
    // U+FB01 is the fi ligature, a single character; the expected token "fine" is spelled with two
    // letters.
    ASSERT_TRUE(fixtures::writePdf(p("c.pdf"), {QString::fromUtf8("pdf \uFB01ne words")}));
    ASSERT_TRUE(fixtures::writeEpub(p("d.epub"), {{"c1", "<p>epub book</p><script>nope()</script>"}}, {"c1"}));
    // The inline b tag makes no word break, hence the one token "htmlpage", and the style text
    // leaves none.
    ASSERT_TRUE(fixtures::writeFile(p("e.html"), "<html><body><p>html<b>page</b></p><style>x{}</style></body></html>"));
    ASSERT_TRUE(fixtures::writeFile(p("f.xhtml"), "<html><body><p>xhtml page</p></body></html>"));
    // The entity is declared in the document's own DTD, so "xml &e;" has to be read as "xml entity
    // text".
    ASSERT_TRUE(fixtures::writeFile(p("g.xml"), "<!DOCTYPE d [<!ENTITY e \"entity text\">]><d><s>xml &e;</s></d>"));
    ASSERT_TRUE(fixtures::writeFile(p("h.srt"), "1\n00:00:01,000 --> 00:00:02,000\nsubtitle line\n"));
    ASSERT_TRUE(fixtures::writeFile(p("i.sub"), "{1}{2}sub line\n"));
    ASSERT_TRUE(fixtures::writeFile(p("j.tsv"), "tsv\tcells\n"));
    ASSERT_TRUE(fixtures::writeFile(p("k.csv"), "csv,cells\n"));
    ASSERT_TRUE(fixtures::writeFile(p("bad.xml"), "<d><unclosed></d>"));
    ASSERT_TRUE(fixtures::writeFile(p("empty.txt"), ""));
    // Byte E9 is é in Latin-1, but in UTF-8 it opens a three-byte sequence that the end of the
    // file cuts off, so decoding fails.
    ASSERT_TRUE(fixtures::writeFile(p("latin.txt"), "caf\xE9"));
    QDir(dir.path()).mkdir("folder.txt");

    Tokens tokens;
    tokens.groupBoxIgnoreEmbedTags = true;
    tokens.groupBoxNumbers = true;
    tokens.groupBoxReplaceNumbers = true;
    tokens.radioButtonNumEachDigit = false;
    tokens.radioButtonNumAllDigits = true;
    // The token definition and the text filter are both taken from this result, so the flags must
    // be set first. With them "plain_NN" becomes "plain" and the run 2024 becomes a single "0".
    tokens = updateValues(tokens);

    const QStringList files = {p("a.txt"),  p("bad.xml"), p("b.docx"),    p("c.pdf"),     p("d.epub"),
                               p("e.html"), p("f.xhtml"), p("g.xml"),     p("h.srt"),     p("i.sub"),
                               p("j.tsv"),  p("k.csv"),   p("empty.txt"), p("latin.txt"), p("folder.txt")};
    CorpusManagerInfo info =
        CorpusManagerInfo::forCorpus("formats", kSimpleWordIndexer, "utf_8_sig", tokens.tokenDefinition);
    CorpusCreatorParams params = CorpusCreatorParams::corpusManager(info, files, dir.filePath("out"));
    params.filter_text = makeTextFilter(tokens);
    Progress progress;
    Result<CorpusBuildReport> report = run_corpus_creator(params, progress);
    ASSERT_TRUE(report) << report.errorText().toStdString();

    const QMap<QString, QStringList> expected = {
        {"a.txt", {"plain", "text", "in", "0"}},
        {"b.docx", {"docx", "words", "second", "para"}},
        {"c.pdf", {"pdf", "fine", "words"}},
        {"d.epub", {"epub", "book"}},
        {"e.html", {"htmlpage"}},
        {"f.xhtml", {"xhtml", "page"}},
        {"g.xml", {"xml", "entity", "text"}},
        {"h.srt", {"subtitle", "line"}},
        {"i.sub", {"sub", "line"}},
        {"j.tsv", {"tsv", "cells"}},
        {"k.csv", {"csv", "cells"}},
    };
    EXPECT_EQ(tokensByDocument(report->db_path), expected);

    // Cut at the first colon, "Error: some detail" gives "Error", so the kind of failure is
    // compared but not its wording. The entries follow the order of the input files.
    QStringList failed;
    for (const CorpusFileError &e : report->file_errors)
        failed << QFileInfo(e.path).fileName() + ": " + e.error.section(':', 0, 0);
    EXPECT_EQ(failed, QStringList({"bad.xml: Exception", "empty.txt: Error", "latin.txt: UnicodeDecodeError",
                                   "folder.txt: Exception"}));
}

TEST(CorpusFromDocuments, InvalidTokenDefinitionAndFailingFilterAreReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(fixtures::writeFile(dir.filePath("a.txt"), "some words"));
    // The character class and the property are both left open, so the pattern can't compile and
    // the build is refused as a whole.
    CorpusManagerInfo info = CorpusManagerInfo::forCorpus("bad", kSimpleWordIndexer, "utf_8_sig", "[\\p{L");
    CorpusCreatorParams params = CorpusCreatorParams::corpusManager(info, {dir.filePath("a.txt")}, dir.path());
    Progress progress;
    Result<CorpusBuildReport> bad = run_corpus_creator(params, progress);
    ASSERT_FALSE(bad);
    EXPECT_TRUE(bad.errorText().startsWith(QString(kTokenDefinitionError) + "\n")) << bad.errorText().toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("bad.db")));

    Tokens tokens;
    tokens.groupBoxIgnoreFooter = true;
    // A lone "(" isn't a valid regular expression. Unlike the bad definition above, this fails per
    // file: the build succeeds and a.txt is listed with the error.
    tokens.lineEditFooterStartTag = "(";
    info = CorpusManagerInfo::forCorpus("filter", kSimpleWordIndexer, "utf_8_sig", convertToTokenDefinition(tokens));
    params = CorpusCreatorParams::corpusManager(info, {dir.filePath("a.txt")}, dir.path());
    params.filter_text = makeTextFilter(tokens);
    Result<CorpusBuildReport> report = run_corpus_creator(params, progress);
    ASSERT_TRUE(report);
    ASSERT_EQ(report->file_errors.size(), 1);
    EXPECT_EQ(report->file_errors[0].error,
              "Error: The ignore footer setting could not be processed. Please check the setting.");
}
