// The N-Gram tool's page of the tool settings dialog: list type, shown values and the whitespace filter.
#pragma once

#include "tools/tool_settings_page.h"

class QCheckBox;

// "N-gram Settings", bound by object name to the N-Gram tool's Preferences group (not owned), GUI thread only;
// Reset, Apply (key "ngram") and the list-type box as every tool page has them.
class NgramSettingsViewer : public ToolSettingsPage {
    Q_OBJECT
public:
    explicit NgramSettingsViewer(SettingsGroup &preferences, QWidget *parent = nullptr);

    QCheckBox *checkBoxShowRawValues = nullptr;
    QCheckBox *checkBoxShowNormValues = nullptr;
    QCheckBox *checkBoxOnlyTrueNgrams = nullptr;
};
