// Implements the term list: natural order, clipboard, delete key, context menu and dropped text.
#include "widgets/list_widget_drag_drop_terms.h"

#include "query/term_list.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <algorithm>

ListWidgetDragDropTerms::ListWidgetDragDropTerms(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
}

void ListWidgetDragDropTerms::setTerms(QStringList terms)
{
    m_terms = std::move(terms);
    clear();
    addItems(m_terms);
    Q_EMIT signalFileListChanged(m_terms);
}

void ListWidgetDragDropTerms::addTerms(const QStringList &terms) { setTerms(add_terms(m_terms, terms)); }

void ListWidgetDragDropTerms::removeTerms()
{
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty()) {
        removeAllTerms();
        return;
    }
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    QStringList terms = m_terms;
    for (int row : rows)
        terms.removeAt(row);
    setTerms(terms);
}

void ListWidgetDragDropTerms::removeAllTerms() { setTerms({}); }

void ListWidgetDragDropTerms::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        QStringList selected;
        for (int row = 0; row < count(); ++row)
            if (item(row)->isSelected())
                selected << m_terms.value(row);
        QApplication::clipboard()->setText(selected.join(QLatin1Char('\n')));
    } else if (event->matches(QKeySequence::Paste)) {
        addTerms(terms_from_text(QApplication::clipboard()->text()));
    } else if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        removeTerms();
    } else {
        QListWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ListWidgetDragDropTerms::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    const bool several = selectionModel()->selectedRows().size() > 1;
    menu.addAction(several ? QStringLiteral("Remove Items") : QStringLiteral("Remove Item"), this,
                   &ListWidgetDragDropTerms::removeTerms);
    menu.exec(event->globalPos());
}

QStringList ListWidgetDragDropTerms::mimeTypes() const { return {QStringLiteral("text/plain")}; }

void ListWidgetDragDropTerms::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void ListWidgetDragDropTerms::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void ListWidgetDragDropTerms::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasText())
        return;
    addTerms(terms_from_text(event->mimeData()->text()));
    event->acceptProposedAction();
}
