// A read-only field holding one file path, set by the owner's file dialog or by dropping a file on it.
#include "widgets/line_edit_file_path_drag_drop.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>

LineEditFilePathDragDrop::LineEditFilePathDragDrop(QWidget *parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setAcceptDrops(true);
    setValidExtensions({QStringLiteral(".txt")});
}

void LineEditFilePathDragDrop::setValidExtensions(const QStringList &extensions)
{
    m_extensions.clear();
    for (const QString &ext : extensions)
        m_extensions << ext << ext.toUpper();
    m_extensions.removeDuplicates();
    m_extensions.sort();
}

void LineEditFilePathDragDrop::set_full_path(const QString &path)
{
    m_path = path.isEmpty() ? QString() : QDir::fromNativeSeparators(path);
    setText(m_path.isEmpty() ? QString() : QFileInfo(m_path).fileName());
    setToolTip(QDir::toNativeSeparators(m_path));
    Q_EMIT signalPathChanged(m_path);
}

QString LineEditFilePathDragDrop::name_filter() const
{
    QStringList patterns;
    for (const QString &ext : m_extensions)
        patterns << QLatin1Char('*') + ext;
    return patterns.join(QLatin1Char(' '));
}

bool LineEditFilePathDragDrop::accepts(const QString &path) const
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && m_extensions.contains(name.mid(dot));
}

void LineEditFilePathDragDrop::dragEnterEvent(QDragEnterEvent *event)
{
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
    event->acceptProposedAction();
    if (urls.isEmpty())
        return;
    const QString path = urls.first().toLocalFile();
    if (!path.isEmpty() && accepts(path) && QFileInfo(path).isFile()) {
        set_full_path(path);
        return;
    }
    Q_EMIT signalWarning(QStringLiteral("The file type is not valid.<br>Use one of the following: (%1)")
                             .arg(m_extensions.join(QStringLiteral(", "))));
}
