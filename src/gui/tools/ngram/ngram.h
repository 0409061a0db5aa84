// The N-Gram tool: all word sequences of a size.
#pragma once

#include "tools/table_tool.h"

#include <optional>

class NgramViewer;
class QCheckBox;
class QComboBox;
class QSpinBox;

// The "N-Gram" tab; its object name is its label. Bound to settings_store().ngram. A search lists the n-grams of
// the corpus (the n-gram engine) restricted by the search text, slot by slot; an empty text lists them all. The
// open slots never exceed size - 2, and "Sort by" offers the open slots' columns while there are open slots; a
// change of "Sort by" starts the search again. The engine's warnings are shown. A double-click on an n-gram is
// passed on as signalJumpToKwic (an open slot's "+" is the query language's one-token gap); with Shift held it
// opens the Open Slot Viewer of that row.
class Ngram : public TableTool {
    Q_OBJECT
public:
    explicit Ngram(QWidget *parent = nullptr);

    NgramViewer *viewer() const { return m_viewer; }
    // The settings page (key "ngram"), created with the hosting dialog as parent.
    ToolSettingsPage *createSettingsPage(QWidget *parent) override;

    void setupInterface() override;
    // Notes the size of the search bar (which names the tables to save), then the shared start.
    void findHits() override;
    // Nothing to save before the first press of Start.
    bool has_datatables() const override { return m_size.has_value(); }
    // The size noted at the latest press of Start (none before the first).
    std::optional<int> currentSize() const { return m_size; }

    QSpinBox *spinBoxNgramSize = nullptr;
    QSpinBox *spinBoxOpenSlotSize = nullptr;
    QSpinBox *spinBoxNgramMinFreq = nullptr;
    QSpinBox *spinBoxNgramMinRange = nullptr;
    QComboBox *comboBoxNgramSortBy = nullptr;
    QCheckBox *checkBoxNgramInvert = nullptr;

protected:
    QString timeLabel() const override { return QStringLiteral("Time taken (creating ngram results): "); }
    QStringList datatables() const override;
    SearchGuards searchGuards() const override;
    bool advancedSearchListOnly() const override { return true; }
    std::unique_ptr<SearchEngine> createEngine(const SearchRecords &records) override;
    void showResult(const QVariant &result) override;
    void clearViewer() override;

private:
    // The open slots within size - 2, then the "Sort by" entries for the two (the stored entry chosen when offered).
    void applySizeLimits();
    void set_sort_by_options();
    void openSlotViewer(const QString &entry, const QStringList &slotTypes);

    NgramViewer *m_viewer;
    std::optional<int> m_size;
};
