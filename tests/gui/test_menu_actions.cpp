// Every menu action and every tab does something a user can see: it opens its dialog, shows its result or shows a
// message. The Help documents are found in the resource folder and are readable PDF files.
#include "../support/kwic_fixture.h"
#include "corpus_manager/tree_widget_corpus_library.h"
#include "corpus_manager/widget_manager.h"
#include "corpus_manager/widget_pre_built_corpus_builder.h"
#include "gui_test_support.h"
#include "settings/settings_store.h"
#include "shell/corpus_list_viewer.h"
#include "text/text_extraction.h"
#include "tools/table_tool.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <functional>

using gui_test::DialogAnswerer;

namespace {

// Receives the documents the program asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Holds one entry per request to the desktop, in the order made. The action loop empties it
    // before each trigger, so its size counts the requests of one action.
    QList<QUrl> urls;

public Q_SLOTS:
    // QDesktopServices finds this method by its name "open", so it must stay a slot that takes a
    // QUrl.
    void open(const QUrl &url) { urls << url; }
};

// What one menu action must lead to: dialogs (by window title) and messages ("Title: text", compared as the start of
// the text) that open, and a check of its visible result.
struct ActionRow {
    // Object name of the QAction. It finds the action in the window, is matched with the names in
    // the menus, and labels the failure messages.
    const char *action;
    // Compared as a whole and in order, so an empty list demands that no dialog opens.
    QStringList dialogs;
    QStringList messages;
    // Runs before the recorded dialogs and URLs are cleared, so what the preparation itself opens
    // is not counted for the action. Left empty or null, it is skipped.
    std::function<void()> prepare = {};
    // Asked after the dialogs and messages have been answered. A row without it must name at least
    // one dialog or message, or the row fails.
    std::function<bool()> shows = {};
};

} // namespace

