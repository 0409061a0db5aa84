// Tests of get_content over real files of every format, made by the tests themselves.
#include "document_fixtures.h"
#include "text/text_extraction.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test here writes its own small documents into a temporary directory, passes their paths to
// get_content and compares the returned text and error. gtest builds a new fixture object for
// every test, so each one starts with an empty directory, which QTemporaryDir removes when the
// object is destroyed. Plain text formats are given as raw bytes, while DOCX, PDF and EPUB files
// are assembled by the helpers in fixtures. A successful read is recognised by an empty error, and
// a failed one by the wording of the error. The .doc test also changes PATH, which belongs to the
// whole process.
class TextExtraction : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros return without a value and so
    // fit only void functions. A failed write is recorded, and the path is returned all the same.
    QString write(const QString &name, const QByteArray &bytes) const
    {
        EXPECT_TRUE(fixtures::writeFile(path(name), bytes));
        return path(name);
    }
};

std::string show(const ExtractedText &e) { return ("text=" + e.text + " error=" + e.error).toStdString(); }

} // namespace

TEST_F(TextExtraction, TextReadFormatsFollowTheirLineRules)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        // Both utf-8-sig and utf_8_sig occur in the table, so hyphens and underscores must be
        // accepted alike.
        const char *encoding;
        QString expected;
    };
    const Case cases[] = {
        {"upper.TXT", "Hello\r\nworld\rend", "utf-8-sig", "Hello\nworld\nend"},
        {"bom.txt", "\xEF\xBB\xBFno mark", "utf_8_sig", "no mark"},
        {"table.csv", "a,b\n1,2\n", "utf_8_sig", "a,b\n1,2\n"},
        {"greek.tsv", "\xCA\xE1\xEB\xE7", "iso8859_7", QString::fromUtf8("Καλη")},
        {"film.srt",
         "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello there  \r\n\r\n12\r\n00:01:03,000 --> 00:01:04,000\r\n"
         "Line 2 of 3\r\n",
         "utf_8_sig", "Hello there\n\nLine 2 of 3\n"},
        {"film.sub", "{100}{250}Hello world\n{300}{400}{500}{600}Second   \n", "utf_8_sig", "Hello world\nSecond\n"},
        {"page.html",
         "<html><head><title>Title</title><style>p { color: red }</style><script>var hidden = 1;</script></head>"
         "<body><p>Hello <b>bold</b>&nbsp;world</p><div>Caf\xC3\xA9<br>next</div><!-- comment --></body></html>",
         "utf_8_sig", QString::fromUtf8("Title\nHello bold\u00A0world\nCafé\nnext\n")},
        {"latin.html", "<p>caf\xE9</p>", "latin_1", QString::fromUtf8("café\n")},
        {"doc.xml",
         "<?xml version=\"1.0\"?><!DOCTYPE doc [<!ENTITY co \"Lexoria &amp; Co\">]>"
         "<doc><title>About &co;</title>\n<p>A &lt; B &#233;<![CDATA[ <raw> ]]></p></doc>",
         "utf_8_sig", QString::fromUtf8("About Lexoria & Co\nA < B é <raw> ")},
        {"page.xhtml",
         "<?xml version=\"1.0\"?><!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\"><html xmlns=\"http://www.w3.org/1999/xhtml\">"
         "<body><p>one&nbsp;two</p></body></html>",
         "utf_8_sig", QString::fromUtf8("one\u00A0two")},
        {"empty.txt", "", "utf_8_sig", ""},
        {"empty.xml", "", "utf_8_sig", ""},
    };
    for (const Case &c : cases) {
        const ExtractedText e = get_content(write(c.name, c.bytes), c.encoding);
        // The error is checked as well as the text, because the two empty files expect empty text,
        // which a failed read could also give.
        EXPECT_EQ(e.error, QString()) << c.name;
        EXPECT_EQ(e.text, c.expected) << c.name;
    }
}

