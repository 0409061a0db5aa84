// The Word tool: the frequency and range list of a corpus.
#pragma once

#include "tools/table_tool.h"

// The "Word" tab; its object name is its label. Bound to settings_store().word; its engine plugs
// in through createEngine (none yet: a search then ends at once without result).
class Wordlist : public TableTool {
    Q_OBJECT
public:
    explicit Wordlist(QWidget *parent = nullptr);

protected:
    QString timeLabel() const override { return QStringLiteral("Time taken (creating word list results): "); }
    QStringList datatables() const override { return {"corpus_info", "wordlist_info", "wordlist"}; }
    bool swapsContextSpans() const override { return true; }
    bool wordAndKeywordListTypes() const override { return true; }
    std::unique_ptr<SearchEngine> createEngine(const SearchRecords &records) override;
};
