// A read-only field holding one file path, set by the owner's file dialog or by dropping a file on it.
#pragma once

#include <QLineEdit>

// Shows the last component of the path it keeps (the whole path as tool tip). Accepts a dropped file whose
// suffix (the last dot and what follows) equals an accepted extension exactly: the given ones and their upper-case
// forms, so ".txt" accepts "a.txt" and "a.TXT" but not "a.Txt". Lives on the GUI thread.
class LineEditFilePathDragDrop : public QLineEdit {
    Q_OBJECT
public:
    explicit LineEditFilePathDragDrop(QWidget *parent = nullptr);

    // The accepted extensions (default ".txt").
    void setValidExtensions(const QStringList &extensions);
    // The given extensions and their upper-case forms, without repeats, sorted.
    const QStringList &validExtensions() const { return m_extensions; }
    // Keeps `path` and shows its last component; an empty path empties both. Emits signalPathChanged.
    void set_full_path(const QString &path);
    QString get_full_path() const { return m_path; }
    void clear_contents() { set_full_path(QString()); }
    // "*.csv *.CSV ..." for a file dialog.
    QString name_filter() const;
    // Whether a file of this name would be accepted.
    bool accepts(const QString &path) const;

Q_SIGNALS:
    // The kept path changed (set, dropped or cleared).
    void signalPathChanged(const QString &path);
    // A dropped file was refused: "The file type is not valid.<br>Use one of the following: (...)".
    void signalWarning(const QString &text);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QStringList m_extensions;
    QString m_path;
};
