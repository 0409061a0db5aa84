// The cross-tool wiring in the main window offscreen: shared search options, focus, and the jumps into File View.
#include "../support/kwic_fixture.h"
#include "gui_test_support.h"
#include "settings/get_base_names.h"
#include "settings/settings_store.h"
#include "shell/application_setup.h"
#include "shell/connections.h"
#include "shell/corpus_list_viewer.h"
#include "shell/main_window.h"
#include "tools/file/file_view.h"
#include "tools/file/file_viewer.h"
#include "tools/kwic/kwic.h"
#include "tools/plot/plot.h"
#include "tools/search_controller.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Drives one main window, built once over a three-file corpus, and checks that an action in one
// tool reaches the others. The tests change a control or emit a tool's signal, then compare
// widgets, each tool's settings and the global settings. Window, corpus and settings are shared,
// so what a test leaves behind is seen by the next one. This list names the tools expected to
// share search options; its order counts, because it is compared as a whole list.
const QStringList kParticipating{"KWIC", "Plot", "File View", "Cluster", "N-Gram", "Collocate", "Word", "Keyword"};

} // namespace

// Qt Test calls the private slots in the order of their declaration, between initTestCase and
// cleanupTestCase. A new test has to cope with the tab, search text and options left by those
// before it.
class TestConnections : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setupApplication(*qApp);
        QVERIFY(m_resources.isValid());
        QVERIFY(QDir(m_resources.path()).mkpath(QStringLiteral("corpora/default")));
        // Set before the window is created, so that paths it looks up through GetBaseNames resolve
        // inside the temporary folder.
        GetBaseNames::set_resource_root(m_resources.path());
        // Later checks rely on these texts: "cat" occurs once in one.txt and twice in three.txt,
        // as its second and fifth words.
        m_corpus = kwic_fixture::buildCorpus(
            m_resources.path(), "wired",
            {{"one.txt", "the cat sat"}, {"two.txt", "a dog ran"}, {"three.txt", "the cat and the cat again"}});
        QVERIFY(!m_corpus.isEmpty());
        m_window = new MainWindow;
        m_window->show();
        QVERIFY(m_window->showPostViewActions());
        QCoreApplication::processEvents();
        (void)gui_test::takeMessageBoxes();
        // As a settings load does: every tool's bar bound to its settings.
        for (Tool *t : m_window->tools())
            t->setupInterface();
        m_window->update_tar_corpus(m_corpus);
        // One entry per corpus file; the tests address them by row 0 to 2.
        QCOMPARE(m_window->tarCorpusViewer()->getRange(), 3);
    }

    void cleanupTestCase()
    {
        (void)gui_test::takeMessageBoxes();
        // The window must outlive any running search, so each tool is waited for before the
        // delete. QTRY_VERIFY processes events while it waits, which lets a search report its end.
        for (Tool *t : m_window->tools()) {
            if (auto *s = qobject_cast<SearchTool *>(t))
                QTRY_VERIFY(!s->isSearching());
        }
        delete m_window;
    }

    void onlyTheSearchingToolsParticipate()
    {
        // The wiring object is reached as a child of the window, which offers the test no need for
        // an accessor of its own.
        Connections *connections = m_window->findChild<Connections *>();
        QVERIFY(connections);
        QStringList labels;
        for (SearchTool *t : connections->participatingTools())
            labels << t->label();
        QCOMPARE(labels, kParticipating);
    }

    // Ticking Case in Cluster ticks it in the seven other participating tools and in the global setting.
    void caseInClusterReachesEveryParticipatingTool()
    {
        select("Cluster");
        // The clicks below toggle, so the test needs Case to be off at the start.
        QVERIFY(!settings_store().global.controllers.checkBoxCase);
        controller("Cluster")->checkBoxCase->click();
        for (const QString &label : kParticipating) {
            QVERIFY2(controller(label)->checkBoxCase->isChecked(), qPrintable(label));
            // Box and stored setting are checked separately, since a ticked box alone does not
            // show that the tool's settings followed.
            QCOMPARE(setting(label, "checkBoxCase"), true);
        }
        QVERIFY(settings_store().global.controllers.checkBoxCase);
        // Tools outside the list must stay unticked. A label that is not a SearchTool has no
        // controller and is skipped.
        for (const char *label : {"Wordcloud", "ChatAI"}) {
            if (auto *s = qobject_cast<SearchTool *>(m_window->tool(label)))
                QVERIFY(!s->controller()->checkBoxCase->isChecked());
        }
        // Regex in one tool disables Words in all of them.
        controller("Keyword")->checkBoxRegex->click();
        for (const QString &label : kParticipating)
            QVERIFY2(!controller(label)->checkBoxWords->isEnabled(), qPrintable(label));
        // A second click undoes each option, so later searches run without Regex and Case; the
        // Case click also shows that unticking spreads.
        controller("Keyword")->checkBoxRegex->click();
        controller("Cluster")->checkBoxCase->click();
        QVERIFY(!settings_store().global.controllers.checkBoxCase);
        QVERIFY(!controller("KWIC")->checkBoxCase->isChecked());
    }

    // Typing in the Word search box fills the other search boxes and the global search text.
    void typingInWordFillsTheOthers()
    {
        select("Word");
        QLineEdit *edit = controller("Word")->comboBoxSearchTerm->lineEdit();
        edit->clear();
        // Key events go through the line edit as a user's typing does, one character at a time, so
        // the wiring must keep up with every intermediate text.
        QTest::keyClicks(edit, "cat");
        for (const QString &label : kParticipating) {
            QCOMPARE(controller(label)->comboBoxSearchTerm->currentText(), QStringLiteral("cat"));
            QCOMPARE(setting(label, "comboBoxSearchTerm"), QVariant(QStringLiteral("cat")));
        }
        QCOMPARE(settings_store().global.controllers.comboBoxSearchTerm, QStringLiteral("cat"));
    }

    // Cluster comes first so that the step to KWIC is a real tab change, whichever of the two was
    // current before.
    void switchingTabsFocusesTheSearchBox()
    {
        // QApplication::focusWidget() is null while the application has no focus, so the window
        // must be active before the tabs are switched.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        for (const QString &label : {QStringLiteral("Cluster"), QStringLiteral("KWIC")}) {
            select(label);
            QWidget *focus = QApplication::focusWidget();
            QComboBox *box = controller(label)->comboBoxSearchTerm;
            // An editable combo box may hold the focus itself or through its line edit; both
            // count.
            QVERIFY2(focus == box || focus == box->lineEdit(), qPrintable(label));
        }
    }

    // A double click on the third file of the target pane opens document 2 in File View, searched with its query.
    void doubleClickOnTheThirdFileOpensDocumentTwo()
    {
        select("KWIC");
        controller("KWIC")->comboBoxSearchTerm->setEditText(QStringLiteral("cat"));
        QListWidget *list = m_window->tarCorpusViewer()->listWidgetCorpus();
        // Rows count from 0, so row 2 is three.txt.
        QListWidgetItem *third = list->item(2);
        list->setCurrentItem(third);
        auto *file = fileView();
        // wait() is satisfied only by a signal that arrives after it is called, so the result has
        // to come through the event loop and not during the emit.
        QSignalSpy shown(file, &SearchTool::signalResultShown);
        Q_EMIT list->itemDoubleClicked(third);
        QVERIFY(shown.wait(10000));
        QTRY_VERIFY(!file->isSearching());
        QCOMPARE(m_window->currentTool(), static_cast<Tool *>(file));
        QCOMPARE(settings_store().global.general.activeCorpusFileID, 2);
        QCOMPARE(file->viewer()->fileNameText(), QStringLiteral("three.txt"));
        // Both occurrences of "cat" are found, and the hit location, which counts from 1, stands
        // on the first.
        QCOMPARE(file->viewer()->hitsText(), QStringLiteral("2"));
        QCOMPARE(file->hitLocation()->value(), 1);
    }

    // A KWIC line opens its document in File View with the clicked hit current; a File View hit goes back to KWIC.
    void kwicLineOpensTheDocumentAtThatHit()
    {
        select("KWIC");
        auto *kwic = qobject_cast<Kwic *>(m_window->tool("KWIC"));
        QVERIFY(kwic);
        // Each inner list holds one hit's token positions. Index 0 of file_contents is not a word,
        // so the two "cat" tokens of "the cat and the cat again" are at 2 and 5.
        const QList<QList<qint64>> hits{{2}, {5}};
        // The last argument is the clicked hit counted from 0, so 1 means the second hit and the
        // spin box shows 2. The checks follow without a wait, so the jump must be complete when
        // the emit returns.
        Q_EMIT kwic->doubleClickAction(qint64(2), hits, 1);
        auto *file = fileView();
        QCOMPARE(m_window->currentTool(), static_cast<Tool *>(file));
        QCOMPARE(m_window->tarCorpusViewer()->listWidgetCorpus()->currentRow(), 2);
        QCOMPARE(settings_store().global.general.activeCorpusFileID, 2);
        QCOMPARE(file->hitLocation()->value(), 2);
        const QStringList &tokens = file->result()->file_contents;
        // Only the current hit, token 5, is highlighted; the other hit still carries its anchor,
        // named by its index from 0.
        QVERIFY(tokens[5].contains(QStringLiteral("background-color")));
        QVERIFY(!tokens[2].contains(QStringLiteral("background-color")));
        QVERIFY(tokens[2].contains(QStringLiteral("<a name=\"0\"")));

        // The same from a Plot mark.
        Q_EMIT qobject_cast<Plot *>(m_window->tool("Plot"))->clickAction(qint64(0), {{2}}, 0);
        QCOMPARE(file->viewer()->fileNameText(), QStringLiteral("one.txt"));
        QCOMPARE(file->hitLocation()->value(), 1);

        // A word from File View switches to KWIC with the text in every search box.
        const QStringList boxes =
            gui_test::acceptModalBoxes([file] { Q_EMIT file->signalJumpToKwic(QStringLiteral("dog ")); });
        qInfo() << "KWIC search warnings:" << boxes;
        QCOMPARE(m_window->currentTool()->label(), QStringLiteral("KWIC"));
        // The trailing blank must survive the jump; the text is compared untrimmed.
        QCOMPARE(controller("KWIC")->comboBoxSearchTerm->currentText(), QStringLiteral("dog "));
        QCOMPARE(controller("Cluster")->comboBoxSearchTerm->currentText(), QStringLiteral("dog "));
        if (auto *s = qobject_cast<SearchTool *>(m_window->tool("KWIC")))
            QTRY_VERIFY(!s->isSearching());
        (void)gui_test::takeMessageBoxes();
    }

