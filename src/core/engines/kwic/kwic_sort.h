// The KWIC sort: the ORDER BY list of the current settings, the frequency sort scores and the display order.
#pragma once

#include "engines/kwic/kwic_lines.h"

#include <QString>
#include <vector>

// One sort level whose column exists in the kwic table.
struct KwicSortLevel {
    enum class Kind { Integer, FileName, Token };
    int level = 1;  // 1..3: the score column S<level>
    QString column; // "R1", "doc_id", ...
    Kind kind = Kind::Token;
    int token = -1; // Token: token column index (KwicLine::cell)
};

// The sort of one search. Levels whose column the table lacks (a column name that is not a kwic column,
// or "R5" with a context of 3) are left out: they take no part in the order and get no score.
struct KwicSortPlan {
    bool no_sort = false;        // sort option "No sort": insertion order
    bool by_freq = true;         // sort style "freq"
    bool case_sensitive = false; // search_with_case: token columns compare as stored, else lower-cased
    int span_size = 0;
    std::vector<KwicSortLevel> levels;

    static KwicSortPlan make(const QString &sort1, const QString &sort2, const QString &sort3, const QString &sortStyle,
                             const QString &sortOption, bool caseSensitive, int spanSize);

    // The ORDER BY list (get_sort_values): per level "S<k> DESC," (by frequency) then "<c> ASC", or
    // "LOWER(<c>) ASC" for a token column with case off; joined by ","; empty for "No sort".
    QString sort_values() const;
    // Scores are computed when sorting by frequency.
    bool needs_scores() const { return !no_sort && by_freq; }
};

// Per sort level (in KwicSortPlan::levels order) the rank of every line's value, line by line: what counting
// the scores and sorting both compute first.
using KwicLevelRanks = std::vector<std::vector<quint32>>;

// S<k> of every line: the number of lines that share the values of the first k levels (token columns
// compared by their corpus lower-casing, tokens/lower_case.h, with case off), as "GROUP BY" over those columns
// counts them. `ranks`, when
// given, receives the level ranks for sorting the same lines afterwards.
void calculate_kwic_scores(KwicLines &lines, const KwicSortPlan &plan, KwicLevelRanks *ranks = nullptr);

// Puts the lines into the order "SELECT * FROM kwic ORDER BY <sort_values>" gives on the program's
// connections: SQLite's BINARY text order (UTF-8 bytes), and LOWER() as the corpus lower-casing (which every
// connection the program opens registers, db/sql_functions.h); lines equal on every key keep their kwic_id order. `ranks`
// from calculate_kwic_scores on the same lines spares computing them again (they are used only when the
// lines are still in kwic_id order, line by line as they were counted).
void sort_kwic_lines(KwicLines &lines, const KwicSortPlan &plan, const KwicLevelRanks *ranks = nullptr);
// The same order without moving the lines, for lines in kwic_id order: row k of the display is
// lines.lines[order[k]] (for "No sort" k itself). Only reads the lines, so other threads may read them meanwhile.
std::vector<quint32> kwic_display_order(const KwicLines &lines, const KwicSortPlan &plan,
                                        const KwicLevelRanks *ranks = nullptr);
