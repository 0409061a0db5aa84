// EPUB text: the book's document items in reading order (OPF spine, then the other manifest documents), each as HTML text.
#include "text/markup_text.h"
#include "text/text_extraction.h"
#include "text/zip_archive.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

// Turns an EPUB archive into one text by following its chain of references: the container names
// the package document, whose manifest and spine decide which members are read and in what order.
// extractEpub calls the helpers in that sequence because each needs what the one before it found.
// The chosen members are then decoded, stripped of markup and joined with line feeds. A failed
// archive read or parse ends the run with empty text and that step's message, so the caller gets
// no partial book.
struct ManifestItem {
    QString id;
    QString href; // relative to the package document's folder, still URL-encoded
    QString mediaType;
    QString properties;
};

// The first rootfile with a non-empty full-path wins. atEnd() also turns true on a parse error, so
// a malformed container ends in the error below unless a path was found before the fault.
Result<QString> packagePath(ZipArchive &zip)
{
    Result<QByteArray> container = zip.read(QStringLiteral("META-INF/container.xml"));
    // mid(11) cuts the length of "Exception: " from the reader's text, so the prefix is not
    // repeated.
    if (!container)
        return Error{ErrorCode::Failed,
                     QStringLiteral("Exception: not an EPUB book: %1").arg(container.errorText().mid(11))};
    QXmlStreamReader r(container.value());
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("rootfile")) {
            const QString path = r.attributes().value(QLatin1String("full-path")).toString();
            if (!path.isEmpty())
                return QDir::cleanPath(path);
        }
    }
    return Error{ErrorCode::Failed, QStringLiteral("Exception: the EPUB container names no package document")};
}

struct Package {
    QList<ManifestItem> manifest;
    QStringList spine; // idrefs in reading order
};

// Elements are matched by local name, so a namespace prefix makes no difference. A parse error
// discards the lists gathered so far, because a manifest cut short would silently lose chapters.
Result<Package> readPackage(const QByteArray &opf)
{
    Package p;
    QXmlStreamReader r(opf);
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = r.attributes();
        if (r.name() == QLatin1String("item")) {
            p.manifest.append({a.value(QLatin1String("id")).toString(), a.value(QLatin1String("href")).toString(),
                               a.value(QLatin1String("media-type")).toString(),
                               a.value(QLatin1String("properties")).toString()});
        } else if (r.name() == QLatin1String("itemref")) {
            p.spine.append(a.value(QLatin1String("idref")).toString());
        }
    }
    if (r.hasError())
        return Error{ErrorCode::Failed,
                     QStringLiteral("Exception: the EPUB package document is not well-formed: %1 (line %2)")
                         .arg(r.errorString())
                         .arg(r.lineNumber())};
    return p;
}

bool isDocument(const ManifestItem &item)
{
    // The attribute is a space-separated list, so whole words are compared: "scripted nav" marks
    // the navigation page, which would otherwise add its table of contents to the text.
    const bool nav = item.properties.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(QLatin1String("nav"));
    return !nav
           && (item.mediaType == QLatin1String("application/xhtml+xml")
               || item.mediaType == QLatin1String("text/html"));
}

QString decodeDocument(const QByteArray &bytes)
{
    // UTF-16 is recognised by its byte-order mark in either byte order; everything else is read as
    // UTF-8.
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    Result<QString> text =
        decodeText(bytes, utf16 ? QStringLiteral("utf_16") : QStringLiteral("utf_8_sig"), DecodeErrors::Ignore);
    return text ? text.value() : QString();
}

} // namespace

ExtractedText extractEpub(const QString &path)
{
    Result<ZipArchive> zip = ZipArchive::open(path);
    if (!zip)
        return {QString(), zip.errorText()};
    Result<QString> opfPath = packagePath(zip.value());
    if (!opfPath)
        return {QString(), opfPath.errorText()};
    Result<QByteArray> opf = zip->read(opfPath.value());
    if (!opf)
        return {QString(), opf.errorText()};
    Result<Package> package = readPackage(opf.value());
    if (!package)
        return {QString(), package.errorText()};

    // Reading order: the spine's documents, then documents of the manifest that the spine leaves out.
    QList<const ManifestItem *> order;
    // Ids already placed in the order. They keep a document from appearing twice when the spine
    // repeats an idref, and tell the second loop what the spine has covered. The order holds
    // pointers into package->manifest, so that list must not change while they are in use.
    QSet<QString> taken;
    for (const QString &idref : package->spine) {
        for (const ManifestItem &item : package->manifest) {
            if (item.id == idref && isDocument(item) && !taken.contains(item.id)) {
                order.append(&item);
                taken.insert(item.id);
                break;
            }
        }
    }
    for (const ManifestItem &item : package->manifest) {
        if (isDocument(item) && !taken.contains(item.id)) {
            order.append(&item);
            taken.insert(item.id);
        }
    }

    // Manifest links are relative to the package document: "OEBPS/content.opf" gives "OEBPS",
    // while a package at the archive root gives ".", which is not put in front of the member name.
    const QString base = QFileInfo(opfPath.value()).path();
    QStringList pieces;
    for (const ManifestItem *item : order) {
        QString href = QUrl::fromPercentEncoding(item->href.toUtf8());
        href = href.left(href.indexOf(QLatin1Char('#')) < 0 ? href.size() : href.indexOf(QLatin1Char('#')));
        // cleanPath resolves dot segments to get a plain member name: base "OEBPS" with
        // "../text/ch1.xhtml" becomes "text/ch1.xhtml".
        const QString member = QDir::cleanPath(base == QLatin1String(".") ? href : base + QLatin1Char('/') + href);
        Result<QByteArray> bytes = zip->read(member);
        if (!bytes)
            return {QString(), bytes.errorText()};
        Result<QString> text = htmlToText(decodeDocument(bytes.value()));
        if (!text)
            return {QString(), text.errorText()};
        pieces.append(text.value());
    }
    return {pieces.join(QLatin1Char('\n')), QString()};
}
