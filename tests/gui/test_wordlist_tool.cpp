// The Word tab on real corpora: columns, paging, normalised values, filter words, sort options,
// word-list corpora and the double-click jump to KWIC.
#include "creator/corpus_creator_engine.h"
#include "creator/word_list_creator.h"
#include "db/database.h"
#include "engines/wordlist/wordlist_engine.h"
#include "gui_test_support.h"
#include "settings/settings_store.h"
#include "tools/search_controller.h"
#include "tools/wordlist/wordlist.h"
#include "tools/wordlist/wordlist_settings_viewer.h"
#include "tools/wordlist/wordlist_viewer.h"
#include "widgets/pagination_controller.h"
#include "widgets/table_widget_copy_contents.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using gui_test::columnTexts;
using gui_test::search;
using gui_test::shownHeaders;

namespace {

// The Word tool with its warnings recorded instead of shown in boxes.
class WordlistUnderTest : public Wordlist {
public:
    // Recording the text keeps a modal box from stopping the run and lets a test compare both the
    // wording and the number of warnings.
    void showWarning(const QString &message) override { warnings << message; }
    QStringList warnings;
};

} // namespace

// Two corpora are built once in initTestCase and shared by the tests through their paths, while
// the settings store is global and reset before each test. A test therefore makes its own tool and
// sets the preferences it needs. The recurring order is setupInterface, setCorpusPath,
// set_format_and_list_types and then, where the sort options matter, set_sort_by_options before
// the search.
class TestWordlistTool : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Path of the database built from the two text files; empty until initTestCase has succeeded.
    QString rawCorpus;
    QString listCorpus;

