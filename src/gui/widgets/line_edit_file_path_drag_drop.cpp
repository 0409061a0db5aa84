// Implements the file-path field: the kept path, its shown name and dropped files.
#include "widgets/line_edit_file_path_drag_drop.h"

#include "widgets/list_widget_drag_drop.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>

// Keeps a full path while the field shows only the file name. A dropped file goes through the
// extension check and then set_full_path, the one place that changes the path, so text, tooltip
// and signal stay in step.
LineEditFilePathDragDrop::LineEditFilePathDragDrop(QWidget *parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setAcceptDrops(true);
    setValidExtensions({QStringLiteral(".txt")});
}

void LineEditFilePathDragDrop::setValidExtensions(const QStringList &extensions)
{
    m_extensions = accepted_extensions(extensions);
}

void LineEditFilePathDragDrop::set_full_path(const QString &path)
{
    // Stored before the signal, so a slot calling get_full_path already gets the new path. The
    // signal is also sent when the same path is set again.
    m_path = path;
    setText(path.isEmpty() ? QString() : QFileInfo(path).fileName());
    setToolTip(path);
    Q_EMIT signalPathChanged(path);
}

void LineEditFilePathDragDrop::dragEnterEvent(QDragEnterEvent *event)
{
    // Only the presence of URLs is checked while dragging. The file type is judged on dropping,
    // which lets a refusal explain itself.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void LineEditFilePathDragDrop::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void LineEditFilePathDragDrop::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    event->acceptProposedAction();
    // toLocalFile is empty for a URL that is not a local file, such as a web link. That case ends
    // in the warning too, and the kept path stays unchanged.
    const QString path = urls.first().toLocalFile();
    if (urls.first().isLocalFile() && has_accepted_extension(path, m_extensions))
        set_full_path(path);
    else
        Q_EMIT signalWarning(QStringLiteral("The file type is not valid.<br>Use one of the following: (")
                             + m_extensions.join(QStringLiteral(", ")) + QLatin1Char(')'));
}
