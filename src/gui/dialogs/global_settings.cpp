// Implements the global settings dialog: the nine pages in category order, each set up when the dialog is built.
#include "dialogs/global_settings.h"

#include "dialogs/global_settings_pages.h"
#include "settings/settings_store.h"

#include <QListWidget>
#include <QStackedWidget>

namespace global_prefs {

// Assembles the dialog from its parts: each page gets a reference to its own settings group, is
// added under its category name and is then set up. The dialog itself keeps no copy of the
// settings; it passes the tag page's display signal on to its own listeners.
GlobalSettings::GlobalSettings(QWidget *parent)
    : SettingsDialog(QStringLiteral("Lexoria - Global Settings"),
                     settings_store().global.general.currentGlobalSettingIndex, parent)
{
    setObjectName(QStringLiteral("GlobalSettings"));
    listWidgetCategory()->setMinimumWidth(150);
    ::GlobalSettings &global = settings_store().global;
    QStackedWidget *stack = stackedWidgetPages();
    // Created ahead of the list because its signal must be connected through the concrete type;
    // the list holds base pointers.
    auto *tags = new TagSettings(global.tags, stack);
    connect(tags, &TagSettings::changeTagDisplay, this, &GlobalSettings::changeTagDisplay);
    const QList<std::pair<QString, SettingsPage *>> pages = {
        {QStringLiteral("Colors"), new ColorSettings(global.colors, stack)},
        {QStringLiteral("Files"), new FileSettings(global.files, stack)},
        {QStringLiteral("Fonts"), new FontSettings(global.fonts, stack)},
        {QStringLiteral("Language Direction"), new DirectionSettings(global.direction, stack)},
        {QStringLiteral("Restore Settings"), new RestoreSettings(global.restore, stack)},
        {QStringLiteral("Searches"), new SearchSettings(global.wildcards, stack)},
        {QStringLiteral("Statistics"), new StatSettings(global.statistics, stack)},
        {QStringLiteral("Tags"), tags},
        {QStringLiteral("Tool Filters"), new FilterSettings(global.filters, global.files, stack)},
    };
    for (const auto &[category, page] : pages) {
        addPage(category, page);
        page->setupInterface();
    }
    // Comes after the loop, when the pages it can choose from exist.
    showRememberedPage();
}

GlobalSettings::~GlobalSettings() = default;

} // namespace global_prefs
