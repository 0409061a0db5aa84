// DOCX text: the body paragraphs of the main document part, in order, joined with LF.
#include "text/text_extraction.h"
#include "text/zip_archive.h"

#include <QDir>
#include <QXmlStreamReader>

namespace {

const QString kWordNs = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kOfficeDocumentRel =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument");

// The main document part named by the package relationships, or the usual "word/document.xml".
QString mainPartName(ZipArchive &zip)
{
    QString fallback = QStringLiteral("word/document.xml");
    if (!zip.contains(QStringLiteral("_rels/.rels")))
        return fallback;
    Result<QByteArray> rels = zip.read(QStringLiteral("_rels/.rels"));
    if (!rels)
        return fallback;
    QXmlStreamReader r(rels.value());
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("Relationship")
            && r.attributes().value(QLatin1String("Type")) == kOfficeDocumentRel) {
            QString target = r.attributes().value(QLatin1String("Target")).toString();
            while (target.startsWith(QLatin1Char('/')))
                target.remove(0, 1);
            return QDir::cleanPath(target);
        }
    }
    return fallback;
}

// Elements inside a paragraph whose text is not the paragraph's own: properties, drawings, text
// boxes, alternate content, deleted runs.
bool skippedInParagraph(QStringView name)
{
    return name == QLatin1String("pPr") || name == QLatin1String("rPr") || name == QLatin1String("drawing")
           || name == QLatin1String("pict") || name == QLatin1String("object") || name == QLatin1String("del")
           || name == QLatin1String("AlternateContent") || name == QLatin1String("txbxContent");
}

} // namespace

ExtractedText extractDocx(const QString &path)
{
    Result<ZipArchive> zip = ZipArchive::open(path);
    if (!zip)
        return {QString(), zip.errorText()};
    const QString part = mainPartName(zip.value());
    Result<QByteArray> xml = zip->read(part);
    if (!xml)
        return {QString(), xml.errorText()};

    QXmlStreamReader r(xml.value());
    QStringList paragraphs;
    int depth = 0;      // element depth below the document element
    int bodyDepth = -1; // depth of w:body
    int paraDepth = -1; // depth of the current body paragraph
    int skipDepth = -1; // depth of a skipped subtree inside the paragraph
    QString current;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            ++depth;
            const bool word = r.namespaceUri() == kWordNs;
            const QStringView name = r.name();
            if (bodyDepth < 0) {
                if (word && name == QLatin1String("body"))
                    bodyDepth = depth;
            } else if (paraDepth < 0) {
                if (word && name == QLatin1String("p") && depth == bodyDepth + 1) {
                    paraDepth = depth;
                    current.clear();
                }
            } else if (skipDepth < 0) {
                if (skippedInParagraph(name)) {
                    skipDepth = depth;
                } else if (word && name == QLatin1String("t")) {
                    current += r.readElementText(QXmlStreamReader::IncludeChildElements);
                    --depth; // readElementText consumed the end element
                } else if (word && name == QLatin1String("tab")) {
                    current += QLatin1Char('\t');
                } else if (word && (name == QLatin1String("br") || name == QLatin1String("cr"))) {
                    current += QLatin1Char('\n');
                }
            }
        } else if (t == QXmlStreamReader::EndElement) {
            if (depth == skipDepth)
                skipDepth = -1;
            else if (depth == paraDepth) {
                paragraphs.append(current);
                paraDepth = -1;
            } else if (depth == bodyDepth)
                bodyDepth = -2; // past the body: nothing more to read
            --depth;
            if (bodyDepth == -2)
                break;
        }
    }
    if (r.hasError())
        return {QString(), QStringLiteral("Exception: the document part '%1' is not well-formed: %2 (line %3)")
                               .arg(part, r.errorString())
                               .arg(r.lineNumber())};
    return {paragraphs.join(QLatin1Char('\n')), QString()};
}
