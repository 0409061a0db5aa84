// get_content: the plain text of one corpus source file, picked by its extension, with an error text.
#include "text/text_extraction.h"

#include "text/file_io.h"
#include "text/markup_text.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Turns one source file into plain text. get_content checks the file, then picks a converter by
// suffix: four formats go to extractors that take the path, while the others are decoded by
// FileIO::readText and, for markup and subtitles, converted from that decoded text. Text and error
// travel together in an ExtractedText, with an empty error meaning success. The subtitle
// converters work line by line and have no failure result.
QString rstrip(const QString &line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    return line.left(end);
}

ExtractedText fromResult(Result<QString> r)
{
    if (!r)
        return {QString(), r.errorText()};
    return {std::move(r.value()), QString()};
}

} // namespace

QString srtToText(const QString &text)
{
    // With Unicode properties on, \d accepts decimal digits of any script, not just 0 to 9.
    static const QRegularExpression cue(QStringLiteral("^\\d+$"), QRegularExpression::UseUnicodePropertiesOption);
    // Anchored at the start only, so "00:00:01,000 --> 00:00:04,000" is recognised by its first
    // eight characters.
    static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    QStringList kept;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        // Trimmed before the tests, because the cue pattern allows nothing after the digits: "12
        // " must become "12" to be dropped.
        const QString line = rstrip(raw);
        if (cue.match(line).hasMatch() || time.match(line).hasMatch())
            continue;
        kept.append(line);
    }
    return kept.join(QLatin1Char('\n'));
}

QString subToText(const QString &text)
{
    static const QRegularExpression stamp(QStringLiteral("\\{\\d+\\}\\{\\d+\\}"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    QStringList lines = text.split(QLatin1Char('\n'));
    // Trimming comes before the stamps are deleted: "{10}{55}Hello  " becomes "Hello". A line that
    // held only a stamp stays as an empty line, so the line count does not change.
    for (QString &line : lines)
        line = rstrip(line).remove(stamp);
    return lines.join(QLatin1Char('\n'));
}

ExtractedText get_content(const QString &doc_path, const QString &encoding, DecodeErrors mode)
{
    // Every reader, also those that open the file themselves, reads a regular file of a bounded size only.
    if (Status st = FileIO::checkReadableFile(doc_path); !st)
        return {QString(), st.errorText()};
    const QFileInfo info(doc_path);

    // suffix() is the part after the last dot, so "a.b.DOCX" gives "docx"; a name without a dot
    // gives an empty suffix and ends in the plain-text case.
    const QString ext = info.suffix().toLower();
    if (ext == QLatin1String("docx"))
        return extractDocx(doc_path);
    if (ext == QLatin1String("pdf"))
        return extractPdf(doc_path);
    if (ext == QLatin1String("epub"))
        return extractEpub(doc_path);
    if (ext == QLatin1String("doc"))
        return extractDoc(doc_path);

    Result<QString> text = FileIO::readText(doc_path, encoding, mode);
    if (!text)
        return {QString(), text.errorText()};
    if (ext == QLatin1String("html"))
        return fromResult(htmlToText(text.value()));
    if (ext == QLatin1String("xml") || ext == QLatin1String("xhtml"))
        return fromResult(xmlToText(text.value(), ext == QLatin1String("xhtml")));
    if (ext == QLatin1String("srt"))
        return {srtToText(text.value()), QString()};
    if (ext == QLatin1String("sub"))
        return {subToText(text.value()), QString()};
    return {std::move(text.value()), QString()};
}
