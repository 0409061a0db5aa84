// A list whose rows carry check boxes (the extension list of the global settings' file page).
#pragma once

#include <QListWidget>

// Rows are added unchecked; checkedSignal(row, state) reports every change of a row's check state. GUI thread only.
class ListWidgetCheckable : public QListWidget {
    Q_OBJECT
public:
    explicit ListWidgetCheckable(QWidget *parent = nullptr);

    void addItem(const QString &text);
    void addItems(const QStringList &texts);
    // Checks, for each value, the first row whose text equals it exactly.
    void checkItems(const QStringList &texts);
    void uncheckAllItems() { toggleState(Qt::Unchecked); }
    void toggleState(Qt::CheckState state);
    // Flips the enabled flag of the first row matching each value.
    void disableItems(const QStringList &texts);
    QList<int> getCheckedRows() const { return rowsIn(Qt::Checked); }
    QList<int> getUncheckedRows() const { return rowsIn(Qt::Unchecked); }
    void removeCheckedRows() { removeRows(getCheckedRows()); }
    void removeUncheckedRows() { removeRows(getUncheckedRows()); }

Q_SIGNALS:
    void checkedSignal(int row, Qt::CheckState state);

private:
    QListWidgetItem *firstWithText(const QString &text) const;
    QList<int> rowsIn(Qt::CheckState state) const;
    // Highest row first.
    void removeRows(QList<int> rows);
};
