// The Keyword tool: words unusually frequent in the target corpus against the reference corpus.
#pragma once

#include "tools/table_tool.h"

// The "Keyword" tab; its object name is its label. Bound to settings_store().keyword; its engine plugs
// in through createEngine (none yet: a search then ends at once without result).
class Keywordlist : public TableTool {
    Q_OBJECT
public:
    explicit Keywordlist(QWidget *parent = nullptr);
    // The target corpus is the tool's corpus path; the reference corpus is kept beside it.
    void setTarCorpusPath(const QString &path) override { setCorpusPath(path); }
    void setRefCorpusPath(const QString &path) override { m_refCorpusPath = path; }
    QString refCorpusPath() const { return m_refCorpusPath; }

protected:
    QString timeLabel() const override { return QStringLiteral("Time taken (creating keyword results): "); }
    QStringList datatables() const override { return {"corpus_info", "keywordlist_info", "keywordlist"}; }
    bool swapsContextSpans() const override { return true; }
    bool wordAndKeywordListTypes() const override { return true; }
    std::unique_ptr<SearchEngine> createEngine(const SearchRecords &records) override;

private:
    QString m_refCorpusPath;
};
