// The advanced search in the main window offscreen: the dialog of every searching tool, its shared state, the
// flows of the search bar, and a search from the dialog against lexoria-cli with the same options.
#include "../support/cli_run.h"
#include "advanced_search/dialog_advanced_search.h"
#include "creator/corpus_creator_engine.h"
#include "db/database.h"
#include "gui_test_support.h"
#include "settings/adv_settings.h"
#include "settings/settings_store.h"
#include "shell/main_window.h"
#include "tools/search_controller.h"
#include "tools/search_tool.h"
#include "widgets/list_widget_drag_drop_terms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

namespace {

const QStringList kFullDialog{"KWIC", "Plot", "File View", "Cluster", "Collocate", "Word", "Keyword"};
const QString kSmith = QStringLiteral(R"(["authors", "author = 'Smith'", "doc_id"])");

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

} // namespace

class TestAdvancedSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        gui_test::useResourceFolder(m_resources);
        const QDir dir(m_resources.path());
        const QStringList texts = {writeFile(dir.filePath("a.txt"), "the cat sat on the mat"),
                                   writeFile(dir.filePath("b.txt"), "a dog and a cat ran"),
                                   writeFile(dir.filePath("c.txt"), "cat food for the dog")};
        CorpusCreatorParams p = CorpusCreatorParams::corpusManager(
            CorpusManagerInfo::forCorpus("adv", kSimpleWordIndexer), texts, dir.filePath("corpora/user"));
        p.metadata_files << writeFile(dir.filePath("authors.tsv"),
                                      "doc_id\tauthor\tyear\n0\tSmith\t1999\n1\tJones\t2005\n2\tSmith\t2010\n");
        Progress progress;
        auto report = run_corpus_creator(p, progress);
        QVERIFY2(report, qPrintable(report.errorText()));
        m_corpus = report->db_path;
        // The CLI searches a copy, so that it cannot reuse the tables the tool writes.
        m_copy = dir.filePath("copy.db");
        QVERIFY(QFile::copy(m_corpus, m_copy));

        m_window = gui_test::startMainWindowOn(m_corpus);
        QVERIFY(m_window);
    }

    void cleanupTestCase()
    {
        for (Tool *t : m_window->tools()) {
            if (auto *s = qobject_cast<SearchTool *>(t))
                QTRY_VERIFY(!s->isSearching());
        }
        delete m_window;
    }

    void cleanup()
    {
        // Adv Search off everywhere, the shared group back at its defaults, no dialog left open.
        for (const QString &label : kFullDialog + QStringList{"N-Gram"}) {
            if (DialogAdvancedSearch *d = controller(label)->advancedSearchDialog(); d->isVisible())
                d->reject();
        }
        if (controller("KWIC")->checkBoxAdvSearch->isChecked())
            controller("KWIC")->checkBoxAdvSearch->click();
        adv_settings().resetToDefaults();
        (void)gui_test::takeMessageBoxes();
    }

    // Ticking Adv Search opens the tool's own dialog: modal, titled, the full one with its three groups in seven
    // tools, the list-only one in N-Gram; Apply closes it with signalClosed.
    void theDialogOpensFromEveryToolThatOffersIt()
    {
        for (const QString &label : kFullDialog + QStringList{"N-Gram"}) {
            select(label);
            SearchController *bar = controller(label);
            QSignalSpy opened(bar, &SearchController::signalOpenAdvancedSearch);
            bar->checkBoxAdvSearch->click();
            QCOMPARE(opened.size(), 1);
            DialogAdvancedSearch *dialog = bar->advancedSearchDialog();
            QVERIFY2(dialog->isVisible(), qPrintable(label));
            QVERIFY(dialog->isModal());
            QCOMPARE(dialog->size(), QSize(600, 600));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Lexoria - Advanced Search"));
            const bool full = label != QLatin1String("N-Gram");
            QCOMPARE(dialog->variant(),
                     full ? DialogAdvancedSearch::Variant::Full : DialogAdvancedSearch::Variant::ListOnly);
            QCOMPARE(dialog->groupBoxContextSearch != nullptr, full);
            QCOMPARE(dialog->groupBoxSQLSearch != nullptr, full);
            QVERIFY(dialog->pushButtonAddSearchItem->isDefault());
            if (full) {
                QVERIFY(dialog->checkBoxContextWords->isChecked());
                QVERIFY(!dialog->checkBoxContextWords->isEnabled());
            }
            // Only the tool whose box was ticked opens a dialog.
            for (const QString &other : kFullDialog)
                if (other != label)
                    QVERIFY(!controller(other)->advancedSearchDialog()->isVisible());
            QSignalSpy closed(dialog, &DialogAdvancedSearch::signalClosed);
            dialog->pushButtonApply->click();
            QCOMPARE(closed.size(), 1);
            QVERIFY(!dialog->isVisible());
            bar->checkBoxAdvSearch->click(); // off again, in every tool
            QVERIFY(!controller("KWIC")->checkBoxAdvSearch->isChecked());
        }
    }

    // The lists typed in one tool's dialog are every tool's: they survive closing the dialog and a tab change;
    // the list search disables every search box while Adv Search is on, and the tip tells what is in force.
    void itsStateSurvivesATabChangeAndShowsOnTheSearchBar()
    {
        select("KWIC");
        SearchController *kwic = controller("KWIC");
        kwic->checkBoxAdvSearch->click();
        DialogAdvancedSearch *dialog = kwic->advancedSearchDialog();
        dialog->groupBoxListSearch->setChecked(true);
        Q_EMIT dialog->groupBoxListSearch->clicked(true);
        for (const char *term : {"dog", "  cat  ", "dog", ""}) {
            dialog->lineEditAddSearchItem->setText(QString::fromLatin1(term));
            dialog->pushButtonAddSearchItem->click();
        }
        QCOMPARE(dialog->listWidgetSearchTerms->getTerms(), QStringList({"cat", "dog"}));
        dialog->lineEditAddContextItem->setText("ran");
        QTest::keyClick(dialog->lineEditAddContextItem, Qt::Key_Return);
        QCOMPARE(dialog->listWidgetContextTerms->getTerms(), QStringList({"ran"}));
        QCOMPARE(dialog->listWidgetSearchTerms->getTerms(), QStringList({"cat", "dog"})); // Enter served its own list
        dialog->groupBoxContextSearch->setChecked(true);
        Q_EMIT dialog->groupBoxContextSearch->clicked(true);
        dialog->spinBoxSpanFrom->setValue(2);
        dialog->radioButtonNotInContext->click();
        dialog->pushButtonApply->click();
        QCOMPARE(adv_settings().listWidgetSearchTerms, QStringList({"cat", "dog"}));
        QCOMPARE(adv_settings().spinBoxSpanFrom, 2);
        QVERIFY(adv_settings().radioButtonNotInContext);

        for (const QString &label : kFullDialog)
            QVERIFY2(!controller(label)->comboBoxSearchTerm->isEnabled(), qPrintable(label));
        QCOMPARE(kwic->comboBoxSearchTerm->lineEdit()->placeholderText(),
                 QStringLiteral("Searching the advanced search list: cat, dog"));
        QCOMPARE(kwic->checkBoxAdvSearch->toolTip(),
                 QStringLiteral("Advanced search: the search query list (2 queries); the context search (1 term, "
                                "not in context, 2L to 5R, OR)."));

        select("Word");
        SearchController *word = controller("Word");
        QVERIFY(word->checkBoxAdvSearch->isChecked());
        word->checkBoxAdvSearch->click(); // off
        QVERIFY(word->comboBoxSearchTerm->isEnabled());
        word->checkBoxAdvSearch->click(); // on: its own dialog, with the lists typed in KWIC's
        DialogAdvancedSearch *wordDialog = word->advancedSearchDialog();
        QVERIFY(wordDialog != dialog);
        QVERIFY(wordDialog->isVisible());
        QCOMPARE(wordDialog->listWidgetSearchTerms->getTerms(), QStringList({"cat", "dog"}));
        QCOMPARE(wordDialog->listWidgetContextTerms->getTerms(), QStringList({"ran"}));
        QVERIFY(wordDialog->groupBoxContextSearch->isChecked());
        QCOMPARE(wordDialog->spinBoxSpanFrom->value(), 2);
        QVERIFY(wordDialog->radioButtonNotInContext->isChecked());
        wordDialog->pushButtonApply->click();
    }

    // Apply with list search on gives the tool the dialog's Words, Case and Regex, and the other tools with it.
    void applyingTheListSearchCarriesWordsCaseAndRegexToTheTools()
    {
        select("Plot");
        SearchController *plot = controller("Plot");
        QVERIFY(!plot->checkBoxCase->isChecked());
        plot->checkBoxAdvSearch->click();
        DialogAdvancedSearch *dialog = plot->advancedSearchDialog();
        dialog->groupBoxListSearch->setChecked(true);
        Q_EMIT dialog->groupBoxListSearch->clicked(true);
        dialog->checkBoxCase->click();
        dialog->pushButtonApply->click();
        QVERIFY(!dialog->isVisible()); // the re-emitted Adv Search click opens no second time
        for (const QString &label : kFullDialog)
            QVERIFY2(controller(label)->checkBoxCase->isChecked(), qPrintable(label));
        QVERIFY(settings_store().global.controllers.checkBoxCase);
        // Without list search the tool keeps its own options.
        plot->checkBoxAdvSearch->click();
        plot->checkBoxAdvSearch->click();
        dialog->groupBoxListSearch->setChecked(false);
        Q_EMIT dialog->groupBoxListSearch->clicked(false);
        dialog->checkBoxCase->click(); // off in the dialog only
        dialog->pushButtonApply->click();
        QVERIFY(plot->checkBoxCase->isChecked());
        plot->checkBoxCase->click();
        QVERIFY(!controller("KWIC")->checkBoxCase->isChecked());
    }

    // A KWIC search run from the dialog's lists gives the lines lexoria-cli gives with the same options.
    void aSearchFromTheDialogGivesTheLinesOfTheCli()
    {
        select("KWIC");
        auto *kwic = qobject_cast<SearchTool *>(m_window->tool("KWIC"));
        SearchController *bar = kwic->controller();
        bar->comboBoxSearchTerm->setEditText("zebra"); // replaced by the list
        bar->checkBoxAdvSearch->click();
        DialogAdvancedSearch *dialog = bar->advancedSearchDialog();
        dialog->listWidgetSearchTerms->addTerms({"cat", "ca?", "the cat"});
        dialog->listWidgetContextTerms->addTerms({"ran"});
        dialog->listWidgetSearchSQL->addTerms({kSmith});
        for (QGroupBox *group :
             {dialog->groupBoxListSearch, dialog->groupBoxContextSearch, dialog->groupBoxSQLSearch}) {
            group->setChecked(true);
            Q_EMIT group->clicked(true);
        }
        dialog->spinBoxSpanFrom->setValue(2);
        dialog->spinBoxSpanTo->setValue(2);
        dialog->radioButtonNotInContext->click();
        dialog->pushButtonApply->click();

        QSignalSpy shown(kwic, &SearchTool::signalResultShown);
        bar->pushButtonStart->click();
        QVERIFY(shown.wait(20000));
        QTRY_VERIFY(!kwic->isSearching());
        const QStringList gui = kwicPositions(m_corpus);
        QCOMPARE(gui, QStringList({"0\t1", "0\t2", "2\t1"}));

        const QString terms = writeFile(QDir(m_resources.path()).filePath("terms.txt"), "cat\nca?\nthe cat\n");
        const int context = settings_store().kwic.controllers.spinBoxContextSize;
        const CliRun cli = runCli({"kwic", m_copy, "--terms", terms, "--context-exclude", "ran", "--context-span",
                                   "2,2", "--meta", kSmith, "--context", QString::number(context)});
        QCOMPARE(cli.code, 0);
        QStringList cliLines = cli.out.split('\n', Qt::SkipEmptyParts);
        cliLines.removeFirst();
        QStringList cliPositions;
        for (const QString &line : cliLines)
            cliPositions << line.section('\t', 0, 0) + '\t' + line.section('\t', 2, 2);
        cliPositions.sort();
        QCOMPARE(cliPositions, gui);
        // Both wrote the same parameter row: the second search's records are the same as the first's.
        QCOMPARE(infoRow(m_copy), infoRow(m_corpus));
    }

    // A jump to KWIC searches its word even while the list replaces the search box; the conditions apply.
    void aJumpToKwicSearchesItsWordUnderTheConditions()
    {
        select("Word");
        SearchController *word = controller("Word");
        word->checkBoxAdvSearch->click();
        DialogAdvancedSearch *dialog = word->advancedSearchDialog();
        dialog->listWidgetSearchTerms->addTerms({"mat"});
        dialog->listWidgetSearchSQL->addTerms({kSmith});
        for (QGroupBox *group : {dialog->groupBoxListSearch, dialog->groupBoxSQLSearch}) {
            group->setChecked(true);
            Q_EMIT group->clicked(true);
        }
        dialog->pushButtonApply->click();
        auto *kwic = qobject_cast<SearchTool *>(m_window->tool("KWIC"));
        QSignalSpy shown(kwic, &SearchTool::signalResultShown);
        Q_EMIT m_window->tool("Word")->signalJumpToKwic(QStringLiteral("dog"));
        QVERIFY(shown.wait(20000));
        QTRY_VERIFY(!kwic->isSearching());
        QCOMPARE(kwicPositions(m_corpus), QStringList({"2\t5"}));
    }

    // LEXORIA_SCREENSHOT_DIR=folder saves the full dialog, the list-only one and the KWIC bar with its tip
    // (run under xvfb-run with QT_QPA_PLATFORM=xcb).
    void screenshots()
    {
        const QString out = qEnvironmentVariable("LEXORIA_SCREENSHOT_DIR");
        if (out.isEmpty())
            QSKIP("LEXORIA_SCREENSHOT_DIR is not set");
        adv_settings().listWidgetSearchTerms = {"cat", "ca?", "the cat"};
        adv_settings().listWidgetContextTerms = {"ran"};
        adv_settings().listWidgetSearchSQL = {kSmith};
        adv_settings().groupBoxListSearch = adv_settings().groupBoxContextSearch = true;
        adv_settings().groupBoxSQLSearch = true;
        for (const char *label : {"KWIC", "N-Gram"}) {
            select(label);
            SearchController *bar = controller(label);
            bar->checkBoxAdvSearch->click();
            DialogAdvancedSearch *dialog = bar->advancedSearchDialog();
            QTest::qWait(300);
            dialog->grab().save(QDir(out).filePath(QStringLiteral("adv_search_%1.png").arg(label)));
            dialog->pushButtonApply->click();
            if (QString(label) == QLatin1String("KWIC")) {
                QTest::qWait(100);
                m_window->grab().save(QDir(out).filePath("adv_search_bar.png"));
            }
            bar->checkBoxAdvSearch->click();
        }
    }

