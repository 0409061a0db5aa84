// The two points where the corpus creator meets text preparation: reading one file's text and
// compiling the token definition.
#pragma once

#include <QRegularExpression>
#include <QString>

// A file's text (empty on failure) and an error text (empty on success).
struct SourceText {
    QString text;
    QString error;
};

// A corpus source file's text through get_content (text/text_extraction.h): the extension picks
// the reader (DOCX, PDF, EPUB, HTML, XML, subtitles, DOC, else plain text with the codec).
// Strict decoding reports undecodable bytes as "UnicodeDecodeError: ..."; otherwise they are
// dropped. Other failures: "Exception: ..." (PDF: one line per problem).
SourceText read_source_text(const QString &path, const QString &encoding, bool strictDecoding);

// A file read as plain text whatever its extension (the headword list); line ends CR LF and CR become LF.
SourceText read_plain_text(const QString &path, const QString &encoding, bool strictDecoding);

// Decodes bytes as read_plain_text does (without reading a file).
SourceText decode_source_text(const QByteArray &bytes, const QString &encoding, bool strictDecoding);

// Compiles a token definition for the simple word indexer (Unicode property classes on, \uXXXX
// escapes understood). An invalid pattern gives an invalid expression whose errorString() tells why.
QRegularExpression token_definition_regex(const QString &pattern);
