// The Collocate tool: words that keep company with a search term.
#pragma once

#include "tools/table_tool.h"

// The "Collocate" tab; its object name is its label. Bound to settings_store().collocate; its engine plugs
// in through createEngine (none yet: a search then ends at once without result).
class Collocate : public TableTool {
    Q_OBJECT
public:
    explicit Collocate(QWidget *parent = nullptr);

protected:
    QString timeLabel() const override { return QStringLiteral("Time taken (creating collocate results): "); }
    QStringList datatables() const override { return {"corpus_info", "collocates_info", "collocates"}; }
    SearchGuards searchGuards() const override;
    bool swapsContextSpans() const override { return true; }
    std::unique_ptr<SearchEngine> createEngine(const SearchRecords &records) override;
};