// Both tests work on one main window, m_window. Qt Test runs the private slots in the order they
// are declared, so the menu test comes first and deletes the window after Exit; init() then builds
// another for the tab test.
class TestMenuActions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        gui_test::useResourceFolder(m_resources);
        const QDir root(m_resources.path());
        // The Help documents and the factory settings file as the build made them.
        GetBaseNames::set_resource_root(QString());
        // The paths are resolved before the resource root moves to the temporary folder.
        // QFile::copy does not overwrite, so a file of the same name already in that folder makes
        // the check fail.
        for (const char *name : {"help.pdf", "license.pdf", "version_history.pdf", "default_settings.ini"}) {
            const QString built = GetBaseNames::get_resource_path(QLatin1String(name));
            QVERIFY2(QFile::exists(built), qPrintable(built));
            QVERIFY(QFile::copy(built, root.filePath(QLatin1String(name))));
        }
        // From here on get_resource_path() is asked about the copies, and opened() compares the
        // requested path with its answer.
        GetBaseNames::set_resource_root(m_resources.path());
        // The folder "user" is the prefix that activate() puts before the corpus names, as in
        // "user/first.db".
        const QString user = root.filePath(QStringLiteral("corpora/user"));
        QVERIFY(!kwic_fixture::buildCorpus(user, QStringLiteral("first"),
                                           {{QStringLiteral("a.txt"), QStringLiteral("the cat sat on the mat")}})
                     .isEmpty());
        // This text has no "cat", so a KWIC search for it needs the first corpus as the target.
        QVERIFY(!kwic_fixture::buildCorpus(user, QStringLiteral("second"),
                                           {{QStringLiteral("b.txt"), QStringLiteral("a dog ran home")}})
                     .isEmpty());
        // File URLs now go to m_urls, so no PDF reader starts on the machine that runs the test.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "open");
    }

    // The handler is removed while m_urls still exists, since Qt would otherwise keep a pointer to
    // a destroyed receiver. The window may be null here, and deleting null does nothing.
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        m_answerer.settle();
        delete m_window;
    }

    // Qt Test calls this before each test function. An existing window is kept with its settings;
    // only a new window starts from the defaults.
    void init()
    {
        if (m_window)
            return;
        settings_store().resetToDefaults();
        m_window = gui_test::startMainWindow();
        QVERIFY(m_window);
        // Deals with whatever opened during the start, so that it is not taken for the result of a
        // test's first step.
        m_answerer.settle();
    }

    void everyMenuActionOpensADialogShowsItsResultOrAMessage()
    {
        using L = QStringList;
        // The rows share one window and run in this order, so each finds the state the last one
        // left. After the swap the target is "second", for example, and the next searchKwic() has
        // to activate "first" again. Exit stands last because it closes the window. Rows with
        // three entries leave prepare and shows empty.
        const QList<ActionRow> rows = {
            {"actionCreate_Quick_Corpus", L{"Choose files to add to your corpus"},
             L{"Warning: No file have been chosen"}},
            {"actionOpen_CorpusManager", L{"Lexoria - Corpus Manager"}, L{}},
            {"actionSwap", L{}, L{}, [this] { activate(QStringLiteral("first"), QStringLiteral("second")); },
             [this] { return m_window->targetCorpusPath().endsWith(QLatin1String("second.db")); }},
            {"actionClear_Tool", L{}, L{}, [this] { searchKwic(); }, [this] { return kwicRows() == 0; }},
            {"actionClear_All_Tools", L{}, L{}, [this] { searchKwic(); },
             [this] { return kwicRows() == 0 && m_window->mainProgress()->value() == 0; }},
            {"actionSave_Results", L{"Save Results"}, L{}},
            {"actionSave_DataTables", L{"Save Results"}, L{}, [this] { searchKwic(); }},
            {"actionImport_Settings_from_File", L{"Choose the settings file"}, L{}},
            {"actionExport_Settings_to_File", L{"Save Settings"}, L{}},
            {"actionRestore_Default_Settings", L{}, L{"Information: The default settings have been restored."}},
            {"actionSelectAll", L{}, L{}, [this] { searchKwic(); },
             [this] { return !kwicTable()->selectedItems().isEmpty(); }},
            {"actionCopy", L{}, L{},
             [this] {
                 searchKwic();
                 kwicTable()->selectAll();
                 // Without this, text already on the clipboard could pass the check for "cat".
                 QGuiApplication::clipboard()->clear();
             },
             [] { return QGuiApplication::clipboard()->text().contains(QLatin1String("cat")); }},
            {"actionClear_All_Tools_and_Files", L{}, L{}, [this] { activate(QStringLiteral("first"), QString()); },
             [this] { return m_window->targetCorpusPath().isEmpty() && m_window->tarCorpusViewer()->getRange() == 0; }},
            {"actionSettings_Global", L{"Lexoria - Global Settings"}, L{}},
            {"actionSettings_Tools", L{"Lexoria - Tool Settings"}, L{}},
            {"actionHelp_ViewHelp", L{}, L{}, nullptr,
             [this] { return opened(QStringLiteral("help.pdf"), "User Guide"); }},
            {"actionHelp_ViewLicense", L{}, L{}, nullptr,
             [this] { return opened(QStringLiteral("license.pdf"), "GNU GENERAL PUBLIC LICENSE"); }},
            {"actionHelp_ViewVersionHistory", L{}, L{}, nullptr,
             [this] { return opened(QStringLiteral("version_history.pdf"), "Version 4.3.0"); }},
            {"actionHelp_About", L{}, L{"About Lexoria: <h4>Lexoria (version 4.3.0)</h4><p>Released on June 8, 2024"}},
            {"actionExit", L{}, L{}, nullptr, [this] { return !m_window->isVisible(); }},
        };

        // The table covers every action of the menus.
        QStringList inMenus;
        // Walks one level deep and relies on each entry of the menu bar having a menu.
        for (QAction *menu : m_window->menuBar()->actions())
            for (QAction *action : menu->menu()->actions())
                if (!action->isSeparator())
                    inMenus << action->objectName();
        QStringList inTable;
        for (const ActionRow &row : std::as_const(rows))
            inTable << QLatin1String(row.action);
        // Equal counts and the name check work together: a new menu action without a row fails
        // here, and a renamed one fails in the loop below.
        QCOMPARE(inTable.size(), inMenus.size());
        for (const QString &name : std::as_const(inMenus))
            QVERIFY2(inTable.contains(name), qPrintable(name));

        for (const ActionRow &row : std::as_const(rows)) {
            const QString name = QLatin1String(row.action);
            if (row.prepare)
                row.prepare();
            // Answers what prepare() opened; the lists are then emptied so that they record the
            // triggered action alone.
            m_answerer.settle();
            m_answerer.dialogs.clear();
            m_urls.urls.clear();
            // trigger() returns only after the directly connected slots have ended, so a dialog
            // they run modally has to be answered while this call is still going on.
            m_window->findChild<QAction *>(name)->trigger();
            const QStringList messages = m_answerer.settle();
            // Takes the titles and leaves the recorder empty in one step.
            const QStringList dialogs = std::exchange(m_answerer.dialogs, {});
            const bool result = row.shows && row.shows();
            QVERIFY2(!dialogs.isEmpty() || !messages.isEmpty() || result, qPrintable(name + " did nothing"));
            QCOMPARE(dialogs, row.dialogs);
            // The equal size checked here keeps row.messages[i] in range in the loop below.
            QCOMPARE(messages.size(), row.messages.size());
            for (int i = 0; i < messages.size(); ++i)
                QVERIFY2(messages[i].startsWith(row.messages[i]), qPrintable(name + ": " + messages[i]));
            if (row.shows)
                QVERIFY2(result, qPrintable(name + ": its result is not shown"));
        }
        delete m_window; // Exit has closed it
        // Null makes init() build a fresh window for the next test and keeps cleanupTestCase()
        // from deleting this one twice.
        m_window = nullptr;
    }

    void everyTabShowsItsToolAndChatAIItsNotice()
    {
        QTabWidget *tabs = m_window->tabWidgetTools();
        for (int i = 0; i < tabs->count(); ++i) {
            QTabBar *bar = tabs->tabBar();
            // tabRect() is in the coordinates of the tab bar, which is what mouseClick() expects
            // for that widget.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            const QStringList messages = m_answerer.settle();
            QCOMPARE(tabs->currentIndex(), i);
            QWidget *tool = tabs->currentWidget();
            // Each tool widget must carry the text of its tab as its object name, which shows that
            // the tab leads to its own page.
            QVERIFY2(tool->isVisible() && tool->objectName() == tabs->tabText(i), qPrintable(tabs->tabText(i)));
            if (tabs->tabText(i) == QLatin1String("ChatAI"))
                QCOMPARE(messages, QStringList({"Warning: Remember that OpenAI API calls will be charged to your "
                                                "account. Use the ChatAI tool with caution."}));
            else
                QCOMPARE(messages, QStringList());
        }
    }

