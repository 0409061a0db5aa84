// The Cluster tab offscreen: a search from the main window, its rows, counts and normalised values, the jump to
// KWIC with the cluster, paging, the restart on a new sort order, filter words, the guards, the text direction
// and the settings page.
#include "../support/kwic_fixture.h"
#include "engines/cluster/cluster_engine.h"
#include "gui_test_support.h"
#include "settings/settings_store.h"
#include "shell/main_window.h"
#include "tools/cluster/cluster.h"
#include "tools/cluster/cluster_settings_viewer.h"
#include "tools/cluster/cluster_viewer.h"
#include "tools/kwic/kwic.h"
#include "tools/kwic/kwic_viewer.h"
#include "tools/search_controller.h"
#include "widgets/pagination_controller.h"
#include "widgets/table_widget_copy_contents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The Cluster tool with its warnings recorded instead of shown in boxes.
class ClusterUnderTest : public Cluster {
public:
    // Recording opens no modal box, so findHits() returns to the test at once and the text can be
    // compared on the next line.
    void showWarning(const QString &message) override { warnings << message; }
    QStringList warnings;
};

} // namespace

// The tests run real searches on one corpus built at the start, and its word counts are the source
// of the numbers they expect. Tools and pages work on the global settings store, so a test sets a
// preference there and then searches, or clicks a control and reads the store back.
class TestClusterTool : public QObject {
    Q_OBJECT

    QTemporaryDir m_resources;
    QString m_corpus;

    // Starts a search and turns the event loop until it has ended; false after thirty seconds. It
    // suits searches that really run, while the guard checks call findHits() directly because
    // their warning is there when it returns.
    static bool search(Cluster &tool)
    {
        tool.findHits();
        return QTest::qWaitFor([&] { return !tool.isSearching() && tool.controller()->pushButtonStart->isEnabled(); },
                               30000);
    }

