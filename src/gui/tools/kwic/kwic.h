// The KWIC tool: concordance lines of a search, one page at a time.
#pragma once

#include "tools/table_tool.h"

// The "KWIC" tab; its object name is its label. Bound to settings_store().kwic; its engine plugs
// in through createEngine (none yet: a search then ends at once without result).
class Kwic : public TableTool {
    Q_OBJECT
public:
    explicit Kwic(QWidget *parent = nullptr);

protected:
    QString timeLabel() const override { return QStringLiteral("Time taken (creating KWIC results): "); }
    QStringList datatables() const override { return {"corpus_info", "kwic_info", "kwic"}; }
    SearchGuards searchGuards() const override;
    bool swapsContextSpans() const override { return true; }
    std::unique_ptr<SearchEngine> createEngine(const SearchRecords &records) override;
};
