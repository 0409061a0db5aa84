// A read-only field holding one file path, set by the owner or by dropping a file of an accepted type.
#pragma once

#include <QLineEdit>

// Keeps the full path and shows its last component. A dropped file (the first one only) with an accepted
// extension becomes the path; another is refused with signalWarning, whose text the owner shows. GUI thread only.
class LineEditFilePathDragDrop : public QLineEdit {
    Q_OBJECT
public:
    explicit LineEditFilePathDragDrop(QWidget *parent = nullptr);

    // The accepted extensions (default ".txt"), with their upper-case forms (list_widget_drag_drop.h).
    void setValidExtensions(const QStringList &extensions);
    // Keeps the path and shows its last component; an empty path empties both.
    void set_full_path(const QString &path);
    QString get_full_path() const { return m_path; }
    void clear_contents() { set_full_path(QString()); }

Q_SIGNALS:
    // "The file type is not valid.<br>Use one of the following: (.TXT, .txt)"
    void signalWarning(const QString &text);
    // The kept path changed (set, dropped or cleared).
    void signalPathChanged(const QString &path);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QString m_path;
    QStringList m_extensions;
};
