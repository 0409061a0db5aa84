// Lists the installed font files through fontconfig and chooses the word cloud's font among them.
#include "wordcloud/font_files.h"

#include <QFileInfo>
#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <mutex>

namespace {

// fontconfig objects must be released by their own destroy functions; these deleters let
// unique_ptr do that on every return path.
struct PatternFree {
    void operator()(FcPattern *p) const { FcPatternDestroy(p); }
};
struct FontSetFree {
    void operator()(FcFontSet *s) const { FcFontSetDestroy(s); }
};
struct ObjectSetFree {
    void operator()(FcObjectSet *s) const { FcObjectSetDestroy(s); }
};

// Reads only the first value, so a font with several family names is listed under one. The
// characters belong to the pattern and are copied before it is destroyed.
QString patternString(FcPattern *pattern, const char *object)
{
    FcChar8 *value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(value));
}

bool isTrueTypeFile(const QString &path)
{
    // Judged by the file name alone; collections ending in ".ttc" are left out.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("ttf") || suffix == QLatin1String("otf");
}

int styleRank(const QString &style)
{
    static const QStringList regular = {QStringLiteral("Regular"), QStringLiteral("Book"), QStringLiteral("Roman"),
                                        QStringLiteral("Normal"), QStringLiteral("Medium")};
    // The whole style name has to match, so "Medium" ranks 0 but "Medium Italic" ranks 1.
    return regular.contains(style, Qt::CaseInsensitive) ? 0 : 1;
}

// fontconfig keeps one configuration per process; the first call loads it.
std::mutex g_fontconfig;

} // namespace

std::vector<FontFile> installed_truetype_fonts()
{
    std::lock_guard lock(g_fontconfig);
    std::vector<FontFile> fonts;
    if (!FcInit())
        return fonts;
    // An empty pattern matches every font, and the object set names the properties to be returned.
    // Its argument list is variadic, so the closing null must be cast to a pointer.
    const std::unique_ptr<FcPattern, PatternFree> pattern(FcPatternCreate());
    const std::unique_ptr<FcObjectSet, ObjectSetFree> objects(
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, static_cast<char *>(nullptr)));
    const std::unique_ptr<FcFontSet, FontSetFree> set(FcFontList(nullptr, pattern.get(), objects.get()));
    for (int i = 0; set && i < set->nfont; ++i) {
        FontFile font{patternString(set->fonts[i], FC_FAMILY), patternString(set->fonts[i], FC_STYLE),
                      patternString(set->fonts[i], FC_FILE)};
        if (!font.family.isEmpty() && isTrueTypeFile(font.path))
            fonts.push_back(std::move(font));
    }
    // choose_font_file() takes the first hit, so this order decides the style. By path alone
    // "A-Bold.ttf" would come before "A.ttf"; the rank puts the regular file first.
    std::sort(fonts.begin(), fonts.end(), [](const FontFile &a, const FontFile &b) {
        if (a.family != b.family)
            return a.family < b.family;
        if (styleRank(a.style) != styleRank(b.style))
            return styleRank(a.style) < styleRank(b.style);
        return a.path < b.path;
    });
    return fonts;
}

Result<ChosenFont> choose_font_file(const QString &text)
{
    if (!text.isEmpty()) {
        for (const FontFile &font : installed_truetype_fonts()) {
            // A case-sensitive search for part of the name, so the first family in sorted order
            // that contains the text wins.
            if (font.family.contains(text))
                return ChosenFont{font.path, font.family, false};
        }
    }
    // Locked only now because installed_truetype_fonts() takes the same mutex, which is not
    // recursive; locking earlier would deadlock.
    std::lock_guard lock(g_fontconfig);
    if (FcInit()) {
        const std::unique_ptr<FcPattern, PatternFree> pattern(
            FcNameParse(reinterpret_cast<const FcChar8 *>("monospace:style=Regular")));
        // fontconfig requires both substitutions before FcFontMatch(): they apply the configured
        // aliases, such as the one behind "monospace", and fill in the missing properties.
        FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result = FcResultNoMatch;
        const std::unique_ptr<FcPattern, PatternFree> match(FcFontMatch(nullptr, pattern.get(), &result));
        if (match) {
            const QString path = patternString(match.get(), FC_FILE);
            // The match is merely the closest font known to fontconfig, so the file is checked on
            // disk before it is returned.
            if (!path.isEmpty() && QFileInfo(path).isFile())
                return ChosenFont{path, patternString(match.get(), FC_FAMILY), true};
        }
    }
    return Error{ErrorCode::Failed, QStringLiteral("No font could be found.")};
}
