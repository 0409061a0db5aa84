// A list whose rows carry check boxes: the extension list of the global settings' file page.
#pragma once

#include <QListWidget>

// GUI thread only. Rows are added unchecked; matching by text is exact and takes the first row with that text.
class ListWidgetCheckable : public QListWidget {
    Q_OBJECT
public:
    explicit ListWidgetCheckable(QWidget *parent = nullptr);

    void addItem(const QString &text);
    void addItems(const QStringList &texts);
    // Checks the first row whose text equals each value.
    void checkItems(const QStringList &texts);
    void uncheckAllItems();
    // Every row to this state.
    void toggleState(Qt::CheckState state);
    // Flips the enabled flag of the first row matching each value.
    void disableItems(const QStringList &texts);
    // Row numbers in ascending order.
    QList<int> getCheckedRows() const;
    QList<int> getUncheckedRows() const;
    // The texts of the checked rows, in row order.
    QStringList getCheckedTexts() const;
    // Removes those rows, highest first.
    void removeCheckedRows();
    void removeUncheckedRows();

Q_SIGNALS:
    // A row's check state changed.
    void checkedSignal(int row, Qt::CheckState state);

private:
    QListWidgetItem *firstWithText(const QString &text) const;
    QList<int> rowsIn(Qt::CheckState state) const;
    void removeRows(const QList<int> &rows);
};
