// Renders a word cloud layout: the raster image with its mask outline, PNG bytes and files, SVG text.
#include "wordcloud/word_cloud.h"

#include "wordcloud/word_shape.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QRawFont>
#include <cmath>
#include <new>

namespace {

// One word's coverage drawn in its colour onto `painter`'s device at (x, y).
void drawInk(QPainter &painter, const QImage &ink, const QColor &color, int x, int y)
{
    // The coverage in `ink` becomes the alpha of the colour: DestinationIn multiplies the solid
    // fill by the alpha of `ink`, so a pixel of coverage 128 keeps about half the colour and one
    // of coverage 0 becomes transparent.
    QImage colored(ink.size(), QImage::Format_ARGB32_Premultiplied);
    colored.fill(color);
    QPainter p(&colored);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, ink);
    // Painting on the temporary image ends before it is read as the source of the next draw.
    p.end();
    painter.drawImage(x, y, colored);
}

// The 3 x 3 edge filter (8 at the centre, -1 around it), clamped to 0..255, on a grey image.
std::vector<float> findEdges(const QImage &grey)
{
    const int w = grey.width();
    const int h = grey.height();
    // Row by row and zero-filled. The loops write interior pixels only, so the outermost rows and
    // columns stay 0, and an image under 3 pixels wide or high gives no edges at all.
    std::vector<float> out(std::size_t(w) * std::size_t(h), 0.0f);
    const auto at = [&](int r, int c) {
        return float(grey.constScanLine(std::clamp(r, 0, h - 1))[std::clamp(c, 0, w - 1)]);
    };
    // Edge pixels are cleared afterwards, so the clamped neighbours of the border do not matter.
    for (int r = 1; r + 1 < h; ++r) {
        for (int c = 1; c + 1 < w; ++c) {
            // The weights sum to zero, so flat areas give 0. A white pixel with three black
            // neighbours gives 8 * 255 - 5 * 255 = 765, clamped to 255; the black pixel across a
            // straight border goes negative and is clamped to 0. The line therefore lies on the
            // white side only.
            float sum = 8.0f * at(r, c);
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    if (dr || dc)
                        sum -= at(r + dr, c + dc);
            out[std::size_t(r) * std::size_t(w) + std::size_t(c)] = std::clamp(sum, 0.0f, 255.0f);
        }
    }
    return out;
}

// A separable Gaussian blur of standard deviation sigma (none below 0.01), kernel to three sigmas.
void gaussianBlur(std::vector<float> &values, int w, int h, double sigma)
{
    if (sigma < 0.01)
        return;
    // Sigma 0.3 gives ceil(0.9) = 1, a kernel of 3 weights; sigma 1 gives radius 3 and 7 weights.
    const int radius = std::max(1, int(std::ceil(3.0 * sigma)));
    std::vector<float> kernel(std::size_t(2 * radius + 1));
    float total = 0;
    for (int i = -radius; i <= radius; ++i)
        total += kernel[std::size_t(i + radius)] = float(std::exp(-0.5 * i * i / (sigma * sigma)));
    // Dividing by the sum makes the weights add up to 1, so the blur spreads values without
    // raising or lowering their overall level.
    for (float &k : kernel)
        k /= total;
    // The horizontal pass writes to `tmp` because writing in place would feed blurred values to
    // the next pixels. The vertical pass then reads `tmp` and writes back to `values`. Both clamp
    // the index, which repeats the border pixel outside the image.
    std::vector<float> tmp(values.size(), 0.0f);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            float s = 0;
            for (int i = -radius; i <= radius; ++i)
                s += kernel[std::size_t(i + radius)] * values[std::size_t(r) * w + std::clamp(c + i, 0, w - 1)];
            tmp[std::size_t(r) * w + c] = s;
        }
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            float s = 0;
            for (int i = -radius; i <= radius; ++i)
                s += kernel[std::size_t(i + radius)] * tmp[std::size_t(std::clamp(r + i, 0, h - 1)) * w + c];
            values[std::size_t(r) * w + c] = s;
        }
}

