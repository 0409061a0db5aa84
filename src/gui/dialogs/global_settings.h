// The global settings dialog: a category list beside the nine pages of the Global settings groups.
#pragma once

#include "dialogs/settings_dialog.h"

namespace global_prefs {

// Every page binds its widgets to its group of the process's settings store, so edits take effect in the groups at
// once; "Apply" on any page asks the main window to re-apply the global settings (updateSettings) and closes the
// dialog. Closing it by its frame leaves the edited values in the groups without re-applying them. The row last
// shown is the General setting currentGlobalSettingIndex.
class GlobalSettings : public SettingsDialog {
    Q_OBJECT
public:
    explicit GlobalSettings(QWidget *parent = nullptr);
    ~GlobalSettings() override;

Q_SIGNALS:
    // "Set for all tools" on the "Tags" page: the chosen display type.
    void changeTagDisplay(const QString &value);
};

} // namespace global_prefs
