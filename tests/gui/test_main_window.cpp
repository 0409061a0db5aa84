// Starts the main window offscreen and checks its identity, tabs, menus, keys, corpus panes and quick corpus.
#include "db/database.h"
#include "gui_test_support.h"
#include "settings/get_base_names.h"
#include "settings/settings_store.h"
#include "shell/corpus_list_viewer.h"
#include "shell/main_window.h"
#include "tools/search_controller.h"
#include "tools/search_tool.h"
#include "tools/tool.h"
#include "widgets/waiting_spinner.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using gui_test::acceptModalBoxes;
using gui_test::takeMessageBoxes;
using gui_test::writeFile;

// Drives a real main window through its public methods and key presses, then compares what its
// widgets and message boxes show. QtTest calls init() before a test function and cleanup() after
// it, so the tests share no window, but one temporary resource folder serves the whole run and
// files written there outlive the test that made them. Boxes that block their caller are answered
// while the call runs, through acceptModalBoxes(), and the others are collected afterwards with
// takeMessageBoxes(). Two start-up tests build a second window of their own, because they need to
// look at the steps of the start one by one.
class TestMainWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startsWithIdentityTabsAndMenus();
    void searchBoxesTakeInputOnceStartUpHasEnded();
    void spinnerCoversTheWindowUntilTheStartUpEnds();
    void ctrlDigitSelectsTabsOnlyWithControlAlone();
    void formatsSecondsAsShortestRoundedValue_data();
    void formatsSecondsAsShortestRoundedValue();
    void saveDataTablesWithoutCorpusWarns();
    void wordListCorpusShowsOneRowAndOnlyWordAndKeywordTabs();
    void corpusWithoutInfoTableWarnsAndKeepsPath();
    void referenceCorpusFillsOnlyItsPaneAndPanesKeepProportionsWhenBothEmpty();
    void exitWithoutRestoreDeletesCustomSettings();
    void quickCorpusOfTwoFilesFillsTargetPane();
    void startFailsWhenUserCorporaCannotBeCreated();
    void quickCorpusListsUnreadableFileAndBuildsTheOther();

private:
    // Lives as long as the test object, so it is removed only after the last window is gone. A
    // test that moves the resource root elsewhere has to set it back to this path.
    QTemporaryDir m_resources;
    // Owned here and deleted in cleanup(). It is null between tests, so a failed start in init()
    // leaves nothing that could be deleted twice.
    MainWindow *m_window = nullptr;
};

void TestMainWindow::initTestCase() { gui_test::useResourceFolder(m_resources); }

// QtTest also runs this for each data row, so the six rows of the seconds test get six separate
// windows.
void TestMainWindow::init()
{
    m_window = gui_test::startMainWindow();
    QVERIFY(m_window);
}

// Runs after failed tests too, because a failing check only returns from its test function. The
// boxes are taken while the window still exists, and their texts are dropped so that the next test
// compares only its own.
void TestMainWindow::cleanup()
{
    takeMessageBoxes();
    delete m_window;
    m_window = nullptr;
}