TEST_F(TextExtraction, Latin1ReadAsUtf8FailsStrictAndDropsBytesWhenIgnoring)
{
    // A hex escape runs on for as long as hex digits follow, so the v after \xEF is what ends it.
    const QString file = write("latin.txt", "na\xEFve caf\xE9");
    const ExtractedText strict = get_content(file, "utf_8_sig", DecodeErrors::Strict);
    EXPECT_TRUE(strict.text.isEmpty());
    EXPECT_TRUE(strict.error.startsWith("UnicodeDecodeError: ")) << show(strict);
    // The offset counts bytes from zero: n is 0, a is 1 and the byte 0xEF is 2. In UTF-8 that byte
    // must be followed by continuation bytes, and v is not one.
    EXPECT_TRUE(strict.error.contains("position 2")) << show(strict);
    const ExtractedText ignored = get_content(file, "utf_8_sig", DecodeErrors::Ignore);
    EXPECT_EQ(ignored.error, QString());
    // Only the two undecodable bytes disappear; the letters after them are kept.
    EXPECT_EQ(ignored.text, "nave caf");
    EXPECT_EQ(get_content(file, "latin_1").text, QString::fromUtf8("naïve café"));
    // An encoding without a converter must give an error instead of falling back to another
    // encoding.
    EXPECT_TRUE(get_content(file, "cp720").error.contains("has no converter"));
}

TEST_F(TextExtraction, DocxGivesBodyParagraphsOnly)
{
    const QString file = path("report.docx");
    ASSERT_TRUE(fixtures::writeDocx(
        file,
        {
            // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): a paragraph may span two literals
            "<w:p><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs></w:pPr>"
            "<w:r><w:rPr><w:b/></w:rPr><w:t>First</w:t></w:r><w:r><w:t xml:space=\"preserve\"> paragraph</w:t></w:r></w:p>",
            "<w:p><w:r><w:t>Tab</w:t><w:tab/><w:t>and</w:t><w:br/><w:t>break</w:t></w:r>"
            "<w:hyperlink><w:r><w:t xml:space=\"preserve\"> linked</w:t></w:r></w:hyperlink>"
            "<w:del><w:r><w:delText>deleted</w:delText></w:r></w:del></w:p>",
            "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>in a table</w:t></w:r></w:p></w:tc></w:tr></w:tbl>",
            "<w:p/>",
            "<w:p><w:r><w:t>Last</w:t></w:r><w:r><mc:AlternateContent><mc:Choice><w:drawing><w:txbxContent><w:p><w:r>"
            "<w:t>text box</w:t></w:r></w:p></w:txbxContent></w:drawing></mc:Choice></mc:AlternateContent></w:r></w:p>",
        }));
    const ExtractedText e = get_content(file);
    EXPECT_EQ(e.error, QString());
    // The tab stop inside w:pPr adds nothing, while w:tab and w:br inside a run become a tab and a
    // line break. Hyperlink text counts; deleted text, the table and the text box do not. The
    // empty paragraph leaves an empty line, but the table leaves none, and nothing follows the
    // last paragraph.
    EXPECT_EQ(e.text, "First paragraph\nTab\tand\nbreak linked\n\nLast");
}

TEST_F(TextExtraction, PdfPagesInOrderWithLigaturesNormalised)
{
    const QString file = path("two.pdf");
    ASSERT_TRUE(
        fixtures::writePdf(file, {QString::fromUtf8("First page: \uFB01nd the \uFB02ow"), "Second page words"}));
    const ExtractedText e = get_content(file);
    EXPECT_EQ(e.error, QString());
    // Positions of substrings are compared instead of the whole text, so the test does not fix
    // which white space separates the pages.
    const qsizetype first = e.text.indexOf("First page: find the flow");
    const qsizetype second = e.text.indexOf("Second page words");
    EXPECT_GE(first, 0) << show(e);
    EXPECT_GT(second, first) << show(e);
    EXPECT_FALSE(e.text.contains(QChar(0xFB01)));
}

