// The Cluster tool's page of the tool settings dialog: list type, shown values and the whitespace filter.
#pragma once

#include "tools/tool_settings_page.h"

class QCheckBox;

// "Cluster Settings", bound by object name to the Cluster tool's Preferences group (not owned), GUI thread
// only; Reset, Apply (key "cluster") and the list-type box as every tool page has them.
class ClusterSettingsViewer : public ToolSettingsPage {
    Q_OBJECT
public:
    explicit ClusterSettingsViewer(SettingsGroup &preferences, QWidget *parent = nullptr);

    QCheckBox *checkBoxShowRawValues = nullptr;
    QCheckBox *checkBoxShowNormValues = nullptr;
    QCheckBox *checkBoxOnlyTrueClusters = nullptr;
};
