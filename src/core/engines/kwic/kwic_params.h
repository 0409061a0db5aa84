// The KWIC engine's parameter records: the main search record with the KWIC fields, and the collocate view's record.
#pragma once

#include "query/params.h"

#include <QString>
#include <QStringList>

// Sort option labels as the engine receives them (Params.sort_option).
inline const QString kSortToRight = QStringLiteral("Sort to right");
inline const QString kSortToLeft = QStringLiteral("Sort to left");
inline const QString kSortCenterToRight = QStringLiteral("Sort center to right");
inline const QString kSortCenterToLeft = QStringLiteral("Sort center to left");
inline const QString kNoSort = QStringLiteral("No sort");
inline const QString kCustomSort = QStringLiteral("Custom");

// The main KWIC search. A snapshot copied on the GUI thread (or filled by the CLI) and read by the engine.
struct KwicParams : Params {
    int span_size = 10;                          // spinBoxContextSize: S token columns on each side of the hit
    QString sort_1 = QStringLiteral("R1");       // comboBoxSort1 mapped to a column ("R1", "L2", "doc_id", ...)
    QString sort_2 = QStringLiteral("R2");       // comboBoxSort2 mapped to a column
    QString sort_3 = QStringLiteral("R3");       // comboBoxSort3 mapped to a column
    QString sort_style = QStringLiteral("freq"); // comboBoxSortStyle: "freq" or "value"
    QString sort_option = kSortToRight;          // comboBoxSortOption label
    bool hide_search_query = false;              // Preferences.checkBoxHideHit; part of the cache key only
    int results_set = -1;                        // comboBoxRandomSetSize: -1 all hits, else a random sample of N
};

// The collocate view: the KWIC lines of chosen corpus rows. Built by the KWIC tool from the same settings
// as an ordinary search; the search text and the advanced search are not used.
struct KwicCollocateParams {
    QString corpus_path;                   // the tool's corpus path
    QString sort_1 = QStringLiteral("R1"); // as KwicParams
    QString sort_2 = QStringLiteral("R2");
    QString sort_3 = QStringLiteral("R3");
    QString sort_style = QStringLiteral("freq");
    QString sort_option = kSortToRight;
    bool hide_search_query = false;
    int span_size = 10;
    int results_set = -1;
    bool search_with_case = false; // checkBoxCase: case-sensitive sorting
    QStringList list_types;        // Preferences.comboBoxListTypes
    QString list_type;             // Preferences.comboBoxListType, lower-cased
};
