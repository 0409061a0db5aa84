// Implements the tool settings dialog: one page per tool in tab order.
#include "dialogs/tool_settings.h"

#include "settings/settings_store.h"
#include "tools/tool.h"
#include "tools/tool_settings_page.h"
#include "tools/tool_table.h"

#include <QLabel>
#include <QStackedWidget>

// Gives each tool one row in the given order: its settings page if the tool table and the tool
// both provide one, otherwise a centred label. Pages are set up only when shown, through
// pageShown.
ToolSettings::ToolSettings(const QList<Tool *> &tools, QWidget *parent)
    : SettingsDialog(QStringLiteral("Lexoria - Tool Settings"), settings_store().global.general.currentToolSettingIndex,
                     parent)
{
    for (Tool *tool : tools) {
        const ToolRow *row = tool_row(tool->label());
        QWidget *page = row && row->hasSettingsPage() ? tool->createSettingsPage(stackedWidgetPages()) : nullptr;
        if (!page) {
            auto *none = new QLabel(QStringLiteral("This tool has no settings."), stackedWidgetPages());
            none->setAlignment(Qt::AlignCenter);
            page = none;
        }
        addPage(tool->label(), page);
    }
    // Called here because the virtual pageShown would not reach this class's override from the
    // base constructor.
    showRememberedPage();
}

ToolSettings::~ToolSettings() = default;

void ToolSettings::pageShown(SettingsPage *page) { page->setupInterface(); }
