// Implements the term list: natural order, clipboard, delete key, context menu and dropped text.
#include "widgets/list_widget_drag_drop_terms.h"

#include "query/term_list.h"
#include "widgets/list_widget_drag_drop.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>

// Keeps a list of terms and mirrors it in the rows. Typed keys, the context menu and dropped or
// pasted text all end in setTerms, which replaces the stored terms, rebuilds the rows and then
// emits the new list. Row i must stay term i, since copying and removing look terms up by row
// number.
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

// The selection is read while the argument is built, before setTerms clears the rows and the
// selection with them.
void ListWidgetDragDropTerms::removeTerms() { setTerms(without_selected_rows(*this, m_terms)); }

void ListWidgetDragDropTerms::removeAllTerms() { setTerms({}); }

// The three handled cases share the accept at the end; other keys return early, so the base class
// decides whether such an event is accepted.
void ListWidgetDragDropTerms::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(selected_entries_text(*this, m_terms));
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
    exec_remove_menu(this, event->globalPos(), [this] { removeTerms(); });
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

// Text that is dropped goes through the same splitting and merging as pasted text. Without text
// the event is left unaccepted and the list unchanged.
void ListWidgetDragDropTerms::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasText())
        return;
    addTerms(terms_from_text(event->mimeData()->text()));
    event->acceptProposedAction();
}
