// Implements the tool settings page's list-type row over Preferences.
#include "tools/tool_settings_page.h"

#include "db/list_types.h"

#include <QComboBox>
#include <QFormLayout>
#include <QSignalBlocker>

// Adds a list-type combo box to a tool's settings page and fills it from the types stored in
// Preferences. The row is optional, so loadChoices does nothing until addListTypeRow or
// addListTypeGroup has created the box.
ToolSettingsPage::ToolSettingsPage(const QString &key, SettingsGroup &preferences, QWidget *parent)
    : SettingsPage(key, preferences, parent)
{
}

ToolSettingsPage::~ToolSettingsPage() = default;

QString ToolSettingsPage::listTypeDisplayText(const QString &list_type) { return list_type_display(list_type); }

QComboBox *ToolSettingsPage::addListTypeRow(const QString &label, QFormLayout *target)
{
    comboBoxListType = new QComboBox(this);
    comboBoxListType->setObjectName(QStringLiteral("comboBoxListType"));
    // Without a target the row goes into the page's own form.
    QFormLayout *rows = target ? target : form();
    if (label.isEmpty())
        rows->addRow(comboBoxListType);
    else
        rows->addRow(label, comboBoxListType);
    return comboBoxListType;
}

QComboBox *ToolSettingsPage::addListTypeGroup()
{
    return addListTypeRow(QString(), addGroup(QStringLiteral("Display Type")));
}

void ToolSettingsPage::loadChoices()
{
    if (!comboBoxListType)
        return;
    const auto stored = preferences().value(QStringLiteral("comboBoxListTypes"));
    const auto list = stored ? convertSetting(*stored, SettingKind::List) : std::nullopt;
    // Clearing and filling the box would emit index changes as if the user had chosen something;
    // the blocker silences them until return. With no usable stored list the box ends up empty.
    const QSignalBlocker block(comboBoxListType);
    comboBoxListType->clear();
    if (list)
        for (const QString &type : std::get<QStringList>(*list))
            comboBoxListType->addItem(listTypeDisplayText(type));
}
