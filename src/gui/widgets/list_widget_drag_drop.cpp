// A file list that accepts files with chosen extensions, added through dialogs or dropped.
#include "widgets/list_widget_drag_drop.h"

#include "library/corpus_library.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>

// Keeps a list of files in which each entry stores its absolute path as user data, apart from the
// text it shows. Folder scans and drops both end in add_files, which checks each path with
// accepted(), skips those already present and reports the new count. Extensions must be set first,
// since an empty list accepts nothing.
ListWidgetDragDrop::ListWidgetDragDrop(QWidget *parent) : QListWidget(parent)
{
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

// The text is rebuilt from the stored path, so switching back and forth loses nothing.
void ListWidgetDragDrop::set_show_full_path(bool full)
{
    m_fullPath = full;
    for (int i = 0; i < count(); ++i) {
        const QString path = item(i)->data(Qt::UserRole).toString();
        item(i)->setText(full ? path : QFileInfo(path).fileName());
    }
}

// Folders and missing paths fail isFile(). The extension is compared as a plain suffix, so ".txt"
// accepts "A.TXT".
bool ListWidgetDragDrop::accepted(const QString &path) const
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    for (const QString &ext : m_extensions)
        if (path.endsWith(ext, Qt::CaseInsensitive))
            return true;
    return false;
}

int ListWidgetDragDrop::add_files(const QStringList &paths)
{
    // The snapshot grows with each added path, so a file named twice in one call is also added
    // once.
    QStringList present = full_paths();
    int added = 0;
    for (const QString &p : paths) {
        const QString path = QDir::fromNativeSeparators(QFileInfo(p).absoluteFilePath());
        if (!accepted(path) || present.contains(path))
            continue;
        auto *entry = new QListWidgetItem(m_fullPath ? path : QFileInfo(path).fileName(), this);
        entry->setData(Qt::UserRole, path);
        entry->setToolTip(path);
        present << path;
        ++added;
    }
    // One signal covers the whole batch, and none is sent if nothing was added.
    if (added)
        Q_EMIT signalCountChanged(count());
    return added;
}

int ListWidgetDragDrop::add_folder(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files, QDir::NoSort);
    natural_sort(names);
    QStringList paths;
    for (const QString &n : std::as_const(names))
        paths << QDir(folder).filePath(n);
    return add_files(paths);
}

QStringList ListWidgetDragDrop::full_paths() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << item(i)->data(Qt::UserRole).toString();
    return out;
}

void ListWidgetDragDrop::clear_files()
{
    clear();
    Q_EMIT signalCountChanged(0);
}

QString ListWidgetDragDrop::name_filter() const
{
    QStringList patterns;
    // Both cases are listed for file dialogs that match case: ".txt" gives "*.txt *.TXT". An
    // extension without letters would give the same pattern twice, hence removeDuplicates.
    for (const QString &ext : m_extensions)
        patterns << QLatin1Char('*') + ext.toLower() << QLatin1Char('*') + ext.toUpper();
    patterns.removeDuplicates();
    return patterns.join(QLatin1Char(' '));
}

void ListWidgetDragDrop::dragEnterEvent(QDragEnterEvent *event)
{
    // Only the presence of URLs is checked here; files are judged one by one in add_files after
    // the drop.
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
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    add_files(paths);
    event->acceptProposedAction();
}