private Q_SLOTS:
    // Qt Test calls this once before the tests, and a failed check here keeps them from running,
    // so they can rely on both paths being set.
    void initTestCase()
    {
        // 16 forms: w1 once ... w15 fifteen times over two files, and "The"/"the" (2 + 1).
        QStringList files;
        for (int f = 0; f < 2; ++f) {
            QString text = f == 0 ? QStringLiteral("The the ") : QStringLiteral("the ");
            for (int w = 1; w <= 15; ++w)
                for (int k = 0; k < w; ++k)
                    if ((k % 2) == f)
                        text += QStringLiteral("w%1 ").arg(QChar('a' + w - 1));
            files << dir.filePath(QStringLiteral("f%1.txt").arg(f));
            // The QFile is local to the loop body, so its destructor flushes and closes it before
            // the corpus creator reads the path.
            QFile file(files.back());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
        }
        const auto params = CorpusCreatorParams::corpusManager(
            CorpusManagerInfo::forCorpus("words", kSimpleWordIndexer), files, dir.filePath("out"));
        Progress progress;
        auto report = run_corpus_creator(params, progress);
        // A failed QVERIFY2 returns from the function, so the report is dereferenced below only
        // when it holds a result.
        QVERIFY2(report, qPrintable(report.errorText()));
        rawCorpus = report->db_path;

        // A corpus built from a word list: 1,000,000 tokens in 12 files.
        listCorpus = dir.filePath("list.db");
        auto db = Database::open(listCorpus, OpenMode::Create);
        QVERIFY(db);
        // The numbers make the expected values easy to check. With 1,000,000 tokens the frequency
        // per million equals the raw frequency, and ranges of 3 and 12 in 12 files give 0.250 and
        // 1.000. The two frequencies add up to 65, deliberately unlike the stored token count, so
        // a total taken from the rows can be told from one taken from the info tables.
        QVERIFY(db->exec(
            "CREATE TABLE wordlist (type TEXT NOT NULL, pos TEXT DEFAULT '', headword TEXT DEFAULT '',"
            " freq INTEGER NOT NULL, range INTEGER DEFAULT 1);"
            "INSERT INTO wordlist (type, freq, range) VALUES ('zeta', 25, 3), ('alpha', 40, 12);"
            "CREATE TABLE wordlist_info (search_with_case INTEGER NOT NULL, type_count INTEGER NOT NULL,"
            " token_count INTEGER NOT NULL, file_count INTEGER NOT NULL, is_imported INTEGER DEFAULT 1,"
            " list_type TEXT DEFAULT 'type');"
            "INSERT INTO wordlist_info VALUES (0, 2, 1000000, 12, 1, 'type');"
            "CREATE TABLE corpus_info (type_count INTEGER NOT NULL, token_count INTEGER NOT NULL,"
            " format TEXT DEFAULT 'word_list', file_count INTEGER DEFAULT 1, indexer_type TEXT DEFAULT 'type');"
            "INSERT INTO corpus_info (type_count, token_count, file_count) VALUES (2, 1000000, 12);"));
    }

    // Runs before each test function, so preferences and filters changed by one test do not reach
    // the next.
    void init() { settings_store().resetToDefaults(); }

    void listsFormsWithColumnsPagingAndJump()
    {
        Wordlist tool;
        tool.setupInterface();
        tool.setCorpusPath(rawCorpus);
        tool.set_format_and_list_types();
        tool.set_sort_by_options();
        // Ten rows a page split the 16 forms into a full page and one of six, which the paging
        // checks below need.
        tool.viewer()->pagination()->comboBoxPageSize->setCurrentText(QStringLiteral("10 hits"));
        QCOMPARE(settings_store().word.preferences.comboBoxListType, QStringLiteral("type"));
        QCOMPARE(tool.comboBoxWordSortBy->currentText(), QStringLiteral("Frequency"));
        // The spy has to exist before the search starts, or a signal sent during it would not be
        // counted.
        QSignalSpy shown(&tool, &SearchTool::signalResultShown);
        QVERIFY(search(tool));
        QCOMPARE(shown.count(), 1);

        WordlistViewer *viewer = tool.viewer();
        QCOMPARE(tool.get_headers(), WordlistViewer::headers());
        QCOMPARE(shownHeaders(viewer), QStringList({"Type", "Rank", "Freq", "Range"}));
        // The and the merge (Case off); 123 tokens, 16 forms.
        QCOMPARE(viewer->labelEntries->text(), QStringLiteral("16/16"));
        // The w forms give 1 + 2 + ... + 15 = 120 tokens, and "The" and "the" add 3.
        QCOMPARE(viewer->labelTotalFreq->text(), QStringLiteral("123/123"));
        QCOMPARE(viewer->pagination()->labelPosition->text(), QStringLiteral("1 to 10 of 16 hits"));
        QCOMPARE(columnTexts(viewer, "Type").mid(0, 3), QStringList({"wo", "wn", "wm"}));
        QCOMPARE(columnTexts(viewer, "Freq").mid(0, 3), QStringList({"15", "14", "13"}));
        // From w = 2 on a form has both an even and an odd k, so these three occur in both files.
        QCOMPARE(columnTexts(viewer, "Range").mid(0, 3), QStringList({"2", "2", "2"}));
        QCOMPARE(viewer->table()->item(0, 3)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
        QTest::mouseClick(viewer->pagination()->pushButtonNext, Qt::LeftButton);
        QCOMPARE(viewer->pagination()->labelPosition->text(), QStringLiteral("11 to 16 of 16 hits"));
        // w3 and the both occur 3 times: one rank, and the next rank skips.
        QCOMPARE(columnTexts(viewer, "Rank"), QStringList({"11", "12", "13", "13", "15", "16"}));

        // A double-click on a Type cell asks for KWIC with that word; one on a Freq cell does nothing.
        tool.resize(900, 600);
        tool.show();
        // The double-clicks below are aimed at cells on screen, so the window must be exposed
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&tool));
        // The picture is an extra for a person to look at: without the environment variable
        // nothing is saved and the test goes on.
        if (const QString shots = qEnvironmentVariable("LEXORIA_SCREENSHOT_DIR"); !shots.isEmpty())
            QVERIFY(tool.grab().save(QDir(shots).filePath(QStringLiteral("word_tab.png"))));
        QSignalSpy jumps(&tool, &Tool::signalJumpToKwic);
        // Cell columns count the hidden ones too: four headers are shown, yet index 4 is a valid
        // column here.
        gui_test::doubleClickCell(viewer->table(), 0, 4);
        QCOMPARE(jumps.count(), 0);
        // The second page is still shown, so row 1 is the twelfth form, "wd" with 4 occurrences,
        // and not the second of the whole list.
        gui_test::doubleClickCell(viewer->table(), 1, 0);
        QCOMPARE(jumps.count(), 1);
        QCOMPARE(jumps[0][0].toString(), columnTexts(viewer, "Type")[1]);
    }

    // A search for several words in a row gets the word list's own message, once, and an empty list.
    void severalWordsInARowGiveOneClearWarning()
    {
        WordlistUnderTest tool;
        tool.setupInterface();
        tool.setCorpusPath(rawCorpus);
        tool.set_format_and_list_types();
        tool.controller()->comboBoxSearchTerm->setEditText(QStringLiteral("the wa"));
        QVERIFY(search(tool));
        // Comparing the whole list also fails on a repeated warning, not just on a wrong text.
        QCOMPARE(tool.warnings,
                 QStringList({WordListTexts::kQueryError + "\n\n" + WordListTexts::kSeveralWords.arg("the wa")}));
        QCOMPARE(tool.viewer()->table()->rowCount(), 0);
    }

    void normalisedValuesOfAWordListCorpus()
    {
        Wordlist tool;
        tool.setupInterface();
        tool.setCorpusPath(listCorpus);
        tool.set_format_and_list_types();
        SearchController *c = tool.controller();
        // This corpus holds finished counts and no running text, so the controls that describe a
        // text search are disabled. The object name in the message tells which one failed.
        for (QWidget *w : std::initializer_list<QWidget *>{c->checkBoxWords, c->checkBoxCase, c->checkBoxRegex,
                                                           c->comboBoxSearchTerm, c->checkBoxAdvSearch})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(c->pushButtonStart->isEnabled() && tool.spinBoxWordMinFreq->isEnabled());

        settings_store().word.preferences.checkBoxShowRawValues = false;
        settings_store().word.preferences.checkBoxShowNormValues = true;
        // A term left over from another corpus must not narrow the list: both rows are still
        // expected below although neither matches it.
        settings_store().word.controllers.comboBoxSearchTerm = QStringLiteral("nothing like it");
        QSignalSpy statuses(&tool, &Tool::signalStatus);
        QVERIFY(search(tool));
        QVERIFY(statuses.contains(QVariantList{"Use Word cache"}));
        WordlistViewer *viewer = tool.viewer();
        // Rank belongs to neither group of values, so it stays when the raw columns give way to
        // the normalised ones.
        QCOMPARE(shownHeaders(viewer), QStringList({"Type", "Rank", "NormFreq", "NormRange"}));
        QCOMPARE(columnTexts(viewer, "Type"), QStringList({"alpha", "zeta"}));
        // 25 in 1,000,000 tokens per million at precision 3; a range of 3 in 12 files.
        QCOMPARE(columnTexts(viewer, "NormFreq"), QStringList({"40.000", "25.000"}));
        QCOMPARE(columnTexts(viewer, "NormRange"), QStringList({"1.000", "0.250"}));
        // The total is the stored token count, not 40 + 25 = 65 from the rows.
        QCOMPARE(viewer->labelTotalFreq->text(), QStringLiteral("1000000/1000000"));

        // A raw-file corpus enables the search controls again.
        tool.setCorpusPath(rawCorpus);
        tool.set_format_and_list_types();
        QVERIFY(c->comboBoxSearchTerm->isEnabled() && c->checkBoxWords->isEnabled());
    }

    void filterWordsKeepOrHideRowsOfAPage()
    {
        Wordlist tool;
        tool.setupInterface();
        tool.setCorpusPath(rawCorpus);
        tool.set_format_and_list_types();
        // A reference into the store, so the changes further down take effect without being
        // written back.
        FiltersSettings &filters = settings_store().global.filters;
        filters.groupBoxUseFilterWords = true;
        filters.radioButtonUseFilterWords = true;
        filters.filterWords = {"the", "wa", "wo", "absent"};
        QVERIFY(search(tool));
        WordlistViewer *viewer = tool.viewer();
        // Rows keep the frequency order of the list (15, 3, 1), not the order of the filter words,
        // and "absent" adds no row.
        QCOMPARE(columnTexts(viewer, "Type"), QStringList({"wo", "the", "wa"}));
        QCOMPARE(viewer->labelEntries->text(), QStringLiteral("16/16")); // counts of the whole list

        filters.radioButtonUseFilterWords = false;
        filters.radioButtonHideFilterWords = true;
        // Redraws from the list already found, with no second search. Of 16 forms the three that
        // occur are hidden, which leaves 13; "absent" takes nothing away.
        viewer->updateResultsWindow();
        QCOMPARE(viewer->table()->rowCount(), 13);
        QVERIFY(!columnTexts(viewer, "Type").contains("the"));
    }

    void sortOptionsFollowTheListTypeAndTheChoiceSurvives()
    {
        Wordlist tool;
        tool.setupInterface();
        // Reads the combo box afresh on each call, so one lambda serves before and after the
        // options are rebuilt.
        auto options = [&] {
            QStringList out;
            for (int i = 0; i < tool.comboBoxWordSortBy->count(); ++i)
                out << tool.comboBoxWordSortBy->itemText(i);
            return out;
        };
        settings_store().word.preferences.comboBoxListType = QStringLiteral("Type+POS");
        tool.comboBoxWordSortBy->setCurrentText(QStringLiteral("Range"));
        tool.set_sort_by_options();
        QCOMPARE(options(), QStringList({"Type", "TypeEnd", "POS", "Frequency", "Range"}));
        settings_store().word.preferences.comboBoxListType = QStringLiteral("Headword+[Type]");
        tool.set_sort_by_options();
        // The bracketed part of a list type brings no sort option of its own, so Type and TypeEnd
        // both go. Range is in the old and the new options, which is why the choice can survive.
        QCOMPARE(options(), QStringList({"Headword", "Frequency", "Range"}));
        QCOMPARE(tool.comboBoxWordSortBy->currentText(), QStringLiteral("Range"));
        QCOMPARE(settings_store().word.controllers.comboBoxWordSortBy, QStringLiteral("Range"));

        // A changed sort order re-reads the stored list (sorted by type, inverted).
        tool.setCorpusPath(rawCorpus);
        tool.set_format_and_list_types();
        settings_store().word.preferences.comboBoxListType = QStringLiteral("Type");
        tool.set_sort_by_options();
        // This first search creates the stored list that the second one is expected to reuse.
        QVERIFY(search(tool));
        tool.comboBoxWordSortBy->setCurrentText(QStringLiteral("Type"));
        QTest::mouseClick(tool.checkBoxWordInvert, Qt::LeftButton);
        // Created after the first search, so the status found below must come from the second.
        QSignalSpy statuses(&tool, &Tool::signalStatus);
        QVERIFY(search(tool));
        QVERIFY(statuses.contains(QVariantList{"Using Word list cache"}));
        // Inverted type order runs from "wo" down through "wa" to "the".
        QCOMPARE(columnTexts(tool.viewer(), "Type").first(), QStringLiteral("wo"));
        QCOMPARE(columnTexts(tool.viewer(), "Type").last(), QStringLiteral("the"));
    }

    // Loading a word-list corpus after a tagged one: the list type chosen for the tagged corpus (headword) is
    // not one the list offers, so the list's own comes instead of a column the list does not have.
    void listTypeNotOfferedByTheNextCorpusGivesWayToItsFirst()
    {
        QFile tagged(dir.filePath("tagged.txt"));
        QVERIFY(tagged.open(QIODevice::WriteOnly));
        // Each token is written as word, tag and headword joined by underscores, which is what
        // makes headword list types possible for this corpus.
        tagged.write("The_DT_the sea_NN_sea rose_VB_rise the_DT_the sea_NN_sea");
        // Closing flushes the text to disk before the creator opens the file by its name.
        tagged.close();
        Progress progress;
        auto raw = run_corpus_creator(
            CorpusCreatorParams::corpusManager(CorpusManagerInfo::forCorpus("tagged", kSimpleWordPosHeadwordIndexer),
                                               {tagged.fileName()}, dir.filePath("out")),
            progress);
        QVERIFY2(raw, qPrintable(raw.errorText()));
        QFile listFile(dir.filePath("forms.tsv"));
        QVERIFY(listFile.open(QIODevice::WriteOnly));
        // The table has no headword column, so the list made from it offers no headword type.
        listFile.write("type\tpos\tfreq\nsea\tNN\t2\nthe\tDT\t2\nrose\tVB\t1\n");
        listFile.close();
        SimpleWordListParams listParams;
        listParams.db_name = QStringLiteral("forms.db");
        listParams.save_to_path = dir.filePath("out");
        listParams.wordlist_path = listFile.fileName();
        auto list = run_simple_word_list_creator(listParams, progress);
        QVERIFY2(list, qPrintable(list.errorText()));

        Wordlist tool;
        tool.setupInterface();
        tool.setCorpusPath(raw->db_path);
        tool.set_format_and_list_types();
        tool.set_list_type(QStringLiteral("Headword"));
        tool.setCorpusPath(list->db_path);
        // Here the offered types are worked out again for the new corpus, and the Headword choice,
        // no longer among them, is replaced by the first, "type".
        tool.set_format_and_list_types();
        tool.set_sort_by_options();
        WordPreferences &prefs = settings_store().word.preferences;
        QCOMPARE(prefs.comboBoxListTypes, QStringList({"type", "type+pos", "type+[pos]", "pos"}));
        QCOMPARE(prefs.comboBoxListType, QStringLiteral("type"));
        QVERIFY(!tool.controller()->comboBoxSearchTerm->isEnabled());
        tool.set_list_type(QStringLiteral("Type+POS"));
        QVERIFY(search(tool));
        QCOMPARE(shownHeaders(tool.viewer()), QStringList({"Type", "POS", "Rank", "Freq", "Range"}));
        // Two forms share the frequency 2 and "rose" with 1 comes last; the tags in the next check
        // must follow the same row order.
        QCOMPARE(columnTexts(tool.viewer(), "Type"), QStringList({"sea", "the", "rose"}));
        QCOMPARE(columnTexts(tool.viewer(), "POS"), QStringList({"NN", "DT", "VB"}));
        // Back on the tagged corpus the chosen type+pos is offered there too and stays.
        tool.setCorpusPath(raw->db_path);
        tool.set_format_and_list_types();
        // The choice keeps the spelling passed to set_list_type, although the list corpus offered
        // it as "type+pos".
        QCOMPARE(prefs.comboBoxListType, QStringLiteral("Type+POS"));
        QVERIFY(tool.controller()->comboBoxSearchTerm->isEnabled());
    }

    void settingsPageEditsThePreferences()
    {
        // Set before setupInterface, because the page takes its list types from these preferences.
        settings_store().word.preferences.comboBoxListTypes = {"type", "type+[pos]"};
        settings_store().word.preferences.comboBoxListType = QStringLiteral("type");
        WordlistSettingsViewer page(settings_store().word.preferences);
        QSignalSpy applied(&page, &WordlistSettingsViewer::updateSettings);
        page.setupInterface();
        // The stored names are lower case while the combo box shows them capitalised, and choosing
        // one stores the shown spelling.
        QCOMPARE(page.comboBoxListType->itemText(1), QStringLiteral("Type+[POS]"));
        QCOMPARE(page.comboBoxListType->currentText(), QStringLiteral("Type"));
        page.checkBoxShowNormValues->click();
        page.comboBoxListType->setCurrentIndex(1);
        // Edits reach the store at once: both values are checked before Apply is clicked.
        QVERIFY(settings_store().word.preferences.checkBoxShowNormValues);
        QCOMPARE(settings_store().word.preferences.comboBoxListType, QStringLiteral("Type+[POS]"));
        page.pushButtonReset->click();
        QVERIFY(!settings_store().word.preferences.checkBoxShowNormValues);
        QCOMPARE(page.comboBoxListType->currentText(), QStringLiteral("Type"));
        page.pushButtonApply->click();
        // The spy has watched since before setupInterface, so a count of one also shows that the
        // edits and Reset sent no signal.
        QCOMPARE(applied.count(), 1);
        QCOMPARE(applied[0][0].toString(), QStringLiteral("word"));
    }
};

// Supplies main with a QApplication, which widgets need. The .moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestWordlistTool)
#include "test_wordlist_tool.moc"
