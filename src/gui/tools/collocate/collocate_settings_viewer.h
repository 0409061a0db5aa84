// The Collocate tool's page of the tool settings dialog: the list type and the two measures with their thresholds.
#pragma once

#include "tools/tool_settings_page.h"

class QComboBox;

// "Collocate Settings", bound by object name to the Collocate tool's Preferences group (not owned), GUI thread
// only; Reset, Apply (key "collocate") and the list-type box as every tool page has them.
class CollocateSettingsViewer : public ToolSettingsPage {
    Q_OBJECT
public:
    explicit CollocateSettingsViewer(SettingsGroup &preferences, QWidget *parent = nullptr);

    QComboBox *comboBoxProbStat = nullptr;
    QComboBox *comboBoxProbStatThreshold = nullptr;
    QComboBox *comboBoxEffectStat = nullptr;
    QComboBox *comboBoxEffectStatThreshold = nullptr;
};
