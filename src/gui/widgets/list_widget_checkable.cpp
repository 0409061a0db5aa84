// Implements the list with check boxes.
#include "widgets/list_widget_checkable.h"

#include <algorithm>

// Keeps a list of checkable rows and finds, sets or deletes them by text or by check state. Bulk
// calls change the items directly, and this constructor turns the base class's itemChanged into
// checkedSignal, so a changed item reports itself whoever changed it. A flipped enabled flag also
// arrives that way, with the check state it already had.
ListWidgetCheckable::ListWidgetCheckable(QWidget *parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { Q_EMIT checkedSignal(row(item), item->checkState()); });
}

void ListWidgetCheckable::addItem(const QString &text)
{
    // The entry joins the list only after its flags and state are set, so adding a row emits no
    // checkedSignal.
    auto *entry = new QListWidgetItem(text);
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    entry->setCheckState(Qt::Unchecked);
    QListWidget::addItem(entry);
}

void ListWidgetCheckable::addItems(const QStringList &texts)
{
    for (const QString &text : texts)
        addItem(text);
}

QListWidgetItem *ListWidgetCheckable::firstWithText(const QString &text) const
{
    for (int i = 0; i < count(); ++i)
        if (item(i)->text() == text)
            return item(i);
    return nullptr;
}

void ListWidgetCheckable::checkItems(const QStringList &texts)
{
    for (const QString &text : texts)
        if (QListWidgetItem *entry = firstWithText(text))
            entry->setCheckState(Qt::Checked);
}

void ListWidgetCheckable::toggleState(Qt::CheckState state)
{
    for (int i = 0; i < count(); ++i)
        item(i)->setCheckState(state);
}

void ListWidgetCheckable::disableItems(const QStringList &texts)
{
    for (const QString &text : texts)
        if (QListWidgetItem *entry = firstWithText(text))
            entry->setFlags(entry->flags() ^ Qt::ItemIsEnabled);
}

QList<int> ListWidgetCheckable::rowsIn(Qt::CheckState state) const
{
    QList<int> rows;
    for (int i = 0; i < count(); ++i)
        if (item(i)->checkState() == state)
            rows << i;
    return rows;
}

void ListWidgetCheckable::removeRows(QList<int> rows)
{
    // Each takeItem moves the later rows up by one: with rows 1 and 3, taking 1 first would leave
    // the old row 3 at 2. takeItem also hands over ownership, hence the delete.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int r : rows)
        delete takeItem(r);
}
