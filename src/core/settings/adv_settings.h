// The advanced-search settings group shared by every searching tool (kept in memory for the run).
#pragma once

#include "settings/settings_group.h"

// One instance for the whole program (adv_settings()); not part of the settings stream, so it
// starts from its defaults at every start. Members are named after the dialog's widgets.
struct AdvSettings : SettingsRecord<AdvSettings> {
    static constexpr const char *kGroupName = "Controllers";
    bool groupBoxListSearch = false;      // "Search Query List"
    bool checkBoxWords = true;            // "Words" (search list)
    bool checkBoxCase = false;            // "Case" (search list)
    bool checkBoxRegex = false;           // "Regex" (search list)
    QStringList listWidgetSearchTerms;    // search query list
    QString lineEditAddSearchItem;        // entry line under "Search Query"
    bool groupBoxContextSearch = false;   // "Context Search"
    bool checkBoxContextWords = true;     // "Words" (context)
    bool checkBoxContextCase = false;     // "Case" (context)
    bool checkBoxContextRegex = false;    // "Regex" (context)
    QStringList listWidgetContextTerms;   // context term list
    QString lineEditAddContextItem;       // entry line under "Context Query"
    int spinBoxSpanFrom = 5;              // "From" (L)
    int spinBoxSpanTo = 5;                // "To" (R)
    bool radioButtonInContext = true;     // "In context"
    bool radioButtonNotInContext = false; // "Not in context"
    bool radioButtonOR = true;            // "OR "
    bool radioButtonAND = false;          // "AND"
    bool groupBoxSQLSearch = false;       // "SQL Search"
    QStringList listWidgetSearchSQL;      // metadata condition list
    QString lineEditAddSearchSQL;         // entry line of the SQL list
    static const FieldTable &fields();
};

// The process's advanced-search group (GUI thread only).
AdvSettings &adv_settings();
