// One corpus pane of the main window: the corpus' name, file and token counts and its file list.
#pragma once

#include "db/database.h"

#include <QWidget>
#include <optional>

class QLabel;
class QListWidget;

// Lives on the GUI thread and is owned by the main window. Holds its own read connection to
// the shown corpus, replaced on every connect_to_db. A failed load shows a modal warning and
// leaves the labels and the list as they were.
class CorpusListViewer : public QWidget {
    Q_OBJECT
public:
    // `corpus_kind` is "Target" or "Reference"; the header reads "<kind> Corpus".
    explicit CorpusListViewer(const QString &corpus_kind, QWidget *parent = nullptr);
    ~CorpusListViewer() override;

    // Opens a read connection to the corpus (an empty path does nothing).
    void connect_to_db(const QString &path);
    // Reads name, file count, token count and format from corpus_info; emits signalRawFiles.
    void addMetaData();
    // Fills the file list from docs in table order (row number = doc_id).
    void addFiles();
    // Number of rows in the file list.
    int getRange() const;
    void setCurrentRow(int row);
    // Empties the three labels, the format and the list, and closes the connection.
    void clear();

    // File names are shown whole when true, else as their last path component.
    void setShowFullPath(bool full_path) { m_fullPath = full_path; }
    bool showsFullPath() const { return m_fullPath; }

    QString corpusName() const;
    QString fileCount() const;
    QString tokenCount() const;
    QString format() const { return m_format; }
    QListWidget *listWidgetCorpus() const { return m_list; }

Q_SIGNALS:
    // true when the loaded corpus' format is "raw_files".
    void signalRawFiles(bool using_raw_files);

private:
    void showModalWarning(const QString &message);

    QLabel *m_name = nullptr;
    QLabel *m_files = nullptr;
    QLabel *m_tokens = nullptr;
    QListWidget *m_list = nullptr;
    QString m_format; // "raw_files" or "word_list"; kept, never shown
    bool m_fullPath = false;
    std::optional<Database> m_db;
    QString m_openError; // why the last connect_to_db failed
};