void TestMainWindow::startsWithIdentityTabsAndMenus()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Lexoria 4.3.0"));
    // The window fits the screen's available area (the offscreen screen is smaller than the
    // preferred size), so no pane is cut off.
    const QRect available = m_window->screen()->availableGeometry();
    // frameGeometry() includes the window frame, so a title bar beyond the screen edge fails as
    // well. The message gives position and size, since a bare false would not tell which side
    // sticks out.
    QVERIFY2(available.contains(m_window->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                                           .arg(m_window->frameGeometry().x())
                                                                           .arg(m_window->frameGeometry().y())
                                                                           .arg(m_window->frameGeometry().width())
                                                                           .arg(m_window->frameGeometry().height())
                                                                           .arg(available.width())
                                                                           .arg(available.height())));
    QCOMPARE(QApplication::organizationName(), QStringLiteral("Tervane"));

    // The order counts: the loop below compares by index, and the Ctrl+digit test relies on the
    // same positions.
    const QStringList labels = {"KWIC",      "Plot", "File View", "Cluster",   "N-Gram",
                                "Collocate", "Word", "Keyword",   "Wordcloud", "ChatAI"};
    QTabWidget *tabs = m_window->tabWidgetTools();
    QCOMPARE(tabs->count(), labels.size());
    for (int i = 0; i < labels.size(); ++i) {
        QCOMPARE(tabs->tabText(i), labels[i]);
        // The object name has to equal the visible label, so renaming a tab means changing both.
        QCOMPARE(tabs->widget(i)->objectName(), labels[i]);
    }

    QStringList menus;
    for (QAction *action : m_window->menuBar()->actions())
        menus << action->text();
    QCOMPARE(menus, QStringList({"File", "Edit", "Settings", "Help"}));
    auto *quick = m_window->findChild<QAction *>(QStringLiteral("actionCreate_Quick_Corpus"));
    QVERIFY(quick);
    QCOMPARE(quick->text(), QStringLiteral("Open File(s) as 'Quick Corpus'..."));
    QCOMPARE(quick->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));

    QCOMPARE(m_window->statusTimeWidget()->text(), QStringLiteral("Ready"));
    QCOMPARE(m_window->statusWidget()->text(), QStringLiteral("Lexoria (version 4.3.0)"));
    QCOMPARE(m_window->tarCorpusViewer()->fileCount(), QStringLiteral("0"));
    // The user-corpora folder is created at start.
    QVERIFY(QFileInfo(GetBaseNames::get_resource_path(QStringLiteral("corpora/user"))).isDir());
}

// The settings are applied while the start-up spinner keeps the window disabled; a search box set up then once
// stayed disabled for good, its state taken from a check box that was off only through the window.
void TestMainWindow::searchBoxesTakeInputOnceStartUpHasEnded()
{
    QTest::qWait(50); // the restore of the settings, the first event of the loop
    int tools = 0;
    for (Tool *t : m_window->tools()) {
        auto *search = qobject_cast<SearchTool *>(t);
        if (!search)
            continue;
        ++tools;
        QVERIFY2(search->controller()->comboBoxSearchTerm->isEnabled(), qPrintable(t->label()));
    }
    // Without this count the loop would pass even if the cast matched no tool at all.
    QCOMPARE(tools, 8);
}

// Digits count tabs from one, with 0 as the tenth: Ctrl+3 selects index 2, File View, and Ctrl+0
// selects index 9, ChatAI.
void TestMainWindow::ctrlDigitSelectsTabsOnlyWithControlAlone()
{
    QTabWidget *tabs = m_window->tabWidgetTools();
    QTest::keyClick(m_window, Qt::Key_3, Qt::ControlModifier);
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("File View"));
    // The ChatAI tab shows its notice once before it becomes current.
    QCOMPARE(gui_test::acceptModalBoxes([&] { QTest::keyClick(m_window, Qt::Key_0, Qt::ControlModifier); }),
             QStringList({"Warning: Remember that OpenAI API calls will be charged to your account. Use the ChatAI "
                          "tool with caution."}));
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("ChatAI"));
    // Pressed while ChatAI is current, so a wrong jump to the first tab would show. The same digit
    // with Control alone then does reach KWIC, which proves that Shift made the difference.
    QTest::keyClick(m_window, Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("ChatAI"));
    QTest::keyClick(m_window, Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("KWIC"));
}

// The rows pin down rounding to four decimals, with trailing zeros dropped but at least one
// decimal kept: 0.123456 becomes 0.1235, 120.25 stays as it is, and 2.0 does not shrink to 2.
void TestMainWindow::formatsSecondsAsShortestRoundedValue_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("shown");
    QTest::newRow("half") << 0.5 << "0.5";
    QTest::newRow("whole") << 2.0 << "2.0";
    QTest::newRow("rounded") << 0.123456 << "0.1235";
    QTest::newRow("below a tenth of a millisecond") << 0.00004 << "0.0";
    QTest::newRow("hundreds") << 120.25 << "120.25";
    // Rounding carries through all the nines into the whole part: 1.99996 is 2.0000 at four
    // decimals, shown as 2.0.
    QTest::newRow("carry") << 1.99996 << "2.0";
}

