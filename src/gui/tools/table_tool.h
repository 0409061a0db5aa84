// A searching tool whose result is one paged table (Cluster, N-Gram, Collocate, Word, Keyword, ...).
#pragma once

#include "tools/search_tool.h"

class PagedTableViewer;

// Shows a TableResult (engines/table_result.h) in a PagedTableViewer bound to the tool's page size.
// Tools with cells of their own (KWIC) give their own PagedTableViewer subclass.
class TableTool : public SearchTool {
    Q_OBJECT
public:
    TableTool(const QString &label, SettingsGroup &controllers, SettingsGroup &preferences, QWidget *parent = nullptr,
              PagedTableViewer *viewer = nullptr);

    PagedTableViewer *tableViewer() const override { return m_viewer; }

protected:
    // Takes a TableResult: its columns become the headers, its rows the paged rows.
    void showResult(const QVariant &result) override;

private:
    PagedTableViewer *m_viewer;
};
