// Implements the file list: accepted extensions, natural order, clipboard, context menu and dropped files.
#include "widgets/list_widget_drag_drop.h"

#include "text/natural_order.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSet>
#include <algorithm>

// Keeps a list of file paths and rebuilds the visible rows from it, next to free helpers for
// extensions, selection, clipboard text and the remove menu. Adding and removing both compute a
// new path list and pass it to setPaths, which replaces the rows and then emits
// signalFileListChanged. Row i must stay path i, because removal, copying and relabelling look
// paths up by row number. Extensions are tested only for dropped files; addFiles takes any
// non-empty path.
QStringList accepted_extensions(const QStringList &extensions)
{
    QStringList out;
    for (const QString &e : extensions)
        out << e << e.toUpper();
    out.removeDuplicates();
    out.sort();
    return out;
}

bool has_accepted_extension(const QString &path, const QStringList &accepted)
{
    // The folder part is cut off first, so a dot in a folder name does not count. "a.tar.gz" gives
    // ".gz", so accepted entries must include their dot; a name without a dot is refused.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && accepted.contains(name.mid(dot));
}

QStringList without_selected_rows(const QListWidget &view, const QStringList &entries)
{
    QList<int> rows;
    for (const QModelIndex &index : view.selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty())
        return {};
    // Going from the highest row down keeps the remaining row numbers valid: of a, b, c, d with
    // rows 0 and 2 selected, c goes first, then a, leaving b, d.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    QStringList out = entries;
    for (int row : rows)
        if (row < out.size())
            out.removeAt(row);
    return out;
}

QString selected_entries_text(const QListWidget &view, const QStringList &entries)
{
    QStringList selected;
    // Walking the view gives row order, whatever order the rows were selected in.
    for (int row = 0; row < view.count(); ++row)
        if (view.item(row)->isSelected())
            selected << entries.value(row);
    return selected.join(QLatin1Char('\n'));
}

void exec_remove_menu(QListWidget *view, const QPoint &globalPos, const std::function<void()> &remove)
{
    // exec returns only once the menu is closed, so the menu can live on the stack; `remove` reads
    // the selection when it runs.
    QMenu menu(view);
    const bool several = view->selectionModel()->selectedRows().size() > 1;
    menu.addAction(several ? QStringLiteral("Remove Items") : QStringLiteral("Remove Item"), view, remove);
    menu.exec(globalPos);
}

ListWidgetDragDrop::ListWidgetDragDrop(QWidget *parent) : QListWidget(parent)
{
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void ListWidgetDragDrop::setValidExtensions(const QStringList &extensions)
{
    m_given = extensions;
    m_extensions = accepted_extensions(extensions);
}

bool ListWidgetDragDrop::acceptsFile(const QString &path) const { return has_accepted_extension(path, m_extensions); }

void ListWidgetDragDrop::setDisplayFullPath(bool full)
{
    m_fullPath = full;
    // Only the item texts change, so selection and tooltips survive and no signal is emitted.
    const QStringList shown = getDisplayNames();
    for (int i = 0; i < count(); ++i)
        item(i)->setText(shown.at(i));
}

QStringList ListWidgetDragDrop::getDisplayNames() const
{
    QStringList out;
    for (const QString &path : m_paths)
        out << (m_fullPath ? path : QFileInfo(path).fileName());
    return out;
}

// Selection is lost with the old items, so callers must read it before calling. The signal comes
// last so that listeners find paths and rows already in step.
void ListWidgetDragDrop::setPaths(QStringList paths)
{
    m_paths = std::move(paths);
    clear();
    const QStringList shown = getDisplayNames();
    for (qsizetype i = 0; i < m_paths.size(); ++i) {
        auto *entry = new QListWidgetItem(shown.at(i), this);
        entry->setToolTip(m_paths.at(i));
    }
    Q_EMIT signalFileListChanged();
}

void ListWidgetDragDrop::addFiles(const QStringList &paths)
{
    QStringList all = m_paths;
    // Seeding the set with the current paths drops repeats both of listed files and within
    // `paths`. Separators are unified before the test, so on Windows both spellings of a path
    // count as one.
    QSet<QString> seen(m_paths.begin(), m_paths.end());
    for (const QString &p : paths) {
        const QString path = QDir::fromNativeSeparators(p);
        if (!path.isEmpty() && !seen.contains(path)) {
            seen.insert(path);
            all << path;
        }
    }
    natural_order_sort(all);
    setPaths(all);
}

void ListWidgetDragDrop::removeFiles() { setPaths(without_selected_rows(*this, m_paths)); }

void ListWidgetDragDrop::removeAllFiles() { setPaths({}); }

void ListWidgetDragDrop::keyPressEvent(QKeyEvent *event)
{
    // Handled before the base class, which would copy the current item's displayed text instead of
    // the full paths of the selection.
    if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(selected_entries_text(*this, m_paths));
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void ListWidgetDragDrop::contextMenuEvent(QContextMenuEvent *event)
{
    exec_remove_menu(this, event->globalPos(), [this] { removeFiles(); });
}

void ListWidgetDragDrop::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ListWidgetDragDrop::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ListWidgetDragDrop::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        const QString path = url.toLocalFile();
        if (url.isLocalFile() && !QFileInfo(path).isDir() && acceptsFile(path))
            paths << path;
    }
    // A drop without any acceptable file leaves the rows and their selection alone and emits no
    // signal.
    if (!paths.isEmpty())
        addFiles(paths);
    event->acceptProposedAction();
}
