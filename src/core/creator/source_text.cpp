// Reads source files (through get_content) and compiles token definitions for the corpus creator.
#include "creator/source_text.h"

#include "text/file_io.h"
#include "text/text_extraction.h"
#include "tokens/get_regex.h"

namespace {
// Keeps the two public flags of strictness in one place for the three readers below.
DecodeErrors modeOf(bool strict) { return strict ? DecodeErrors::Strict : DecodeErrors::Ignore; }
} // namespace

SourceText read_source_text(const QString &path, const QString &encoding, bool strictDecoding)
{
    ExtractedText e = get_content(path, encoding, modeOf(strictDecoding));
    return {std::move(e.text), std::move(e.error)};
}

SourceText read_plain_text(const QString &path, const QString &encoding, bool strictDecoding)
{
    Result<QString> text = FileIO::readText(path, encoding, modeOf(strictDecoding));
    // An empty file also gives an empty text, so callers must look at the error text to tell
    // failure from success.
    if (!text)
        return {QString(), text.errorText()};
    return {std::move(text.value()), QString()};
}

SourceText decode_source_text(const QByteArray &bytes, const QString &encoding, bool strictDecoding)
{
    Result<QString> text = decodeText(bytes, encoding, modeOf(strictDecoding));
    if (!text)
        return {QString(), text.errorText()};
    // Line ends are changed after decoding, since in an encoding such as UTF-16 a CR is not a
    // single byte.
    return {universalLineEnds(std::move(text.value())), QString()};
}

QRegularExpression token_definition_regex(const QString &pattern)
{
    QRegularExpression re(toEnginePattern(pattern), QRegularExpression::UseUnicodePropertiesOption);
    // Compiles now instead of during the first matches.
    re.optimize();
    return re;
}
