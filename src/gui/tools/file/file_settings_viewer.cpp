// Implements the File View settings page.
#include "tools/file/file_settings_viewer.h"

FileSettingsViewer::FileSettingsViewer(SettingsGroup &preferences, QWidget *parent)
    : ToolSettingsPage(QStringLiteral("file"), preferences, parent)
{
    setTitle(QStringLiteral("File View Settings"));
    addListTypeGroup();
}
