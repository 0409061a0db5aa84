// The text encodings offered for corpus files and the decoder/encoder behind each codec name.
#pragma once

#include "result.h"

#include <QByteArray>
#include <QList>
#include <QString>

// What a decoder does with bytes that are not valid in the encoding.
enum class DecodeErrors {
    Strict, // the read fails with a "UnicodeDecodeError: " text naming the byte position
    Ignore, // undecodable bytes are dropped
};

// One entry of the encoding list: a language group and the codec name.
struct EncodingEntry {
    QString group; // "Western Europe"
    QString codec; // "latin_1"
    // "Western Europe [latin_1]", the text shown in the encoding list.
    QString label() const { return group + QStringLiteral(" [") + codec + QLatin1Char(']'); }
};

// The 98 encodings in the order the builder lists them.
const QList<EncodingEntry> &encodingList();

// The codec name of a list label ("Arabic [cp864]" -> "cp864"); a bare codec name is returned as given.
QString codecFromLabel(const QString &label);

// Lower case with '-' turned into '_' ("UTF-8-SIG" -> "utf_8_sig"), with a few common aliases
// ("utf8", "latin1", "iso8859_1") mapped onto the listed names.
QString normalizeCodecName(const QString &codec);

// True when the codec is one of the list (or an accepted alias).
bool isKnownCodec(const QString &codec);
// True when the codec has a working converter on this system.
bool hasConverter(const QString &codec);

// Decodes bytes with a codec of the list. "utf_8_sig" skips a leading UTF-8 byte-order mark;
// "utf_16" and "utf_32" read their byte-order mark (little-endian without one).
// Errors: an unknown codec or one without a converter ("Exception: ..."), and in strict mode
// the first undecodable byte ("UnicodeDecodeError: '<codec>' codec can't decode byte 0x.. in position N: ...").
// On a strict-mode failure, textBeforeError (when given) receives the text decoded before the fault.
// Thread-safe: every call opens its own converter.
Result<QString> decodeText(const QByteArray &bytes, const QString &codec, DecodeErrors mode = DecodeErrors::Strict,
                           QString *textBeforeError = nullptr);

// Encodes text with a codec of the list; "utf_8_sig", "utf_16" and "utf_32" write a byte-order mark.
// A character the encoding cannot hold fails with a "UnicodeEncodeError: " text.
Result<QByteArray> encodeText(const QString &text, const QString &codec);
