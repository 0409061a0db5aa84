// The viewer side of a paged results table: keeps all result rows and turns only the current page into cells.
#pragma once

#include <QVariantList>
#include <QWidget>

class PaginationController;
class SettingsGroup;
class TableWidgetCopyContents;

// Base of the table tools' viewers, on the GUI thread, owned by its tool. Holds one paging bar and one
// table. A tool sets the columns once, hands every result's rows (display order, one value per column)
// to show_results, and overrides fillRow for cells of its own and updateHeaderCounts for its count
// labels. A tool that keeps its own lines (KWIC) hands their numbers to show_line_numbers instead and
// fills a row from its line in fillLine: a million lines as a million value lists took a third of a
// second to build on this thread, and as long again to free.
class PagedTableViewer : public QWidget {
    Q_OBJECT
public:
    // preferences: the tool's Preferences group for the page size (not owned), or none.
    explicit PagedTableViewer(SettingsGroup *preferences = nullptr, QWidget *parent = nullptr);

    void setColumns(const QStringList &headers);
    // Stores the rows; without rows emits signalNoHits and stops; otherwise sets the header counts and shows
    // the first page.
    void show_results(QList<QVariantList> rows);
    // show_results for the numbers of a tool's own lines, in display order.
    void show_line_numbers(QList<int> lines);
    // Replaces the stored line numbers without warning or header counts (lines removed from the view) and
    // shows the first page.
    void replace_line_numbers(QList<int> lines);
    // The paging bar from its settings; shown rows stay and start again at the first page in the page size read.
    void setupInterface();
    // First page of the stored rows (0 of 0 without rows), then add_rows.
    void updateResultsWindow();
    // Empties the table and fills it with the rows of the current page.
    void add_rows();
    // No rows, header counts back to 0, paging bar at 0 of 0.
    void clear_view();

    bool hasResults() const { return m_hasResults; }
    const QList<QVariantList> &rows() const { return m_rows; }
    const QList<int> &lineNumbers() const { return m_lines; }
    PaginationController *pagination() const { return m_pagination; }
    TableWidgetCopyContents *table() const { return m_table; }

Q_SIGNALS:
    // A new result without rows (the tool says "No hits found!" unless its search warned already).
    void signalNoHits();

protected:
    // Fills one table row (already inserted) from a result row. The default puts each value in as
    // display data, numbers right-aligned and vertically centred.
    virtual void fillRow(int tableRow, const QVariantList &values);
    // Fills one table row (already inserted) from the tool's line number `line` (show_line_numbers).
    virtual void fillLine(int tableRow, int line)
    {
        Q_UNUSED(tableRow);
        Q_UNUSED(line);
    }
    // False for a row the global display filter hides; the paging still counts it.
    virtual bool rowShown(const QVariantList &values) const
    {
        Q_UNUSED(values);
        return true;
    }
    // The same for the tool's line number `line` (show_line_numbers).
    virtual bool lineShown(int line) const
    {
        Q_UNUSED(line);
        return true;
    }
    // Sets the tool's count labels (0 from clear_view).
    virtual void updateHeaderCounts(int rowCount) { Q_UNUSED(rowCount); }
    // Runs after add_rows has filled a page and sized the columns (column layouts of a tool's own).
    virtual void pageFilled() {}

private:
    // For a new result: without rows emits signalNoHits and stops; otherwise sets the header counts and shows
    // the first page.
    void showNewResult();
    // The count of stored rows, of whichever form.
    int rowCount() const { return int(m_byLine ? m_lines.size() : m_rows.size()); }

    PaginationController *m_pagination = nullptr;
    TableWidgetCopyContents *m_table = nullptr;
    QList<QVariantList> m_rows;
    QList<int> m_lines;    // the line numbers, when m_byLine
    bool m_byLine = false; // the rows are line numbers
    bool m_hasResults = false;
};
