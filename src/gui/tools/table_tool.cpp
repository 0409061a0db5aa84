// Implements the table tool: a TableResult shown through the paged results table.
#include "tools/table_tool.h"

#include "engines/table_result.h"
#include "widgets/paged_table_viewer.h"

// Hands a search's TableResult to the paged viewer, which is registered with the base as the
// tool's viewer.
TableTool::TableTool(const QString &label, SettingsGroup &controllers, SettingsGroup &preferences, QWidget *parent,
                     PagedTableViewer *viewer)
    : SearchTool(label, controllers, preferences, parent),
      m_viewer(viewer ? viewer : new PagedTableViewer(&preferences))
{
    setViewer(m_viewer);
}

void TableTool::showResult(const QVariant &result)
{
    const TableResult table = result.value<TableResult>();
    // A result without columns leaves the headers as they are; its rows are still shown.
    if (!table.columns.isEmpty())
        m_viewer->setColumns(table.columns);
    m_viewer->show_results(table.rows);
}