void TestMainWindow::formatsSecondsAsShortestRoundedValue()
{
    QFETCH(double, seconds);
    QFETCH(QString, shown);
    m_window->setTime(QStringLiteral("Time taken:"), seconds);
    QCOMPARE(m_window->statusTimeWidget()->text(), QStringLiteral("Time taken: ") + shown + QStringLiteral(" sec"));
}

void TestMainWindow::saveDataTablesWithoutCorpusWarns()
{
    m_window->tabWidgetTools()->setCurrentIndex(2); // File View: the corpus check still comes first
    m_window->save_datatables();
    // This box is collected after save_datatables() has returned, whereas a modal one has to be
    // accepted while the call that opened it is still running.
    QCOMPARE(takeMessageBoxes(), QStringList({"Warning: No corpus has been loaded."}));
}

// A word-list corpus: corpus_info only, format "word_list".
static QString makeWordListCorpus(const QString &path)
{
    // Two tests make words.db in the shared folder. IF NOT EXISTS and the DELETE let the second
    // call reuse the file and still end with exactly one row. An empty result reports failure,
    // which the callers check before loading.
    auto db = Database::open(path, OpenMode::Create);
    if (!db
        || !db->exec("CREATE TABLE IF NOT EXISTS corpus_info (full_name TEXT, short_name TEXT, format TEXT,"
                     " indexer_type TEXT, type_count INTEGER, token_count INTEGER, file_count INTEGER);"
                     "DELETE FROM corpus_info;"
                     "INSERT INTO corpus_info VALUES ('words', 'words', 'word_list', 'type_pos', 3, 120, 0);"))
        return QString();
    return path;
}

void TestMainWindow::wordListCorpusShowsOneRowAndOnlyWordAndKeywordTabs()
{
    const QString path = makeWordListCorpus(m_resources.filePath(QStringLiteral("words.db")));
    QVERIFY(!path.isEmpty());
    m_window->update_tar_corpus(path);
    CorpusListViewer *pane = m_window->tarCorpusViewer();
    QCOMPARE(pane->corpusName(), QStringLiteral("words"));
    QCOMPARE(pane->tokenCount(), QStringLiteral("120"));
    // The row has a file count of 0, yet the list shows one line of text in place of file names.
    QCOMPARE(pane->listWidgetCorpus()->count(), 1);
    QCOMPARE(pane->listWidgetCorpus()->item(0)->text(), QStringLiteral("Word list only"));
    QTabWidget *tabs = m_window->tabWidgetTools();
    for (int i = 0; i < tabs->count(); ++i) {
        const bool wordTool = tabs->tabText(i) == QLatin1String("Word") || tabs->tabText(i) == QLatin1String("Keyword");
        // Comparing with wordTool checks both directions: Word and Keyword must be enabled and the
        // remaining tabs disabled.
        QCOMPARE(tabs->isTabEnabled(i), wordTool);
    }
    QCOMPARE(m_window->settings().tags.comboBoxListTypes, QStringList({"type", "type+pos", "pos"}));
    // The path reaches the tools behind disabled tabs too.
    for (Tool *t : m_window->tools())
        QCOMPARE(t->corpusPath(), path);
}

void TestMainWindow::corpusWithoutInfoTableWarnsAndKeepsPath()
{
    const QString path = m_resources.filePath(QStringLiteral("not_a_corpus.db"));
    {
        // db exists only in this inner block, so it is gone before the window opens the same file.
        auto db = Database::open(path, OpenMode::Create);
        QVERIFY(db);
        // The file is a valid database with an unrelated table, so the failure comes from the
        // query on corpus_info and not from opening the file.
        QVERIFY(db->exec("CREATE TABLE t (x INTEGER)"));
    }
    const QStringList modal = acceptModalBoxes([&] { m_window->update_tar_corpus(path); });
    // Checked first because modal[0] and modal[1] below would be out of range with fewer boxes.
    QCOMPARE(modal.size(), 2);
    QVERIFY(
        modal[0].startsWith("Warning: The corpus information could not be loaded. Make sure the database has "
                            "the correct format. The error is shown below:\nno such table: corpus_info"));
    QVERIFY(modal[1].startsWith("Warning: The corpus data could not be loaded."));
    QCOMPARE(takeMessageBoxes(), QStringList({"Warning: The corpus is not correctly formattted"}));
    // The failed load leaves no list types, although the path is still handed to the tools.
    QVERIFY(m_window->settings().tags.comboBoxListTypes.isEmpty());
    QCOMPARE(m_window->tool(QStringLiteral("KWIC"))->corpusPath(), path);
    QCOMPARE(m_window->tarCorpusViewer()->fileCount(), QStringLiteral("0")); // labels kept
}

