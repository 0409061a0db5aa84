// The main window: form, start-up, menus, keyboard, status and progress, exit.
#include "shell/main_window.h"

#include "settings/get_base_names.h"
#include "settings/global_settings.h"
#include "shell/connections.h"
#include "shell/corpus_list_viewer.h"
#include "tools/tool.h"
#include "tools/tool_table.h"
#include "widgets/waiting_spinner.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString kCustomSettingsFile = QStringLiteral("custom_settings_420.ini");

} // namespace

// The form comes first because the connect below needs the target pane that buildForm() creates.
// The tools do not exist yet: showPostViewActions() adds them after the window is shown, so
// nothing built here may rely on a current tool. Only the target pane's signalRawFiles is wired,
// so loading a reference corpus leaves the tabs' enabled state alone.
MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
#ifdef Q_OS_MACOS
    m_corpusManagerSize = QSize(1248, 702);
#else
    m_corpusManagerSize = QSize(1420, 799);
#endif
    m_releaseDate = QStringLiteral("June 8") + QStringLiteral(", ") + QStringLiteral("2024");
    m_description = QStringLiteral("A corpus analysis toolkit for researchers, teachers, and learners.");
    buildForm();
    buildMenus();
    connect(m_tarCorpusViewer, &CorpusListViewer::signalRawFiles, this, &MainWindow::set_active_tabs);
    setWindowIcon(QIcon(GetBaseNames::get_resource_path(QStringLiteral("icons/Lexoria.png"))));
}

// The corpus manager (a child) cancels and waits for a quick-corpus build still running.
MainWindow::~MainWindow() = default;

// Builds the widget tree from the outside in: a horizontal splitter holds the corpus side and the
// tool tabs, and a vertical splitter inside the left part holds the two panes. The tab widget
// stays empty here. The function ends with the spinner running; showPostViewActions() stops it.
void MainWindow::buildForm()
{
    setWindowTitle(QApplication::applicationName() + QLatin1Char(' ') + QApplication::applicationVersion());

    auto *central = new QWidget(this);
    auto *centralLayout = new QHBoxLayout(central);
    m_splitterMain = new QSplitter(Qt::Horizontal, central);
    m_splitterMain->setObjectName(QStringLiteral("splitterMain"));
    centralLayout->addWidget(m_splitterMain);

    // Left: the two corpus panes and the progress row under them.
    auto *left = new QWidget(m_splitterMain);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    m_splitterCorpora = new QSplitter(Qt::Vertical, left);
    m_splitterCorpora->setObjectName(QStringLiteral("splitterCorpora"));
    m_tarCorpusViewer = new CorpusListViewer(QStringLiteral("Target"), m_splitterCorpora);
    m_refCorpusViewer = new CorpusListViewer(QStringLiteral("Reference"), m_splitterCorpora);
    m_splitterCorpora->addWidget(m_tarCorpusViewer);
    m_splitterCorpora->addWidget(m_refCorpusViewer);
    // The target pane cannot be dragged shut, while the reference pane may shrink to nothing. This
    // is what lets the sizes {1, 0} hide the reference pane until reproportionPanes() gives it
    // room.
    m_splitterCorpora->setCollapsible(0, false);
    m_splitterCorpora->setCollapsible(1, true);
    m_splitterCorpora->setSizes({1, 0});
    leftLayout->addWidget(m_splitterCorpora, 1);

    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(new QLabel(QStringLiteral("Progress"), left));
    m_mainProgress = new QProgressBar(left);
    m_mainProgress->setObjectName(QStringLiteral("mainProgress"));
    m_mainProgress->setTextVisible(true);
    m_mainProgress->setRange(0, 100);
    m_mainProgress->setValue(0);
    progressRow->addWidget(m_mainProgress);
    progressRow->addStretch();
    leftLayout->addLayout(progressRow);

    // Right: the tool tabs.
    m_tabWidgetTools = new QTabWidget(m_splitterMain);
    m_tabWidgetTools->setObjectName(QStringLiteral("tabWidgetTools"));
    m_splitterMain->addWidget(left);
    m_splitterMain->addWidget(m_tabWidgetTools);
    m_splitterMain->setSizes({175, 575});
    // Stretch factor 0 keeps the corpus side at its width when the window grows, so the extra
    // width goes to the tool tabs.
    m_splitterMain->setStretchFactor(0, 0);
    m_splitterMain->setStretchFactor(1, 2);
    setCentralWidget(central);

    m_statusWidget = new QLabel(QApplication::applicationName() + QStringLiteral(" (version ")
                                    + QApplication::applicationVersion() + QLatin1Char(')'),
                                this);
    m_statusWidget->setObjectName(QStringLiteral("statusWidget"));
    m_statusTimeWidget = new QLabel(this);
    m_statusTimeWidget->setObjectName(QStringLiteral("statusTimeWidget"));
    // Permanent widgets sit at the right end of the status bar and are not covered by temporary
    // status messages.
    for (QLabel *label : {m_statusWidget, m_statusTimeWidget}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setIndent(10);
        statusBar()->addPermanentWidget(label);
    }

    // Busy until the post-show start-up ends: the spinner covers the window and keeps input from it.
    m_spinner = new QtWaitingSpinner(this, true, true);
    m_spinner->setWindowModality(Qt::ApplicationModal);
    m_spinner->setLineLength(20);
    m_spinner->setInnerRadius(20);
    m_spinner->start();
    // The event loop is not running yet, so pending events are handled by hand to let the spinner
    // start painting.
    QApplication::processEvents();

    // A first fit before the window is shown, when the frame size may still be unknown.
    // showPostViewActions() repeats it once the window is visible.
    fitToScreen();
}

