// The Keyword tool: words unusually frequent in the target corpus against the reference corpus.
#pragma once

#include "tools/table_tool.h"

class KeywordlistViewer;
class QCheckBox;
class QComboBox;
class QSpinBox;

// The "Keyword" tab; its object name is its label. Bound to settings_store().keyword. The target corpus
// is the tool's corpus path, the reference corpus is kept beside it; both are given by the main window.
// The list types are those both corpora offer; a word-list target keeps the search controls disabled.
// A search compares the word lists of the two corpora (the keyword list engine); a change of "Sort by"
// starts the search again. A double-click on a word of the Type column is passed on as signalJumpToKwic
// (a KWIC search on the target).
class Keywordlist : public TableTool {
    Q_OBJECT
public:
    explicit Keywordlist(QWidget *parent = nullptr);

    KeywordlistViewer *viewer() const { return m_viewer; }
    // The settings page (key "keyword"), created with the hosting dialog as parent.
    ToolSettingsPage *createSettingsPage(QWidget *parent) override;

    void setupInterface() override;
    void setTarCorpusPath(const QString &path) override { setCorpusPath(path); }
    void setRefCorpusPath(const QString &path) override { m_refCorpusPath = path; }
    QString refCorpusPath() const { return m_refCorpusPath; }
    // The formats read by set_format_and_list_types (empty until read).
    QString tarCorpusFormat() const { return m_tarFormat; }
    QString refCorpusFormat() const { return m_refFormat; }
    // Reads both corpora: the target's format sets the search controls; the list types common to both go
    // into Preferences (the chosen one stays when it is among them, else the first, else none).
    void set_format_and_list_types() override;
    // The keyword guards (no corpora, no target, no reference, nothing to compare), then the shared start.
    void findHits() override;

    QSpinBox *spinBoxKeywordMinFreq = nullptr;
    QSpinBox *spinBoxKeywordMinRange = nullptr;
    QComboBox *comboBoxKeywordSortBy = nullptr;
    QCheckBox *checkBoxKeywordInvert = nullptr;

protected:
    QString timeLabel() const override { return QStringLiteral("Time taken (creating keyword results): "); }
    QStringList datatables() const override { return {"corpus_info", "keywordlist_info", "keywordlist"}; }
    bool swapsContextSpans() const override { return true; }
    std::unique_ptr<SearchEngine> createEngine(const SearchRecords &records) override;
    void showResult(const QVariant &result) override;

private:
    KeywordlistViewer *m_viewer;
    QString m_refCorpusPath;
    QString m_tarFormat;
    QString m_refFormat;
    QString m_searchListType; // list type of the latest search, lower case
};
