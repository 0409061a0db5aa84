// Text content of HTML (libxml2's HTML parser) and of XML/XHTML (QXmlStreamReader), markup removed.
#pragma once

#include "result.h"

#include <QString>

// All text of the document in order, without markup. Script, style and template content, comments
// and processing instructions are left out; a line break is put after block elements (paragraphs,
// headings, list items, table cells, <br>) so that words of neighbouring blocks stay apart.
// Never touches the network or the file system. Fails only when nothing can be parsed.
Result<QString> htmlToText(const QString &html);

// All character data of the document in order (entities of the internal DTD expanded within Qt's
// expansion limit). External entities are never read: their references are dropped. For XHTML,
// references to HTML's named entities (&nbsp; ...) are resolved. A well-formedness error fails
// with an "Exception: " text. An empty document gives empty text.
Result<QString> xmlToText(const QString &xml, bool xhtml);