QString xmlEscaped(const QString &text)
{
    // The apostrophe is replaced last; done earlier, the ampersand of its entity would be escaped
    // again.
    QString out = text.toHtmlEscaped();
    return out.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

// Eight significant digits, with a decimal point whatever the user's locale, as SVG requires.
QString number(double value) { return QString::number(value, 'g', 8); }

} // namespace

QColor WordCloud::background() const
{
    // A colour that cannot be parsed falls back to black here without an error, so a caller that
    // must report it has to parse the colour itself, as to_image() does.
    const Result<QColor> parsed = parse_color(m_params.background_color);
    QColor color = parsed ? parsed.value() : QColor(Qt::black);
    // Modes other than "RGBA" get an opaque background, whatever alpha the colour text gave.
    if (m_params.mode != QLatin1String("RGBA"))
        color.setAlpha(255);
    return color;
}

Result<QImage> WordCloud::to_image() const
{
    if (const Status s = notCalculated(); !s)
        return s.error();
    // Checked separately because background() would hide the failure behind black.
    if (!parse_color(m_params.background_color))
        return parse_color(m_params.background_color).error();
    const double scale = m_params.scale > 0 ? m_params.scale : 1.0;
    // Sizes are truncated: a width of 401 at scale 1.5 gives 601. Both values are declared outside
    // the try block so that the error message can name them.
    const int w = int(m_width * scale);
    const int h = int(m_height * scale);
    try {
        // QImage reports a failed allocation as a null image rather than by throwing. The throw
        // below sends that case to the same handler as a failed vector allocation. A side of 0
        // would also give a null image, hence the minimum of 1.
        QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            throw std::bad_alloc();
        image.fill(background());
        QPainter painter(&image);
        for (const LayoutEntry &entry : m_layout) {
            const WordOutline &outline = m_shaper->outline(entry.word);
            // The word is drawn again from its outline at the output size instead of enlarging
            // pixels, so it stays sharp at a larger scale. The size is truncated, 15 at scale 1.5
            // giving 22, and the box is computed for that truncated size.
            const int size = int(entry.font_size * scale);
            const WordBox box = word_box(outline, size, entry.orientation);
            const QImage ink = render_word(outline, size, entry.orientation, box);
            // The ink image starts at the corner of the word's box, so the entry's column and row
            // place that corner, not the pen origin.
            drawInk(painter, ink, entry.color, int(entry.column * scale), int(entry.row * scale));
        }
        // The painter must be finished before the contour code writes to the scan lines directly.
        painter.end();

        // The contour comes after the words and so covers them where they meet. It needs both a
        // mask and a positive width.
        if (!m_params.mask.isNull() && m_params.contour_width > 0) {
            QImage outline(m_width, m_height, QImage::Format_Grayscale8);
            // The index below relies on one value per layout pixel, row by row, so the mask has to
            // match m_width x m_height.
            const std::vector<std::uint8_t> masked = boolean_mask(m_params.mask);
            for (int r = 0; r < m_height; ++r)
                for (int c = 0; c < m_width; ++c)
                    outline.scanLine(r)[c] = masked[std::size_t(r) * std::size_t(m_width) + std::size_t(c)] ? 255 : 0;
            // Scaling comes before the edge search so that `edges` has one value per output pixel
            // and the line's thickness does not grow with the scale.
            outline = outline.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            std::vector<float> edges = findEdges(outline);
            // Width 3 gives sigma 0.3. A pixel beside a straight line of 255 then receives about
            // 0.98, which passes the 0.5 threshold below, so a line one pixel wide becomes three
            // wide. Widths under 0.1 leave the edges unblurred.
            gaussianBlur(edges, image.width(), image.height(), m_params.contour_width / 10.0);
            // The contour colour is parsed only when a contour is drawn, so a bad one causes no
            // error otherwise.
            QColor contour = Qt::black;
            if (m_params.contour_color != QLatin1String("black")) {
                auto parsed = parse_color(m_params.contour_color);
                if (!parsed)
                    return parsed.error();
                contour = *parsed;
            }
            const QRgb pixel = contour.rgba();
            for (int r = 0; r < image.height(); ++r) {
                // The pixels are written raw into a premultiplied image, so the colour must be
                // premultiplied too: red at alpha 128 is stored with a red value of 128. The
                // contour replaces the pixel and is not blended with it.
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(r));
                for (int c = 0; c < image.width(); ++c)
                    if (edges[std::size_t(r) * std::size_t(image.width()) + std::size_t(c)] >= 0.5f)
                        line[c] = qPremultiply(pixel);
            }
        }
        return image.convertToFormat(m_params.mode == QLatin1String("RGBA") ? QImage::Format_ARGB32
                                                                            : QImage::Format_RGB32);
    } catch (const std::bad_alloc &) {
        return Error{ErrorCode::Failed,
                     QStringLiteral("There is not enough memory for an image of %1 x %2 pixels.").arg(w).arg(h)};
    }
}