private:
    // Makes these library corpora the target and the reference (an empty name: none) through the corpus manager.
    void activate(const QString &target, const QString &reference)
    {
        TreeWidgetCorpusLibrary *tree = m_window->corpusManager()->widgetPreBuiltCorpusBuilder->treeWidgetCorpusLibrary;
        // With an empty reference name this is the only status set.
        tree->set_path_to_active_status(QStringLiteral("user/") + target + QStringLiteral(".db"),
                                        QStringLiteral("Target"));
        if (!reference.isEmpty())
            tree->set_path_to_active_status(QStringLiteral("user/") + reference + QStringLiteral(".db"),
                                            QStringLiteral("Reference"));
        // A failed QVERIFY leaves only this helper; the test is marked as failed, but the caller
        // goes on.
        QVERIFY(m_window->targetCorpusPath().endsWith(target + QStringLiteral(".db")));
    }

    TableTool *kwic() const { return qobject_cast<TableTool *>(m_window->tool(QStringLiteral("KWIC"))); }
    TableWidgetCopyContents *kwicTable() const { return kwic()->tableViewer()->table(); }
    int kwicRows() const { return kwicTable()->rowCount(); }

    // A KWIC search with a line, on the current KWIC tab.
    void searchKwic()
    {
        // Activates the corpus only when another one, or none, is the target.
        if (!m_window->targetCorpusPath().endsWith(QLatin1String("first.db")))
            activate(QStringLiteral("first"), QString());
        m_window->tabWidgetTools()->setCurrentWidget(kwic());
        kwic()->controller()->comboBoxSearchTerm->setEditText(QStringLiteral("cat"));
        QVERIFY(gui_test::search(*kwic()));
        // "the cat sat on the mat" holds "cat" once, hence one row. The clear actions are then
        // known to start from a table that is not empty.
        QCOMPARE(kwicRows(), 1);
    }

    // The desktop was asked to open the resource file `name`, which exists and is a PDF holding `text`.
    bool opened(const QString &name, const char *text) const
    {
        // No request and more than one request both count as failure.
        if (m_urls.urls.size() != 1)
            return false;
        const QString path = m_urls.urls.first().toLocalFile();
        const ExtractedText content = get_content(path);
        return path == GetBaseNames::get_resource_path(name) && content.text.contains(QLatin1String(text));
    }

    QTemporaryDir m_resources;
    MainWindow *m_window = nullptr;
    DialogAnswerer m_answerer;
    UrlCatcher m_urls;
};

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT classes
// are defined in this source file.
QTEST_MAIN(TestMenuActions)
#include "test_menu_actions.moc"
