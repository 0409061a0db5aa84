// Implements the word outlines, boxes and renderings of the word cloud.
#include "wordcloud/word_shape.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QMutex>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <cmath>

namespace {

// The names under which WordShaper::open() asks for the font, kept per file path by
// registerFont().
struct Registered {
    QString family;
    QString style;
};

// The font database's family and style for a file, registering it on first use.
Result<Registered> registerFont(const QString &path)
{
    // The lock is held through the whole registration, so two threads cannot add the same file
    // twice. Failures are not remembered, so a later call tries the file again.
    static QMutex mutex;
    static QHash<QString, Registered> known;
    QMutexLocker lock(&mutex);
    if (const auto it = known.constFind(path); it != known.constEnd())
        return *it;
    const QRawFont raw(path, kOutlinePixelSize);
    // A file that does not load gives id -1 and an empty family list, so both kinds of failure end
    // in the one error below.
    const int id = raw.isValid() ? QFontDatabase::addApplicationFont(path) : -1;
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (families.isEmpty())
        return Error{ErrorCode::FileRead, QStringLiteral("The font file could not be loaded: %1").arg(path)};
    // The name the font itself reports is preferred if the database lists it; otherwise the first
    // listed family is used.
    const Registered entry{families.contains(raw.familyName()) ? raw.familyName() : families.first(), raw.styleName()};
    known.insert(path, entry);
    return entry;
}

} // namespace

QTransform word_transform(double size, Orientation orientation)
{
    const double k = size / kOutlinePixelSize;
    // Turned counter-clockwise: (x, y) -> (y, -x), so that the word reads upwards.
    if (orientation == Orientation::Rotated)
        return QTransform(0, -k, k, 0, 0, 0);
    return QTransform(k, 0, 0, k, 0, 0);
}

WordBox word_box(const WordOutline &outline, double size, Orientation orientation)
{
    // The default box has 0 columns and 0 rows, which render_word() takes as nothing to draw.
    if (outline.isEmpty() || size <= 0)
        return {};
    const QRectF r = word_transform(size, orientation).mapRect(outline.bounds);
    // Rounding goes outwards so that partly covered pixels are kept: a span from -0.4 to 10.2
    // becomes -1 to 11, which is 12 columns.
    const int x0 = int(std::floor(r.left()));
    const int y0 = int(std::floor(r.top()));
    const int x1 = int(std::ceil(r.right()));
    const int y1 = int(std::ceil(r.bottom()));
    return {x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
}

QImage render_word(const WordOutline &outline, double size, Orientation orientation, const WordBox &box)
{
    // Even an empty box gives an image of at least 1 x 1, transparent, because a size of 0 would
    // make a null QImage.
    QImage image(std::max(box.columns, 1), std::max(box.rows, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!outline.isEmpty() && box.columns > 0 && box.rows > 0) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        // The left transform applies first: the outline is scaled and turned, then shifted so that
        // the box corner lands on pixel (0, 0).
        painter.setTransform(word_transform(size, orientation) * QTransform::fromTranslate(-box.x0, -box.y0));
        painter.drawPath(outline.path);
    }
    // Only the alpha is kept; the white brush served to record coverage, and the caller supplies
    // the colour.
    return image.convertToFormat(QImage::Format_Alpha8);
}

Result<WordShaper> WordShaper::open(const QString &font_path, Qt::LayoutDirection direction)
{
    const auto registered = registerFont(font_path);
    if (!registered)
        return registered.error();
    WordShaper shaper;
    shaper.m_family = registered->family;
    shaper.m_style = registered->style;
    shaper.m_path = font_path;
    shaper.m_direction = direction;
    shaper.m_font.setFamilies({registered->family});
    if (!registered->style.isEmpty())
        shaper.m_font.setStyleName(registered->style);
    shaper.m_font.setPixelSize(int(kOutlinePixelSize));
    // Hinting would fit the shapes to the pixel grid at 256 pixels, which is wrong once they are
    // scaled to other sizes.
    shaper.m_font.setHintingPreference(QFont::PreferNoHinting);
    shaper.m_font.setKerning(true);
    return shaper;
}

const WordOutline &WordShaper::outline(const QString &word)
{
    // The returned reference points into the hash. A later call with a new word may rehash it, so
    // use the reference before asking for another word.
    if (const auto it = m_outlines.constFind(word); it != m_outlines.constEnd())
        return *it;
    QTextLayout layout(word, m_font);
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(m_direction);
    // The visual left edge of the text at x = 0 whatever the direction.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Setting the width is what lays out the line; the huge value leaves room for long words.
    if (line.isValid())
        line.setLineWidth(1e6);
    layout.endLayout();

    WordOutline out;
    out.rtl = m_direction == Qt::RightToLeft;
    if (line.isValid()) {
        out.advance = line.naturalTextWidth();
        // Glyph positions count from the top of the layout. Subtracting the baseline puts it at y
        // = 0, with ink above it negative.
        const double baseline = line.y() + line.ascent();
        for (const QGlyphRun &run : layout.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
                QPainterPath glyph = raw.pathForGlyph(glyphs[i]);
                glyph.translate(positions[i].x(), positions[i].y() - baseline);
                out.path.addPath(glyph);
            }
        }
    }
    // With the default odd-even rule, places where neighbouring glyphs overlap, as joined letters
    // can, would become holes.
    out.path.setFillRule(Qt::WindingFill);
    // The ink, widened to the advance so that neighbours keep the font's spacing; the height is the ink's, so
    // that descenders stay inside the box.
    const QRectF ink = out.path.boundingRect();
    // Ink from 3 to 40 with an advance of 44 gives bounds from 0 to 44. A word without ink, such
    // as spaces, keeps empty bounds, so that isEmpty() holds.
    out.bounds = ink.isEmpty() ? ink : ink.united(QRectF(0, ink.top(), out.advance, ink.height()));
    return *m_outlines.insert(word, out);
}
