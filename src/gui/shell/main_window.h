// The main window: ten tool tabs, the File/Edit/Settings/Help menus, status labels, progress
// bar and the two corpus panes; activates target and reference corpora in every tool.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QSize>

class Connections;
struct GlobalSettings;
class CorpusListViewer;
class QAction;
class QLabel;
class QProgressBar;
class QSplitter;
class QTabWidget;
class QtWaitingSpinner;
class Tool;
class WidgetManager;
enum class ToolFlag : unsigned;

// Lives on the GUI thread for the whole run and owns the tools, the panes and the corpus
// manager (which runs the quick-corpus build). Workers reach it only through queued signals.
// Start-up is split in two: the constructor builds the form, showPostViewActions() (after
// show()) creates the tools of the tool table, wires them and ensures the user-corpora folder.
// What the window does with a tool follows the tool's flags in the table, never its label.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Post-show start-up. Returns false when the user-corpora folder cannot be created; the
    // warning has been shown and the exit steps have run, so the caller ends the process.
    bool showPostViewActions();

    // Tools in tab order, and by label (nullptr for an unknown label).
    const QList<Tool *> &tools() const { return m_tools; }
    Tool *tool(const QString &label) const;
    Tool *currentTool() const;
    // The tools whose row in the tool table has `flag`, in tab order; the first of them (nullptr: none).
    QList<Tool *> toolsWith(ToolFlag flag) const;
    Tool *toolWith(ToolFlag flag) const;

    QTabWidget *tabWidgetTools() const { return m_tabWidgetTools; }
    CorpusListViewer *tarCorpusViewer() const { return m_tarCorpusViewer; }
    CorpusListViewer *refCorpusViewer() const { return m_refCorpusViewer; }
    QProgressBar *mainProgress() const { return m_mainProgress; }
    QLabel *statusWidget() const { return m_statusWidget; }
    QLabel *statusTimeWidget() const { return m_statusTimeWidget; }
    QtWaitingSpinner *spinner() const { return m_spinner; }
    // The Global settings groups of the process's settings store.
    GlobalSettings &settings() const;
    // Path of the active target / reference corpus (empty: none).
    QString targetCorpusPath() const { return m_tarCorpusPath; }
    QString referenceCorpusPath() const { return m_refCorpusPath; }
    bool isBuildingQuickCorpus() const { return m_buildingQuickCorpus; }
    // The corpus manager dialog (created by showPostViewActions, kept for the run).
    WidgetManager *corpusManager() const { return m_corpusManager; }

    // "font: [bold ]{size}pt '{family}'" from the Fonts settings.
    QString globalFontStyleSheet() const;
    // Seconds as the status time label shows them: nearest 4-decimal value, shortest form,
    // always with a decimal point (0.5, 2.0, 0.1235).
    static QString formatSeconds(double value);
    // Moves `widget` so that its frame is centred on the screen holding `parent`.
    static void center(QWidget *parent, QWidget *widget);

public Q_SLOTS:
    void update_tar_corpus(const QString &corpus_path);
    void update_ref_corpus(const QString &corpus_path);
    void set_active_tabs(bool using_raw_files);
    void setProgress(int value);
    void setTime(const QString &message, double value);
    void showErrorWarning(const QString &message);
    void showInfoMessage(const QString &message);
    // Non-modal warning titled "Warning" with the details in an expandable, scrolling area.
    void showScrollWarning(const QString &message, const QString &details);
    void clear_tool();
    void clear_all_tools();
    void clear_all_tools_and_files();
    void update_tool_list_type(const QString &value);

    // File menu.
    void quick_corpus();                                     // asks for files, then builds
    void create_quick_corpus(const QStringList &file_paths); // builds "temp.db" and activates it
    void open_corpus_manager();
    void swap_corpora();
    void save_results();
    void save_datatables();
    void close_app(); // the exit steps, then close

    // Settings (main_window_settings.cpp).
    void applyGlobalSettings(bool update_corpus_manager = true);
    void applyToolSettings();
    void restoreSettings(const QString &relative_path = QStringLiteral("default_settings.ini"),
                         const QString &notice = QStringLiteral("new"));
    void importSettings();
    void exportSettings();
    void openGlobalSettings();
    void openToolSettings();

    // Help menu.
    void showAbout();
    void openHelpDocument(const QString &relative_path);

Q_SIGNALS:
    // The quick corpus build ended: the database path, or empty when nothing was built.
    void signalQuickCorpusFinished(const QString &corpus_path);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    // The start-up size (1248 x 702 on macOS, 1344 x 756 elsewhere), made no larger than the available
    // area of the window's screen, frame included, and centred there; a smaller screen would clip it.
    void fitToScreen();
    void buildMenus();
    void runExitSteps();
    // A click on tab `index` (or Ctrl+0): the API notice of a ShowsApiNoticeOnTabClick tool, then its tab.
    void showApiNotice(int index);
    void reproportionPanes();
    void loadPane(CorpusListViewer *pane, const QString &corpus_path);
    // Load a settings file into the settings store / write the store into a file; each returns
    // the error text, empty on success. A failed load keeps the values read before the failure.
    QString loadSettingsFile(const QString &path);
    QString writeSettingsFile(const QString &path);
    void quickCorpusFinished(const QString &path);
    void createCorpusManager();

    QList<Tool *> m_tools;
    QTabWidget *m_tabWidgetTools = nullptr;
    QSplitter *m_splitterMain = nullptr;
    QSplitter *m_splitterCorpora = nullptr;
    CorpusListViewer *m_tarCorpusViewer = nullptr;
    CorpusListViewer *m_refCorpusViewer = nullptr;
    QLabel *m_statusWidget = nullptr;
    QLabel *m_statusTimeWidget = nullptr;
    QProgressBar *m_mainProgress = nullptr;
    Connections *m_connections = nullptr;
    QAction *m_actionQuickCorpus = nullptr;
    QtWaitingSpinner *m_spinner = nullptr; // turns from the form's building to the end of the post-show start-up

    QString m_tarCorpusPath;
    QString m_refCorpusPath;
    QSize m_corpusManagerSize;
    QSize m_globalSettingsSize{800, 600};
    QSize m_toolSettingsSize{800, 600};
    bool m_cleanClose = false;
    QString m_releaseDate;
    QString m_description;
    WidgetManager *m_corpusManager = nullptr;
    bool m_buildingQuickCorpus = false;
};
