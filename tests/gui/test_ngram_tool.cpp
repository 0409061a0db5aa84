// The N-Gram tab offscreen: a search from the main window and the jump to KWIC, the size and open-slot limits with
// their sort options and columns, open slots and the Open Slot Viewer, paging and the restart on a new sort order,
// filter words, the guards and the query's warning, the data tables and the settings page.
#include "../support/kwic_fixture.h"
#include "engines/ngram/ngram_engine.h"
#include "gui_test_support.h"
#include "settings/settings_store.h"
#include "shell/main_window.h"
#include "tools/kwic/kwic.h"
#include "tools/kwic/kwic_viewer.h"
#include "tools/ngram/ngram.h"
#include "tools/ngram/ngram_settings_viewer.h"
#include "tools/ngram/ngram_viewer.h"
#include "tools/ngram/open_slot_viewer_dialog.h"
#include "tools/search_controller.h"
#include "widgets/pagination_controller.h"
#include "widgets/table_widget_copy_contents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Gives the entries in the order the box shows them; an empty box gives an empty list.
QStringList comboItems(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The N-Gram tool with its warnings recorded instead of shown in boxes.
class NgramUnderTest : public Ngram {
public:
    // Keeps a modal box from halting the test and stores the messages in the order they come.
    void showWarning(const QString &message) override { warnings << message; }
    QStringList warnings;
};

} // namespace

// Apart from the main window test and the settings page, each case builds its own tool with
// prepare() and runs it with search(). They share the corpus, built once, and the global settings
// store, which init() resets.
class TestNgramTool : public QObject {
    Q_OBJECT

    QTemporaryDir m_resources;
    QString m_corpus;

    // Starts the search and keeps the event loop running until it has ended and the Start button
    // is enabled again. Returns false if that takes more than 30 seconds.
    static bool search(Ngram &tool)
    {
        tool.findHits();
        return QTest::qWaitFor([&] { return !tool.isSearching() && tool.controller()->pushButtonStart->isEnabled(); },
                               30000);
    }

