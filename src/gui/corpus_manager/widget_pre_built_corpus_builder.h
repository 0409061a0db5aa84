// The corpus library page of the corpus manager: the library tree and the controls that change the library.
#pragma once

#include <QWidget>
#include <functional>

class FileIOGUI;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class SettingsIO;
class TreeWidgetCorpusLibrary;
struct AddCorporaReport;
struct CorpusLibraryFolders;
struct Progress;
struct PreBuiltCorpusBuilderPreferences;

// Page 0 of the corpus manager's source stack, on the GUI thread. Forwards the tree's announcements, takes the
// manager's role and path requests, adds databases to the user's part of the library, exports and imports the
// library, and runs the tree's update (one at a time, on the tree's worker thread). Its settings group
// PreBuiltCorpusBuilderPreferences is bound to its widgets.
class WidgetPreBuiltCorpusBuilder : public QWidget {
    Q_OBJECT
public:
    explicit WidgetPreBuiltCorpusBuilder(const CorpusLibraryFolders &library, QWidget *parent = nullptr);

    // Tab 0 gives new choices the role "Target", any other tab "Reference".
    void set_default_active_status(int tab_index);
    // Rebuilds the tree and applies the expansion mode.
    void build_tree();
    // `path` is absolute; the page makes it relative to the library folder.
    void set_full_path_to_active_status(const QString &path, const QString &role);
    void remove_active_status(const QString &role);
    void swap_corpora();

    // What the buttons do once their dialog has given a choice.
    void add_database_files(const QStringList &paths);
    void add_database_dir(const QString &folder);
    void export_library(const QString &zip_path);
    void import_library(const QString &zip_path);
    // The state of an up-to-date library or of one that needs updating.
    void show_update_state(bool needs_update);

    TreeWidgetCorpusLibrary *treeWidgetCorpusLibrary = nullptr;
    QPushButton *pushButtonUserAddFiles = nullptr;
    QPushButton *pushButtonUserAddDir = nullptr;
    QPushButton *pushButtonExportLibrary = nullptr;
    QPushButton *pushButtonImportLibrary = nullptr;
    QComboBox *comboBoxExpand = nullptr;
    QCheckBox *checkBoxShowOnlineCorpora = nullptr;
    QCheckBox *checkBoxConnect = nullptr;
    QPushButton *pushButtonUpdate = nullptr;
    QProgressBar *progressBarWait = nullptr;
    QProgressBar *progressBar = nullptr;
    QPushButton *pushButtonStop = nullptr;
    QPushButton *pushButtonChoose = nullptr;
    QLabel *labelStatus = nullptr;

Q_SIGNALS:
    void signalChosenCorpus(const QString &path, const QString &role);
    // An update or list download has ended.
    void signalFinished();
    // Corpora were added, imported, deleted or downloaded.
    void signal_library_changed();
    void valueChanged(QWidget *widget);

private:
    void on_value_changed(QWidget *widget);
    void on_busy(bool busy);
    void on_bytes(qint64 received, qint64 total);
    void addFilesClicked();
    void addDirClicked();
    void exportClicked();
    void importClicked();
    void chooseClicked();
    bool ask(const QString &text);
    // Runs `add` as a busy job, shows its warnings and rebuilds the tree.
    void addDatabases(const std::function<AddCorporaReport(const CorpusLibraryFolders &, const Progress &)> &add);

    PreBuiltCorpusBuilderPreferences &m_prefs;
    SettingsIO *m_binder = nullptr;
    FileIOGUI *m_openDialogs = nullptr;
    FileIOGUI *m_zipDialogs = nullptr;
};