void MainWindow::buildMenus()
{
    // Creates one menu entry and ties it to the window. The slot parameter is generic so that it
    // takes member functions as well as lambdas; lambdas serve the entries that must pass
    // arguments or look up the current tool. An empty shortcut leaves the action without one.
    auto add = [this](QMenu *menu, const QString &text, const char *name, auto slot,
                      const QKeySequence &shortcut = {}) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };

    QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("menuFile"));
    // The action is kept in a member because create_quick_corpus() disables it while a build runs
    // and quickCorpusFinished() enables it again.
    m_actionQuickCorpus = add(file, QStringLiteral("Open File(s) as 'Quick Corpus'..."), "actionCreate_Quick_Corpus",
                              &MainWindow::quick_corpus, QKeySequence(Qt::CTRL | Qt::Key_N));
    add(file, QStringLiteral("Open Corpus Manager..."), "actionOpen_CorpusManager", &MainWindow::open_corpus_manager,
        QKeySequence(QKeySequence::Open));
    file->addSeparator();
    add(file, QStringLiteral("Swap Target/Reference Corpora"), "actionSwap", &MainWindow::swap_corpora,
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    file->addSeparator();
    add(file, QStringLiteral("Clear Tool"), "actionClear_Tool", &MainWindow::clear_tool);
    add(file, QStringLiteral("Clear All Tools"), "actionClear_All_Tools", &MainWindow::clear_all_tools);
    add(file, QStringLiteral("Clear All Tools and Files"), "actionClear_All_Tools_and_Files",
        &MainWindow::clear_all_tools_and_files);
    file->addSeparator();
    add(file, QStringLiteral("Save Current Tab Results..."), "actionSave_Results", &MainWindow::save_results,
        QKeySequence(Qt::CTRL | Qt::Key_S));
    add(file, QStringLiteral("Save Current Tab Database Tables..."), "actionSave_DataTables",
        &MainWindow::save_datatables);
    file->addSeparator();
    add(file, QStringLiteral("Import Settings From File..."), "actionImport_Settings_from_File",
        &MainWindow::importSettings);
    add(file, QStringLiteral("Export Settings To File..."), "actionExport_Settings_to_File",
        &MainWindow::exportSettings);
    file->addSeparator();
    add(file, QStringLiteral("Restore Default Settings"), "actionRestore_Default_Settings",
        [this] { restoreSettings(QStringLiteral("default_settings.ini"), QStringLiteral("restore")); });
    file->addSeparator();
    add(file, QStringLiteral("Exit"), "actionExit", &MainWindow::close_app, QKeySequence(QKeySequence::Quit));

    QMenu *edit = menuBar()->addMenu(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("menuEdit"));
    add(
        edit, QStringLiteral("Select All"), "actionSelectAll",
        [this] {
            // The tool is looked up when the entry is triggered, not when the menu is built, since
            // the menus are older than the tools and the current tab changes. Without a current
            // tool nothing happens.
            if (Tool *t = currentTool())
                t->select_all_contents();
        },
        QKeySequence(QKeySequence::SelectAll));
    add(
        edit, QStringLiteral("Copy"), "actionCopy",
        [this] {
            if (Tool *t = currentTool())
                t->copy_contents();
        },
        QKeySequence(QKeySequence::Copy));

    QMenu *settings = menuBar()->addMenu(QStringLiteral("Settings"));
    settings->setObjectName(QStringLiteral("menuSettings"));
    add(settings, QStringLiteral("Global Settings"), "actionSettings_Global", &MainWindow::openGlobalSettings,
        QKeySequence(Qt::CTRL | Qt::Key_G));
    add(settings, QStringLiteral("Tool Settings"), "actionSettings_Tools", &MainWindow::openToolSettings,
        QKeySequence(Qt::CTRL | Qt::Key_T));

    QMenu *help = menuBar()->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("menuHelp"));
    add(help, QStringLiteral("Show Help Page"), "actionHelp_ViewHelp",
        [this] { openHelpDocument(QStringLiteral("help.pdf")); });
    help->addSeparator();
    add(help, QStringLiteral("Show License"), "actionHelp_ViewLicense",
        [this] { openHelpDocument(QStringLiteral("license.pdf")); });
    add(help, QStringLiteral("Show Version History"), "actionHelp_ViewVersionHistory",
        [this] { openHelpDocument(QStringLiteral("version_history.pdf")); });
    help->addSeparator();
    add(help, QStringLiteral("About Lexoria"), "actionHelp_About", &MainWindow::showAbout,
        QKeySequence(QKeySequence::HelpContents));
}

