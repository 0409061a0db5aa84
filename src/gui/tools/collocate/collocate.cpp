// The Collocate tool: words that keep company with a search term.
#include "tools/collocate/collocate.h"

#include "engines/search_run.h"
#include "settings/settings_store.h"

// Ties the shared table tool to the collocate settings. Its guards refuse an empty query but set
// no size limit or message, so those keep the defaults of SearchGuards.
Collocate::Collocate(QWidget *parent)
    : TableTool(QStringLiteral("Collocate"), settings_store().collocate.controllers,
                settings_store().collocate.preferences, parent)
{
}

SearchGuards Collocate::searchGuards() const
{
    SearchGuards guards;
    guards.refuse_empty_query = true;
    return guards;
}

std::unique_ptr<SearchEngine> Collocate::createEngine(const SearchRecords &records)
{
    Q_UNUSED(records);
    return nullptr;
}