void TestMainWindow::referenceCorpusFillsOnlyItsPaneAndPanesKeepProportionsWhenBothEmpty()
{
    const QString path = makeWordListCorpus(m_resources.filePath(QStringLiteral("words.db")));
    QVERIFY(!path.isEmpty());
    auto *panes = m_window->findChild<QSplitter *>(QStringLiteral("splitterCorpora"));
    QVERIFY(panes);
    m_window->update_ref_corpus(path);
    QCOMPARE(m_window->refCorpusViewer()->corpusName(), QStringLiteral("words"));
    QCOMPARE(m_window->tarCorpusViewer()->corpusName(), QString());
    // Reference only: 0:1 (the target pane cannot collapse, so it keeps its minimum height).
    QVERIFY(panes->sizes().value(1) > panes->sizes().value(0));
    // The reference does not switch tabs and reaches no tool but Keyword.
    for (int i = 0; i < m_window->tabWidgetTools()->count(); ++i)
        QVERIFY(m_window->tabWidgetTools()->isTabEnabled(i));
    QCOMPARE(m_window->tool(QStringLiteral("KWIC"))->corpusPath(), QString());

    // Taken while only the reference is loaded. Once both panes are empty there is no proportion
    // to divide by, so the sizes must stay exactly as they were.
    const QList<int> before = panes->sizes();
    m_window->update_ref_corpus(QString());
    QCOMPARE(m_window->refCorpusViewer()->corpusName(), QString());
    QCOMPARE(panes->sizes(), before);
}

void TestMainWindow::exitWithoutRestoreDeletesCustomSettings()
{
    const QString custom = GetBaseNames::get_resource_path(QStringLiteral("custom_settings_420.ini"));
    writeFile(custom, "[General]\n");
    // Makes sure the file was there, since otherwise its absence after close_app() would prove
    // nothing.
    QVERIFY(QFile::exists(custom));
    m_window->close_app();
    QVERIFY(!QFile::exists(custom));
    // The window is only hidden: it must still exist here and in cleanup(), which deletes it.
    QVERIFY(!m_window->isVisible());
}

void TestMainWindow::quickCorpusOfTwoFilesFillsTargetPane()
{
    // Declared in the test's own scope, so the text files stay on disk until the build has
    // finished.
    QTemporaryDir texts;
    const QString first = texts.filePath(QStringLiteral("alpha.txt"));
    const QString second = texts.filePath(QStringLiteral("beta.txt"));
    writeFile(first, "The cat sat on the mat.");
    writeFile(second, "A dog ran.");

    // The spy has to be connected before the build starts, or an early signal would be lost.
    QSignalSpy finished(m_window, &MainWindow::signalQuickCorpusFinished);
    m_window->create_quick_corpus({first, second});
    // The call returns with the build still running, so everything below depends on the signal.
    // wait() gives up after 20 seconds and returns false.
    QVERIFY(m_window->isBuildingQuickCorpus());
    QVERIFY(finished.wait(20000));
    const QString db = GetBaseNames::get_resource_path(QStringLiteral("corpora/user/temp.db"));
    QCOMPARE(finished.first().first().toString(), db);
    QVERIFY(!m_window->isBuildingQuickCorpus());

    CorpusListViewer *pane = m_window->tarCorpusViewer();
    QCOMPARE(pane->corpusName(), QStringLiteral("temp"));
    QCOMPARE(pane->fileCount(), QStringLiteral("2"));
    // Six words in the first file and three in the second make 9, so the full stops are not
    // counted as tokens.
    QCOMPARE(pane->tokenCount(), QStringLiteral("9"));
    QCOMPARE(pane->listWidgetCorpus()->count(), 2);
    QCOMPARE(pane->listWidgetCorpus()->item(0)->text(), QStringLiteral("alpha.txt"));
    QCOMPARE(pane->listWidgetCorpus()->item(1)->text(), QStringLiteral("beta.txt"));
    QCOMPARE(m_window->settings().tags.comboBoxListTypes, QStringList({"type"})); // "word" reads as "type"
    QCOMPARE(m_window->mainProgress()->value(), 100);
    for (Tool *t : m_window->tools())
        QCOMPARE(t->corpusPath(), db);
    // LEXORIA_SCREENSHOT=file.png saves the window with its quick corpus (run under xvfb-run with QT_QPA_PLATFORM=xcb).
    if (const QString shot = qEnvironmentVariable("LEXORIA_SCREENSHOT"); !shot.isEmpty())
        QVERIFY(m_window->grab().save(shot));
    // The corpus manager stays hidden: its box opens over the main window, not at the corner of the screen.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            QCOMPARE(box->parentWidget(), m_window);
    // Taken last, because the loop above looks for boxes that are still on the screen.
    QCOMPARE(takeMessageBoxes(), QStringList({"Information: A temporary corpus (\"temp.db\") has been created. "
                                              "The corpus can be saved via the Corpus Manager"}));
}

