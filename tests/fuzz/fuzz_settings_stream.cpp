// Fuzz target: the settings stream reader on arbitrary bytes; what it accepts must write back and read the same.
#include "fuzz_input.h"
#include "settings/settings_store.h"
#include "settings/settings_stream.h"

#include <QBuffer>
#include <cstdlib>

namespace {

QByteArray writeStream(const SettingsStore &store)
{
    QByteArray bytes;
    QBuffer output(&bytes);
    output.open(QIODevice::WriteOnly);
    if (!write_settings_stream(output, store.streamGroups()))
        abort();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = fuzzBytes(data, size);
    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly);
    SettingsStore store;
    if (!read_settings_stream(input, store.streamGroups()))
        return 0;

    // A stream that was read completely writes back to bytes that read and write unchanged.
    QByteArray written = writeStream(store);
    QBuffer again(&written);
    again.open(QIODevice::ReadOnly);
    SettingsStore reread;
    if (!read_settings_stream(again, reread.streamGroups()) || writeStream(reread) != written)
        abort();
    return 0;
}
