// Field table and the single instance of the advanced-search settings group.
#include "settings/adv_settings.h"

// Lists the advanced-search fields in one table and hands out the single shared instance, each
// created on its first call and kept until the program ends.
#define S(member) LEX_SETTING(member)

const AdvSettings::FieldTable &AdvSettings::fields()
{
    // Code that walks fields() sees just what is listed here, so a member added to the struct
    // needs its entry as well.
    static const FieldTable table{S(groupBoxListSearch),      S(checkBoxWords),          S(checkBoxCase),
                                  S(checkBoxRegex),           S(listWidgetSearchTerms),  S(lineEditAddSearchItem),
                                  S(groupBoxContextSearch),   S(checkBoxContextWords),   S(checkBoxContextCase),
                                  S(checkBoxContextRegex),    S(listWidgetContextTerms), S(lineEditAddContextItem),
                                  S(spinBoxSpanFrom),         S(spinBoxSpanTo),          S(radioButtonInContext),
                                  S(radioButtonNotInContext), S(radioButtonOR),          S(radioButtonAND),
                                  S(groupBoxSQLSearch),       S(listWidgetSearchSQL),    S(lineEditAddSearchSQL)};
    return table;
}

AdvSettings &adv_settings()
{
    // Callers get a reference, so a change made through one is seen by the others.
    static AdvSettings settings;
    return settings;
}
