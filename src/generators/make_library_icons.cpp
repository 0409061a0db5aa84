// Build-time generator of the library tree's status overlays: the bordered circle, the download arrow and the cross.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cstdio>

namespace {

constexpr int kSize = 32; // drawn large; the delegate scales them into the check-box rectangle

QImage blank()
{
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A grey ring: the border that the status colour is filled into.
QImage circleWithBorder()
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(2.5, 2.5, kSize - 5, kSize - 5));
    return image;
}

// A dark arrow pointing down with a white outline, readable on any status colour.
QImage arrowDown()
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPolygonF arrow({{16, 28}, {5, 16}, {12, 16}, {12, 4}, {20, 4}, {20, 16}, {27, 16}});
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawPolygon(arrow);
    return image;
}

// A dark diagonal cross with a white outline.
QImage cross()
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (const auto &[colour, width] : {std::pair{QColor(Qt::white), 7.0}, std::pair{QColor(0x20, 0x20, 0x20), 4.0}}) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        p.drawLine(QPointF(24, 8), QPointF(8, 24));
    }
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: make_library_icons <icons folder>\n");
        return 2;
    }
    const QString folder = args.at(1) + QLatin1Char('/');
    const bool ok = circleWithBorder().save(folder + QStringLiteral("available_with_border.png"))
                    && arrowDown().save(folder + QStringLiteral("arrow_down.png"))
                    && cross().save(folder + QStringLiteral("cross.png"));
    if (!ok) {
        std::fprintf(stderr, "make_library_icons: could not write the icons into %s\n", qPrintable(folder));
        return 1;
    }
    return 0;
}