// Second half of the start-up, which must run once and after show(). The order matters: the tools
// are created first, then wired to the progress bar and the time label, then the stored settings
// are queued, and the corpus manager comes last, once its folder is known to exist.
bool MainWindow::showPostViewActions()
{
    m_cleanClose = false;
    // The frame can be measured now that the window is shown, so the size is computed again with
    // the frame taken off the available area.
    fitToScreen();
    for (const ToolRow &row : tool_table()) {
        Tool *t = row.create(m_tabWidgetTools);
        // The list and the tab widget are filled in the same step, which keeps the order of
        // m_tools equal to the tab order that toolsWith() and toolWith() promise.
        m_tools << t;
        m_tabWidgetTools->addTab(t, row.label);
        // Binds the tool's widgets to its settings and shows them, also when no settings file is read.
        t->setupInterface();
        // Building the tools blocks the event loop, so events are handled after each one to keep
        // the spinner turning.
        QApplication::processEvents();
        // False leaves the corpus manager out of the update, because it is created only at the end
        // of this function.
        if (row.has(ToolFlag::AppliesGlobalSettingsWhenAdded))
            applyGlobalSettings(false);
    }
    setProgress(0);
    m_statusTimeWidget->setText(QStringLiteral("Ready"));

    // Wired only after all tools are set up, so progress or time signals sent during their setup
    // do not reach the bar and the label through these connections.
    for (Tool *t : std::as_const(m_tools)) {
        connect(t, &Tool::signalProgress, this, &MainWindow::setProgress);
        connect(t, &Tool::signalTime, this, &MainWindow::setTime);
    }
    m_connections = new Connections(this);

    // Settings of the previous run, as the first event of the loop.
    if (QFile::exists(GetBaseNames::get_user_path(kCustomSettingsFile, GetBaseNames::UserFolder::Config)))
        QTimer::singleShot(0, this, [this] { restoreSettings(kCustomSettingsFile, QStringLiteral("previous")); });
    else
        QTimer::singleShot(0, this, [this] { applyGlobalSettings(); });

    m_statusTimeWidget->setText(QStringLiteral("Ready"));
    m_spinner->stop();

    const QString userCorpora = GetBaseNames::get_user_path(QStringLiteral("corpora/user"));
    // mkpath also creates missing parent folders, and it is tried only when the folder is not
    // there yet. A failure ends the start-up, since corpora could not be stored.
    if (!QFileInfo(userCorpora).isDir() && !QDir().mkpath(userCorpora)) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"),
                        QStringLiteral("Lexoria is installed in a location that does not have the correct write "
                                       "permissions to create and processs corpora. Lexoria will now close."),
                        QMessageBox::Ok, this);
        box.setStyleSheet(globalFontStyleSheet());
        box.exec();
        // The exit steps run before close() and set m_cleanClose, so closeEvent() does not run
        // them a second time.
        runExitSteps();
        close();
        return false;
    }

    // The settings call queued above waits for the event loop, so on this path the manager already
    // exists when that call runs and can be updated along with the tools.
    createCorpusManager();
    // tabBarClicked reports mouse clicks and not tab changes made by code, which is why
    // keyPressEvent() calls showApiNotice() itself for Ctrl+0.
    connect(m_tabWidgetTools->tabBar(), &QTabBar::tabBarClicked, this, &MainWindow::showApiNotice);
    return true;
}