TEST_F(TextExtraction, PdfEncryptedOrForbiddingExtractionIsRefused)
{
    // The first flag makes the file need a password and the second allows extraction. This file
    // allows extraction, so its refusal can come only from the password.
    ASSERT_TRUE(fixtures::writeEncryptedPdf(path("locked.pdf"), true, true));
    ASSERT_TRUE(fixtures::writeEncryptedPdf(path("nocopy.pdf"), false, false));
    ASSERT_TRUE(fixtures::writeEncryptedPdf(path("open.pdf"), false, true));
    const ExtractedText locked = get_content(path("locked.pdf"));
    EXPECT_EQ(locked.error, "Exception: the PDF document is encrypted and needs a password") << show(locked);
    const ExtractedText nocopy = get_content(path("nocopy.pdf"));
    EXPECT_EQ(nocopy.error, "Exception: the PDF document does not allow text extraction") << show(nocopy);
    // The same file with extraction allowed opens (with an empty page), which shows the fixture itself is sound.
    EXPECT_EQ(get_content(path("open.pdf")).error, QString());
}

TEST_F(TextExtraction, EpubDocumentsInSpineOrderWithoutNavigationScriptOrStyle)
{
    const QString file = path("book.epub");
    // The chapters are stored as ch2, ch1, extra, but the last argument gives the reading order
    // ch1, ch2. The document absent from that order is expected after the listed ones.
    ASSERT_TRUE(fixtures::writeEpub(file,
                                    {{"ch2", "<h1>Chapter two</h1><p>Second text</p>"},
                                     {"ch1", "<style>p{}</style><p>First <i>text</i></p><script>hidden()</script>"},
                                     {"extra", "<p>Appendix</p>"}},
                                    {"ch1", "ch2"}));
    const ExtractedText e = get_content(file);
    EXPECT_EQ(e.error, QString());
    // Each block ends with a newline and one more newline separates documents, hence the empty
    // line before "Chapter two" and before "Appendix".
    EXPECT_EQ(e.text, "First text\n\nChapter two\nSecond text\n\nAppendix\n") << show(e);
}

TEST_F(TextExtraction, DocUsesAnInstalledConverterWithAnArgumentListOrSaysItCannot)
{
    const QString file = write("old.doc", "\xD0\xCF\x11\xE0 not really a doc");
    const QByteArray savedPath = qgetenv("PATH");
    // With no usable directory in PATH, a converter installed on the machine cannot be found and
    // change the result.
    qputenv("PATH", "/nonexistent");
    const ExtractedText missing = get_content(file);
    EXPECT_TRUE(missing.error.startsWith("Exception: Word documents (.doc) cannot be read")) << show(missing);

    // A stand-in converter records its arguments: no shell, the absolute path as one argument.
    QDir().mkpath(path("bin"));
    const QString script = path("bin/antiword");
    // The script writes one argument per line to bin/args, then prints the document text. The
    // doubled backslashes leave the octal escapes \303\251 for the shell's printf, which turns
    // them into the UTF-8 bytes of é. The \r\n in its output must reach the caller as \n.
    ASSERT_TRUE(fixtures::writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + path("bin/args").toUtf8()
                                                + "'\n"
                                                  "printf 'Doc text \\303\\251\\r\\nline two\\n'\n"));
    // Without the execute permission the script could not be started as a program.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", path("bin").toUtf8());
    const ExtractedText e = get_content(file);
    // Restored before the checks below, so that an ASSERT that returns early there cannot leave
    // the changed PATH to later tests.
    qputenv("PATH", savedPath);
    EXPECT_EQ(e.error, QString());
    EXPECT_EQ(e.text, QString::fromUtf8("Doc text é\nline two\n"));
    QFile args(path("bin/args"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // The path takes exactly one line, after the four option arguments, which shows that it was
    // passed whole.
    EXPECT_EQ(QString::fromUtf8(args.readAll()), "-m\nUTF-8.txt\n-w\n0\n" + file + "\n");
}
