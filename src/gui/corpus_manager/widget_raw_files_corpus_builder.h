// The raw-files corpus builder panel: names a corpus, collects files and options, runs the creator.
#pragma once

#include "creator/corpus_creator_params.h"

#include <QPointer>
#include <QWidget>

class CorpusCreator;
class FileIOGUI;
class HeadwordPreviewDialog;
class SettingsIO;
class TokenSettings;
struct RawFilesBuilderPreferences;
struct Tokens;
class ListWidgetDragDrop;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class WorkerLauncher;

// Page 1 of the corpus manager's source stack, on the GUI thread. One build at a time: the
// worker runs on a thread of the panel's WorkerLauncher and reports through queued signals.
// A refused or failed build leaves the user folder as it was.
class WidgetRawFilesCorpusBuilder : public QWidget {
    Q_OBJECT
public:
    explicit WidgetRawFilesCorpusBuilder(QWidget *parent = nullptr);
    // A build still running is cancelled (an existing database stays as it was) and waited for.
    ~WidgetRawFilesCorpusBuilder() override;

    // The "Create" button.
    void create_corpus();
    // The main window's quick corpus: "temp.db" from `file_paths`, overwritten without asking.
    // Returns false (after a warning) while another build runs.
    bool create_quick_corpus(const QStringList &file_paths);
    // From the start of a build until its end message.
    bool is_building() const { return m_building; }

    // The information record the panel would hand to the creator now.
    CorpusManagerInfo current_info() const;
    // "Show Token Definition Settings": the token dialog over the Tokens group, modal at 1248 x 702.
    void show_token_settings();
    // "Preview": the headword list in its preview dialog; nothing without a path.
    void show_headword_preview();
    // The Files group's decoding mode and path display.
    void set_strict_decoding(bool strict) { m_strictDecoding = strict; }
    void set_show_full_path(bool full);
    // The folder the databases go to (the resource folder's "corpora/user").
    static QString user_folder();

    QLineEdit *lineEditCorpusName = nullptr;
    QPushButton *pushButtonFilesAddFiles = nullptr;
    QPushButton *pushButtonFilesAddDir = nullptr;
    QPushButton *pushButtonFilesClear = nullptr;
    QLabel *labelFilesCount = nullptr;
    ListWidgetDragDrop *listWidgetFilesList = nullptr;
    QGroupBox *groupBoxBasicSettings = nullptr; // the expander of the basic settings (open while checked)
    QComboBox *comboBoxIndexer = nullptr;
    QRadioButton *radioButtonEncodingUTF8 = nullptr;
    QRadioButton *radioButtonEncodingOther = nullptr;
    QComboBox *comboBoxEncodingOtherName = nullptr;
    QPushButton *pushButtonTokenDefinition = nullptr;
    QRadioButton *radioButtonTextPerFile = nullptr;
    QRadioButton *radioButtonTextPerRow = nullptr;
    QGroupBox *groupBoxMetadata = nullptr;
    ListWidgetDragDrop *listWidgetFilesMetadataList = nullptr;
    QLabel *labelFilesMetadataCount = nullptr;
    QGroupBox *groupBoxHeadword = nullptr;
    QLineEdit *lineEditHeadwordPath = nullptr;
    QPushButton *pushButtonCorpusCreate = nullptr;
    QProgressBar *progressBar = nullptr;

Q_SIGNALS:
    void corpusCreated(const QString &path);
    void quickCorpusProg(int value);
    void settingsChanged();
    // A build ended (after its end message): whether it was the quick corpus, and the database
    // path it wrote, or empty when nothing was written.
    void signalBuildFinished(bool quick, const QString &path);
    // A modal dialog of the panel is about to run (tests and screenshots reach it here).
    void signalTokenSettingsOpened(TokenSettings *dialog);
    void signalHeadwordPreviewOpened(HeadwordPreviewDialog *dialog);

private:
    void start(CorpusCreatorParams params, bool quick);
    // The build's thread has ended: its end message and signalBuildFinished.
    void finished();
    // The open dialogs for the files `list` accepts, adding what was chosen to it.
    void addFiles(ListWidgetDragDrop *list);
    void addFolder(ListWidgetDragDrop *list);
    void updateIndexerControls();

    RawFilesBuilderPreferences &m_prefs; // the panel's group, bound to its widgets by m_binder
    Tokens &m_tokens;                    // read when a build starts; edited by the token dialog
    SettingsIO *m_binder = nullptr;
    FileIOGUI *m_fileDialogs = nullptr; // remembers the folder of the files added last
    bool m_strictDecoding = true;
    WorkerLauncher *m_launcher = nullptr;
    QPointer<CorpusCreator> m_creator; // the worker of the current build (lives on its thread)
    bool m_building = false;
    bool m_quick = false; // the current build is the quick corpus
    QString m_result;     // the database path the current build reported
};
