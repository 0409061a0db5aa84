// The Cluster tool: word sequences around a search term.
#pragma once

#include "tools/table_tool.h"

// The "Cluster" tab; its object name is its label. Bound to settings_store().cluster; its engine plugs
// in through createEngine (none yet: a search then ends at once without result).
class Cluster : public TableTool {
    Q_OBJECT
public:
    explicit Cluster(QWidget *parent = nullptr);

protected:
    QString timeLabel() const override { return QStringLiteral("Time taken (creating cluster results): "); }
    QStringList datatables() const override { return {"corpus_info", "clusters_info", "clusters"}; }
    SearchGuards searchGuards() const override;
    bool swapsContextSpans() const override { return true; }
    std::unique_ptr<SearchEngine> createEngine(const SearchRecords &records) override;
};
