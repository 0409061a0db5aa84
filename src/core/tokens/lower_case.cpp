// Implements the corpus lower-casing with ICU's case mapping.
#include "tokens/lower_case.h"

#include <algorithm>
#include <string>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/stringpiece.h>

namespace {

// ICU's root locale: no language's special rules (no Turkish dotless i, no Lithuanian dot retention).
constexpr const char *kRootLocale = "";

bool isAscii(QByteArrayView utf8)
{
    return std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

QString lower_case(const QString &text)
{
    // ICU's UTF-16 mapping, with a second pass when the result is longer than the input.
    QString out(text.size(), Qt::Uninitialized);
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = icu::CaseMap::toLower(kRootLocale, 0, reinterpret_cast<const char16_t *>(text.utf16()),
                                                     int32_t(text.size()), reinterpret_cast<char16_t *>(out.data()),
                                                     int32_t(out.size()), nullptr, status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(length);
            continue;
        }
        if (U_FAILURE(status))
            return text;
        out.resize(length);
        return out;
    }
    return text;
}

QByteArray lower_case_utf8(QByteArrayView utf8)
{
    if (isAscii(utf8)) {
        QByteArray out(utf8.data(), utf8.size());
        for (char &c : out)
            if (c >= 'A' && c <= 'Z')
                c = char(c + ('a' - 'A'));
        return out;
    }
    std::string lowered;
    icu::StringByteSink<std::string> sink(&lowered, int32_t(utf8.size()));
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8ToLower(kRootLocale, 0, icu::StringPiece(utf8.data(), int32_t(utf8.size())), sink, nullptr,
                              status);
    if (U_FAILURE(status))
        return QByteArray(utf8.data(), utf8.size());
    return QByteArray(lowered.data(), qsizetype(lowered.size()));
}
