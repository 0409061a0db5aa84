// Draws the preview image of every word cloud colour map: "<name>.png", 200 x 20, the map from left to right.
#include "wordcloud/colormaps.h"

#include <QDir>
#include <QImage>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_colormap_previews FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;
    for (const ColorMap &map : colormaps()) {
        QImage image(200, 20, QImage::Format_RGB32);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb color = map.color((x + 0.5) / image.width()).rgb();
            for (int y = 0; y < image.height(); ++y)
                image.setPixel(x, y, color);
        }
        if (!image.save(folder.filePath(map.name + QStringLiteral(".png")), "PNG"))
            return 1;
    }
    return 0;
}