// The comparison is exact, including upper and lower case, and the first match in tab order wins.
Tool *MainWindow::tool(const QString &label) const
{
    for (Tool *t : m_tools)
        if (t->label() == label)
            return t;
    return nullptr;
}

// The cast gives nullptr while the tab widget is still empty, so callers must check the result.
Tool *MainWindow::currentTool() const { return qobject_cast<Tool *>(m_tabWidgetTools->currentWidget()); }

QList<Tool *> MainWindow::toolsWith(ToolFlag flag) const
{
    QList<Tool *> out;
    for (Tool *t : m_tools) {
        if (tool_has(t, flag))
            out << t;
    }
    return out;
}

Tool *MainWindow::toolWith(ToolFlag flag) const
{
    const QList<Tool *> found = toolsWith(flag);
    return found.isEmpty() ? nullptr : found.first();
}

// Tools that work on word lists are skipped and keep their state; the others follow the corpus
// format. A "word_list" corpus arrives here as false and disables those others, and the next
// "raw_files" corpus enables them again.
void MainWindow::set_active_tabs(bool using_raw_files)
{
    for (int i = 0; i < m_tabWidgetTools->count(); ++i) {
        if (!tool_has(qobject_cast<Tool *>(m_tabWidgetTools->widget(i)), ToolFlag::WorksOnWordListCorpora))
            m_tabWidgetTools->setTabEnabled(i, using_raw_files);
    }
}

// A negative value means that the amount of work is unknown: the range 0 to 0 turns the bar into a
// busy indicator. The next value of zero or more brings back the range 0 to 100. The range is set
// before the value because the bar ignores values outside its range.
void MainWindow::setProgress(int value)
{
    if (value < 0) {
        m_mainProgress->setRange(0, 0);
    } else {
        m_mainProgress->setRange(0, 100);
        m_mainProgress->setValue(value);
    }
}

QString MainWindow::formatSeconds(double value)
{
    // Nearest 4-decimal value (printf rounds the exact binary value, ties to even), then the
    // shortest text that reads back as that value, always with a decimal point.
    const double rounded = QString::number(value, 'f', 4).toDouble();
    // For 0.12346 the first step gives "0.1235", which is printed unchanged. For 2.0 it gives
    // "2.0000", the shortest text is then "2", and the test below makes it "2.0". Infinity and NaN
    // have no decimal point either, but are left as they are.
    QString text = QString::number(rounded, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1String("inf"))
        && !text.contains(QLatin1String("nan")))
        text += QStringLiteral(".0");
    return text;
}

void MainWindow::setTime(const QString &message, double value)
{
    m_statusTimeWidget->setText(message + QLatin1Char(' ') + formatSeconds(value) + QStringLiteral(" sec"));
}

