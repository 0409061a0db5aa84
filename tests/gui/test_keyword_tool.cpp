// The Keyword tab offscreen: a target and a reference from the main window, the rows and columns of a search,
// the guards, the search controls of a word-list target, the restart on a new sort order, the settings page and
// the double-click jump to KWIC on the target.
#include "../support/kwic_fixture.h"
#include "db/database.h"
#include "gui_test_support.h"
#include "settings/settings_store.h"
#include "shell/main_window.h"
#include "tools/keyword/keywordlist.h"
#include "tools/keyword/keywordlist_settings_viewer.h"
#include "tools/keyword/keywordlist_viewer.h"
#include "tools/kwic/kwic.h"
#include "tools/kwic/kwic_viewer.h"
#include "tools/search_controller.h"
#include "widgets/pagination_controller.h"
#include "widgets/table_widget_copy_contents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using gui_test::columnTexts;
using gui_test::search;
using gui_test::shownHeaders;

namespace {

// A word-list corpus whose stored list has this list type.
QString wordListCorpus(const QString &path, const QString &listType)
{
    // An empty path tells the caller that the corpus could not be made.
    auto db = Database::open(path, OpenMode::Create);
    if (!db)
        return {};
    // The values fit together: one type, "whale", with frequency 3 gives type count 1 and token
    // count 3. The corpus_info insert leaves out `format`, so its default "word_list" applies, and
    // that is what marks the corpus as a word list.
    const Status st = db->exec(
        ("CREATE TABLE wordlist (type TEXT NOT NULL, pos TEXT DEFAULT '', headword TEXT DEFAULT '',"
         " freq INTEGER NOT NULL, range INTEGER DEFAULT 1);"
         "INSERT INTO wordlist (type, pos, headword, freq) VALUES ('whale', 'NN', 'whale', 3);"
         "CREATE TABLE wordlist_info (search_with_case INTEGER NOT NULL, type_count INTEGER NOT NULL,"
         " token_count INTEGER NOT NULL, file_count INTEGER NOT NULL, is_imported INTEGER DEFAULT 1,"
         " list_type TEXT DEFAULT 'type');"
         "INSERT INTO wordlist_info VALUES (0, 1, 3, 1, 1, '"
         + listType.toStdString()
         + "');"
           "CREATE TABLE corpus_info (type_count INTEGER NOT NULL, token_count INTEGER NOT NULL,"
           " format TEXT DEFAULT 'word_list', file_count INTEGER DEFAULT 1, indexer_type TEXT);"
           "INSERT INTO corpus_info (type_count, token_count, indexer_type) VALUES (1, 3, 'type_pos_headword');"));
    return st ? path : QString();
}

} // namespace

// The corpora are built once and shared by the tests, which only read them. The settings store is
// global and the tests do change it, so init() resets it before each one.
class TestKeywordTool : public QObject {
    Q_OBJECT

    QTemporaryDir m_resources;
    // Paths of the databases, filled by initTestCase(). The files lie in m_resources and are
    // deleted with it.
    QString m_target;
    QString m_reference;
    // Word-list corpora whose stored lists differ in type, so that the two cannot be compared with
    // each other.
    QString m_posList;
    QString m_headwordList;

private Q_SLOTS:
    void initTestCase()
    {
        gui_test::useResourceFolder(m_resources);
        // Target: 14 tokens in 2 files, whale 4 times in both; reference: 13 tokens in 2 files, no whale.
        m_target = kwic_fixture::buildCorpus(
            m_resources.path(), "target",
            {{"t1.txt", "the whale and the sea the whale swam whale"}, {"t2.txt", "the ship and the whale"}});
        // "the" occurs 5 times and "and" twice in both corpora. The target is one token longer (14
        // against 13), so their share there is slightly smaller and neither is a positive keyword.
        m_reference = kwic_fixture::buildCorpus(
            m_resources.path(), "reference",
            {{"r1.txt", "the cat and the dog the cat sat"}, {"r2.txt", "the dog and the bird"}});
        // A failure in initTestCase() makes Qt Test skip the tests, so none of them runs on an
        // empty path.
        QVERIFY(!m_target.isEmpty() && !m_reference.isEmpty());
        m_posList = wordListCorpus(m_resources.filePath("pos.db"), "pos");
        m_headwordList = wordListCorpus(m_resources.filePath("headword.db"), "headword");
        QVERIFY(!m_posList.isEmpty() && !m_headwordList.isEmpty());
    }

