// The corpus library tree: installed (and offered) corpora as folders and databases, their
// statuses, and the single owner of the target and reference roles.
#pragma once

#include "corpus_manager/update_library.h"
#include "library/corpus_library.h"
#include "library/corpus_library_model.h"
#include "library/ftp_client.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QTreeWidget>

struct ColorsSettings;
class WorkerLauncher;

// Lives on the GUI thread inside the library page. The statuses, roles and pending sets are those of its
// CorpusLibraryModel; the items show them: column 0 of every item holds the pair [status, role] (Qt::UserRole),
// the size in bytes (kSizeRole) and, on folders, the folder's library prefix (kPrefixRole); column 3 holds a
// database's library name. Every edit the tree makes to its own items runs with item-change handling suspended,
// so only user clicks reach on_data_changed. One update or list download runs at a time, on a thread of the
// tree's WorkerLauncher.
class TreeWidgetCorpusLibrary : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kSizeRole = Qt::UserRole + 1;
    static constexpr int kPrefixRole = Qt::UserRole + 2;
    static constexpr int kPathColumn = 3;

    explicit TreeWidgetCorpusLibrary(QWidget *parent = nullptr);
    // An update still running is stopped and waited for.
    ~TreeWidgetCorpusLibrary() override;

    void set_header();
    // The library's folders: the shipped corpora and the user's.
    void set_corpus_library(const CorpusLibraryFolders &folders);
    const CorpusLibraryFolders &corpus_library() const { return m_library; }
    void set_available_list_name(const QString &name) { m_availableListName = name; }
    void set_show_available_corpora(bool show) { m_showAvailable = show; }
    void set_connect_to_internet(bool connect) { m_connectToInternet = connect; }
    // "Expand level 1", "Expand all levels" or "Collapse all levels".
    void set_expansion_status(const QString &mode) { m_expansion = mode; }
    // The colours of the status circles (the Colors settings group); black when unset.
    void set_colors(const ColorsSettings &colors);
    void set_strict_decoding(bool strict) { m_strictDecoding = strict; }
    bool strict_decoding() const { return m_strictDecoding; }
    // Where the library server is.
    void set_library_server(const LibraryServer &server) { m_server = server; }
    const CorpusLibraryModel &model() const { return m_model; }

    void set_installed_corpora();
    void build_tree();
    void expand_first();
    // Which role a choice gives: "Target" or "Reference".
    void set_default_active_status(const QString &role) { m_defaultRole = role; }
    QString default_active_status() const { return m_defaultRole; }
    void set_path_to_active_status(const QString &relative_path, const QString &role);
    void remove_active_status(const QString &role);
    void swap_corpora();
    // Relative path of the row holding `role`, or empty.
    QString get_path_for_active_status(const QString &role) const;
    QStringList get_corpora_to_download() const { return m_model.to_download(); }
    QStringList get_corpora_to_delete() const { return m_model.to_delete(); }

    // "Update": asks, then deletes the corpora marked for deletion and downloads those marked for download (with
    // "Connect online"), or with nothing pending downloads the list of available corpora.
    void update_corpus_library();
    // Downloads the list of available corpora (with "Connect online").
    void download_network_corpora_list();
    // Stops the update or list download in progress.
    void stop_update();
    bool is_updating() const;

    // Choosing a row (double click, or the page's choose button for the current item).
    void on_double_click(QTreeWidgetItem *item);

    static QString status_of(const QTreeWidgetItem *item);
    static QString role_of(const QTreeWidgetItem *item);
    // The database row with this relative path, or nullptr.
    QTreeWidgetItem *item_for_path(const QString &relative_path) const;
    // The colour of a row's status circle.
    QColor status_color(const QTreeWidgetItem *item) const;
    // Columns in sort priority, the most recently clicked first.
    const QList<int> &sort_columns() const { return m_sortColumns; }

Q_SIGNALS:
    void signalChosenCorpus(const QString &path, const QString &role);
    void signalStatusUpdate(bool pending);
    void signalStatus(const QString &text);
    void signalProgress(int value);
    void signalProgressWait(bool wait);
    // The bytes of the current download received and in all (-1: unknown).
    void signalBytes(qint64 received, qint64 total);
    // An update or list download has ended and the tree shows the library as it is on disk.
    void signalUpdateFinished();

private:
    void on_data_changed(QTreeWidgetItem *item, int column);
    void on_header_clicked(int column);
    void announce();
    // Shows the model's status and role of every database row (or of `item` alone), and the folders' statuses.
    void refreshRows(QTreeWidgetItem *item = nullptr);
    void updateFolder(QTreeWidgetItem *folder);
    QList<QTreeWidgetItem *> databaseItems() const;
    // A Yes/No question in a warning box with an empty title.
    bool ask(const QString &text);
    // Runs the worker of one job; `listDownload` says which entry point.
    void launch(UpdateLibraryParams params, bool listDownload);
    void jobFinished();

    CorpusLibraryModel m_model;
    CorpusLibraryFolders m_library;
    LibraryServer m_server;
    QString m_availableListName = QStringLiteral("available_corpora.json");
    QString m_defaultRole = QStringLiteral("Target");
    QString m_expansion = QStringLiteral("Expand level 1");
    bool m_showAvailable = false;
    bool m_connectToInternet = false;
    bool m_strictDecoding = true;
    bool m_suspended = false;
    QList<InstalledCorpus> m_installed;
    QList<int> m_sortColumns{0, 1, 2};
    WorkerLauncher *m_launcher = nullptr;
    QPointer<UpdateLibrary> m_worker; // the job in progress (lives on its thread)
    bool m_listJob = false;           // the job is a list download
    bool m_listReplaced = false;      // ... that replaced the list
    bool m_stopRequested = false;
    int m_changes = 0;  // corpora deleted or added by the update in progress
    int m_warnings = 0; // warnings the job in progress gave
    QHash<QString, QColor> m_colors;
};
