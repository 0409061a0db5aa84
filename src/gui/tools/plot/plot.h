// The Plot tool: where the hits of a search fall inside each file.
#pragma once

#include "tools/table_tool.h"

// The "Plot" tab; its object name is its label. Bound to settings_store().plot; its engine plugs
// in through createEngine (none yet: a search then ends at once without result).
class Plot : public TableTool {
    Q_OBJECT
public:
    explicit Plot(QWidget *parent = nullptr);

protected:
    QString timeLabel() const override { return QStringLiteral("Time taken (creating plot results): "); }
    QStringList datatables() const override { return {"corpus_info", "plots_info", "plots"}; }
    SearchGuards searchGuards() const override;
    std::unique_ptr<SearchEngine> createEngine(const SearchRecords &records) override;
};