Result<QImage> WordCloud::entry_image(std::size_t i) const
{
    if (const Status s = notCalculated(); !s)
        return s.error();
    // This image has the layout's own size; m_params.scale is not applied, so entry positions are
    // used as they are.
    QImage image(std::max(m_width, 1), std::max(m_height, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // An index past the last entry is not an error: the result is a fully transparent image.
    if (i < m_layout.size()) {
        const LayoutEntry &entry = m_layout[i];
        const WordOutline &outline = m_shaper->outline(entry.word);
        const WordBox box = word_box(outline, entry.font_size, entry.orientation);
        QPainter painter(&image);
        drawInk(painter, render_word(outline, entry.font_size, entry.orientation, box), Qt::white, entry.column,
                entry.row);
    }
    return image;
}

Result<QByteArray> WordCloud::to_png() const
{
    Result<QImage> image = to_image();
    if (!image)
        return image.error();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setCompression(9);
    if (!writer.write(*image))
        return Error{ErrorCode::FileWrite, writer.errorString()};
    return bytes;
}

Status WordCloud::to_file(const QString &filename) const
{
    // The suffix is compared in lower case, so "A.PNG" counts as PNG, and a name without a suffix
    // is written as PNG as well.
    const QString suffix = QFileInfo(filename).suffix().toLower();
    if (suffix == QLatin1String("png") || suffix.isEmpty()) {
        // The bytes are complete before the file is opened. Opening truncates it, so a failure to
        // render or encode leaves an existing file untouched.
        Result<QByteArray> png = to_png();
        if (!png)
            return png.status();
        QFile file(filename);
        // The checks run in order and stop at the first failure. The flush is part of the test
        // because QFile buffers writes, and an error such as a full disk may only show up then.
        if (!file.open(QIODevice::WriteOnly) || file.write(*png) != png->size() || !file.flush())
            return Error{ErrorCode::FileWrite,
                         QStringLiteral("The image could not be written to %1: %2").arg(filename, file.errorString())};
        return {};
    }
    Result<QImage> image = to_image();
    if (!image)
        return image.status();
    // Other formats are chosen by the suffix; one that Qt has no writer for makes write() fail and
    // is reported below.
    QImageWriter writer(filename, suffix.toLatin1());
    if (!writer.write(*image))
        return Error{ErrorCode::FileWrite,
                     QStringLiteral("The image could not be written to %1: %2").arg(filename, writer.errorString())};
    return {};
}

Result<QString> WordCloud::to_svg(bool embed_font, bool optimize_embedded_font, bool embed_image) const
{
    Q_UNUSED(optimize_embedded_font);
    if (const Status s = notCalculated(); !s)
        return s.error();
    // Scale and truncation follow to_image(), so that the text lies over the same places as in the
    // raster image.
    const double scale = m_params.scale > 0 ? m_params.scale : 1.0;
    const int w = int(m_width * scale);
    const int h = int(m_height * scale);
    const QString family = m_shaper->family();
    const QString style = m_shaper->styleName().toLower();
    // The order of the lines is the painting order in SVG: background, then the optional image,
    // then the words on top.
    QStringList lines;
    lines << QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">").arg(w).arg(h);
    if (embed_font) {
        QFile file(m_shaper->fontPath());
        if (!file.open(QIODevice::ReadOnly))
            return Error{ErrorCode::FileRead,
                         QStringLiteral("The font file could not be loaded: %1").arg(file.fileName())};
        lines << QStringLiteral(
                     "<style>@font-face{font-family:'%1';src:url(data:font/ttf;base64,%2) "
                     "format('truetype')}</style>")
                     .arg(xmlEscaped(family), QString::fromLatin1(file.readAll().toBase64()));
    }
    // Weight and slant are read from the lower-cased style name: "Bold Italic" gives bold and
    // italic, "SemiBold" also gives bold, and "Light" gives normal for both.
    const QString weight = style.contains(QLatin1String("bold")) ? QStringLiteral("bold") : QStringLiteral("normal");
    const QString slant = style.contains(QLatin1String("italic"))    ? QStringLiteral("italic")
                          : style.contains(QLatin1String("oblique")) ? QStringLiteral("oblique")
                                                                     : QStringLiteral("normal");
    lines << QStringLiteral("<style>text{font-family:'%1';font-weight:%2;font-style:%3;}</style>")
                 .arg(xmlEscaped(family), weight, slant);
    // An unreadable background colour becomes black here; it is an error only with `embed_image`,
    // through to_image().
    const QColor bg = background();
    lines << QStringLiteral("<rect width=\"100%\" height=\"100%\" style=\"fill:%1;fill-opacity:%2\"></rect>")
                 .arg(color_text(bg), number(bg.alphaF()));
    if (embed_image) {
        Result<QImage> image = to_image();
        if (!image)
            return image.error();
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        // JPEG has no alpha channel, so the image is made opaque first.
        image->convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 90);
        lines << QStringLiteral("<image width=\"100%\" height=\"100%\" href=\"data:image/jpg;base64,%1\"/>")
                     .arg(QString::fromLatin1(jpeg.toBase64()));
    }
    for (const LayoutEntry &entry : m_layout) {
        const WordOutline &outline = m_shaper->outline(entry.word);
        // Truncated as in to_image(), but kept as a double so that the advance below is computed
        // in floating point.
        const double size = int(entry.font_size * scale);
        const WordBox box = word_box(outline, size, entry.orientation);
        // The pen origin lands where the image draws it: the box corner minus the box's offset from the origin.
        double x = int(entry.column * scale) - box.x0;
        // The box's y0 is negative for ink above the baseline: row 50 with y0 = -30 puts the
        // baseline at y = 80.
        double y = int(entry.row * scale) - box.y0;
        // The advance was measured at the outline size: 512 at 256 pixels becomes 64 at font size
        // 32.
        const double advance = outline.advance * size / kOutlinePixelSize;
        // The text element below is given direction="rtl", which anchors it at its right end. For
        // a rotated word the baseline runs upwards, so that end lies at a smaller y.
        if (outline.rtl) {
            // Right-to-left text starts at its right edge.
            if (entry.orientation == Orientation::Rotated)
                y -= advance;
            else
                x += advance;
        }
        QString transform = QStringLiteral("translate(%1,%2)").arg(number(x), number(y));
        // SVG applies the last transform first: the word turns about its own pen origin and is
        // then moved into place.
        if (entry.orientation == Orientation::Rotated)
            transform += QStringLiteral(" rotate(-90)");
        // Passing all strings in one arg() call fills the placeholders in a single pass, so a word
        // containing "%2" is left as it is.
        lines << QStringLiteral("<text transform=\"%1\" font-size=\"%2\" style=\"fill:%3;fill-opacity:%4\"%5>%6</text>")
                     .arg(transform, number(size), color_text(entry.color), number(entry.color.alphaF()),
                          outline.rtl ? QStringLiteral(" direction=\"rtl\"") : QString(), xmlEscaped(entry.word));
    }
    lines << QStringLiteral("</svg>");
    return lines.join(QLatin1Char('\n'));
}