private:
    // Switches tabs and then processes events, so that queued reactions to the change have run
    // before the caller checks anything.
    void select(const QString &label)
    {
        m_window->tabWidgetTools()->setCurrentWidget(m_window->tool(label));
        QCoreApplication::processEvents();
    }

    // Null for a tool that is not a SearchTool. Most callers use the result unchecked, so they
    // must pass labels from kParticipating.
    SearchController *controller(const QString &label) const
    {
        auto *tool = qobject_cast<SearchTool *>(m_window->tool(label));
        return tool ? tool->controller() : nullptr;
    }

    // Reads a tool's stored value by control name. A name without a value, or a value neither bool
    // nor text, gives an invalid QVariant, which makes the comparison in the test fail.
    QVariant setting(const QString &label, const char *name) const
    {
        auto *tool = qobject_cast<SearchTool *>(m_window->tool(label));
        const auto v = tool->controllers().value(QString::fromLatin1(name));
        if (!v)
            return {};
        if (std::holds_alternative<bool>(*v))
            return std::get<bool>(*v);
        if (std::holds_alternative<QString>(*v))
            return std::get<QString>(*v);
        return {};
    }

    File *fileView() const { return qobject_cast<File *>(m_window->tool("File View")); }

    // Removed with the test object, after cleanupTestCase has deleted the window that uses the
    // folder.
    QTemporaryDir m_resources;
    QString m_corpus;
    MainWindow *m_window = nullptr;
};

QTEST_MAIN(TestConnections)
#include "test_connections.moc"
