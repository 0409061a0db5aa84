// Bad input for get_content: damaged and random files of every format, zip bombs, entity attacks, odd paths.
#include "document_fixtures.h"
#include "text/file_io.h"
#include "text/text_extraction.h"
#include "text/zip_archive.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Each entry is used as a file suffix and drives one pass of the empty and random file checks. The
// truncation check runs only for formats that also have a good file, here docx, epub, pdf, xml and
// xhtml, so a format added to this list needs a good file too if cutting it is to be tested.
const QStringList kExtensions = {"txt", "pdf", "doc", "docx", "html", "xhtml",
                                 "xml", "srt", "sub", "tsv",  "csv",  "epub"};
// Formats for which an empty file must give an error. A format missing here is expected to give
// empty text with no error, so this set has to follow any change in how a reader treats zero
// bytes.
const QSet<QString> kContainerFormats = {"pdf", "doc", "docx", "epub"};

// The same seed and size give the same bytes, so a failing input can be made again. The bound of
// 256 is exclusive, which lets each byte take the values 0 to 255.
QByteArray randomBytes(quint32 seed, int size)
{
    QRandomGenerator gen(seed);
    QByteArray b(size, '\0');
    for (char &c : b)
        c = char(gen.bounded(256));
    return b;
}

} // namespace

TEST(TextBadInput, EmptyRandomAndTruncatedFilesOfEveryFormatGiveErrorsNotCrashes)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // Good files to cut in half.
    ASSERT_TRUE(fixtures::writeDocxParagraphs(root + "/good.docx", {"some paragraph text", "another one"}));
    ASSERT_TRUE(fixtures::writeEpub(root + "/good.epub", {{"c1", "<p>chapter text</p>"}}, {"c1"}));
    ASSERT_TRUE(fixtures::writePdf(root + "/good.pdf", {"page one", "page two"}));
    ASSERT_TRUE(fixtures::writeFile(root + "/good.xml", "<doc><p>text</p><p>more text</p></doc>"));
    ASSERT_TRUE(fixtures::writeFile(root + "/good.xhtml", "<html><body><p>text</p></body></html>"));

    for (const QString &ext : kExtensions) {
        SCOPED_TRACE(ext.toStdString());
        const QString empty = root + "/empty." + ext;
        ASSERT_TRUE(fixtures::writeFile(empty, QByteArray()));
        const ExtractedText e = get_content(empty);
        EXPECT_TRUE(e.text.isEmpty());
        // Containers say they cannot be read; text formats give empty text, which the builder reports as "no data".
        EXPECT_EQ(e.error.isEmpty(), !kContainerFormats.contains(ext)) << e.error.toStdString();

        const QString random = root + "/random." + ext;
        // Hashing the suffix gives each format its own bytes without a table of seeds.
        ASSERT_TRUE(fixtures::writeFile(random, randomBytes(qHash(ext), 8192)));
        const ExtractedText r = get_content(random);
        EXPECT_FALSE(r.error.isEmpty()) << "random bytes never decode as strict UTF-8 nor parse";
        // Which prefix comes back depends on whether the decoding or the parsing fails first, so
        // the three are accepted alike.
        EXPECT_TRUE(r.error.startsWith("Exception: ") || r.error.startsWith("UnicodeDecodeError: ")
                    || r.error.startsWith("ValueError: "))
            << r.error.toStdString();
        (void)get_content(random, "utf_8", DecodeErrors::Ignore); // must return, whatever it finds

        const QString good = root + "/good." + ext;
        if (QFile::exists(good)) {
            QFile f(good);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            const QString cut = root + "/cut." + ext;
            // Half of the 38 bytes of good.xml is "<doc><p>text</p><p>", which leaves elements
            // open. For docx and epub the cut takes away the end of the zip file, where its
            // directory of members is stored.
            ASSERT_TRUE(fixtures::writeFile(cut, bytes.left(bytes.size() / 2)));
            const ExtractedText c = get_content(cut);
            if (ext != "pdf") { // the PDF reader may recover the pages it still finds
                EXPECT_FALSE(c.error.isEmpty()) << "text=" << c.text.toStdString();
            }
        }
    }
}

TEST(TextBadInput, DirectoryAndMissingPathsAreReported)
{
    QTemporaryDir dir;
    // The suffix makes the folder look like a document. The message has to name the directory
    // instead of complaining about a broken archive.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.docx"));
    EXPECT_EQ(get_content(dir.filePath("folder.docx")).error,
              "Exception: Is a directory: '" + dir.filePath("folder.docx") + "'");
    EXPECT_TRUE(get_content(dir.filePath("missing.txt")).error.startsWith("Exception: No such file or directory"));
}

