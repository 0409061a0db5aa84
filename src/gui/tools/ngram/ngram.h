// The N-Gram tool: all word sequences of a size.
#pragma once

#include "tools/table_tool.h"

// The "N-Gram" tab; its object name is its label. Bound to settings_store().ngram; its engine plugs
// in through createEngine (none yet: a search then ends at once without result).
class Ngram : public TableTool {
    Q_OBJECT
public:
    explicit Ngram(QWidget *parent = nullptr);
    // Nothing to save before the first search has shown an n-gram size.
    bool has_datatables() const override { return false; }

protected:
    QString timeLabel() const override { return QStringLiteral("Time taken (creating ngram results): "); }
    bool advancedSearchListOnly() const override { return true; }
    std::unique_ptr<SearchEngine> createEngine(const SearchRecords &records) override;
};
