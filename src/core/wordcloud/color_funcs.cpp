// Implements the colour functions and the colour texts of the word cloud.
#include "wordcloud/color_funcs.h"

#include "wordcloud/colormaps.h"
#include "wordcloud/random_state.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

Error unknownColor(const QString &text)
{
    return Error{ErrorCode::Failed, QStringLiteral("Unknown color: %1").arg(text)};
}

} // namespace

// Tries the hexadecimal form, then the function form, then the names. Surrounding blanks are
// ignored, but an error quotes the input as it was given.
Result<QColor> parse_color(const QString &input)
{
    const QString text = input.trimmed();
    if (text.startsWith(QLatin1Char('#'))) {
        const QString hex = text.mid(1);
        bool ok = false;
        // A lone "#" or a character that is no hexadecimal digit fails here; a wrong number of
        // digits falls through to the error at the end of the block.
        const uint value = hex.toUInt(&ok, 16);
        if (!ok)
            return unknownColor(input);
        // Multiplying by 17 doubles a digit, as in "#f80", which becomes 255, 136, 0 just like
        // "#ff8800".
        if (hex.size() == 3)
            return QColor(int((value >> 8) & 0xf) * 17, int((value >> 4) & 0xf) * 17, int(value & 0xf) * 17);
        if (hex.size() == 6)
            return QColor(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
        // Taken apart by hand because Qt reads eight digits with the alpha first.
        if (hex.size() == 8)
            return QColor(int((value >> 24) & 0xff), int((value >> 16) & 0xff), int((value >> 8) & 0xff),
                          int(value & 0xff));
        return unknownColor(input);
    }
    // Group 1 is the kind, groups 2, 4 and 6 are the numbers, each followed by a group for its
    // optional percent sign, and group 8 is the optional alpha. The accessors below depend on this
    // numbering.
    static const QRegularExpression function(
        QStringLiteral(
            "^(rgba?|hsl)\\(\\s*([0-9.]+)(%?)\\s*,\\s*([0-9.]+)(%?)\\s*,\\s*([0-9.]+)(%?)\\s*(?:,\\s*([0-9.]+)\\s*)?\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = function.match(text); m.hasMatch()) {
        const QString kind = m.captured(1).toLower();
        const auto number = [&](int i) { return m.captured(i).toDouble(); };
        // A percentage is scaled to 255 and loses its fraction, so 50% gives 127; a plain 300 is
        // held at 255.
        const auto byte = [&](int i) {
            return std::clamp(int(m.captured(i + 1) == QLatin1String("%") ? number(i) * 255.0 / 100.0 : number(i)), 0,
                              255);
        };
        if (kind == QLatin1String("hsl")) {
            // Qt wants the hue as a fraction of the circle: 480 degrees wraps to 120 and becomes a
            // third. Saturation and lightness are read as percentages with or without the sign.
            const double h = std::fmod(number(2), 360.0) / 360.0;
            return QColor::fromHslF(float(h), float(std::clamp(number(4) / 100.0, 0.0, 1.0)),
                                    float(std::clamp(number(6) / 100.0, 0.0, 1.0)))
                .toRgb();
        }
        QColor color(byte(2), byte(4), byte(6));
        if (kind == QLatin1String("rgba") && m.capturedLength(8) > 0)
            color.setAlphaF(float(std::clamp(number(8), 0.0, 1.0)));
        return color;
    }
    const QColor named = QColor::fromString(text.toLower());
    if (!named.isValid() || text.startsWith(QLatin1Char('#')))
        return unknownColor(input);
    return named;
}

// Drops the alpha; parse_color() reads the result back to the same red, green and blue.
QString color_text(const QColor &color)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

Result<ColorFunc> colormap_color_func(const QString &name)
{
    const ColorMap *map = find_colormap(name);
    if (!map)
        return Error{ErrorCode::Failed, QStringLiteral("There is no colour map named \"%1\".").arg(name)};
    // The lambda may keep the bare pointer because the maps live in a static vector that is not
    // changed after loading. An unknown name thus fails when the function is made, not at the
    // first word.
    return ColorFunc([map](const ColorRequest &request) -> Result<QColor> { return map->color(request.freq); });
}

ColorFunc random_color_func()
{
    return [](const ColorRequest &request) -> Result<QColor> {
        // Without a random state every word gets hue 0, a red.
        const int hue = request.random_state ? int(request.random_state->below(256)) : 0;
        return parse_color(QStringLiteral("hsl(%1, 80%, 50%)").arg(hue));
    };
}

ColorFunc get_single_color_func(const QColor &color)
{
    float h = 0, s = 0, v = 0;
    color.toHsv().getHsvF(&h, &s, &v);
    // Qt reports a hue of -1 for greys; raising it to 0 does not alter the colour, since their
    // saturation is 0. Without a random state the brightness is 1.
    return [h = std::max(h, 0.0f), s](const ColorRequest &request) -> Result<QColor> {
        const double value = request.random_state ? request.random_state->uniform(0.2, 1.0) : 1.0;
        const QColor c = QColor::fromHsvF(h, s, float(value)).toRgb();
        // Written as whole numbers, rounded.
        return QColor(qRound(c.redF() * 255.0f), qRound(c.greenF() * 255.0f), qRound(c.blueF() * 255.0f));
    };
}

ColorFunc constant_color_func(const QColor &color)
{
    return [color](const ColorRequest &) -> Result<QColor> { return color; };
}

// Format_RGB32 guarantees 32-bit pixels, which the cast of the scan lines to QRgb relies on.
ImageColorGenerator::ImageColorGenerator(const QImage &image, std::optional<QColor> default_color)
    : m_image(image.convertToFormat(QImage::Format_RGB32)), m_default(default_color)
{
}

Result<QColor> ImageColorGenerator::operator()(const ColorRequest &request) const
{
    // Clips the box to the image, so only the pixels inside it count: row 90 with 20 box rows on
    // an image 100 high averages rows 90 to 99.
    const int r0 = std::max(request.row, 0);
    const int c0 = std::max(request.column, 0);
    const int r1 = std::min(request.row + request.box_rows, m_image.height());
    const int c1 = std::min(request.column + request.box_columns, m_image.width());
    // Also catches a box without rows or columns, so the pixel count divided by below is at least
    // 1.
    if (r1 <= r0 || c1 <= c0) {
        if (m_default)
            return *m_default;
        return Error{ErrorCode::Failed, QStringLiteral("ImageColorGenerator is smaller than the canvas")};
    }
    double sum[3] = {0, 0, 0};
    for (int r = r0; r < r1; ++r) {
        const auto *line = reinterpret_cast<const QRgb *>(m_image.constScanLine(r));
        for (int c = c0; c < c1; ++c) {
            sum[0] += qRed(line[c]);
            sum[1] += qGreen(line[c]);
            sum[2] += qBlue(line[c]);
        }
    }
    const double n = double(r1 - r0) * double(c1 - c0);
    return QColor(int(sum[0] / n), int(sum[1] / n), int(sum[2] / n));
}
