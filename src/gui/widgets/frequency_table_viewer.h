// The results table of the frequency tools: count labels beside the paging bar, word-form columns shown by list
// type, filter words on the column of forms, and the jump from a double-clicked cell.
#pragma once

#include "widgets/paged_table_viewer.h"

#include <initializer_list>

class QLabel;

// Base of the viewers of "Word", "Keyword", "Collocate", "Cluster" and "N-Gram", on the GUI thread, owned by its
// tool. Above the table one row holds each count's caption and label, then the paging bar. A tool sets its columns
// and counts once, shows a result's rows with show_results and fills the cells of a page in fillRow with putCell.
class FrequencyTableViewer : public PagedTableViewer {
    Q_OBJECT
public:
    // One count above the table: the caption and the object name of the label that shows the count.
    struct Count {
        QString caption;
        QString objectName;
    };
    // When the count labels show the texts of a result.
    enum class CountsShown {
        WithRows, // once a result with rows is shown; "0" for a result without rows
        AtOnce,   // as soon as setCountTexts is called, also for a result without rows
    };

    FrequencyTableViewer(SettingsGroup *preferences, const QStringList &headers, const QList<Count> &counts,
                         QWidget *parent = nullptr);

    // The label of count `index`, in the order given to the constructor.
    QLabel *countLabel(int index) const { return m_countLabels.value(index); }

Q_SIGNALS:
    // A cell of the jump column was double-clicked: its text, for a KWIC search.
    void doubleClickAction(const QString &text);

protected:
    // The column whose double-clicked cell emits doubleClickAction (the first unless set; -1 for none).
    void setJumpColumn(int column) { m_jumpColumn = column; }
    // A double click on a cell; emits doubleClickAction for the jump column. Tools with another payload
    // override it.
    virtual void cellDoubleClicked(int row, int column, const QString &text);

    // Shows the type, pos and headword columns that `listType` names (lower case, "type+[pos]"); a column
    // given as -1 is left alone. The filter words then apply to the type column when it holds word forms
    // (a type part outside square brackets), and to no column otherwise.
    void showListTypeColumns(const QString &listType, int typeColumn, int posColumn, int headwordColumn);
    // The column whose values the global filter words test (-1: none, the default).
    void setFilteredColumn(int column) { m_filteredColumn = column; }
    void setColumnsHidden(std::initializer_list<int> columns, bool hidden);

    // The texts of the count labels for the result about to be shown, one per count.
    void setCountTexts(const QStringList &texts, CountsShown shown = CountsShown::WithRows);
    // One cell from a value as display data; right-aligned and vertically centred when `number`.
    void putCell(int tableRow, int column, const QVariant &value, bool number);

    bool rowShown(const QVariantList &values) const override;
    void updateHeaderCounts(int rowCount) override;

private:
    void writeCounts(const QStringList &texts);

    QList<QLabel *> m_countLabels;
    QStringList m_countTexts;
    int m_jumpColumn = 0;
    int m_filteredColumn = -1;
};
