// Reads a word filter list.
#include "text/filter_words.h"

#include "text/file_io.h"

Result<QStringList> read_filter_words(const QString &path, DecodeErrors mode)
{
    Result<QString> text = FileIO::readText(path, QStringLiteral("utf_8_sig"), mode);
    if (!text)
        return text.error();
    QStringList words;
    // readText has turned every line end into a line feed, so a line holds no carriage return or line feed.
    for (const QString &line : text->split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1Char('#')) && !line.trimmed().isEmpty())
            words << line;
    }
    return words;
}
