// The File View tool's page of the tool settings dialog: the list type the document is shown in.
#pragma once

#include "tools/tool_settings_page.h"

// "File View Settings", bound to the File View Preferences group (not owned); GUI thread only. Its one
// group, "Display Type", holds the list-type box; Apply announces "file".
class FileSettingsViewer : public ToolSettingsPage {
    Q_OBJECT
public:
    explicit FileSettingsViewer(SettingsGroup &preferences, QWidget *parent = nullptr);
};
