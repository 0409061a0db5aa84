// The Keyword tool: words unusually frequent in the target corpus against the reference corpus.
#include "tools/keyword/keywordlist.h"

#include "engines/search_run.h"
#include "settings/settings_store.h"

Keywordlist::Keywordlist(QWidget *parent)
    : TableTool(QStringLiteral("Keyword"), settings_store().keyword.controllers, settings_store().keyword.preferences,
                parent)
{
}

std::unique_ptr<SearchEngine> Keywordlist::createEngine(const SearchRecords &records)
{
    Q_UNUSED(records);
    return nullptr;
}
