// The KWIC tool's page of the tool settings dialog: sort-level colours, file column width, hide options, list type.
#pragma once

#include "tools/tool_settings_page.h"

#include <array>

class QCheckBox;
class QLabel;
class QSpinBox;

// "Kwic Settings", bound by object name to the KWIC Preferences group (not owned); GUI thread only.
// The three sort-level colours are no bound widgets: each row shows a swatch filled with the stored
// colour (labelLevelColor1..3) and an "Edit" button opening the colour chooser at it; a chosen colour
// goes into the group at once, a cancelled chooser keeps the colour. Reset restores them with the rest.
class KwicSettingsViewer : public ToolSettingsPage {
    Q_OBJECT
public:
    explicit KwicSettingsViewer(SettingsGroup &preferences, QWidget *parent = nullptr);

    // Opens the colour chooser for sort level 1, 2 or 3.
    void editLevelColor(int level);
    // The stored colour of sort level 1, 2 or 3 ("#rrggbb").
    QString levelColor(int level) const;

    std::array<QLabel *, 3> levelSwatches{};     // labelLevelColor1..3 swatches
    std::array<QPushButton *, 3> levelButtons{}; // their "Edit" buttons
    QSpinBox *spinBoxFileColumnSize = nullptr;
    QCheckBox *checkBoxHideHit = nullptr;
    QCheckBox *checkBoxHideFileName = nullptr;

protected:
    void updateInterface() override;

private:
    static QString levelSetting(int level);
};
