// The KWIC tool: concordance lines of a search, one page at a time.
#include "tools/kwic/kwic.h"

#include "engines/search_run.h"
#include "settings/settings_store.h"

Kwic::Kwic(QWidget *parent)
    : TableTool(QStringLiteral("KWIC"), settings_store().kwic.controllers, settings_store().kwic.preferences, parent)
{
}

SearchGuards Kwic::searchGuards() const
{
    SearchGuards guards;
    guards.refuse_empty_query = true;
    guards.size_limit = settings_store().kwic.controllers.spinBoxContextSize;
    guards.size_message = QStringLiteral("The number of search terms exceeds the span size setting.");
    return guards;
}

std::unique_ptr<SearchEngine> Kwic::createEngine(const SearchRecords &records)
{
    Q_UNUSED(records);
    return nullptr;
}
