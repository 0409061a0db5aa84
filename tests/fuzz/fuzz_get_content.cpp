// Fuzz target: get_content on one document kind (LEXORIA_FUZZ_SUFFIX); the input is the whole file,
// except for plain text, whose first byte picks the codec and the decoding error mode.
#include "fuzz_input.h"
#include "text/encodings.h"
#include "text/text_extraction.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString suffix = QStringLiteral(LEXORIA_FUZZ_SUFFIX);
    QByteArray bytes = fuzzBytes(data, size);
    QString codec = QStringLiteral("utf_8_sig");
    DecodeErrors mode = DecodeErrors::Strict;
    if (suffix == QLatin1String("txt") && !bytes.isEmpty()) {
        const auto option = uint8_t(bytes.front());
        const QList<EncodingEntry> &list = encodingList();
        codec = list[(option & 0x7f) % list.size()].codec;
        mode = (option & 0x80) ? DecodeErrors::Ignore : DecodeErrors::Strict;
        bytes.remove(0, 1);
    }
    const QString path = fuzzWriteFile(QStringLiteral("input.") + suffix, bytes);
    const ExtractedText result = get_content(path, codec, mode);
    // Success and failure exclude each other, except for a PDF with some bad pages.
    if (suffix != QLatin1String("pdf") && !result.error.isEmpty() && !result.text.isEmpty())
        abort();
    if (suffix == QLatin1String("txt") && result.error.isEmpty())
        (void)encodeText(result.text, codec);
    return 0;
}
