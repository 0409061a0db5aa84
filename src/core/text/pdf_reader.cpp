// PDF text through poppler: every page in order in physical layout, NFKC-normalised, with per-page problems collected.
#include "text/text_extraction.h"

#include "text/file_io.h"

#include <poppler-qt6.h>

#include <mutex>

namespace {

// Poppler reports syntax problems of damaged files on stderr; the extractor reports them itself.
void silentPopplerErrors(const QString &, const QVariant &) {}

void installQuietErrorHandler()
{
    static std::once_flag once;
    std::call_once(once, [] { Poppler::setDebugErrorFunction(silentPopplerErrors, QVariant()); });
}

} // namespace

ExtractedText extractPdf(const QString &path)
{
    installQuietErrorHandler();
    Result<QByteArray> bytes = FileIO::readBytes(path);
    if (!bytes)
        return {QString(), bytes.errorText()};
    if (bytes->isEmpty())
        return {QString(), QStringLiteral("Exception: the PDF file is empty")};

    std::unique_ptr<Poppler::Document> doc = Poppler::Document::loadFromData(bytes.value());
    if (!doc)
        return {QString(), QStringLiteral("Exception: the file is not a readable PDF document")};
    if (doc->isLocked())
        return {QString(), QStringLiteral("Exception: the PDF document is encrypted and needs a password")};
    if (!doc->okToCopy())
        return {QString(), QStringLiteral("Exception: the PDF document does not allow text extraction")};

    const int pages = doc->numPages();
    if (pages <= 0)
        return {QString(), QStringLiteral("Exception: the PDF document has no pages")};

    QStringList texts;
    QStringList problems;
    for (int i = 0; i < pages; ++i) {
        std::unique_ptr<Poppler::Page> page = doc->page(i);
        if (!page) {
            problems.append(QStringLiteral("ValueError: page %1 could not be read").arg(i + 1));
            continue;
        }
        // NFKC turns presentation forms such as the ligature U+FB01 back into plain letters.
        texts.append(page->text(QRectF(), Poppler::Page::PhysicalLayout).normalized(QString::NormalizationForm_KC));
    }
    return {texts.join(QLatin1Char('\n')), problems.join(QLatin1Char('\n'))};
}
