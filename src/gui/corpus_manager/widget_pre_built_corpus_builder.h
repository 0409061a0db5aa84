// The corpus library page of the corpus manager: the library tree and its choose button.
#pragma once

#include <QWidget>

class QPushButton;
class TreeWidgetCorpusLibrary;
struct CorpusLibraryFolders;

// Page 0 of the corpus manager's source stack, on the GUI thread. Forwards the tree's
// announcements and takes the manager's role and path requests.
class WidgetPreBuiltCorpusBuilder : public QWidget {
    Q_OBJECT
public:
    explicit WidgetPreBuiltCorpusBuilder(const CorpusLibraryFolders &library, QWidget *parent = nullptr);

    // Tab 0 gives new choices the role "Target", any other tab "Reference".
    void set_default_active_status(int tab_index);
    void build_tree();
    // `path` is absolute; the page makes it relative to the library folder.
    void set_full_path_to_active_status(const QString &path, const QString &role);
    void remove_active_status(const QString &role);
    void swap_corpora();

    TreeWidgetCorpusLibrary *treeWidgetCorpusLibrary = nullptr;
    QPushButton *pushButtonChooseCorpus = nullptr;

Q_SIGNALS:
    void signalChosenCorpus(const QString &path, const QString &role);
};
