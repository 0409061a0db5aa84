// Stream order of the whole settings store and the process's single instance.
#include "settings/settings_store.h"

// Collects pointers to the groups inside the store, Global's first and then each tool's. The
// stream holds no names, so this order is part of the file format, and the pointers are valid only
// while the store lives.
std::vector<SettingsGroup *> SettingsStore::streamGroups()
{
    std::vector<SettingsGroup *> groups = global.streamGroups();
    for (const std::vector<SettingsGroup *> &tool :
         {kwic.streamGroups(), plot.streamGroups(), fileView.streamGroups(), cluster.streamGroups(),
          ngram.streamGroups(), collocate.streamGroups(), word.streamGroups(), keyword.streamGroups(),
          wordcloud.streamGroups(), chatai.streamGroups()})
        groups.insert(groups.end(), tool.begin(), tool.end());
    return groups;
}

std::vector<const SettingsGroup *> SettingsStore::streamGroups() const
{
    // Borrowing the non-const overload keeps the order in one place; callers still receive const
    // pointers.
    const std::vector<SettingsGroup *> groups = const_cast<SettingsStore *>(this)->streamGroups();
    return {groups.begin(), groups.end()};
}

SettingsStore &settings_store()
{
    static SettingsStore store;
    return store;
}
