// Loads and renders word cloud masks.
#include "wordcloud/mask_image.h"

#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>

// The two formats treat the size differently: a PNG keeps its own pixels and size and ignores
// width and height, while an SVG has no pixels yet and so needs both above 0.
Result<QImage> load_mask(const QString &path, int width, int height)
{
    const Error failed{ErrorCode::FileRead, QStringLiteral("The mask could not be loaded: %1").arg(path)};
    const QFileInfo info(path);
    if (!info.isFile())
        return failed;
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("png")) {
        QImage image;
        if (!image.load(path, "PNG") || image.isNull())
            return failed;
        return image;
    }
    if (suffix != QLatin1String("svg") || width <= 0 || height <= 0)
        return failed;
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return failed;
    QImage drawn(width, height, QImage::Format_ARGB32);
    if (drawn.isNull())
        return failed;
    // A new QImage holds uninitialised pixels. Without this fill, spots the drawing leaves
    // unpainted could pass the opaque black test below.
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    renderer.render(&painter);
    painter.end();
    QImage mask(width, height, QImage::Format_ARGB32);
    for (int r = 0; r < height; ++r) {
        const auto *in = reinterpret_cast<const QRgb *>(drawn.constScanLine(r));
        auto *out = reinterpret_cast<QRgb *>(mask.scanLine(r));
        for (int c = 0; c < width; ++c) {
            const QRgb p = in[c];
            // The match is exact: an edge pixel smoothed to black with alpha 128 fails it and
            // turns white.
            const bool area = qAlpha(p) == 255 && qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 0;
            out[c] = area ? qRgba(0, 0, 0, 0) : qRgba(255, 255, 255, 255);
        }
    }
    return mask;
}
