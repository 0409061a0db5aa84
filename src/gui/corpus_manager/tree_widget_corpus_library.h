// The corpus library tree: installed (and offered) corpora as folders and databases, their
// statuses, and the single owner of the target and reference roles.
#pragma once

#include "library/corpus_library.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QTreeWidget>

struct ColorsSettings;

// Lives on the GUI thread inside the library page. Column 0 of every item holds the pair
// [status, role] (Qt::UserRole), the size in bytes (kSizeRole) and column 3 the relative path.
// Every edit the tree makes to its own items runs with item-change handling suspended, so only
// user clicks reach on_data_changed.
class TreeWidgetCorpusLibrary : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kSizeRole = Qt::UserRole + 1;
    static constexpr int kPathColumn = 3;

    explicit TreeWidgetCorpusLibrary(QWidget *parent = nullptr);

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
    QStringList get_corpora_to_download() const;
    QStringList get_corpora_to_delete() const;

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

private:
    void on_data_changed(QTreeWidgetItem *item, int column);
    void on_header_clicked(int column);
    void announce();
    void setRole(QTreeWidgetItem *item, const QString &role);
    void setStatus(QTreeWidgetItem *item, const QString &status, const QString &role);
    void updateCheckState(QTreeWidgetItem *item);
    void updateFolder(QTreeWidgetItem *folder);
    QList<QTreeWidgetItem *> databaseItems() const;
    QHash<QString, qint64> readAvailableList() const;

    CorpusLibraryFolders m_library;
    QString m_availableListName = QStringLiteral("available_corpora.json");
    QString m_defaultRole = QStringLiteral("Target");
    QString m_expansion = QStringLiteral("Expand level 1");
    bool m_showAvailable = false;
    bool m_connectToInternet = false;
    bool m_strictDecoding = true;
    bool m_suspended = false;
    QList<QPair<QString, qint64>> m_installed;
    QSet<QString> m_toDownload;
    QSet<QString> m_toDelete;
    QList<int> m_sortColumns{0, 1, 2};
    QHash<QString, QColor> m_colors;
};
