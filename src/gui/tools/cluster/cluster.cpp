// The Cluster tool: word sequences around a search term.
#include "tools/cluster/cluster.h"

#include "engines/search_run.h"
#include "settings/settings_store.h"

// Ties the shared table tool to the cluster settings and supplies its search guards. The size
// limit is read from the store on each call, so a changed minimum size counts from the next call
// on.
Cluster::Cluster(QWidget *parent)
    : TableTool(QStringLiteral("Cluster"), settings_store().cluster.controllers, settings_store().cluster.preferences,
                parent)
{
}

SearchGuards Cluster::searchGuards() const
{
    SearchGuards guards;
    guards.refuse_empty_query = true;
    guards.size_limit = settings_store().cluster.controllers.spinBoxClusterMinSize;
    guards.size_message = QStringLiteral("The number of search terms exceeds the cluster size setting.");
    return guards;
}

std::unique_ptr<SearchEngine> Cluster::createEngine(const SearchRecords &records)
{
    Q_UNUSED(records);
    return nullptr;
}