TEST(TextBadInput, ZipBombsDisguisedAsDocxAndEpubAreRefused)
{
    // Memory-backed when available: the archives are small, but writing them streams a few hundred MB.
    QTemporaryDir dir(QDir("/dev/shm").exists() ? "/dev/shm/lexoria-test-XXXXXX"
                                                : QDir::tempPath() + "/lexoria-test-XXXXXX");
    // One member that inflates past the cap: highly compressible, about 100 KB on disk.
    const QByteArray huge =
        "<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/"
        "wordprocessingml/2006/main\"><w:body><w:p><w:r><w:t>"
        + QByteArray(ZipArchive::kMaxMemberBytes + 1024, 'a') + "</w:t></w:r></w:p></w:body></w:document>";
    // The run of letters alone is 1024 bytes over the member cap and follows the constant if that
    // changes. The XML is well formed, so a refusal comes from the size and not from a parse
    // error.
    ASSERT_TRUE(fixtures::writeZip(dir.filePath("bomb.docx"), {{"word/document.xml", huge}}));
    const ExtractedText docx = get_content(dir.filePath("bomb.docx"));
    EXPECT_TRUE(docx.text.isEmpty());
    // Empty text alone would prove little, since a damaged archive gives that too. The message
    // shows that the size check stopped the read.
    EXPECT_TRUE(docx.error.contains("refused as a possible zip bomb")) << docx.error.toStdString();

    // Many members, each under the member cap, together past the total cap.
    QList<QPair<QString, QByteArray>> members = {
        {"META-INF/container.xml", "<container><rootfiles><rootfile full-path=\"c.opf\"/></rootfiles></container>"}};
    QByteArray manifest, spineXml;
    const qint64 memberSize = 16LL * 1024 * 1024;
    // The <= makes one member more than fits. With a total cap of 256 MiB, 256 / 16 = 16 and the
    // loop writes 17. The repeated paragraph has 1007 bytes, so integer division leaves each
    // member 596 bytes short of 16 MiB, which the extra member more than covers. memberSize must
    // stay below kMaxMemberBytes, or the member cap would be hit instead of the total.
    for (int i = 0; i <= int(ZipArchive::kMaxTotalBytes / memberSize); ++i) {
        const QByteArray id = "c" + QByteArray::number(i);
        // Listing each chapter in both the manifest and the spine makes it part of the book's
        // reading order. A chapter left out could be skipped and would then not count towards the
        // total.
        manifest += "<item id=\"" + id + "\" href=\"" + id + ".xhtml\" media-type=\"application/xhtml+xml\"/>";
        spineXml += "<itemref idref=\"" + id + "\"/>";
        members.append({QString::fromLatin1(id + ".xhtml"),
                        QByteArray("<p>" + QByteArray(1000, 'y') + "</p>").repeated(int(memberSize / 1007))});
    }
    members.append(
        {"c.opf", "<package><manifest>" + manifest + "</manifest><spine>" + spineXml + "</spine></package>"});
    ASSERT_TRUE(fixtures::writeZip(dir.filePath("bomb.epub"), members));
    const ExtractedText epub = get_content(dir.filePath("bomb.epub"));
    EXPECT_TRUE(epub.text.isEmpty());
    EXPECT_TRUE(epub.error.contains("refused as a possible zip bomb")) << epub.error.toStdString();
}