    // A tool on the corpus with this search text.
    void prepare(Cluster &tool, const QString &text)
    {
        // These calls prepare a tool that has no main window around it. Only the search text
        // differs between the tests; everything else comes from the settings, so a test changes
        // those before it searches.
        tool.setupInterface();
        tool.setCorpusPath(m_corpus);
        tool.set_format_and_list_types();
        tool.controller()->comboBoxSearchTerm->setEditText(text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        gui_test::useResourceFolder(m_resources);
        // "the" before end 5 times, cat 3 times and dog twice, in both files; 25 words "w..." each before "z".
        QString many;
        // The letters run from a to y, so the words are "wa" to "wy" and none is "wz". Twenty-five
        // clusters make two full pages of ten and one of five.
        for (int i = 0; i < 25; ++i)
            many += QStringLiteral("w%1 z ").arg(QChar('a' + i));
        // "the end" stands three times in f1 and twice in f2, "the cat" once and twice, "the dog"
        // once in each: 5, 3 and 2. f3 has no "the", which keeps the range at 2 of 3 files. Any
        // change to these texts changes the expected values below.
        m_corpus = kwic_fixture::buildCorpus(m_resources.path(), "clusters",
                                             {{"f1.txt", "the end the end the cat the dog the end"},
                                              {"f2.txt", "the end the cat the cat the end the dog"},
                                              {"f3.txt", many}});
        QVERIFY(!m_corpus.isEmpty());
    }

    // The tests change sort order, filters, text direction and preferences in the global store and
    // do not undo it, so each needs this reset to start from the defaults.
    void init() { settings_store().resetToDefaults(); }

    // A search from the main window, its columns and counts, and the jump to KWIC with the whole cluster.
    void searchShowsClustersAndJumpsToKwic()
    {
        std::unique_ptr<MainWindow> window(gui_test::startMainWindowOn(m_corpus));
        QVERIFY(window);
        auto *tool = qobject_cast<Cluster *>(window->tool(QStringLiteral("Cluster")));
        QVERIFY(tool);
        window->tabWidgetTools()->setCurrentWidget(tool);
        // The normalised columns are switched on before the search so that its table has all six
        // columns that headers() names.
        settings_store().cluster.preferences.checkBoxShowNormValues = true;
        tool->controller()->comboBoxSearchTerm->setEditText(QStringLiteral("the"));

        QSignalSpy shown(tool, &SearchTool::signalResultShown);
        QVERIFY(search(*tool));
        // One search must announce its result once; a second signal would mean that the table was
        // shown twice.
        QCOMPARE(shown.count(), 1);
        ClusterViewer *viewer = tool->viewer();
        QCOMPARE(tool->get_headers(), ClusterViewer::headers());
        QCOMPARE(gui_test::shownHeaders(viewer), ClusterViewer::headers());
        QCOMPARE(gui_test::columnTexts(viewer, "Cluster"), QStringList({"the end", "the cat", "the dog"}));
        QCOMPARE(gui_test::columnTexts(viewer, "Rank"), QStringList({"1", "2", "3"}));
        QCOMPARE(gui_test::columnTexts(viewer, "Freq"), QStringList({"5", "3", "2"}));
        QCOMPARE(gui_test::columnTexts(viewer, "Range"), QStringList({"2", "2", "2"}));
        // Shares of the 10 cluster tokens and of the 3 files, at 3 decimals.
        QCOMPARE(gui_test::columnTexts(viewer, "NormFreq"), QStringList({"0.500", "0.300", "0.200"}));
        // Two of the three files hold each cluster: 2 / 3 = 0.667.
        QCOMPARE(gui_test::columnTexts(viewer, "NormRange"), QStringList({"0.667", "0.667", "0.667"}));
        QCOMPARE(viewer->labelTypes->text(), QStringLiteral("3"));
        QCOMPARE(viewer->labelTokens->text(), QStringLiteral("10"));
        // The cell keeps the cluster as a list of tokens beside the shown text, so its parts can
        // be had without splitting the text at blanks.
        QCOMPARE(viewer->table()->item(0, 0)->data(Qt::UserRole).toStringList(), QStringList({"the", "end"}));
        QCOMPARE(viewer->table()->item(0, 2)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
        // Section 1 is the second line of the saved text, the first row of data; section 0 is the
        // line of headers.
        QCOMPARE(tool->save_contents().text.section('\n', 1, 1), QStringLiteral("the end\t1\t5\t2\t0.500\t0.667"));

        window->resize(1100, 700);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Pictures are written only when the variable names a folder, so a normal run leaves no
        // files behind.
        if (const QString shots = qEnvironmentVariable("LEXORIA_SCREENSHOT_DIR"); !shots.isEmpty())
            QVERIFY(window->grab().save(QDir(shots).filePath(QStringLiteral("cluster_tab.png"))));

        // A double-click on a Freq cell does nothing; one on a cluster searches it in KWIC.
        gui_test::doubleClickCell(viewer->table(), 0, 2);
        QCOMPARE(window->currentTool(), static_cast<Tool *>(tool));
        Kwic *kwic = gui_test::searchInKwicByDoubleClick(*window, viewer->table(), 0, 0);
        QVERIFY(kwic);
        QCOMPARE(kwic->controller()->comboBoxSearchTerm->currentText(), QStringLiteral("the end"));
        // The cluster has a frequency of 5, so KWIC must find five lines for it. Fewer would mean
        // that the jump had lost part of the search or of the corpus.
        QCOMPARE(kwic->viewer()->lineNumbers().size(), 5);
        QCOMPARE(gui_test::takeMessageBoxes(), QStringList());
    }

    // Pages of 10, and a new "Sort by" entry runs the search again on the stored clusters.
    void pagesAndSortsAgainFromTheCache()
    {
        Cluster tool;
        prepare(tool, QStringLiteral("w*"));
        tool.viewer()->pagination()->comboBoxPageSize->setCurrentText(QStringLiteral("10 hits"));
        QVERIFY(search(tool));
        PaginationController *pages = tool.viewer()->pagination();
        QCOMPARE(pages->labelPosition->text(), QStringLiteral("1 to 10 of 25 hits"));
        QTest::mouseClick(pages->pushButtonNext, Qt::LeftButton);
        QCOMPARE(pages->labelPosition->text(), QStringLiteral("11 to 20 of 25 hits"));

        // The spy has to exist before the sort order changes, since that change starts the search
        // by itself and its first status may come at once.
        QSignalSpy statuses(&tool, &Tool::signalStatus);
        tool.comboBoxClusterSortBy->setCurrentText(QStringLiteral("Type"));
        // isSearching() may still be false just after the change, so the wait also asks for a
        // status, the sign that the new run has begun.
        QVERIFY(QTest::qWaitFor([&] { return !tool.isSearching() && statuses.count() > 0; }, 30000));
        QVERIFY(statuses.contains(QVariantList{ClusterTexts::kUsingCache}));
        QCOMPARE(settings_store().cluster.controllers.comboBoxClusterSortBy, QStringLiteral("Type"));
        // The view stood at 11 to 20 before; a new order takes it back to the first page.
        QCOMPARE(pages->labelPosition->text(), QStringLiteral("1 to 10 of 25 hits"));
        QCOMPARE(gui_test::columnTexts(tool.viewer(), "Cluster").mid(0, 2), QStringList({"wa z", "wb z"}));
        // Invert Order applies at the next search.
        QTest::mouseClick(tool.checkBoxClusterInvert, Qt::LeftButton);
        // Read at once after the click, the first row is still "wa z". The search that follows
        // turns the order round and brings "wy z", the last of the 25, to the top.
        QCOMPARE(gui_test::columnTexts(tool.viewer(), "Cluster").first(), QStringLiteral("wa z"));
        QVERIFY(search(tool));
        QCOMPARE(gui_test::columnTexts(tool.viewer(), "Cluster").first(), QStringLiteral("wy z"));
    }

    void filterWordsTestEveryTokenOfAPage()
    {
        Cluster tool;
        prepare(tool, QStringLiteral("the"));
        FiltersSettings &filters = settings_store().global.filters;
        filters.groupBoxUseFilterWords = true;
        // The radio buttons' settings are plain flags here, and nothing clears one when the other
        // is set. The test therefore switches both by hand when it goes from showing to hiding.
        filters.radioButtonUseFilterWords = true;
        // "cat" is the second token of "the cat", so a filter that looked at the first token alone
        // would show nothing. "absent" is not in the corpus and must not disturb the match.
        filters.filterWords = {"cat", "absent"};
        QVERIFY(search(tool));
        QCOMPARE(gui_test::columnTexts(tool.viewer(), "Cluster"), QStringList({"the cat"}));
        QCOMPARE(tool.viewer()->labelTypes->text(), QStringLiteral("3")); // counts of the whole result
        filters.radioButtonUseFilterWords = false;
        filters.radioButtonHideFilterWords = true;
        // A filter changed in the settings does not reach the table by itself. This call draws the
        // page again from the result already found, without a new search.
        tool.viewer()->updateResultsWindow();
        QCOMPARE(gui_test::columnTexts(tool.viewer(), "Cluster"), QStringList({"the end", "the dog"}));
    }

    void guardsAndNoHits()
    {
        ClusterUnderTest tool;
        prepare(tool, QStringLiteral("  "));
        tool.findHits();
        QCOMPARE(tool.warnings, QStringList({"No search term has been entered."}));
        tool.controller()->comboBoxSearchTerm->setEditText(QStringLiteral("the end the"));
        // The default clusters are two words long, as the other tests show, so a term of three
        // words cannot fit into one.
        tool.findHits();
        QCOMPARE(tool.warnings.last(), ClusterTexts::kSizeWarning);
        // With a minimum of one word, the two-word term no longer fits the smallest cluster,
        // though it would fit a cluster of two. The term is therefore held against the minimum
        // size.
        tool.spinBoxClusterMinSize->setValue(1);
        tool.controller()->comboBoxSearchTerm->setEditText(QStringLiteral("the end"));
        tool.findHits();
        QCOMPARE(tool.warnings.last(), ClusterTexts::kSizeWarning);
        tool.controller()->comboBoxSearchTerm->setEditText(QStringLiteral("zebra"));
        // "zebra" passes the guards and is simply not in the corpus, so the warning comes from a
        // finished search and the helper has to wait for it.
        QVERIFY(search(tool));
        QCOMPARE(tool.warnings.last(), QStringLiteral("No hits found!"));
        QCOMPARE(tool.viewer()->table()->rowCount(), 0);
    }

    // "On Left" and "On Right" name the sides as the text reads: with right-to-left text "On Left" gives the
    // clusters that end with the term.
    void positionsFollowTheTextDirection()
    {
        Cluster tool;
        prepare(tool, QStringLiteral("end"));
        QVERIFY(tool.radioButtonClusterOnLeft->isChecked());
        QVERIFY(search(tool));
        // The last word of f1 is "end" with nothing after it. It gives no cluster, neither a
        // shorter one nor one that runs on into f2.
        QCOMPARE(gui_test::columnTexts(tool.viewer(), "Cluster"), QStringList({"end the"}));
        // The direction is changed in the store alone and the tool is not told; the next search
        // must read it afresh.
        settings_store().global.direction.radioButtonRTL = true;
        QVERIFY(search(tool));
        QCOMPARE(gui_test::columnTexts(tool.viewer(), "Cluster"), QStringList({"the end"}));
        tool.radioButtonClusterOnRight->click();
        QVERIFY(settings_store().cluster.controllers.radioButtonClusterOnRight);
        QVERIFY(!settings_store().cluster.controllers.radioButtonClusterOnLeft);
        QVERIFY(search(tool));
        QCOMPARE(gui_test::columnTexts(tool.viewer(), "Cluster"), QStringList({"end the"}));
        tool.radioButtonClusterOnLeftRight->click();
        QVERIFY(search(tool));
        // Both sides together give "the end" 5 times and "end the" 4 times, twice in each file, so
        // the more frequent one comes first.
        QCOMPARE(gui_test::columnTexts(tool.viewer(), "Cluster"), QStringList({"the end", "end the"}));
    }

    void settingsPageEditsThePreferences()
    {
        // The page has no corpus to take list types from, so the test supplies them. They are
        // stored in lower case, and the page shows "type+pos" as "Type+POS".
        settings_store().cluster.preferences.comboBoxListTypes = {"type", "type+pos"};
        settings_store().cluster.preferences.comboBoxListType = QStringLiteral("type");
        ClusterSettingsViewer page(settings_store().cluster.preferences);
        QSignalSpy applied(&page, &ClusterSettingsViewer::updateSettings);
        page.setupInterface();
        QCOMPARE(page.windowTitle(), QStringLiteral("Cluster Settings"));
        QCOMPARE(page.comboBoxListType->itemText(1), QStringLiteral("Type+POS"));
        if (const QString shots = qEnvironmentVariable("LEXORIA_SCREENSHOT_DIR"); !shots.isEmpty())
            QVERIFY(page.grab().save(QDir(shots).filePath(QStringLiteral("cluster_settings.png"))));
        page.checkBoxOnlyTrueClusters->click();
        page.checkBoxShowRawValues->click();
        // Each click reaches the store at once, before Apply is pressed. Reset likewise puts the
        // defaults back into the store itself.
        QVERIFY(settings_store().cluster.preferences.checkBoxOnlyTrueClusters);
        QVERIFY(!settings_store().cluster.preferences.checkBoxShowRawValues);
        page.pushButtonReset->click();
        QVERIFY(!settings_store().cluster.preferences.checkBoxOnlyTrueClusters);
        QVERIFY(settings_store().cluster.preferences.checkBoxShowRawValues);
        page.pushButtonApply->click();
        QCOMPARE(applied.count(), 1);
        // The signal carries the name of the tool whose settings changed; applied[0][0] is the
        // first argument of the first emission.
        QCOMPARE(applied[0][0].toString(), QStringLiteral("cluster"));
    }
};

QTEST_MAIN(TestClusterTool)
#include "test_cluster_tool.moc"
