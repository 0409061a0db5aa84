// Name lookup, conversion on assignment and snapshots of settings groups.
#include "settings/settings_group.h"

// Builds the by-name half of SettingsGroup on its positional virtual methods: indexOf scans the
// names in order, and value and assign start from the index it finds. Backup and restore ignore
// names and copy by position.
int SettingsGroup::indexOf(const QString &name) const
{
    const int n = count();
    for (int i = 0; i < n; ++i)
        if (nameAt(i) == name)
            return i;
    return -1;
}

QStringList SettingsGroup::names() const
{
    QStringList result;
    const int n = count();
    for (int i = 0; i < n; ++i)
        result << nameAt(i);
    return result;
}

std::optional<SettingValue> SettingsGroup::value(const QString &name) const
{
    const int index = indexOf(name);
    if (index < 0)
        return std::nullopt;
    return valueAt(index);
}

bool SettingsGroup::assign(const QString &name, const SettingValue &value)
{
    const int index = indexOf(name);
    if (index < 0)
        return false;
    // setValueAt accepts only the setting's own kind, so the value is converted first: int 5 for a
    // real setting arrives as 5.0.
    const std::optional<SettingValue> converted = convertSetting(value, kindAt(index));
    return converted && setValueAt(index, *converted);
}

void backupSettings(const SettingsGroup &group, SettingsSnapshot &snapshot)
{
    const int n = group.count();
    for (int i = 0; i < n; ++i)
        snapshot.push_back(group.valueAt(i));
}

void restoreSettings(SettingsGroup &group, const SettingsSnapshot &snapshot)
{
    // The shorter side bounds the loop: with 5 settings and 3 copies, only positions 0 to 2 are
    // restored.
    const int n = std::min(group.count(), int(snapshot.size()));
    for (int i = 0; i < n; ++i)
        group.setValueAt(i, snapshot[size_t(i)]);
}
