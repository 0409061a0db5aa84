// The word-list corpus builder panel: a corpus from one frequency list, or from a corpus description, a list
// description and a list, with a preview of each file as it will be read.
#pragma once

#include "creator/word_list_columns.h"

#include <QGroupBox>
#include <QPointer>
#include <QWidget>

class FileIOGUI;
class LineEditFilePathDragDrop;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class SettingsIO;
class WordListCorpusCreator;
class WorkerLauncher;
struct WordListBuilderPreferences;

// One input file of the panel: "Add File", "Clear", "File name" and its path field, and below them a preview
// of the file's dialect, columns and first rows, or of the first problem found in them.
class WordListFileBox : public QGroupBox {
    Q_OBJECT
public:
    // `dialogs` opens "Add File"'s dialog (shared by the panel's boxes, so they remember one folder).
    WordListFileBox(const QString &title, WordListTable table, const char *addName, const char *clearName,
                    const char *pathName, FileIOGUI *dialogs, QWidget *parent);

    QString path() const;
    void set_path(const QString &path);
    // Reads the preview again (after the decoding mode changed).
    void refresh_preview();
    void set_strict_decoding(bool strict) { m_strict = strict; }

    QPushButton *pushButtonAddFile = nullptr;
    QPushButton *pushButtonClearFile = nullptr;
    LineEditFilePathDragDrop *lineEditPath = nullptr;
    QLabel *labelPreview = nullptr;        // dialect and columns
    QLabel *labelPreviewProblem = nullptr; // the first problem, hidden when there is none
    QTableWidget *tableWidgetPreview = nullptr;

Q_SIGNALS:
    // A file was chosen, dropped or cleared.
    void settingsChanged();

private:
    WordListTable m_table;
    bool m_strict = true;
};

// Page 2 of the corpus manager's source stack, on the GUI thread. One build at a time: the worker runs on a
// thread of the panel's WorkerLauncher and reports through queued signals; "Stop" ends it. A refused, failed or
// stopped build leaves the user folder as it was.
class WidgetWordListCorpusBuilder : public QWidget {
    Q_OBJECT
public:
    explicit WidgetWordListCorpusBuilder(QWidget *parent = nullptr);
    // A build still running is stopped (an existing database stays as it was) and waited for.
    ~WidgetWordListCorpusBuilder() override;

    // The two "Create" buttons.
    void create_simple_corpus();
    void create_complex_corpus();
    // The "Stop" button of the running build.
    void stop_building();
    bool is_building() const { return m_building; }
    // The Files group's decoding mode (read when a build starts and for the previews).
    void set_strict_decoding(bool strict);

    QLineEdit *lineEditCorpusName = nullptr;
    QRadioButton *radioButtonSimple = nullptr;
    QRadioButton *radioButtonComplex = nullptr;
    QStackedWidget *stackedWidgetWordList = nullptr;
    WordListFileBox *groupBoxSimpleFile = nullptr;
    WordListFileBox *groupBoxCorpusInfoFile = nullptr;
    WordListFileBox *groupBoxWordListInfoFile = nullptr;
    WordListFileBox *groupBoxWordListDataFile = nullptr;
    QPushButton *pushButtonCreateFromSimpleWordlist = nullptr;
    QPushButton *pushButtonStopSimpleWordlist = nullptr;
    QProgressBar *progressBarSimpleWordList = nullptr;
    QPushButton *pushButtonCorpusCreateFromComplexWordlist = nullptr;
    QPushButton *pushButtonStopComplexWordlist = nullptr;
    QProgressBar *progressBarComplexWordList = nullptr;

Q_SIGNALS:
    // A build's result: the absolute path of the database written, or empty when nothing was written.
    void corpusCreated(const QString &path);
    // A build ended (after its end message), with the path it wrote or the empty text.
    void signalBuildFinished(const QString &path);

private:
    // The checks shared by both kinds of build: the name, then the overwrite question. The database file name, or
    // the empty text when the build does not start.
    QString checkedDbName();
    void start(WordListCorpusCreator *creator, bool simple);
    // The build's thread has ended: its end message and signalBuildFinished.
    void finished();
    void updateButtons();

    WordListBuilderPreferences &m_prefs;
    SettingsIO *m_binder = nullptr;
    FileIOGUI *m_fileDialogs = nullptr;
    bool m_strictDecoding = true;
    WorkerLauncher *m_launcher = nullptr;
    QPointer<WordListCorpusCreator> m_creator; // the worker of the current build (lives on its thread)
    bool m_building = false;
    bool m_simpleBuild = true; // the current build is a simple one
    bool m_stopped = false;    // Stop was pressed during the current build
    bool m_success = false;
    QString m_result;
};
