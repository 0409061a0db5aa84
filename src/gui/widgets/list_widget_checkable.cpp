// Implements the list with check boxes.
#include "widgets/list_widget_checkable.h"

#include <algorithm>

ListWidgetCheckable::ListWidgetCheckable(QWidget *parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { Q_EMIT checkedSignal(row(item), item->checkState()); });
}

void ListWidgetCheckable::addItem(const QString &text)
{
    auto *item = new QListWidgetItem(text);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    const QSignalBlocker block(this);
    QListWidget::addItem(item);
}

void ListWidgetCheckable::addItems(const QStringList &texts)
{
    for (const QString &text : texts)
        addItem(text);
}

QListWidgetItem *ListWidgetCheckable::firstWithText(const QString &text) const
{
    for (int r = 0; r < count(); ++r)
        if (item(r)->text() == text)
            return item(r);
    return nullptr;
}

void ListWidgetCheckable::checkItems(const QStringList &texts)
{
    for (const QString &text : texts)
        if (QListWidgetItem *found = firstWithText(text))
            found->setCheckState(Qt::Checked);
}

void ListWidgetCheckable::uncheckAllItems() { toggleState(Qt::Unchecked); }

void ListWidgetCheckable::toggleState(Qt::CheckState state)
{
    for (int r = 0; r < count(); ++r)
        item(r)->setCheckState(state);
}

void ListWidgetCheckable::disableItems(const QStringList &texts)
{
    for (const QString &text : texts)
        if (QListWidgetItem *found = firstWithText(text))
            found->setFlags(found->flags() ^ Qt::ItemIsEnabled);
}

QList<int> ListWidgetCheckable::rowsIn(Qt::CheckState state) const
{
    QList<int> rows;
    for (int r = 0; r < count(); ++r)
        if (item(r)->checkState() == state)
            rows << r;
    return rows;
}

QList<int> ListWidgetCheckable::getCheckedRows() const { return rowsIn(Qt::Checked); }

QList<int> ListWidgetCheckable::getUncheckedRows() const { return rowsIn(Qt::Unchecked); }

QStringList ListWidgetCheckable::getCheckedTexts() const
{
    QStringList texts;
    for (int r : getCheckedRows())
        texts << item(r)->text();
    return texts;
}

void ListWidgetCheckable::removeRows(const QList<int> &rows)
{
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    for (int r : sorted)
        delete takeItem(r);
}

void ListWidgetCheckable::removeCheckedRows() { removeRows(getCheckedRows()); }

void ListWidgetCheckable::removeUncheckedRows() { removeRows(getUncheckedRows()); }
