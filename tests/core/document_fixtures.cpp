// Writers of small real document files for tests: DOCX and EPUB (QuaZip), PDF (QPdfWriter), encrypted PDFs, ZIP members.
#include "document_fixtures.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <zlib.h>

namespace fixtures {

// Assembles each document from fixed markup around the caller's text, saves it to disk and reports
// success as a bool. writeDocxParagraphs wraps plain text into body elements for writeDocx, which,
// like writeEpub, collects its parts as (name, bytes) pairs and hands them to writeZip. writePdf
// lets Qt lay out the pages, while writeEncryptedPdf puts the PDF objects together as bytes and
// saves them through writeFile. writeFile replaces an existing file and counts a short write as a
// failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &members)
{
    QuaZip zip(path);
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const auto &m : members) {
        QuaZipFile f(&zip);
        // Fastest deflate level: large test members stay quick to write.
        if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(m.first), nullptr, 0, Z_DEFLATED, 1))
            return false;
        if (f.write(m.second) != m.second.size())
            return false;
        // Closing the member flushes what the compressor still holds, so an error may show up only
        // now. That is why the status is read after the close and not only after the write.
        f.close();
        if (f.getZipError() != 0)
            return false;
    }
    // Closing the archive writes the central directory that readers use to find the members, so
    // the result is taken after this step.
    zip.close();
    return zip.getZipError() == 0;
}

bool writeDocx(const QString &path, const QStringList &bodyElements)
{
    // The Override gives the main document its own content type; the Default for "xml" alone would
    // leave it as generic XML.
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "</Types>";
    // Readers find the main part through this relationship, so its target must equal the member
    // name given to writeZip below.
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>";
    // The fragments go in unescaped, so they must be well-formed XML. Only the w and mc prefixes
    // are declared here; a fragment that uses another one has to declare it itself.
    const QByteArray document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"><w:body>"
        + bodyElements.join(QString()).toUtf8() + "<w:sectPr/></w:body></w:document>";
    return writeZip(path, {{"[Content_Types].xml", types}, {"_rels/.rels", rels}, {"word/document.xml", document}});
}

bool writeDocxParagraphs(const QString &path, const QStringList &paragraphs)
{
    QStringList body;
    // Escaping lets text such as "a<b" pass as "a&lt;b" instead of breaking the XML, and
    // xml:space="preserve" keeps blanks at either end of a paragraph.
    for (const QString &p : paragraphs)
        body << "<w:p><w:r><w:t xml:space=\"preserve\">" + p.toHtmlEscaped() + "</w:t></w:r></w:p>";
    return writeDocx(path, body);
}

bool writeEpub(const QString &path, const QList<QPair<QString, QString>> &chapters, const QStringList &spineOrder)
{
    const QByteArray container =
        "<?xml version=\"1.0\"?><container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
        "<rootfiles><rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>"
        "</rootfiles></container>";
    QString manifest =
        "<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>"
        "<item id=\"css\" href=\"style.css\" media-type=\"text/css\"/>";
    // writeZip keeps the list's order, and an EPUB container has its mimetype member first, so new
    // members belong after this one.
    QList<QPair<QString, QByteArray>> members = {{"mimetype", "application/epub+zip"},
                                                 {"META-INF/container.xml", container}};
    auto xhtml = [](const QString &body) {
        return ("<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE html><html xmlns=\"http://www.w3.org/1999/xhtml\">"
                "<head><title></title><link rel=\"stylesheet\" href=\"style.css\"/></head><body>"
                + body + "</body></html>")
            .toUtf8();
    };
    for (const auto &c : chapters) {
        // The chapter id doubles as the file name: "c1" gives the item c1, the link text/c1.xhtml
        // relative to content.opf, and the member OEBPS/text/c1.xhtml. Ids must therefore be
        // unique and usable both in XML and in a path.
        manifest +=
            "<item id=\"" + c.first + "\" href=\"text/" + c.first + ".xhtml\" media-type=\"application/xhtml+xml\"/>";
        members.append({"OEBPS/text/" + c.first + ".xhtml", xhtml(c.second)});
    }
    // The ids are taken as given, so each should name a chapter from the list above. A chapter
    // left out of spineOrder is still in the manifest and the archive, but not in the reading
    // order.
    QString spine;
    for (const QString &id : spineOrder)
        spine += "<itemref idref=\"" + id + "\"/>";
    const QByteArray opf =
        ("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
         "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" unique-identifier=\"id\">"
         "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:identifier id=\"id\">x</dc:identifier>"
         "<dc:title>Book</dc:title><dc:language>en</dc:language></metadata>"
         "<manifest>"
         + manifest + "</manifest><spine>" + spine + "</spine></package>")
            .toUtf8();
    members.append({"OEBPS/content.opf", opf});
    members.append({"OEBPS/nav.xhtml", xhtml("<nav epub:type=\"toc\"><ol><li>Contents page</li></ol></nav>")});
    members.append({QStringLiteral("OEBPS/style.css"), QByteArray("body { color: red; }")});
    return writeZip(path, members);
}