private:
    void select(const QString &label)
    {
        m_window->tabWidgetTools()->setCurrentWidget(m_window->tool(label));
        QCoreApplication::processEvents();
    }
    SearchController *controller(const QString &label) const
    {
        return qobject_cast<SearchTool *>(m_window->tool(label))->controller();
    }
    static QStringList kwicPositions(const QString &db)
    {
        QStringList out;
        auto d = Database::open(db, OpenMode::ReadOnly);
        auto stmt = d->prepare("SELECT doc_id, doc_token_id FROM kwic");
        while (stmt && stmt->step())
            out << stmt->columnText(0) + '\t' + stmt->columnText(1);
        out.sort();
        return out;
    }
    static QStringList infoRow(const QString &db)
    {
        QStringList out;
        auto d = Database::open(db, OpenMode::ReadOnly);
        auto stmt = d->prepare("SELECT * FROM kwic_info");
        while (stmt && stmt->step())
            for (int c = 0; c < stmt->columnCount(); ++c)
                out << stmt->columnName(c) + '=' + stmt->columnText(c);
        return out;
    }

    QTemporaryDir m_resources;
    QString m_corpus;
    QString m_copy;
    MainWindow *m_window = nullptr;
};

QTEST_MAIN(TestAdvancedSearch)
#include "test_advanced_search.moc"
