// A file list that accepts files with chosen extensions, added through dialogs or dropped.
#pragma once

#include <QListWidget>

// Each entry keeps its full path (Qt::UserRole) and shows the full path or the file name.
// Dropped folders are ignored; files with other extensions are skipped; duplicates are kept once.
class ListWidgetDragDrop : public QListWidget {
    Q_OBJECT
public:
    explicit ListWidgetDragDrop(QWidget *parent = nullptr);

    void set_valid_extensions(const QStringList &extensions) { m_extensions = extensions; }
    const QStringList &valid_extensions() const { return m_extensions; }
    void set_show_full_path(bool full);
    // Adds the files with an accepted extension; returns how many were added.
    int add_files(const QStringList &paths);
    // Adds the accepted files found in `folder` (not its sub-folders), in natural order.
    int add_folder(const QString &folder);
    QStringList full_paths() const;
    void clear_files();
    // "*.txt *.pdf ..." for file dialogs.
    QString name_filter() const;

Q_SIGNALS:
    void signalCountChanged(int count);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool accepted(const QString &path) const;
    QStringList m_extensions;
    bool m_fullPath = false;
};
