// Reads the colour-map tables compiled into the program and looks maps up by name.
#include "wordcloud/colormaps.h"

#include <QByteArray>
#include <QList>
#include <cmath>

// The bytes of resources/colormaps/colormaps.tsv, written into a source file by the build.
extern const unsigned char kColormapTable[];
// The array is declared without a length, so this is the only source of its size.
extern const unsigned long kColormapTableSize;

namespace {

// Lines "name<TAB>family<TAB>r,g,b r,g,b ..."; '#' starts a comment line.
std::vector<ColorMap> parseTable()
{
    std::vector<ColorMap> maps;
    // Wraps the compiled-in bytes without copying them, which works because they exist as long as
    // the program.
    const QByteArray text =
        QByteArray::fromRawData(reinterpret_cast<const char *>(kColormapTable), qsizetype(kColormapTableSize));
    for (const QByteArray &line : text.split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split('\t');
        // A line without exactly three tab-separated fields is skipped and the rest of the table
        // still loads.
        if (fields.size() != 3)
            continue;
        ColorMap map;
        map.name = QString::fromUtf8(fields[0]);
        map.family = QString::fromUtf8(fields[1]);
        for (const QByteArray &entry : fields[2].split(' ')) {
            const QList<QByteArray> channels = entry.split(',');
            if (channels.size() == 3)
                map.colors.push_back({channels[0].toFloat(), channels[1].toFloat(), channels[2].toFloat()});
        }
        // Dropping a map without colours means that each listed map has an entry for at() to
        // return.
        if (!map.colors.empty())
            maps.push_back(std::move(map));
    }
    return maps;
}

} // namespace

std::array<float, 3> ColorMap::at(double x) const
{
    const auto n = qsizetype(colors.size());
    if (n == 0)
        return {0, 0, 0};
    qsizetype index = 0;
    // With 10 entries, 0.37 gives entry 3 and 1.0 entry 9. NaN fails both comparisons and keeps
    // index 0, so it never reaches the conversion to an integer.
    if (x >= 1.0)
        index = n - 1;
    else if (x > 0.0)
        index = std::min(qsizetype(std::floor(x * double(n))), n - 1);
    return colors[std::size_t(index)];
}

QColor ColorMap::color(double x) const
{
    const std::array<float, 3> c = at(x);
    // A value of 0.5 gives 127, and the clamp holds values above 1 at 255.
    const auto channel = [](float v) { return std::clamp(int(255.0 * double(std::max(v, 0.0f))), 0, 255); };
    return QColor(channel(c[0]), channel(c[1]), channel(c[2]));
}

const std::vector<ColorMap> &colormaps()
{
    // Filled on first use and not changed later, so pointers from find_colormap() stay valid.
    static const std::vector<ColorMap> maps = parseTable();
    return maps;
}

const ColorMap *find_colormap(const QString &name)
{
    for (const ColorMap &map : colormaps()) {
        if (map.name == name)
            return &map;
    }
    return nullptr;
}

QStringList colormap_names(const QString &family)
{
    // An unknown family gives an empty list.
    QStringList names;
    for (const ColorMap &map : colormaps()) {
        if (map.family == family)
            names << map.name;
    }
    return names;
}