void TestMainWindow::quickCorpusListsUnreadableFileAndBuildsTheOther()
{
    QTemporaryDir texts;
    // Only the path is made and no file is written, so reading it must fail.
    const QString missing = texts.filePath(QStringLiteral("missing.txt"));
    const QString good = texts.filePath(QStringLiteral("good.txt"));
    writeFile(good, "one two three");

    QSignalSpy finished(m_window, &MainWindow::signalQuickCorpusFinished);
    m_window->create_quick_corpus({missing, good});
    // One unreadable file does not stop the build: the signal still arrives and the corpus holds
    // the other file.
    QVERIFY(finished.wait(20000));
    QCOMPARE(m_window->tarCorpusViewer()->fileCount(), QStringLiteral("1"));
    QCOMPARE(m_window->tarCorpusViewer()->listWidgetCorpus()->item(0)->text(), QStringLiteral("good.txt"));
    const QStringList boxes = takeMessageBoxes();
    QCOMPARE(boxes.size(), 2);
    // contains() accepts the warning in either position, so the order of the two boxes is left
    // open.
    QVERIFY(boxes.contains("Warning: The following user file could not be read.\nSee the error report below."));
}

void TestMainWindow::spinnerCoversTheWindowUntilTheStartUpEnds()
{
    // Built by hand so that the test can look at the state between show() and
    // showPostViewActions(), which ends the start-up.
    MainWindow window;
    window.show();
    QtWaitingSpinner *spinner = window.spinner();
    QVERIFY(spinner->isSpinning() && spinner->isVisible());
    QVERIFY(!window.isEnabled());             // no input reaches the window meanwhile
    // The spinner's side is twice the sum of both values: 2 x (20 + 20) = 80.
    QCOMPARE(spinner->size(), QSize(80, 80)); // line length and inner radius 20
    QVERIFY(window.showPostViewActions());
    QVERIFY(!spinner->isSpinning() && !spinner->isVisible());
    QVERIFY(window.isEnabled());
    takeMessageBoxes();
}

void TestMainWindow::startFailsWhenUserCorporaCannotBeCreated()
{
    // "corpora" is a file here, so "corpora/user" cannot be made.
    QTemporaryDir broken;
    writeFile(broken.filePath(QStringLiteral("corpora")), "not a folder");
    // The root is switched before the window is constructed. m_window has already started with the
    // good folder.
    GetBaseNames::set_resource_root(broken.path());
    MainWindow window;
    window.show();
    // Starts as true, so the check below passes only if showPostViewActions() really ran and
    // returned false.
    bool started = true;
    const QStringList modal = acceptModalBoxes([&] { started = window.showPostViewActions(); });
    // Restored before any check, because a failing QVERIFY returns at once and would leave the
    // later tests with a root that is deleted along with broken.
    GetBaseNames::set_resource_root(m_resources.path());
    QVERIFY(!started);
    QCOMPARE(modal, QStringList({"Warning: Lexoria is installed in a location that does not have the correct write "
                                 "permissions to create and processs corpora. Lexoria will now close."}));
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
