// The KWIC viewer: "Total Hits:", the paging bar and the four-column table of formatted concordance lines.
#pragma once

#include "engines/kwic/kwic_lines.h"
#include "tools/kwic/kwic_display.h"
#include "widgets/paged_table_viewer.h"

#include <functional>

class QLabel;
struct KwicPreferences;

// GUI thread; owned by the KWIC tool. Holds the lines of the last result (shared with the tool) and turns only
// the current page into formatted cells (drawn by KwicItemDelegate, a formatted-text delegate).
// Its rows are indices into the lines, so removing lines (Delete, Shift+Delete) never touches the lines
// themselves. The File cell carries (document id, hit range) as Qt::UserRole data.
class KwicViewer : public PagedTableViewer {
    Q_OBJECT
public:
    explicit KwicViewer(KwicPreferences &preferences, QWidget *parent = nullptr);

    // How the next pages are drawn (colours, hide flags, font size, direction); asked once per shown result.
    void setDisplayOptions(std::function<KwicDisplayOptions()> options) { m_options = std::move(options); }
    // Shows new lines from the first page; without lines emits signalNoHits.
    // `firstPart`: the first lines of a search that goes on (the paging bar says it is still counting); the
    // whole result shown after its first part stays on the page the user went to.
    void showLines(KwicLinesPtr lines, bool firstPart = false);
    // The search that showed a first part ended without its whole result (cancelled): the lines shown are all.
    void endFirstPart();
    const KwicLinesPtr &lines() const { return m_lines; }

    // The shown page as plain text with the header line (save_contents).
    QString pageText() const;
    // Copies the selected cells: an HTML table and tab-separated plain text, no header line.
    void copySelection() const;
    // Puts the horizontal scroll bar in the middle of its range, so that the hit column is in view.
    void centreHorizontally();
    // Delete: drops the given table rows of the current page; Shift+Delete (leave): keeps only them.
    // Either way the view goes back to the first page; Total Hits stays.
    void removeRows(const QList<int> &tableRows, bool keepOnly);

    QLabel *labelTotalHits = nullptr;

Q_SIGNALS:
    // A line was double-clicked: its document and hit range.
    void lineDoubleClicked(qint64 docId, const QList<qint64> &hitRange);
    // Delete and Shift+Delete on the table, with the sorted numbers of the selected whole rows.
    void signalDelete(const QList<int> &rows);
    void signalLeave(const QList<int> &rows);

protected:
    void fillLine(int tableRow, int line) override;
    void updateHeaderCounts(int rowCount) override;
    void pageFilled() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_firstPart = false; // the lines shown are the first part of a result still being made
    QList<int> selectedWholeRows() const;
    // The column widths of the shown page for the viewport's current width.
    void sizeColumns();

    KwicPreferences &m_preferences;
    KwicLinesPtr m_lines;
    KwicDisplayOptions m_pageOptions;
    std::function<KwicDisplayOptions()> m_options;
};
