// The results table: copies its selection as tab-separated text and gives its shown page as text.
#pragma once

#include <QTableWidget>
#include <QVariantList>

// A table widget on the GUI thread. Click-to-sort is on as the widget's default; results viewers
// switch it off because the order is the engine's.
class TableWidgetCopyContents : public QTableWidget {
    Q_OBJECT
public:
    explicit TableWidgetCopyContents(QWidget *parent = nullptr);

    // Puts the selection on the clipboard as plain text: a header line for the selection's bounding
    // rectangle, one line per row of it, unselected cells as empty fields. Nothing without a selection.
    void copyTableItems();
    // The selection as copyTableItems lays it out; empty without a selection.
    QString selectionText() const;
    // The header texts of all columns, left to right.
    QStringList getHeaders() const;
    // The header line and every shown row, fields joined by tab, every line ending with a line feed.
    QString getContents() const;
    // Appends rows (one value per column) as display data and sizes the columns to their contents.
    void addListRows(const QList<QVariantList> &rows);

Q_SIGNALS:
    // A cell with an item was double-clicked.
    void doubleClickAction(int row, int column, const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
