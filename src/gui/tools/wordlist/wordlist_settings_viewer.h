// The Word tool's page of the tool settings dialog: raw and normalised values, and the list type.
#pragma once

#include "tools/tool_settings_page.h"

class QCheckBox;

// "Word Settings", bound by object name to the Word tool's Preferences group (not owned), GUI thread
// only; Reset, Apply (key "word") and the list-type box as every tool page has them.
class WordlistSettingsViewer : public ToolSettingsPage {
    Q_OBJECT
public:
    explicit WordlistSettingsViewer(SettingsGroup &preferences, QWidget *parent = nullptr);

    QCheckBox *checkBoxShowRawValues = nullptr;
    QCheckBox *checkBoxShowNormValues = nullptr;
};
