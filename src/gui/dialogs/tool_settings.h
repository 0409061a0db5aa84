// The tool settings dialog: a category list of the tools beside a stack of their settings pages.
#pragma once

#include "dialogs/settings_dialog.h"

class Tool;

// Each page binds its widgets to its tool's Preferences group, so edits reach the group at once; a page is set up
// again whenever it is shown, so it never shows values older than the group (and that is its new Reset point). The
// row last shown is the General setting currentToolSettingIndex. A tool whose row in the tool table has no settings
// key gets a page saying that it has no settings.
class ToolSettings : public SettingsDialog {
    Q_OBJECT
public:
    // One page per tool, in the given (tab) order.
    explicit ToolSettings(const QList<Tool *> &tools, QWidget *parent = nullptr);
    ~ToolSettings() override;

protected:
    void pageShown(SettingsPage *page) override;
};
