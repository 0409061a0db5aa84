// A file list: full paths kept unique in natural order, fed by the file dialogs and by dropped files.
#pragma once

#include <QListWidget>
#include <functional>

// Row i shows path i, whole or as its last component (setDisplayFullPath). Dropped files are added when their
// extension is accepted (folders and other files are skipped without a message); copy puts the selected full
// paths on the clipboard, one per line; the context menu offers "Remove Item" or "Remove Items". The widget never
// looks at the file system except to tell a dropped folder. GUI thread only.
class ListWidgetDragDrop : public QListWidget {
    Q_OBJECT
public:
    explicit ListWidgetDragDrop(QWidget *parent = nullptr);

    // The accepted extensions: the given ones and the upper-case form of each, without repeats, sorted. A file is
    // accepted when its suffix (the last dot and what follows) equals one of them exactly.
    void setValidExtensions(const QStringList &extensions);
    const QStringList &validExtensions() const { return m_extensions; }
    // The extensions as given (for the file dialogs' filters).
    const QStringList &givenExtensions() const { return m_given; }
    bool acceptsFile(const QString &path) const;
    void setDisplayFullPath(bool full);

    // Adds the paths, drops repeats, sorts in natural order of the full path, redisplays, announces.
    void addFiles(const QStringList &paths);
    // Removes the selected rows (highest row first); with nothing selected every path; announces.
    void removeFiles();
    void removeAllFiles();
    QStringList getFileNames() const { return m_paths; }
    QStringList getDisplayNames() const;
    int getFileCount() const { return int(m_paths.size()); }

Q_SIGNALS:
    // After every add or remove.
    void signalFileListChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setPaths(QStringList paths);
    QStringList m_paths;
    QStringList m_extensions;
    QStringList m_given;
    bool m_fullPath = false;
};

// The accepted extensions of the file widgets: `extensions` and their upper-case forms, unique, sorted.
QStringList accepted_extensions(const QStringList &extensions);
// Whether the suffix of `path` (the last dot and what follows) is one of `accepted` exactly.
bool has_accepted_extension(const QString &path, const QStringList &accepted);

// What the file list and the term list share; `entries` holds one entry per row of `view`, in row order.
// `entries` without the selected rows (removed highest first); every entry goes when no row is selected.
QStringList without_selected_rows(const QListWidget &view, const QStringList &entries);
// The entries of the selected rows, one per line, for the clipboard.
QString selected_entries_text(const QListWidget &view, const QStringList &entries);
// The context menu: "Remove Item" (one row or none selected) or "Remove Items" (several), running `remove`.
void exec_remove_menu(QListWidget *view, const QPoint &globalPos, const std::function<void()> &remove);