    void init()
    {
        settings_store().resetToDefaults();
        // This has to follow the reset, which would overwrite it. The corpora are tiny, and a
        // significance threshold could hide words that occur once.
        settings_store().keyword.preferences.comboBoxProbStatThreshold = QStringLiteral("All values");
    }

    // The reference from the main window, a search, its rows and columns, and the jump to KWIC on the target.
    void searchShowsTheKeywordsAndJumpsToKwic()
    {
        std::unique_ptr<MainWindow> window(gui_test::startMainWindowOn(m_target));
        QVERIFY(window);
        // The main window passes the reference on to the Keyword tool, as the path check below
        // confirms.
        window->update_ref_corpus(m_reference);
        auto *tool = qobject_cast<Keywordlist *>(window->tool(QStringLiteral("Keyword")));
        QVERIFY(tool);
        QCOMPARE(tool->refCorpusPath(), m_reference);
        // "type" is the one list type offered for this pair of corpora.
        QCOMPARE(settings_store().keyword.preferences.comboBoxListTypes, QStringList({"type"}));
        window->tabWidgetTools()->setCurrentWidget(tool);

        // The spy is attached before the search, so that it catches the signal of this first
        // result.
        QSignalSpy shown(tool, &SearchTool::signalResultShown);
        QVERIFY(search(*tool));
        QCOMPARE(shown.count(), 1);
        KeywordlistViewer *viewer = tool->viewer();
        // get_headers() gives the complete set of columns; the next check covers those visible
        // under the default settings.
        QCOMPARE(tool->get_headers(), KeywordlistViewer::headers());
        QCOMPARE(shownHeaders(viewer), QStringList({"Type", "Rank", "Freq_Tar", "Freq_Ref", "Range_Tar", "Range_Ref",
                                                    "Keyness (Likelihood)", "Keyness (Effect)"}));
        // The positive keywords: whale (4 against 0) first, then the three forms seen once in the target only.
        QCOMPARE(columnTexts(viewer, "Type").first(), QStringLiteral("whale"));
        // sea, ship and swam have the same counts, so their order among themselves is not part of
        // the check; they are sorted before comparing.
        QStringList others = columnTexts(viewer, "Type").mid(1);
        others.sort();
        QCOMPARE(others, QStringList({"sea", "ship", "swam"}));
        // Equal keywords share a rank: one word at 1, then three at 2.
        QCOMPARE(columnTexts(viewer, "Rank"), QStringList({"1", "2", "2", "2"}));
        QCOMPARE(columnTexts(viewer, "Freq_Tar").first(), QStringLiteral("4"));
        QCOMPARE(columnTexts(viewer, "Freq_Ref").first(), QStringLiteral("0"));
        // Range counts files, and whale is in both target files.
        QCOMPARE(columnTexts(viewer, "Range_Tar").first(), QStringLiteral("2"));
        // The value itself is left open; what matters here is a number with three decimals.
        QVERIFY(
            columnTexts(viewer, "Keyness (Likelihood)").first().contains(QRegularExpression("^[0-9]+\\.[0-9]{3}$")));
        // Four keywords out of the target's six types; "the" and "and" are the two left out.
        QCOMPARE(viewer->labelTypes->text(), QStringLiteral("4/6"));
        // The keywords cover 4 + 1 + 1 + 1 = 7 of the 14 target tokens.
        QCOMPARE(viewer->labelTokens->text(), QStringLiteral("7/14"));
        // Number cells are right-aligned and the word column is not.
        QCOMPARE(viewer->table()->item(0, 2)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(viewer->table()->item(0, 0)->textAlignment() & Qt::AlignRight, 0);

        window->resize(1100, 700);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // A picture is saved only when the variable names a folder; an ordinary run skips this.
        if (const QString shots = qEnvironmentVariable("LEXORIA_SCREENSHOT_DIR"); !shots.isEmpty())
            QVERIFY(window->grab().save(QDir(shots).filePath(QStringLiteral("keyword_tab.png"))));

        // A double-click on a Freq cell does nothing; one on a Type cell searches that word in KWIC on the target.
        gui_test::doubleClickCell(viewer->table(), 0, 4);
        // The Keyword tab is still the current tool, so the double-click on the number did not
        // jump.
        QCOMPARE(window->currentTool(), static_cast<Tool *>(tool));
        Kwic *kwic = gui_test::searchInKwicByDoubleClick(*window, viewer->table(), 0, 0);
        QVERIFY(kwic);
        QCOMPARE(kwic->controller()->comboBoxSearchTerm->currentText(), QStringLiteral("whale"));
        QCOMPARE(kwic->corpusPath(), m_target);
        // One KWIC line for each of the 4 occurrences counted in Freq_Tar.
        QCOMPARE(kwic->viewer()->lineNumbers().size(), 4);
        // No message box came up on the way from the search to the jump.
        QCOMPARE(gui_test::takeMessageBoxes(), QStringList());
    }

    void guardsInTheirOrder()
    {
        Keywordlist tool;
        tool.setupInterface();
        // A warning is a modal box that would block the test, so findHits() runs inside a helper
        // that accepts it. value(0) yields an empty string when no box appeared, so a missing
        // warning fails the comparison instead of reading past the end.
        const auto warningOfStart = [&] {
            const QStringList boxes = gui_test::acceptModalBoxes([&] { tool.findHits(); });
            return boxes.value(0);
        };
        QCOMPARE(warningOfStart(), QStringLiteral("Warning: No target or reference corpora have been loaded. Choose "
                                                  "them using the File Menu->Corpus Manager."));
        tool.setRefCorpusPath(m_reference);
        // The format and the common list types depend on both paths, so they are worked out again
        // after each change of corpus.
        tool.set_format_and_list_types();
        QCOMPARE(warningOfStart(), QStringLiteral("Warning: No target corpus has been loaded. Choose one using the "
                                                  "File Menu->Corpus Manager."));
        tool.setTarCorpusPath(m_target);
        tool.setRefCorpusPath(QString());
        tool.set_format_and_list_types();
        QCOMPARE(settings_store().keyword.preferences.comboBoxListTypes, QStringList());
        // The common list types are empty at this point as well, so the missing reference has to
        // be checked before the comparability of the lists.
        QCOMPARE(warningOfStart(), QStringLiteral("Warning: No reference corpus has been loaded. Choose one using the "
                                                  "File Menu->Corpus Manager."));
        // Word-list corpora stored as pos and as headword: nothing in common, even after the fallback.
        tool.setTarCorpusPath(m_posList);
        tool.setRefCorpusPath(m_headwordList);
        tool.set_format_and_list_types();
        // No common type leaves the chosen list type empty, and the start then refuses to compare.
        QCOMPARE(settings_store().keyword.preferences.comboBoxListType, QString());
        QCOMPARE(warningOfStart(),
                 QStringLiteral("Warning: The target and reference corpora wordlist cannot be compared."));
        // Each guard stopped the start before a search was running.
        QVERIFY(!tool.isSearching());
    }

    void wordListTargetDisablesTheSearchControls()
    {
        Keywordlist tool;
        tool.setupInterface();
        SearchController *c = tool.controller();
        // The type deduced is an initializer_list, whose array lives as long as the variable, so
        // both loops below can go through it.
        const auto searchControls = {c->checkBoxWords, c->checkBoxCase, c->checkBoxRegex, c->checkBoxAdvSearch};
        tool.setTarCorpusPath(m_posList);
        // The reference is built from raw files, so the disabled controls follow from the format
        // of the target.
        tool.setRefCorpusPath(m_reference);
        tool.set_format_and_list_types();
        QCOMPARE(tool.tarCorpusFormat(), QStringLiteral("word_list"));
        for (QCheckBox *b : searchControls)
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(!c->comboBoxSearchTerm->isEnabled());
        // Two stored lists can be compared without a query, so starting and sorting stay
        // available.
        QVERIFY(c->pushButtonStart->isEnabled() && tool.comboBoxKeywordSortBy->isEnabled());
        // A raw-file target enables them at once.
        tool.setTarCorpusPath(m_target);
        // The same tool goes from a word list to raw files, which shows that the controls are
        // switched back on and not just set once.
        tool.set_format_and_list_types();
        for (QCheckBox *b : searchControls)
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(c->comboBoxSearchTerm->isEnabled());
    }

    void aNewSortOrderSearchesAgainWithNormalisedValues()
    {
        Keywordlist tool;
        tool.setupInterface();
        tool.setTarCorpusPath(m_target);
        tool.setRefCorpusPath(m_reference);
        tool.set_format_and_list_types();
        // The display settings are changed before the search starts, so its result is shown with
        // them.
        settings_store().keyword.preferences.checkBoxShowRawValues = false;
        settings_store().keyword.preferences.checkBoxShowNormValues = true;
        settings_store().global.statistics.spinBoxNormFreq = 1000;
        QSignalSpy shown(&tool, &SearchTool::signalResultShown);
        // The box must start on another entry: setting the text it already has would change
        // nothing and start no search.
        QCOMPARE(tool.comboBoxKeywordSortBy->currentText(), QStringLiteral("Likelihood"));
        // Nothing here calls findHits(); the change of the box alone starts the search.
        tool.comboBoxKeywordSortBy->setCurrentText(QStringLiteral("Type"));
        // Waits for the one result and also for the search to have ended, so the table is not read
        // too early.
        QVERIFY(QTest::qWaitFor([&] { return shown.count() == 1 && !tool.isSearching(); }, 30000));
        KeywordlistViewer *viewer = tool.viewer();
        QCOMPARE(columnTexts(viewer, "Type"), QStringList({"sea", "ship", "swam", "whale"}));
        // The normalised columns replace the raw ones, and the two Keyness columns are not shown
        // in this setup.
        QCOMPARE(shownHeaders(viewer),
                 QStringList({"Type", "Rank", "NormFreq_Tar", "NormFreq_Ref", "NormRange_Tar", "NormRange_Ref"}));
        // whale: 4 of 14 target tokens per thousand, none of the reference's; in 2 of 2 target files.
        QCOMPARE(columnTexts(viewer, "NormFreq_Tar").last(), QStringLiteral("285.714"));
        QCOMPARE(columnTexts(viewer, "NormFreq_Ref").last(), QStringLiteral("0.000"));
        QCOMPARE(columnTexts(viewer, "NormRange_Tar").last(), QStringLiteral("1.000"));
        // The first row is sea, found in one of the two target files: 1 / 2 = 0.500.
        QCOMPARE(columnTexts(viewer, "NormRange_Tar").first(), QStringLiteral("0.500"));
    }

    void settingsPageListsTheMeasuresAndThresholds()
    {
        // No corpora are loaded in this test, so the list types that the page offers are put into
        // the settings by hand.
        settings_store().keyword.preferences.comboBoxListTypes = {"type", "type+pos"};
        settings_store().keyword.preferences.comboBoxListType = QStringLiteral("type");
        // The page works directly on the preferences in the store, which is why the checks below
        // can read its changes there.
        KeywordlistSettingsViewer page(settings_store().keyword.preferences);
        QSignalSpy applied(&page, &KeywordlistSettingsViewer::updateSettings);
        page.setupInterface();
        QStringList groups;
        for (QGroupBox *g : page.findChildren<QGroupBox *>())
            groups << g->title();
        // The titles are compared in the order of the child objects, so moving a group on the page
        // can change this list.
        QCOMPARE(groups, QStringList({"Display Type", "Display Options", "Negative Keywords", "Likelihood Measure",
                                      "Effect Size Measure"}));
        QCOMPARE(page.comboBoxProbStat->itemText(0), QStringLiteral("Chi-Squared"));
        QCOMPARE(page.comboBoxProbStat->currentText(), QStringLiteral("Log-Likelihood (4-term)"));
        QCOMPARE(page.comboBoxProbStatThreshold->count(), 9);
        QCOMPARE(page.comboBoxEffectStat->count(), 9);
        QCOMPARE(page.comboBoxEffectStatThreshold->itemText(6), QStringLiteral("top 5000"));
        page.comboBoxEffectStat->setCurrentText(QStringLiteral("MI"));
        page.checkBoxShowNegKeywords->click();
        // A choice reaches the settings at once, before Apply is pressed.
        QCOMPARE(settings_store().keyword.preferences.comboBoxEffectStat, QStringLiteral("MI"));
        QVERIFY(settings_store().keyword.preferences.checkBoxShowNegKeywords);
        page.pushButtonReset->click();
        // Reset puts the default back into the settings at once, also without Apply.
        QCOMPARE(settings_store().keyword.preferences.comboBoxEffectStat, QStringLiteral("Dice"));
        page.pushButtonApply->click();
        // The count covers the whole test, so neither the two changes nor the reset sent this
        // signal; Apply alone does, with the name of the section.
        QCOMPARE(applied.count(), 1);
        QCOMPARE(applied[0][0].toString(), QStringLiteral("keyword"));
    }
};

// Widgets need a QApplication, which this macro creates. The include after it brings in the
// meta-object code, needed because the class is declared in a .cpp file.
QTEST_MAIN(TestKeywordTool)
#include "test_keyword_tool.moc"
