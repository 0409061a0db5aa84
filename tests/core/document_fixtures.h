// Writers of small real document files for tests: DOCX and EPUB (QuaZip), PDF (QPdfWriter), encrypted PDFs, ZIP members.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace fixtures {

// Writes a ZIP file with the given members (name, bytes) in order; false on failure.
bool writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &members);

// A DOCX whose body holds the given paragraph XML fragments (each a full <w:p> or <w:tbl> element).
bool writeDocx(const QString &path, const QStringList &bodyElements);
// A DOCX with paragraphs of plain text.
bool writeDocxParagraphs(const QString &path, const QStringList &paragraphs);

// An EPUB 3 book: chapters (id, XHTML body markup) listed in the manifest in the given order and read
// in spineOrder (ids); a navigation document is added to the manifest but not the spine.
bool writeEpub(const QString &path, const QList<QPair<QString, QString>> &chapters, const QStringList &spineOrder);

// A PDF with one page per entry, the text drawn in DejaVu Sans.
bool writePdf(const QString &path, const QStringList &pages);

// A one-page PDF under the standard security handler (RC4, revision 2). With a user password the
// document cannot be opened without it; with the empty user password it opens, and copyAllowed
// decides whether text extraction is permitted.
bool writeEncryptedPdf(const QString &path, bool needsPassword, bool copyAllowed);

bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace fixtures