    // The size is set before the open slots because it limits them: at size 2 a value of 1 would
    // be held at 0. An empty text lists all n-grams of the size, as the paging test shows with its
    // 11 hits.
    void prepare(Ngram &tool, int size, int open = 0, const QString &text = {})
    {
        tool.setupInterface();
        tool.setCorpusPath(m_corpus);
        tool.set_format_and_list_types();
        tool.spinBoxNgramSize->setValue(size);
        tool.spinBoxOpenSlotSize->setValue(open);
        tool.controller()->comboBoxSearchTerm->setEditText(text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        gui_test::useResourceFolder(m_resources);
        // The expected numbers in the tests come from these two texts. f1.txt has 15 words and
        // f2.txt has 4, and n-grams run across the full stops, as "house in" shows. A change here
        // alters most of the counts below.
        m_corpus =
            kwic_fixture::buildCorpus(m_resources.path(), "ngrams",
                                      {{"f1.txt", "in front of the house. in spite of the rain. in front of the car."},
                                       {"f2.txt", "in front of us."}});
        QVERIFY(!m_corpus.isEmpty());
    }

    // The tests write filters, sizes and preferences into the shared store; without the reset
    // these would reach the next test.
    void init() { settings_store().resetToDefaults(); }

    // A search from the main window, its columns and counts, and the jump to KWIC with the n-gram.
    void searchShowsNgramsAndJumpsToKwic()
    {
        std::unique_ptr<MainWindow> window(gui_test::startMainWindowOn(m_corpus));
        QVERIFY(window);
        auto *tool = qobject_cast<Ngram *>(window->tool(QStringLiteral("N-Gram")));
        QVERIFY(tool);
        window->tabWidgetTools()->setCurrentWidget(tool);
        // The same question is asked again after the search, when the answer must be yes.
        QVERIFY(!tool->has_datatables());

        QSignalSpy shown(tool, &SearchTool::signalResultShown);
        QVERIFY(search(*tool));
        QCOMPARE(shown.count(), 1);
        NgramViewer *viewer = tool->viewer();
        QCOMPARE(tool->get_headers(), NgramViewer::headers(2, 0));
        QCOMPARE(gui_test::shownHeaders(viewer), QStringList({"Type", "Rank", "Freq", "Range"}));
        // "in front", "front of" and "of the" three times each, in the order first met, sharing rank 1.
        QCOMPARE(gui_test::columnTexts(viewer, "Type").mid(0, 4),
                 QStringList({"in front", "front of", "of the", "the house"}));
        // N-grams with equal frequency share a rank, and the next rank skips the places they took:
        // three at rank 1, then rank 4.
        QCOMPARE(gui_test::columnTexts(viewer, "Rank").mid(0, 4), QStringList({"1", "1", "1", "4"}));
        QCOMPARE(gui_test::columnTexts(viewer, "Freq").mid(0, 3), QStringList({"3", "3", "3"}));
        // Range counts files. "in front" and "front of" occur in both texts, "of the" only in
        // f1.txt.
        QCOMPARE(gui_test::columnTexts(viewer, "Range").mid(0, 3), QStringList({"2", "2", "1"}));
        // There are 11 different pairs: three that occur three times and eight that occur once.
        QCOMPARE(viewer->countLabel(0)->text(), QStringLiteral("11/11"));
        // Counts occurrences: 15 words give 14 pairs and 4 words give 3, so 17 in all, which is
        // also 3 * 3 + 8.
        QCOMPARE(viewer->countLabel(1)->text(), QStringLiteral("17/17"));
        QCOMPARE(viewer->table()->item(0, 0)->data(Qt::UserRole).toList(), QVariantList({"in front", qint64(1)}));
        QVERIFY(tool->has_datatables());

        window->resize(1100, 700);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // A screenshot is saved only when the environment variable names a folder.
        if (const QString shots = qEnvironmentVariable("LEXORIA_SCREENSHOT_DIR"); !shots.isEmpty())
            QVERIFY(window->grab().save(QDir(shots).filePath(QStringLiteral("ngram_tab.png"))));

        // A double-click on a Freq cell does nothing; one on an n-gram searches it in KWIC.
        gui_test::doubleClickCell(viewer->table(), 0, 2);
        // The N-Gram tab is still current, so the click on the frequency caused no jump.
        QCOMPARE(window->currentTool(), static_cast<Tool *>(tool));
        Kwic *kwic = gui_test::searchInKwicByDoubleClick(*window, viewer->table(), 0, 0);
        QVERIFY(kwic);
        QCOMPARE(kwic->controller()->comboBoxSearchTerm->currentText(), QStringLiteral("in front"));
        // One KWIC line for each of the three occurrences counted in the Freq column.
        QCOMPARE(kwic->viewer()->lineNumbers().size(), 3);
        QCOMPARE(gui_test::takeMessageBoxes(), QStringList());
    }

    void sizeAndOpenSlotLimitsSortOptionsAndColumns()
    {
        Ngram tool;
        prepare(tool, 4, 2);
        // The spin box writes its value through to the settings store.
        QCOMPARE(settings_store().ngram.controllers.spinBoxOpenSlotSize, 2);
        // Each open slot adds two sort entries, its type-token ratio and its entropy, so two slots
        // add four.
        QCOMPARE(comboItems(tool.comboBoxNgramSortBy),
                 QStringList({"Type", "TypeEnd", "Frequency", "Range", "S1_ttratio", "S1_entropy", "S2_ttratio",
                              "S2_entropy"}));
        QCOMPARE(tool.comboBoxNgramSortBy->currentText(), QStringLiteral("Frequency"));
        QVERIFY(search(tool));
        QCOMPARE(tool.get_headers(), QStringList({"Type", "Rank", "Freq", "Range", "NormFreq", "NormRange", "S1_TT",
                                                  "S1_Ent", "S2_TT", "S2_Ent"}));
        // Size 3 leaves room for one open slot, size 2 for none.
        tool.spinBoxNgramSize->setValue(3);
        // Across these checks the limit is the size less two: 4 allows 2, 3 allows 1 and 2 allows
        // 0. Lowering the size pulls the current value down with it.
        QCOMPARE(tool.spinBoxOpenSlotSize->value(), 1);
        tool.spinBoxNgramSize->setValue(2);
        QCOMPARE(tool.spinBoxOpenSlotSize->value(), 0);
        // The value that the limit forced is stored too, not only shown.
        QCOMPARE(settings_store().ngram.controllers.spinBoxOpenSlotSize, 0);
        QCOMPARE(comboItems(tool.comboBoxNgramSortBy), QStringList({"Type", "TypeEnd", "Frequency", "Range"}));
        tool.spinBoxOpenSlotSize->setValue(1);
        // At size 2 the attempt to set 1 stays without effect.
        QCOMPARE(tool.spinBoxOpenSlotSize->value(), 0);
    }

    void openSlotsAndTheOpenSlotViewer()
    {
        Ngram tool;
        prepare(tool, 3, 1, QStringLiteral("in"));
        QVERIFY(search(tool));
        NgramViewer *viewer = tool.viewer();
        // "in front of" (three times) and "in spite of" (once) differ only in the middle word, so
        // they merge into one row with frequency 4.
        QCOMPARE(gui_test::columnTexts(viewer, "Type"), QStringList({"in + of"}));
        QCOMPARE(gui_test::columnTexts(viewer, "Freq"), QStringList({"4"}));
        // Two different forms in four occurrences: 2 / 4 = 0.5.
        QCOMPARE(gui_test::columnTexts(viewer, "S1_TT"), QStringList({"0.5"}));
        // Entropy in bits of the shares 3/4 and 1/4: 0.75 * 0.415 + 0.25 * 2 = 0.811.
        QCOMPARE(gui_test::columnTexts(viewer, "S1_Ent"), QStringList({"0.811"}));

        tool.resize(900, 500);
        tool.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tool));
        // A plain double-click searches the n-gram, "+" and all; with Shift the forms of slot 1, most frequent first.
        QSignalSpy jumps(&tool, &Tool::signalJumpToKwic);
        gui_test::doubleClickCell(viewer->table(), 0, 0);
        QCOMPARE(jumps.count(), 1);
        QCOMPARE(jumps[0][0].toString(), QStringLiteral("in + of"));
        QString entry;
        QList<QStringList> rows;
        QStringList headers;
        // Queued before the double-click because the dialog is modal and holds up the code after
        // it. The timer fires inside the dialog's event loop, copies the texts into local
        // variables and accepts the dialog, which lets the click return.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<OpenSlotViewerDialog *>(QApplication::activeModalWidget());
            // If no such dialog is active, the local variables stay empty and the comparisons
            // below fail.
            if (!dialog)
                return;
            entry = dialog->labelEntry->text();
            QTableWidget *t = dialog->tableWidgetSlots;
            for (int c = 0; c < t->columnCount(); ++c)
                headers << t->horizontalHeaderItem(c)->text();
            for (int r = 0; r < t->rowCount(); ++r)
                rows << QStringList({t->item(r, 0)->text(), t->item(r, 1)->text()});
            if (const QString shots = qEnvironmentVariable("LEXORIA_SCREENSHOT_DIR"); !shots.isEmpty())
                dialog->grab().save(QDir(shots).filePath(QStringLiteral("open_slot_viewer.png")));
            dialog->accept();
        });
        gui_test::doubleClickCell(viewer->table(), 0, 0, Qt::ShiftModifier);
        // Still the one jump of the plain double-click: with Shift, no KWIC search is asked for.
        QCOMPARE(jumps.count(), 1);
        QCOMPARE(entry, QStringLiteral("in + of"));
        QCOMPARE(headers, QStringList({"S1", "S1 freq"}));
        QCOMPARE(rows, QList<QStringList>({{"front", "3"}, {"spite", "1"}}));
        // Parses "form(count)" entries and sorts them by falling count. Equal counts keep their
        // order, so b stays before c.
        QCOMPARE(OpenSlotViewerDialog::forms("a(1); b(5); c(5)"),
                 (QList<QPair<QString, qint64>>{{"b", 5}, {"c", 5}, {"a", 1}}));
        // Only the last pair of parentheses is the count, so a form may itself be "(3)", and a
        // semicolon can be a form as well as a separator.
        QCOMPARE(OpenSlotViewerDialog::forms("(3)(2); ;(1)"), (QList<QPair<QString, qint64>>{{"(3)", 2}, {";", 1}}));
    }

    // Pages of 10; a new "Sort by" entry runs the search again on the stored statistics.
    void pagesAndSortsAgainFromTheCache()
    {
        Ngram tool;
        prepare(tool, 2);
        tool.viewer()->pagination()->comboBoxPageSize->setCurrentText(QStringLiteral("10 hits"));
        QVERIFY(search(tool));
        PaginationController *pages = tool.viewer()->pagination();
        // The 11 different pairs fill one page of 10 and leave one for the second page.
        QCOMPARE(pages->labelPosition->text(), QStringLiteral("1 to 10 of 11 hits"));
        QTest::mouseClick(pages->pushButtonNext, Qt::LeftButton);
        QCOMPARE(pages->labelPosition->text(), QStringLiteral("11 to 11 of 11 hits"));

        // Created after the first search, so it records only the messages of the second run.
        QSignalSpy statuses(&tool, &Tool::signalStatus);
        tool.comboBoxNgramSortBy->setCurrentText(QStringLiteral("Type"));
        // Choosing the entry starts the search without the Start button. isSearching() alone might
        // still be false before the run begins, so the wait also asks for more than one status
        // message.
        QVERIFY(QTest::qWaitFor([&] { return !tool.isSearching() && statuses.count() > 1; }, 30000));
        QVERIFY(statuses.contains(QVariantList{NgramTexts::kUsingStatsCache}));
        // Sorted by type the order is alphabetical, no longer by frequency.
        QCOMPARE(gui_test::columnTexts(tool.viewer(), "Type").mid(0, 3),
                 QStringList({"front of", "house in", "in front"}));
    }

    void filterWordsTestTheFixedSlots()
    {
        Ngram tool;
        prepare(tool, 2);
        // A reference into the shared store, so the changes below count for the tool without being
        // handed to it.
        FiltersSettings &filters = settings_store().global.filters;
        filters.groupBoxUseFilterWords = true;
        filters.radioButtonUseFilterWords = true;
        filters.filterWords = {"spite"};
        QVERIFY(search(tool));
        QCOMPARE(gui_test::columnTexts(tool.viewer(), "Type"), QStringList({"in spite", "spite of"}));
        // The store does not link the two choices as radio buttons would, so one is switched off
        // by hand before the other is switched on.
        filters.radioButtonUseFilterWords = false;
        filters.radioButtonHideFilterWords = true;
        filters.filterWords = {"of"};
        // Applies the changed filter to the results already found, without a new search. Four of
        // the 11 pairs contain "of" (front of, of the, spite of, of us), which leaves seven.
        tool.viewer()->updateResultsWindow();
        QCOMPARE(gui_test::columnTexts(tool.viewer(), "Type"),
                 QStringList({"in front", "the house", "house in", "in spite", "the rain", "rain in", "the car"}));
    }

    // A pattern the search cannot use shows its warning, not "No hits found!".
    void regressionTheQueryWarningIsShown()
    {
        NgramUnderTest tool;
        prepare(tool, 3, 0, QStringLiteral("in the * of"));
        tool.findHits();
        // The query has four parts but the size is 3. The warning is given within findHits()
        // itself, so there is nothing to wait for.
        QCOMPARE(tool.warnings, QStringList({NgramTexts::kSizeWarning}));
        QCOMPARE(tool.currentSize(), std::optional<int>(3));
        // A lone opening parenthesis is not a valid regular expression, so the query fails once
        // the Regex box is ticked.
        tool.controller()->comboBoxSearchTerm->setEditText(QStringLiteral("("));
        tool.controller()->checkBoxRegex->click();
        QVERIFY(search(tool));
        // Exactly one more warning than before, so the failed query did not also report that there
        // were no hits.
        QCOMPARE(tool.warnings.size(), 2);
        QVERIFY(
            tool.warnings[1].startsWith("Error creating the database entries. Check that your search query is "
                                        "valid. The error is shown below:\n"));
        // A second click turns the Regex box off again, so that the next term is searched as plain
        // text.
        tool.controller()->checkBoxRegex->click();
        // "zebra" is in neither text, so this valid query finds nothing.
        tool.controller()->comboBoxSearchTerm->setEditText(QStringLiteral("zebra"));
        QVERIFY(search(tool));
        QCOMPARE(tool.warnings.last(), QStringLiteral("No hits found!"));
    }

    void dataTablesOfTheSizeSearched()
    {
        Ngram tool;
        prepare(tool, 3);
        QVERIFY(search(tool));
        QTemporaryDir dir;
        const QString zip = dir.filePath("N-Gram_results.zip");
        QVERIFY(tool.save_datatables(zip));
        QFile f(zip);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The checks look at the raw bytes of the archive. Entry names are plain text in a zip
        // file, while the CSV header can be found only where the data is stored uncompressed.
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.contains("corpus_info.csv"));
        QVERIFY(bytes.contains("ngram_3_stats_info.csv"));
        QVERIFY(bytes.contains("ngram_3_stats.csv"));
        // Size 3 gives three slots, S0 to S2, each with a type and a type id column. The line ends
        // with CR LF.
        QVERIFY(bytes.contains("freq,range,S0_type,S0_type_id,S1_type,S1_type_id,S2_type,S2_type_id\r\n"));
    }

    void settingsPageEditsThePreferences()
    {
        // The list types are put into the preferences before the page is built on them.
        settings_store().ngram.preferences.comboBoxListTypes = {"type", "type+pos"};
        settings_store().ngram.preferences.comboBoxListType = QStringLiteral("type");
        NgramSettingsViewer page(settings_store().ngram.preferences);
        QSignalSpy applied(&page, &NgramSettingsViewer::updateSettings);
        page.setupInterface();
        QCOMPARE(page.windowTitle(), QStringLiteral("N-gram Settings"));
        if (const QString shots = qEnvironmentVariable("LEXORIA_SCREENSHOT_DIR"); !shots.isEmpty())
            QVERIFY(page.grab().save(QDir(shots).filePath(QStringLiteral("ngram_settings.png"))));
        page.checkBoxOnlyTrueNgrams->click();
        page.checkBoxShowNormValues->click();
        // The clicks reach the store at once, before Apply is pressed.
        QVERIFY(settings_store().ngram.preferences.checkBoxOnlyTrueNgrams);
        QVERIFY(settings_store().ngram.preferences.checkBoxShowNormValues);
        page.pushButtonReset->click();
        QVERIFY(!settings_store().ngram.preferences.checkBoxOnlyTrueNgrams);
        page.pushButtonApply->click();
        // Apply alone sends the signal; the two clicks and Reset before it sent none.
        QCOMPARE(applied.count(), 1);
        QCOMPARE(applied[0][0].toString(), QStringLiteral("ngram"));
    }
};

QTEST_MAIN(TestNgramTool)
#include "test_ngram_tool.moc"