bool writePdf(const QString &path, const QStringList &pages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A5));
    // Set before painting starts, because coordinates and font size depend on it. At 300 units per
    // inch a 12-point font is 50 units high (12 / 72 * 300), so the 80-unit step below keeps lines
    // apart.
    writer.setResolution(300);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    for (int i = 0; i < pages.size(); ++i) {
        // The writer already has its first page once painting begins, so a new page is needed only
        // before the second and later entries.
        if (i > 0)
            writer.newPage();
        int y = 200;
        // Lines are neither wrapped nor carried over to another page, so the caller has to keep
        // each line and each entry short enough to fit.
        for (const QString &line : pages[i].split('\n')) {
            painter.drawText(QPointF(150, y), line);
            y += 80;
        }
    }
    return painter.end();
}

namespace {

// Shuffles a 256-entry table by the key, then XORs each data byte with a byte drawn from the
// table. The same call therefore encrypts and decrypts, and the output is as long as the input.
// The key must not be empty, since its size is used as a divisor.
QByteArray rc4(const QByteArray &key, const QByteArray &data)
{
    unsigned char s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + static_cast<unsigned char>(key[i % key.size()])) & 0xFF;
        std::swap(s[i], s[j]);
    }
    QByteArray out(data.size(), '\0');
    for (int n = 0, i = 0, j = 0; n < data.size(); ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        out[n] = char(static_cast<unsigned char>(data[n]) ^ s[(s[i] + s[j]) & 0xFF]);
    }
    return out;
}

} // namespace

bool writeEncryptedPdf(const QString &path, bool needsPassword, bool copyAllowed)
{
    static const unsigned char padBytes[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                               0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                               0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};
    // For an empty password the padded password is just these 32 bytes, so pad serves both as the
    // password in the key hash and as the text encrypted for the user entry.
    const QByteArray pad(reinterpret_cast<const char *>(padBytes), 32);
    // Not derived from any owner password. It only has to be 32 bytes long and identical in the
    // key hash and in the /O entry.
    const QByteArray owner = QCryptographicHash::hash("owner-secret", QCryptographicHash::Sha256); // 32 bytes
    const QByteArray id = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    // Permissions are a bit mask, and the bit of value 16 allows copying text. Clearing it turns
    // -4 into -20.
    const qint32 p = copyAllowed ? -4 : -4 & ~16;
    QByteArray pBytes(4, '\0');
    // Lowest byte first, as the key hash requires: -4 becomes FC FF FF FF and -20 becomes EC FF FF
    // FF. The unsigned cast keeps the sign out of the shift.
    for (int i = 0; i < 4; ++i)
        pBytes[i] = char((quint32(p) >> (8 * i)) & 0xFF);
    // Revision 2: key = MD5(padded password + O + P + ID[0]) truncated to 5 bytes; U = RC4(key, padding).
    const QByteArray key = QCryptographicHash::hash(pad + owner + pBytes + id, QCryptographicHash::Md5).left(5);
    // A reader tries the empty password by recomputing this value. The unrelated hash makes that
    // test fail, so the file asks for a password; the RC4 result makes it succeed.
    const QByteArray user =
        needsPassword ? QCryptographicHash::hash("not the empty password", QCryptographicHash::Sha256) : rc4(key, pad);

    // The position in this list fixes the object number, starting at 1. The trailer names object 1
    // as root and object 4 as the encryption dictionary, so a new object belongs at the end.
    QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
        "<< /Filter /Standard /V 1 /R 2 /O <" + owner.toHex() + "> /U <" + user.toHex() + "> /P "
            + QByteArray::number(p) + " >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, because the cross-reference table needs the byte
        // position where "1 0 obj" and its successors begin.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Entry 0 is the head of the free list, so four objects need five entries. Each entry must be
    // exactly 20 bytes long, including the blank before the newline.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype o : offsets)
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R /Encrypt 4 0 R /ID [<"
           + id.toHex() + "> <" + id.toHex() + ">] >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return writeFile(path, pdf);
}

} // namespace fixtures
