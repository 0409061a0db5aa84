// The KWIC tool: concordance lines of a search, formatted and coloured by sort level, one page at a time.
#pragma once

#include "engines/kwic/kwic_lines.h"
#include "tools/table_tool.h"

class KwicSearchBar;
class KwicViewer;
struct KwicDisplayOptions;
struct KwicSettings;

// The "KWIC" tab; its object name is its label. Bound to settings_store().kwic. GUI thread only; each search
// (and each collocate view) runs the KWIC engine through a Searcher on a new thread of the shared search
// start. The last result's lines are kept, so that refresh_results redraws them after a display setting
// changed and Ctrl+H shows or hides the File column.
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

    KwicSearchBar *searchBar() const { return m_searchBar; }
    KwicViewer *viewer() const { return m_viewer; }

Q_SIGNALS:
    // A line was double-clicked: its document, the hit ranges of that document and the clicked one's index.
    void doubleClickAction(qint64 docId, const QList<QList<qint64>> &hits, int hitPosition);

protected:
    QString timeLabel() const override { return QStringLiteral("Time taken (creating KWIC results): "); }
    QStringList datatables() const override { return {"corpus_info", "kwic_info", "kwic"}; }
    SearchGuards searchGuards() const override;
    bool swapsContextSpans() const override { return true; }
    std::unique_ptr<SearchEngine> createEngine(const SearchRecords &records) override;
    void showResult(const QVariant &result) override;

private:
    // updateInterface: a random sample shows on one page with the paging bar hidden.
    void updateInterface();
    KwicDisplayOptions displayOptions() const;

    KwicSettings &m_settings;
    KwicViewer *m_viewer;
    KwicSearchBar *m_searchBar;
    KwicLinesPtr m_lastLines;
};
