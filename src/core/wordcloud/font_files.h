// The installed TrueType and OpenType font files (through fontconfig) and the word cloud's choice among them.
#pragma once

#include "result.h"

#include <QString>
#include <vector>

struct FontFile {
    QString family; // the font's first family name
    QString style;  // "Regular", "Bold", ...
    QString path;
};

// Every installed ".ttf" and ".otf" file, ordered by family, then regular styles first, then path. Any thread.
std::vector<FontFile> installed_truetype_fonts();

// The font a word cloud draws with, chosen by a family text.
struct ChosenFont {
    QString path;
    QString family;
    bool fallback = false; // no family contained the text: the system's fixed-pitch default
};

// The first installed TrueType font whose family name contains `text` (exact case); without one, or for an
// empty text, the system's fixed-pitch default family. Fails with "No font could be found." when not even that
// exists. Any thread.
Result<ChosenFont> choose_font_file(const QString &text);
