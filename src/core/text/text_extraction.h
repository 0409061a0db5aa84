// get_content: the plain text of one corpus source file, picked by its extension, with an error text.
#pragma once

#include "text/encodings.h"

#include <QString>

// The result of every converter: the text (empty on failure) and the error text (empty on success).
// A PDF may return the text of its good pages together with the problems of the bad ones.
struct ExtractedText {
    QString text;
    QString error;
};

// Reads one source file. The extension (compared in lower case) picks the converter:
// ".docx" body paragraphs, ".pdf" page text in physical layout, ".epub" document items in book order,
// ".html" HTML text content, ".xml"/".xhtml" XML text content, ".srt"/".sub" subtitle lines,
// ".doc" through antiword or catdoc when installed, anything else the whole file as text.
// The encoding and error mode apply to the formats read as text (html, xml, xhtml, srt, sub and plain text).
// Only a regular file of at most FileIO::kMaxFileBytes is read (file_io.h). Errors are
// "UnicodeDecodeError: ..." (strict decoding) or "Exception: ..." texts; nothing is thrown.
// Thread-safe; runs on the caller's thread. Never writes a file.
ExtractedText get_content(const QString &doc_path, const QString &encoding = QStringLiteral("utf-8-sig"),
                          DecodeErrors mode = DecodeErrors::Strict);

// The converters behind get_content.
ExtractedText extractDocx(const QString &path);
ExtractedText extractPdf(const QString &path);
ExtractedText extractEpub(const QString &path);
ExtractedText extractDoc(const QString &path);

// Subtitle rules over decoded text (LF line ends).
// SRT: lines right-trimmed; cue-number lines (digits only) and time-code lines ("00:00:01...") dropped.
QString srtToText(const QString &text);
// SUB: lines right-trimmed; frame stamps "{digits}{digits}" deleted.
QString subToText(const QString &text);
