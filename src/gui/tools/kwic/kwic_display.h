// The formatted cells of KWIC lines: the file, left, hit and right texts with their sort-level colours.
#pragma once

#include "engines/kwic/kwic_lines.h"

#include <QHash>
#include <QString>

// How the lines are shown; copied from the settings when a page is filled.
struct KwicDisplayOptions {
    QHash<QString, QString> sort_colours;            // engine column ("R1", "L2", ...) -> colour; empty for "No sort"
    QString main_colour = QStringLiteral("#3773ff"); // Global labelMainColor: hit tokens that are no sort column
    bool hide_hit = false;                           // Preferences.checkBoxHideHit
    int font_size = 9;                               // Global font size in points
    bool right_to_left = false;                      // Global radioButtonRTL: right text in the first context column
};

// The sort colour map: Sort 1..3 engine values to the three level colours (a later level wins).
QHash<QString, QString> kwic_sort_colours(const QString &sortOption, const QString &sort1, const QString &sort2,
                                          const QString &sort3, const QString &colour1, const QString &colour2,
                                          const QString &colour3);

// The three formatted texts of one line, each wrapped in the font-size span.
struct KwicDisplayLine {
    QString left; // shown in "Left Context" (the right text there with right-to-left text)
    QString hit;
    QString right;
};
KwicDisplayLine kwic_display_line(const KwicLines &lines, int row, const KwicDisplayOptions &options);

// The plain text of a formatted cell: whitespace made blanks, the span tags removed, character references
// turned back into characters.
QString kwic_plain_text(const QString &html);
