// Text content of HTML (libxml2's HTML parser) and of XML/XHTML (QXmlStreamReader), markup removed.
#include "text/markup_text.h"

#include <QSet>
#include <QXmlStreamReader>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <memory>

namespace {

// Extracts text in two independent ways. htmlToText has libxml2 build a tree that tolerates broken
// markup, then walks it, using isSkipped to pass over unwanted subtrees and breakLine to separate
// blocks. xmlToText streams through the input without a tree, adds no line breaks and rejects
// malformed input. The two deleters let unique_ptr release the libxml2 objects on every return
// path.
struct XmlDocFree {
    void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};
struct HtmlCtxtFree {
    void operator()(htmlParserCtxt *c) const { htmlFreeParserCtxt(c); }
};

// The type is tested first because other node kinds use the name field differently. Names are
// lower-cased to match the set whatever their spelling.
bool isSkipped(const xmlNode *n)
{
    static const QSet<QByteArray> skipped = {"script", "style", "template", "noscript"};
    return n->type == XML_ELEMENT_NODE
           && skipped.contains(QByteArray(reinterpret_cast<const char *>(n->name)).toLower());
}

// Cells and br count as blocks too, so "<td>a</td><td>b</td>" becomes "a\nb\n" rather than "ab".
bool isBlock(const xmlNode *n)
{
    static const QSet<QByteArray> blocks = {"address", "article", "aside", "blockquote", "br",     "caption", "dd",
                                            "div",     "dl",      "dt",    "figcaption", "figure", "footer",  "form",
                                            "h1",      "h2",      "h3",    "h4",         "h5",     "h6",      "header",
                                            "hr",      "li",      "main",  "nav",        "ol",     "p",       "pre",
                                            "section", "table",   "td",    "th",         "title",  "tr",      "ul"};
    return n->type == XML_ELEMENT_NODE
           && blocks.contains(QByteArray(reinterpret_cast<const char *>(n->name)).toLower());
}

// Adds nothing to empty output or after an existing line feed, so nested blocks that close
// together, as in "<div><p>a</p></div>", leave one line feed instead of two.
void breakLine(QByteArray &out)
{
    if (!out.isEmpty() && !out.endsWith('\n'))
        out.append('\n');
}

} // namespace

Result<QString> htmlToText(const QString &html)
{
    if (html.trimmed().isEmpty())
        return QString();
    const QByteArray utf8 = html.toUtf8();
    // The bytes handed over are always UTF-8, so IGNORE_ENC keeps a charset declared inside the
    // document from having them decoded wrongly. NONET forbids network access, and RECOVER yields
    // a tree despite markup errors.
    const int options =
        HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC;
    std::unique_ptr<htmlParserCtxt, HtmlCtxtFree> ctxt(htmlNewParserCtxt());
    if (!ctxt)
        return Error{ErrorCode::Failed, QStringLiteral("Exception: out of memory")};
    // The finished tree belongs to the caller and is freed separately from the context, which must
    // stay alive because its error fields are read next.
    std::unique_ptr<xmlDoc, XmlDocFree> doc(
        htmlCtxtReadMemory(ctxt.get(), utf8.constData(), int(utf8.size()), nullptr, "UTF-8", options));
    // Markup errors are recovered from; the parser's own limits (nesting depth, memory) are not, and
    // the text after them would be lost silently.
    if (!doc || ctxt->errNo == XML_ERR_INTERNAL_ERROR || ctxt->errNo == XML_ERR_NO_MEMORY) {
        const QString detail =
            ctxt->lastError.message ? QString::fromUtf8(ctxt->lastError.message).trimmed() : QString();
        return Error{ErrorCode::Failed, QStringLiteral("Exception: the HTML document could not be parsed")
                                            + (detail.isEmpty() ? QString() : QStringLiteral(": ") + detail)};
    }

    // Iterative depth-first walk: deep nesting cannot exhaust the stack.
    QByteArray out;
    const xmlNode *node = doc->children;
    while (node) {
        // Comments, processing instructions and the document type fall outside these node types,
        // so they are neither entered nor copied.
        const bool descend = node->children && !isSkipped(node)
                             && (node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE
                                 || node->type == XML_HTML_DOCUMENT_NODE);
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            if (node->content)
                out.append(reinterpret_cast<const char *>(node->content));
        }
        if (descend) {
            node = node->children;
            continue;
        }
        // Leave the node (and every ancestor whose last child it was).
        while (node) {
            // An element's break is written on leaving it, after all its content. In
            // "<div><p>a</p>b</div>" the walk copies "a", climbs to p and breaks, moves to its
            // sibling "b", then climbs to div and breaks again: "a\nb\n".
            if (isBlock(node))
                breakLine(out);
            if (node->next) {
                node = node->next;
                break;
            }
            node = node->parent;
            // Reaching the document node means the root's last sibling is done; the null ends both
            // loops.
            if (node && (node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE))
                node = nullptr;
        }
    }
    return QString::fromUtf8(out);
}

// Text of neighbouring elements is joined as it stands: "<p>a</p><p>b</p>" gives "ab" unless the
// source has white space between them.
Result<QString> xmlToText(const QString &xml, bool xhtml)
{
    if (xml.trimmed().isEmpty())
        return QString();
    QXmlStreamReader reader(xml);
    QString out;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::Characters: out += reader.text(); break;
        case QXmlStreamReader::EntityReference:
            // An entity the reader did not expand: an external one (never read) or, in XHTML, a named HTML entity.
            if (xhtml) {
                const QByteArray name = reader.name().toUtf8();
                // The table gives the code point of a known name, such as 233 for "eacute", which
                // is appended as U+00E9. An unknown name gives null and adds nothing.
                if (const htmlEntityDesc *e = htmlEntityLookup(reinterpret_cast<const xmlChar *>(name.constData())))
                    out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&e->value), 1);
            }
            break;
        default: break;
        }
    }
    // atEnd() is also true after an error, so the loop alone cannot tell a complete document from
    // a broken one. Text gathered before the fault is discarded.
    if (reader.hasError())
        return Error{ErrorCode::Failed, QStringLiteral("Exception: %1 (line %2, column %3)")
                                            .arg(reader.errorString())
                                            .arg(reader.lineNumber())
                                            .arg(reader.columnNumber())};
    return out;
}
