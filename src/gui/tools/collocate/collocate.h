// The Collocate tool: words that keep company with a search term.
#pragma once

#include "tools/table_tool.h"

class CollocateViewer;
class QCheckBox;
class QComboBox;
class QSpinBox;

// The "Collocate" tab; its object name is its label. Bound to settings_store().collocate. A search counts the
// words in the window around every hit of the search term (the collocate engine); the spans swap with
// right-to-left text, both spans at 0 open the other one token, and a change of "Sort by" starts the search
// again. A double-click on a collocate is passed on as signalJumpToKwicCollocate: the KWIC lines of exactly the
// window tokens counted for it.
class Collocate : public TableTool {
    Q_OBJECT
public:
    explicit Collocate(QWidget *parent = nullptr);

    CollocateViewer *viewer() const { return m_viewer; }
    // The settings page (key "collocate"), created with the hosting dialog as parent.
    ToolSettingsPage *createSettingsPage(QWidget *parent) override;

    QSpinBox *spinBoxCollocateSpanFrom = nullptr;
    QSpinBox *spinBoxCollocateSpanTo = nullptr;
    QSpinBox *spinBoxCollocateMinFreq = nullptr;
    QSpinBox *spinBoxCollocateMinRange = nullptr;
    QComboBox *comboBoxCollocateSortBy = nullptr;
    QCheckBox *checkBoxCollocateInvert = nullptr;

protected:
    QString timeLabel() const override { return QStringLiteral("Time taken (creating collocate results): "); }
    QStringList datatables() const override { return {"corpus_info", "collocates_info", "collocates"}; }
    SearchGuards searchGuards() const override;
    bool swapsContextSpans() const override { return true; }
    std::unique_ptr<SearchEngine> createEngine(const SearchRecords &records) override;
    void showResult(const QVariant &result) override;

private:
    // Both spans at 0: the other box opens one token.
    void keepOneSideOpen(QWidget *changed);

    CollocateViewer *m_viewer;
};