// The box lives on the heap because show() returns at once and the box must outlast this call;
// WA_DeleteOnClose frees it when the user closes it. Callers go on immediately, so code that has
// to wait for the user needs a modal box with exec() instead.
void MainWindow::showErrorWarning(const QString &message)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Warning"), message, QMessageBox::Ok, this);
    box->setStyleSheet(globalFontStyleSheet());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void MainWindow::showInfoMessage(const QString &message)
{
    auto *box =
        new QMessageBox(QMessageBox::Information, QStringLiteral("Information"), message, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void MainWindow::showScrollWarning(const QString &message, const QString &details)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Warning"), message, QMessageBox::Ok, this);
    // Detailed text gives the box a button that unfolds the details, so a long list does not
    // stretch the window.
    box->setDetailedText(details);
    box->setStyleSheet(globalFontStyleSheet());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void MainWindow::fitToScreen()
{
#ifdef Q_OS_MACOS
    const QSize preferred(1248, 702);
#else
    const QSize preferred(1344, 756);
#endif
    QScreen *screen = this->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The frame (known once the window is shown) must fit as well.
    const QSize frame = frameGeometry().size() - geometry().size();
    // resize() sets the size without the frame, so the frame is subtracted from the available area
    // first. With 1366 x 728 available and a frame of 2 x 30, the limit is 1364 x 698, and a
    // preferred 1344 x 756 becomes 1344 x 698. Without any screen the preferred size is used as it
    // is.
    resize(screen ? preferred.boundedTo(screen->availableGeometry().size() - frame) : preferred);
    center(nullptr, this);
}

// The parent only decides which screen is used; the widget is centred in that screen's available
// area, not over the parent. With a null parent the widget's own screen counts. The widget must
// have its final size before the call, because the position is computed from its frame.
void MainWindow::center(QWidget *parent, QWidget *widget)
{
    QScreen *screen = parent ? parent->screen() : widget->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = widget->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    // move() places the corner of the frame, not of the contents, so the frame rectangle's corner
    // is the right value to pass.
    widget->move(frame.topLeft());
}

// Does nothing for a tool without the flag, so the caller cannot count on it to change the tab.
void MainWindow::showApiNotice(int index)
{
    Tool *t = qobject_cast<Tool *>(m_tabWidgetTools->widget(index));
    if (!tool_has(t, ToolFlag::ShowsApiNoticeOnTabClick))
        return;
    t->show_api_warning();
    m_tabWidgetTools->setCurrentIndex(index);
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    // The modifiers must be exactly Ctrl, so combinations such as Ctrl+Shift+1 are not taken here.
    if (event->modifiers() == Qt::ControlModifier) {
        const int key = event->key();
        if (key >= Qt::Key_1 && key <= Qt::Key_9) {
            // The key codes of the digits follow one another, so Ctrl+1 gives index 0 and Ctrl+9
            // gives index 8. Ctrl+0 stands for the tenth tab, index 9.
            m_tabWidgetTools->setCurrentIndex(key - Qt::Key_1);
        } else if (key == Qt::Key_0) {
            m_tabWidgetTools->setCurrentIndex(9);
            showApiNotice(9);
        } else if (key == Qt::Key_H) {
            Tool *t = currentTool();
            if (tool_has(t, ToolFlag::TogglesFileNamesOnCtrlH)) {
                t->toggle_file_view_setting();
                // The search is run again so that the hits reflect the file name setting just
                // toggled.
                t->find_hits();
            }
        }
    }
    // The event goes on to the base class in every case, also after a key was handled above.
    QMainWindow::keyPressEvent(event);
}

void MainWindow::showAbout()
{
    const QString name = QApplication::applicationName();
    QMessageBox::about(this, QStringLiteral("About ") + name,
                       QStringLiteral("<h4>") + name + QStringLiteral(" (version ") + QApplication::applicationVersion()
                           + QStringLiteral(")</h4><p>Released on ") + m_releaseDate + QStringLiteral("</p><p>")
                           + m_description + QStringLiteral("</p>"));
}

void MainWindow::openHelpDocument(const QString &relative_path)
{
    const QString path = GetBaseNames::get_resource_path(relative_path);
    if (!QFileInfo::exists(path)) {
        showErrorWarning(QStringLiteral("The document could not be found:\n") + path);
        return;
    }
    // The desktop's default viewer (xdg-open on Linux desktops).
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Shared by close_app(), closeEvent() and the failed start-up. The flag set first tells
// closeEvent() that these steps are done. The settings file left here is what
// showPostViewActions() looks for at the next start.
void MainWindow::runExitSteps()
{
    m_cleanClose = true;
    const QString custom = GetBaseNames::get_user_path(kCustomSettingsFile, GetBaseNames::UserFolder::Config);
    // The folder must exist before the file can be written; an existing folder is no error for
    // mkpath.
    QDir().mkpath(QFileInfo(custom).absolutePath());
    if (settings().restore.radioButtonRestoreYes) {
        // Modal, so that the box is seen before the window goes.
        const QString error = writeSettingsFile(custom);
        QMessageBox box(error.isEmpty() ? QMessageBox::Information : QMessageBox::Warning,
                        error.isEmpty() ? QStringLiteral("Information") : QStringLiteral("Warning"),
                        error.isEmpty()
                            ? QStringLiteral("The settings have been saved.")
                            : QStringLiteral("The settings could not be saved. See the error below:\n\n") + error,
                        QMessageBox::Ok, this);
        box.exec();
    } else {
        // With restoring switched off, a file from an earlier run must go, or the next start would
        // find it and load it.
        QFile::remove(custom);
    }
}

void MainWindow::close_app()
{
    runExitSteps();
    close();
}

// Reached through the window's close button as well as through close(). Ignoring the event keeps
// the window open. The flag separates the two ways: after close_app() the exit steps are already
// done, while the close button still needs them.
void MainWindow::closeEvent(QCloseEvent *event)
{
    if (settings().general.confirmClose) {
        const auto answer =
            QMessageBox::question(this, QApplication::applicationName(),
                                  QStringLiteral("Are you sure you want to exit?"), QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            event->ignore();
            return;
        }
    }
    if (!m_cleanClose)
        runExitSteps();
    event->accept();
}
