// The Word tool: the frequency and range list of a corpus.
#pragma once

#include "tools/table_tool.h"

class QCheckBox;
class QComboBox;
class QSpinBox;
class WordlistViewer;

// The "Word" tab; its object name is its label. Bound to settings_store().word. A raw-file corpus is
// counted by the word list engine (search, context and metadata restrictions, minimums); a word-list
// corpus only has its stored list read and ranked, and keeps the search controls disabled.
// A double-click on a word of the Type column is passed on as signalJumpToKwic.
class Wordlist : public TableTool {
    Q_OBJECT
public:
    explicit Wordlist(QWidget *parent = nullptr);

    WordlistViewer *viewer() const { return m_viewer; }
    // The settings page (key "word"), created with the hosting dialog as parent.
    ToolSettingsPage *createSettingsPage(QWidget *parent) override;

    void setupInterface() override;
    void set_format_and_list_types() override;
    // Rebuilds the "Sort by" entries from the list type; the chosen entry is kept.
    void set_sort_by_options() override;

    QSpinBox *spinBoxWordMinFreq = nullptr;
    QSpinBox *spinBoxWordMinRange = nullptr;
    QComboBox *comboBoxWordSortBy = nullptr;
    QCheckBox *checkBoxWordInvert = nullptr;

protected:
    QString timeLabel() const override { return QStringLiteral("Time taken (creating word list results): "); }
    QStringList datatables() const override { return {"corpus_info", "wordlist_info", "wordlist"}; }
    bool swapsContextSpans() const override { return true; }
    bool wordAndKeywordListTypes() const override { return true; }
    std::unique_ptr<SearchEngine> createEngine(const SearchRecords &records) override;
    void showResult(const QVariant &result) override;

private:
    WordlistViewer *m_viewer;
    QString m_searchListType; // list type of the latest search, lower case
};
