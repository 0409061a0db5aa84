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

// Reads one source file as text with a codec name ("utf_8_sig" skips a byte-order mark); line
// ends CR LF and CR become LF. Strict decoding reports undecodable bytes as
// "UnicodeDecodeError: ..."; otherwise they are dropped. Other failures: "Exception: ...".
SourceText read_source_text(const QString &path, const QString &encoding, bool strictDecoding);

// Decodes bytes as read_source_text does (without reading a file).
SourceText decode_source_text(const QByteArray &bytes, const QString &encoding, bool strictDecoding);

// Compiles a token definition for the simple word indexer (Unicode property classes on).
// An invalid pattern gives an invalid expression whose errorString() tells why.
QRegularExpression token_definition_regex(const QString &pattern);
