// The Plot tool: where the hits of a search fall inside each file.
#include "tools/plot/plot.h"

#include "engines/search_run.h"
#include "settings/settings_store.h"

Plot::Plot(QWidget *parent)
    : TableTool(QStringLiteral("Plot"), settings_store().plot.controllers, settings_store().plot.preferences, parent)
{
}

SearchGuards Plot::searchGuards() const
{
    SearchGuards guards;
    guards.refuse_empty_query = true;
    return guards;
}

std::unique_ptr<SearchEngine> Plot::createEngine(const SearchRecords &records)
{
    Q_UNUSED(records);
    return nullptr;
}
