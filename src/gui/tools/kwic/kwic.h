// The KWIC tool: concordance lines of a search, formatted and coloured by sort level, one page at a time.
#pragma once

#include "engines/kwic/kwic_lines.h"
#include "tools/table_tool.h"

class KwicViewer;
class QComboBox;
class QSpinBox;
struct KwicDisplayOptions;
struct KwicSettings;

// The "KWIC" tab; its object name is its label. Bound to settings_store().kwic. GUI thread only; each search
// (and each collocate view) runs the KWIC engine through a Searcher on a new thread of the shared search
// start. The last result's lines are kept, so that refresh_results redraws them after a display setting
// changed and Ctrl+H shows or hides the File column.
//
// Its search bar has three rows: "Search Query" with Words, Case, Regex, "Results Set" and "Context Size";
// the search box with Start, Stop and Adv Search; the sort option, "Sort 1" to "Sort 3" and the sort style.
// The sort rules follow the bar's valueChanged: the sort option sets the three sort boxes (and disables them
// for "No sort"), a changed sort box sets the option ("Sort to right", "Sort to left" or "Custom"). The rules
// set the boxes with their signals blocked, so a rule never feeds back.
class Kwic : public TableTool {
    Q_OBJECT
public:
    explicit Kwic(QWidget *parent = nullptr);

    void setupInterface() override;
    // Also forgets the last result, so that refresh_results does not bring back another corpus's lines.
    void clear_tool() override;
    ToolContents save_contents() override;
    void copy_contents() override;
    void threadFinished() override;
    // Ctrl+H: flips "Hide file names in display"; the main window then calls find_hits.
    void toggle_file_view_setting() override;
    void find_hits() override { findHits(); }
    void updateViewerSizing(const QString &family, int size) override;
    // The "Kwic Settings" page (key "kwic").
    ToolSettingsPage *createSettingsPage(QWidget *parent) override;
    // After the tool settings were applied: the shown lines are drawn again with the new colours, hide
    // options and File column width (a changed list type shows at the next search).
    void apply_preferences() override { refresh_results(); }

    // The collocate view of corpus rows (comma-separated ids) chosen in the Collocate tool.
    void findHitsForCollocateTool(const QString &collocate, const QString &ids) override;
    // Redraws the last result without searching again.
    void refresh_results();

    KwicViewer *viewer() const { return m_viewer; }

    QComboBox *comboBoxRandomSetSize = nullptr;
    QSpinBox *spinBoxContextSize = nullptr;
    QComboBox *comboBoxSortOption = nullptr;
    QComboBox *comboBoxSort1 = nullptr;
    QComboBox *comboBoxSort2 = nullptr;
    QComboBox *comboBoxSort3 = nullptr;
    QComboBox *comboBoxSortStyle = nullptr;

Q_SIGNALS:
    // A line was double-clicked: its document, the hit ranges of that document and the clicked one's index
    // (passed on as signalJumpToFileHit).
    void doubleClickAction(qint64 docId, const QList<QList<qint64>> &hits, int hitPosition);

protected:
    QString timeLabel() const override { return QStringLiteral("Time taken (creating KWIC results): "); }
    QStringList datatables() const override { return {"corpus_info", "kwic_info", "kwic"}; }
    SearchGuards searchGuards() const override;
    bool swapsContextSpans() const override { return true; }
    std::unique_ptr<SearchEngine> createEngine(const SearchRecords &records) override;
    void showResult(const QVariant &result) override;
    void showPartialResult(const QVariant &result) override;

private:
    // A control of the search bar changed: the sort rules, then updateInterface.
    void controlChanged(QWidget *widget);
    // updateInterface: a random sample shows on one page with the paging bar hidden.
    void updateInterface();
    // The sort controls from the settings, without signals; a text a box does not offer leaves it as it is.
    void showSortSettings();
    // The sort option changed: it sets the three boxes ("Sort to right" gives 1R, 2R, 3R; "No sort" disables them).
    void reMapSortBoxes();
    // A sort box changed: the option follows the boxes.
    void reMapSortOptions();
    KwicDisplayOptions displayOptions() const;

    KwicSettings &m_settings;
    KwicViewer *m_viewer;
    KwicLinesPtr m_lastLines;
};
