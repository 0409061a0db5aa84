// Reads source files as text and compiles token definitions for the corpus creator.
#include "build/source_text.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// Length of the well-formed UTF-8 sequence at p (0 when ill-formed), and the reason.
int utf8SequenceLength(const unsigned char *p, const unsigned char *end, const char **reason)
{
    // Reads p[0] unchecked, so the caller must ensure p < end. `reason` is set only when the
    // result is 0.
    const unsigned char b0 = p[0];
    if (b0 < 0x80)
        return 1;
    int len = 0;
    // The range allowed for the second byte. Four lead bytes narrow it: E0 and F0 raise the lower
    // bound to rule out overlong forms, ED lowers the upper one to rule out surrogates, and F4
    // lowers it to stay within U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        if (b0 == 0xE0)
            lo = 0xA0;
        else if (b0 == 0xED)
            hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        if (b0 == 0xF0)
            lo = 0x90;
        else if (b0 == 0xF4)
            hi = 0x8F;
    } else {
        *reason = "invalid start byte";
        return 0;
    }
    for (int i = 1; i < len; ++i) {
        // A sequence cut off by the end of the data: E2 82 as the last two bytes passes i = 1 and
        // stops here at i = 2.
        if (p + i >= end) {
            *reason = "unexpected end of data";
            return 0;
        }
        const unsigned char lower = i == 1 ? lo : 0x80;
        const unsigned char upper = i == 1 ? hi : 0xBF;
        if (p[i] < lower || p[i] > upper) {
            *reason = "invalid continuation byte";
            return 0;
        }
    }
    return len;
}

QString normaliseLineEnds(QString text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    // The pairs must go first. Replacing single CRs first would turn each CR LF into two line
    // ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

SourceText decodeUtf8(const QByteArray &bytes, bool skipBom, bool strict)
{
    const auto *begin = reinterpret_cast<const unsigned char *>(bytes.constData());
    const auto *end = begin + bytes.size();
    const auto *p = begin;
    if (skipBom && bytes.startsWith("\xEF\xBB\xBF"))
        p += 3;
    // `start` lies after a skipped byte-order mark while `begin` stays at the first byte, so the
    // error position below counts the mark's three bytes. `validFrom` marks the start of the
    // well-formed run not yet copied to `cleaned`.
    const auto *start = p;
    const auto *validFrom = p;
    QByteArray cleaned;   // used only when bytes are dropped
    bool dropped = false;
    while (p < end) {
        // Fast path over ASCII.
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const char *reason = nullptr;
        const int len = utf8SequenceLength(p, end, &reason);
        if (len > 0) {
            p += len;
            continue;
        }
        if (strict) {
            return {QString(),
                    QStringLiteral("UnicodeDecodeError: 'utf-8' codec can't decode byte 0x%1 in position %2: %3")
                        .arg(int(*p), 2, 16, QLatin1Char('0'))
                        .arg(qint64(p - begin))
                        .arg(QLatin1String(reason))};
        }
        // Saves the run before the bad byte, then drops that one byte and tries again at the next.
        // For 61 FF 62 this appends "a" and skips FF; the append after the loop adds "b". After E2
        // 28 only E2 is lost and "(" is kept.
        cleaned.append(reinterpret_cast<const char *>(validFrom), p - validFrom);
        dropped = true;
        ++p;
        validFrom = p;
    }
    // Nothing was dropped, so the input is converted directly and `cleaned` was never filled.
    if (!dropped)
        return {normaliseLineEnds(QString::fromUtf8(reinterpret_cast<const char *>(start), end - start)), {}};
    cleaned.append(reinterpret_cast<const char *>(validFrom), end - validFrom);
    return {normaliseLineEnds(QString::fromUtf8(cleaned)), {}};
}

} // namespace

SourceText decode_source_text(const QByteArray &bytes, const QString &encoding, bool strictDecoding)
{
    // Brings spellings of a codec name together before comparing: "UTF-8-SIG" becomes "utf_8_sig".
    const QString name = encoding.toLower().replace(QLatin1Char('-'), QLatin1Char('_'));
    if (name == QLatin1String("utf_8_sig") || name == QLatin1String("utf8_sig"))
        return decodeUtf8(bytes, true, strictDecoding);
    if (name == QLatin1String("utf_8") || name == QLatin1String("utf8"))
        return decodeUtf8(bytes, false, strictDecoding);
    // Latin-1 gives each byte value a character, so decoding cannot fail and strictDecoding plays
    // no part.
    if (name == QLatin1String("latin_1") || name == QLatin1String("latin1") || name == QLatin1String("iso8859_1"))
        return {normaliseLineEnds(QString::fromLatin1(bytes)), {}};

    // The remaining names go to Qt's converter, whose names are written with hyphens: "UTF_16" was
    // lowered to "utf_16" and becomes "utf-16".
    QString qtName = name;
    qtName.replace(QLatin1Char('_'), QLatin1Char('-'));
    QStringDecoder decoder(qtName.toLatin1().constData(),
                           strictDecoding ? QStringConverter::Flag::Stateless
                                          : QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInvalidToNull);
    if (!decoder.isValid())
        return {QString(), QStringLiteral("Exception: unknown encoding: %1").arg(encoding)};
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return {QString(), QStringLiteral("UnicodeDecodeError: '%1' codec can't decode the data").arg(encoding)};
    if (!strictDecoding)
        text.remove(QChar(0));
    return {normaliseLineEnds(std::move(text)), {}};
}

SourceText read_source_text(const QString &path, const QString &encoding, bool strictDecoding)
{
    const QFileInfo info(path);
    // QFile::exists() is also true for a directory, so this test is what gives a directory its own
    // message.
    if (info.isDir())
        return {QString(), QStringLiteral("Exception: [Errno 21] Is a directory: '%1'").arg(path)};
    QFile file(path);
    if (!file.exists())
        return {QString(), QStringLiteral("Exception: [Errno 2] No such file or directory: '%1'").arg(path)};
    if (!file.open(QIODevice::ReadOnly))
        return {QString(), QStringLiteral("Exception: %1: '%2'").arg(file.errorString(), path)};
    const QByteArray bytes = file.readAll();
    // readAll() returns whatever it could read and has no error result, so only the file's error
    // state tells a failed read from an empty or shorter file.
    if (file.error() != QFileDevice::NoError)
        return {QString(), QStringLiteral("Exception: %1: '%2'").arg(file.errorString(), path)};
    return decode_source_text(bytes, encoding, strictDecoding);
}

QRegularExpression token_definition_regex(const QString &pattern)
{
    // With this option \w, \d and the like follow Unicode properties instead of ASCII alone. An
    // invalid pattern raises nothing here, so callers need to check isValid() before matching.
    QRegularExpression re(pattern, QRegularExpression::UseUnicodePropertiesOption);
    re.optimize();
    return re;
}