TEST(TextBadInput, XmlEntityExpansionIsCappedAndExternalEntitiesAreNeverRead)
{
    QTemporaryDir dir;
    QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol0 \"lol\">";
    // Each level refers ten times to the one before, so lol9 stands for 10^9 copies of "lol",
    // about 3 billion characters from a file of less than 1 KB.
    for (int i = 1; i <= 9; ++i)
        laughs += "<!ENTITY lol" + QByteArray::number(i) + " \""
                  + QByteArray("&lol" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    laughs += "]><lolz>&lol9;</lolz>";
    for (const char *ext : {"xml", "xhtml"}) {
        ASSERT_TRUE(fixtures::writeFile(dir.filePath(QStringLiteral("laughs.") + ext), laughs));
        const ExtractedText e = get_content(dir.filePath(QStringLiteral("laughs.") + ext));
        EXPECT_TRUE(e.text.isEmpty());
        EXPECT_TRUE(e.error.startsWith("Exception: ")) << e.error.toStdString();
    }

    ASSERT_TRUE(fixtures::writeFile(dir.filePath("secret.txt"), "SECRETWORD"));
    // The entity points at a file that exists and can be read. If the word is missing from the
    // result, that is because the reference was not followed, not because the file could not be
    // opened.
    const QByteArray xxe = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file://"
                           + dir.filePath("secret.txt").toUtf8() + "\">]><r>before &x; after</r>";
    for (const char *ext : {"xml", "xhtml", "html"}) {
        ASSERT_TRUE(fixtures::writeFile(dir.filePath(QStringLiteral("xxe.") + ext), xxe));
        const ExtractedText e = get_content(dir.filePath(QStringLiteral("xxe.") + ext));
        EXPECT_FALSE(e.text.contains("SECRETWORD")) << ext;
        // Without this check an empty result would pass the one above. The text before the
        // unresolved reference has to survive.
        EXPECT_TRUE(e.text.contains("before")) << ext << " " << e.error.toStdString();
    }
}

TEST(TextBadInput, DeeplyNestedMarkupDoesNotExhaustTheStack)
{
    QTemporaryDir dir;
    // A reader that calls itself once per level would need about 20 MB at only 100 bytes a frame,
    // more than the usual 8 MB main stack on Linux.
    const int depth = 200000;
    ASSERT_TRUE(fixtures::writeFile(dir.filePath("deep.html"), QByteArray("<div>").repeated(depth) + "deep text"));
    const ExtractedText html = get_content(dir.filePath("deep.html"));
    // The div elements are never closed, so either the text or an error is accepted; what matters
    // is that the call returns.
    EXPECT_TRUE(html.text.contains("deep text") || !html.error.isEmpty());
    ASSERT_TRUE(fixtures::writeFile(dir.filePath("deep.xml"), QByteArray("<a>").repeated(depth) + "deep text"
                                                                  + QByteArray("</a>").repeated(depth)));
    // This file is well formed, so depth is no excuse for an error and the exact text is required.
    EXPECT_EQ(get_content(dir.filePath("deep.xml")).text, "deep text");
}

#ifdef Q_OS_UNIX
// Only regular files are read: a pipe named like a text file is refused at once instead of blocking the build,
// a link to a device instead of being read until memory runs out; a file larger than the limit is refused
// before it is read. A link to a regular file is read.
TEST(TextBadInput, NonRegularAndOversizedFilesAreRefusedWithAMessage)
{
    QTemporaryDir dir;
    const QString real = dir.filePath("real.txt");
    ASSERT_TRUE(fixtures::writeFile(real, "plain words"));
    const QString fifo = dir.filePath("f.txt");
    const QString fifoDocx = dir.filePath("f.docx");
    // Opening a pipe for reading normally blocks until a writer comes, and none does here. Two
    // suffixes are used so that both a text format and a container format are tried.
    for (const QString &path : {fifo, fifoDocx})
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const QString zero = dir.filePath("zero.txt");
    // The device never reaches an end of file and has no useful size, so a size limit checked
    // beforehand could not catch it.
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    const QString linked = dir.filePath("linked.txt");
    ASSERT_TRUE(QFile::link(real, linked));
    const QString huge = dir.filePath("huge.txt"); // sparse: takes no room on disk
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte over the limit is the smallest size that must be refused.
        ASSERT_TRUE(f.resize(FileIO::kMaxFileBytes + 1));
    }
    const struct {
        QString path;
        const char *error; // null: read
    } cases[] = {
        {fifo, "Exception: Not a regular file"},
        {fifoDocx, "Exception: Not a regular file"},
        {zero, "Exception: Not a regular file"},
        {huge, "Exception: The file is larger than 1024 MB"},
        {linked, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Reading on another thread turns a blocked read into a timed failure instead of a hung
        // test run. The lambda holds c by reference, so the read has to finish before cases goes
        // away.
        auto read = std::async(std::launch::async, [&] { return get_content(c.path); });
        if (read.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << "the read did not return";
            // A writer on the pipe lets the blocked reader go.
            const int fd = ::open(QFile::encodeName(c.path).constData(), O_RDWR | O_NONBLOCK);
            // Closing the only writer gives the reader an end of file, which lets the wait below
            // return.
            if (fd >= 0)
                ::close(fd);
            read.wait();
            continue;
        }
        const ExtractedText e = read.get();
        if (c.error) {
            EXPECT_TRUE(e.error.startsWith(c.error)) << e.error.toStdString();
            EXPECT_TRUE(e.text.isEmpty());
        } else {
            EXPECT_EQ(e.error, QString());
            EXPECT_EQ(e.text, "plain words");
        }
    }
    // The refusal must also hold for callers that use FileIO directly and not through get_content.
    EXPECT_TRUE(FileIO::readBytes(zero).errorText().startsWith("Exception: Not a regular file"));
}
#endif
