// The Keyword tool's page of the tool settings dialog: list type, shown values, negative keywords and the
// two measures with their thresholds.
#pragma once

#include "tools/tool_settings_page.h"

class QCheckBox;
class QComboBox;

// "Keyword List Settings", bound by object name to the Keyword tool's Preferences group (not owned), GUI
// thread only; Reset, Apply (key "keyword") and the list-type box as every tool page has them.
class KeywordlistSettingsViewer : public ToolSettingsPage {
    Q_OBJECT
public:
    explicit KeywordlistSettingsViewer(SettingsGroup &preferences, QWidget *parent = nullptr);

    QCheckBox *checkBoxShowRawValues = nullptr;
    QCheckBox *checkBoxShowNormValues = nullptr;
    QCheckBox *checkBoxShowNegKeywords = nullptr;
    QComboBox *comboBoxProbStat = nullptr;
    QComboBox *comboBoxProbStatThreshold = nullptr;
    QComboBox *comboBoxEffectStat = nullptr;
    QComboBox *comboBoxEffectStatThreshold = nullptr;
};
