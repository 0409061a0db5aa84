// The shared search start of the tools: guards, worker threads, cancellation, cache status and exports.
#include "db/database.h"
#include "engines/search_run.h"
#include "engines/table_result.h"
#include "settings/settings_store.h"
#include "tools/cluster/cluster.h"
#include "tools/kwic/kwic.h"
#include "tools/search_controller.h"
#include "tools/table_tool.h"
#include "widgets/paged_table_viewer.h"
#include "widgets/pagination_controller.h"
#include "widgets/table_widget_copy_contents.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

// Counts to `limit` into its result table inside one statement, so a cancel must interrupt it.
class CountingSearch : public CachedSearch {
public:
    // The limit sets how long the search lasts: the default of 1000 is done almost at once, while
    // the cancel tests use four thousand million.
    CountingSearch(QString table, SearchRecords records, qint64 limit)
        : m_table(std::move(table)), m_records(std::move(records)), m_limit(limit)
    {
    }
    QString corpusPath() const override { return m_records.params.corpus_path; }
    bool searchWithCase() const override { return m_records.params.search_with_case; }
    QString timeLabel() const override { return QStringLiteral("Time taken (creating probe display):"); }
    QString cacheName() const override { return QStringLiteral("Probe"); }
    CacheRule cacheRule() const override
    {
        // The search term and the limit are the values that identify a stored result. They become
        // the columns of the info table, so the same term with another limit is a different
        // search.
        return {
            m_table, m_table + "_info", false, {{"search_query", m_records.params.search_query}, {"limit", m_limit}}};
    }
    QString createResultTableSql() const override { return "CREATE TABLE " + m_table + " (n INTEGER)"; }
    FillOutcome fill(Database &db, RunContext &ctx) override
    {
        // The recursion starts at 1 and adds 1 while x is below the limit, so a limit of 3 inserts
        // 1, 2 and 3.
        const QString sql = QStringLiteral(
                                "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                                "WHERE x < %1) INSERT INTO %2 SELECT x FROM c")
                                .arg(m_limit)
                                .arg(m_table);
        if (Status st = db.exec(sql.toStdString()); !st)
            ctx.warn(st.errorText());
        return FillOutcome::Reusable;
    }
    // Reads at most the first 250 numbers however large the table is, which is why the tests
    // expect 250 rows after a search over millions. If the statement can't be prepared, the loop
    // is skipped and the result has columns but no rows.
    void read(Database &db, RunContext &) override
    {
        m_result.columns = {"n"};
        auto stmt = db.prepare(("SELECT n FROM " + m_table + " ORDER BY n LIMIT 250").toStdString());
        while (stmt && stmt->step())
            m_result.rows << QVariantList{stmt->columnInt(0)};
    }
    QVariant takeResult() override { return QVariant::fromValue(m_result); }

private:
    QString m_table;
    SearchRecords m_records;
    qint64 m_limit;
    TableResult m_result;
};

// A table tool with the counting engine; records its warnings instead of showing boxes.
class ProbeTool : public TableTool {
public:
    // The settings groups are passed by reference and belong to the test class, which outlives the
    // tools. A test can therefore change the search term after building the tool and the next
    // search uses it.
    ProbeTool(const QString &label, SettingsGroup &controllers, SettingsGroup &preferences, QString table)
        : TableTool(label, controllers, preferences), m_table(std::move(table))
    {
    }
    void showWarning(const QString &message) override { warnings << message; }
    QStringList warnings;
    // Read when the engine is created, so a test has to set it before findHits().
    qint64 limit = 1000;

protected:
    QString timeLabel() const override { return QStringLiteral("Time taken (creating probe results): "); }
    // The tables that save_datatables() exports, each as a CSV file named after its table.
    QStringList datatables() const override { return {"corpus_info", m_table + "_info", m_table}; }
    SearchGuards searchGuards() const override { return {false, true, -1, {}}; }
    // Builds a new engine for each search, with the limit as it stands at that moment, and passes
    // ownership to the caller.
    std::unique_ptr<SearchEngine> createEngine(const SearchRecords &records) override
    {
        return std::make_unique<CountingSearch>(m_table, records, limit);
    }

private:
    QString m_table;
};

// Closes the next modal box and keeps its text.
QString nextWarningText(const std::function<void()> &action)
{
    QString text;
    // The timer is queued before the action runs because a modal box blocks inside its own event
    // loop. The timer fires in that loop, reads the box and closes it, and only then can action()
    // return. With no message box open the text stays empty and the caller's comparison fails.
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            text = box->windowTitle() + ": " + box->text();
            box->close();
        }
    });
    action();
    return text;
}

} // namespace

// All slots work on one corpus file and on the same settings groups, so tables and search terms
// left by one slot are still there for the next. Slots that start a counting search therefore set
// their own term first, and tests that need a long search use a limit no earlier one has stored.
class TestSearchTool : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString corpus;
    // Two sets, so that two tools searching at once do not overwrite each other's term.
    WordControllers controllersA, controllersB;
    WordPreferences preferencesA, preferencesB;

    // Waits for both signs of the end, because the search flag and the Start button need not
    // change at the same moment. The wait keeps processing events, which the worker's signals need
    // to arrive. It returns false on timeout and leaves the failure to the caller.
    static bool finished(ProbeTool &tool, int timeout = 30000)
    {
        return QTest::qWaitFor([&] { return !tool.isSearching() && tool.controller()->pushButtonStart->isEnabled(); },
                               timeout);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // One table with one row is all the corpus the counting engine needs. The format and
        // indexer type stored here are read again in realToolsApplyTheirSizeGuards().
        corpus = dir.filePath("corpus.db");
        QVERIFY(Database::open(corpus, OpenMode::Create)
                    ->exec("CREATE TABLE corpus_info (short_name TEXT, format TEXT, indexer_type TEXT);"
                           "INSERT INTO corpus_info VALUES ('probe', 'raw_files', 'type_pos');"));
    }

    void guardsComeInOrder()
    {
        ProbeTool tool("Probe", controllersA, preferencesA, "probe_a");
        tool.setupInterface();
        // With the term cleared, the first start lacks both corpus and term. Only the corpus
        // warning may appear, which proves that this check comes first.
        controllersA.comboBoxSearchTerm.clear();
        tool.findHits();
        QCOMPARE(tool.warnings, QStringList{"No corpus has been loaded."});
        tool.setCorpusPath(corpus);
        tool.findHits();
        QCOMPARE(tool.warnings.last(), QStringLiteral("No search term has been entered."));
        // A refused start must leave the tool idle, with Start ready for another try.
        QVERIFY(!tool.isSearching());
        QVERIFY(tool.controller()->pushButtonStart->isEnabled());
    }

    void secondStartWaitsAndTheFirstGoesOn()
    {
        ProbeTool tool("Probe", controllersA, preferencesA, "probe_a");
        tool.setupInterface();
        tool.setCorpusPath(corpus);
        // Large enough that the first search is still running when findHits() is called again a
        // few lines below.
        tool.limit = 2000000;
        controllersA.comboBoxSearchTerm = "first";
        QSignalSpy times(&tool, &Tool::signalTime);
        QSignalSpy statuses(&tool, &Tool::signalStatus);
        tool.findHits();
        QVERIFY(tool.isSearching());
        QVERIFY(!tool.controller()->pushButtonStart->isEnabled());
        tool.findHits();
        // The second start is turned down with one warning; it is neither queued nor does it stop
        // the first.
        QCOMPARE(tool.warnings, QStringList{"Wait for the previous action to finish."});
        QVERIFY(finished(tool));
        QCOMPARE(tool.tableViewer()->rows().size(), 250);
        QCOMPARE(tool.tableViewer()->pagination()->labelPosition->text(), QStringLiteral("1 to 100 of 250 hits"));
        QCOMPARE(tool.get_headers(), QStringList{"n"});
        QVERIFY(statuses.contains(QVariantList{"Creating new Probe tables"}));
        // the worker's own time, then the tool's
        QCOMPARE(times.last()[0].toString(), QStringLiteral("Time taken (creating probe results): "));
        QVERIFY(times.last()[1].toDouble() > 0);

        // the same search again reuses the tables
        statuses.clear();
        tool.findHits();
        QVERIFY(finished(tool));
        // Term and limit equal the stored ones, so the tables are reused. The status list was
        // cleared before, so the message must come from this second search.
        QVERIFY(statuses.contains(QVariantList{"Using Probe cache"}));
        QCOMPARE(tool.tableViewer()->rows().size(), 250);

        const QString zip = dir.filePath("Probe_results.zip");
        QVERIFY(tool.save_datatables(zip));
        QFile f(zip);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The zip is searched as raw bytes. The CSV text checked below can be found this way only
        // if the entries are stored without compression.
        QVERIFY(bytes.contains("probe_a_info.csv") && bytes.contains("corpus_info.csv"));
        QVERIFY(bytes.contains("search_query,limit\r\nfirst,2000000\r\n"));
        QCOMPARE(tool.save_contents().text.section('\n', 0, 1), QStringLiteral("n\n1"));
    }

    void twoToolsSearchTheSameCorpusAtOnce()
    {
        ProbeTool a("A", controllersA, preferencesA, "probe_a");
        ProbeTool b("B", controllersB, preferencesB, "probe_b");
        for (ProbeTool *t : {&a, &b}) {
            t->setupInterface();
            t->setCorpusPath(corpus);
            // Long enough for the two searches to overlap, which the isSearching() check after
            // both starts confirms.
            t->limit = 1500000;
        }
        controllersA.comboBoxSearchTerm = "a";
        controllersB.comboBoxSearchTerm = "b";
        a.findHits();
        b.findHits();
        QVERIFY(a.isSearching() && b.isSearching());
        QVERIFY(finished(a, 60000));
        QVERIFY(finished(b, 60000));
        // A database lock met by either worker would be expected to show up here as a warning.
        QVERIFY2(a.warnings.isEmpty() && b.warnings.isEmpty(), qPrintable((a.warnings + b.warnings).join('\n')));
        QCOMPARE(a.tableViewer()->rows().size(), 250);
        QCOMPARE(b.tableViewer()->rows().size(), 250);
        auto db = Database::open(corpus, OpenMode::ReadOnly);
        // The viewers hold only 250 rows each, so the full tables are counted in the file to show
        // that neither search lost rows to the other.
        QCOMPARE(db->scalar("SELECT COUNT(*) FROM probe_a")->toLongLong(), 1500000);
        QCOMPARE(db->scalar("SELECT COUNT(*) FROM probe_b")->toLongLong(), 1500000);
    }

    void cancelledSearchReturnsToIdleWithoutRows()
    {
        // Runs the same check twice, first with the Stop button and then with Escape, each time
        // with a new tool so that nothing is left in the viewer.
        for (const bool byEscape : {false, true}) {
            ProbeTool tool("Probe", controllersA, preferencesA, "probe_a");
            tool.setupInterface();
            tool.setCorpusPath(corpus);
            tool.limit = 4000000000LL; // far longer than the test
            controllersA.comboBoxSearchTerm = byEscape ? "escape" : "stop";
            QSignalSpy statuses(&tool, &Tool::signalStatus);
            QSignalSpy shown(&tool, &SearchTool::signalResultShown);
            tool.findHits();
            QVERIFY(tool.controller()->pushButtonStop->isEnabled());
            // Gives the worker time to get into the long statement, so that the cancel has to
            // interrupt it and does not merely come before it.
            QTest::qWait(300);
            if (byEscape) {
                // A key press depends on focus, so the window has to be shown and active first.
                // The click on Stop is sent straight to the button and needs neither.
                tool.show();
                QVERIFY(QTest::qWaitForWindowActive(&tool));
                tool.setFocus();
                // The key goes to the search box, so Escape has to work while the cursor is in the
                // text field.
                QTest::keyClick(tool.controller()->comboBoxSearchTerm, Qt::Key_Escape);
            } else
                QTest::mouseClick(tool.controller()->pushButtonStop, Qt::LeftButton);
            // Ten seconds are far too few to count to the limit, so this passes only if the
            // running statement is really broken off.
            QVERIFY(finished(tool, 10000));
            QVERIFY(!tool.controller()->pushButtonStop->isEnabled());
            QCOMPARE(shown.count(), 0);
            QVERIFY(!tool.tableViewer()->hasResults());
            QCOMPARE(tool.tableViewer()->table()->rowCount(), 0);
            QVERIFY2(tool.warnings.isEmpty(), qPrintable(tool.warnings.join('\n')));
            QCOMPARE(statuses.last()[0].toString(), QStringLiteral("The search was cancelled."));
            // The rebuild was rolled back: no info row holds the cancelled search's settings.
            auto db = Database::open(corpus, OpenMode::ReadOnly);
            // The info table may be absent if no earlier search created it. The column name is
            // quoted because LIMIT is a keyword in SQL.
            QVERIFY(!db->tableExists("probe_a_info")
                    || db->scalar("SELECT COUNT(*) FROM probe_a_info WHERE \"limit\" = 4000000000")->toLongLong() == 0);
        }
    }

    // Threads of the tool's searches: one that has ended is deleted, and a tool destroyed in the middle of a
    // search cancels it, waits for it and deletes its worker and thread.
    void noSearchThreadOutlivesItsSearchOrTheTool()
    {
        {
            ProbeTool tool("Probe", controllersA, preferencesA, "probe_a");
            tool.setupInterface();
            tool.setCorpusPath(corpus);
            controllersA.comboBoxSearchTerm = "threads";
            tool.findHits();
            // value(0) gives null when there is no thread, where first() would fail on an empty
            // list. The QPointer turns null by itself once the thread is deleted.
            const QPointer<QThread> thread = tool.findChildren<QThread *>().value(0);
            QVERIFY(thread);
            QVERIFY(finished(tool));
            // The thread is deleted a little later, through the event loop, so this has to be
            // waited for.
            QTRY_VERIFY(thread.isNull());
        }
        // Created on the heap so that the test can choose the moment of destruction, in the middle
        // of the search.
        auto *tool = new ProbeTool("Probe", controllersA, preferencesA, "probe_a");
        tool->setupInterface();
        tool->setCorpusPath(corpus);
        tool->limit = 4000000000LL; // far longer than the test
        controllersA.comboBoxSearchTerm = "destroyed";
        tool->findHits();
        QTest::qWait(100);
        const QList<QThread *> threads = tool->findChildren<QThread *>();
        QCOMPARE(threads.size(), 1);
        const QPointer<QThread> thread = threads.first();
        const QPointer<Searcher> worker = tool->worker();
        QVERIFY(tool->isSearching() && worker);
        delete tool;
        // No events are processed between the delete and these checks, so the tool's destructor
        // itself must have ended and deleted thread and worker. Left to a later event, they would
        // still exist here.
        QVERIFY(thread.isNull());
        QVERIFY(worker.isNull());
    }

    void realToolsApplyTheirSizeGuards()
    {
        // The real tools show message boxes and take their values from settings_store(), not from
        // the members of this class. That is why their warnings are read through
        // nextWarningText().
        Kwic kwic;
        kwic.setupInterface();
        QCOMPARE(kwic.objectName(), QStringLiteral("KWIC"));
        kwic.setCorpusPath(corpus);
        // Three words in a row against a span size of 2, so the search has to be refused.
        settings_store().kwic.controllers.comboBoxSearchTerm = "a b c||d";
        settings_store().kwic.controllers.spinBoxContextSize = 2;
        QCOMPARE(nextWarningText([&] { kwic.findHits(); }),
                 QStringLiteral("Warning: The number of search terms exceeds the span size setting."));
        // A term of nothing but spaces counts as no term.
        settings_store().kwic.controllers.comboBoxSearchTerm = " ";
        QCOMPARE(nextWarningText([&] { kwic.findHits(); }),
                 QStringLiteral("Warning: No search term has been entered."));

        Cluster cluster;
        cluster.setupInterface();
        cluster.setCorpusPath(corpus);
        settings_store().cluster.controllers.comboBoxSearchTerm = "a b c";
        // Three terms against a minimum cluster size of 2: a cluster of the smallest size could
        // not hold them all.
        settings_store().cluster.controllers.spinBoxClusterMinSize = 2;
        QCOMPARE(nextWarningText([&] { cluster.findHits(); }),
                 QStringLiteral("Warning: The number of search terms exceeds the cluster size setting."));

        // list types from the corpus, the first chosen when none is
        settings_store().kwic.preferences.comboBoxListType.clear();
        kwic.set_format_and_list_types();
        QCOMPARE(kwic.corpusFormat(), QStringLiteral("raw_files"));
        // This entry follows from the indexer type 'type_pos' written in initTestCase().
        QVERIFY(settings_store().kwic.preferences.comboBoxListTypes.contains("type+pos"));
        QCOMPARE(settings_store().kwic.preferences.comboBoxListType,
                 settings_store().kwic.preferences.comboBoxListTypes.first());
    }

    void searchBarRules()
    {
        ProbeTool tool("Probe", controllersA, preferencesA, "probe_a");
        tool.setupInterface();
        SearchController *c = tool.controller();
        // A click has to reach the settings at once, without a search. It also disables the Words
        // box, and a second click enables it again.
        QTest::mouseClick(c->checkBoxRegex, Qt::LeftButton);
        QVERIFY(controllersA.checkBoxRegex);
        QVERIFY(!c->checkBoxWords->isEnabled());
        QTest::mouseClick(c->checkBoxRegex, Qt::LeftButton);
        QVERIFY(c->checkBoxWords->isEnabled());

        // Return starts a search and puts the text first in the history
        tool.setCorpusPath(QString());
        // The corpus path was emptied just before, so the search started by Return ends at the
        // first guard and no worker runs.
        c->comboBoxSearchTerm->setEditText("dog");
        QCOMPARE(controllersA.comboBoxSearchTerm, QStringLiteral("dog"));
        QTest::keyClick(c->comboBoxSearchTerm, Qt::Key_Return);
        QCOMPARE(tool.warnings.last(), QStringLiteral("No corpus has been loaded."));
        // The term enters the history even though the search itself was refused.
        QCOMPARE(c->comboBoxSearchTerm->itemText(0), QStringLiteral("dog"));
        tool.clear_tool();
        QCOMPARE(c->comboBoxSearchTerm->currentText(), QString());
        // Clearing the tool empties the text field but keeps the history entry.
        QCOMPARE(c->comboBoxSearchTerm->count(), 1);
    }

    void searchBarBindsItsOwnControlsAndShowsTheStoredTextExactly()
    {
        ProbeTool tool("Probe", controllersB, preferencesB, "probe_b");
        SearchController *c = tool.controller();
        auto *minFreq = new QSpinBox;
        // The object name equals the name of the settings field, and this ties the added control
        // to its value. It has to be in place before setupInterface() loads the values.
        minFreq->setObjectName("spinBoxWordMinFreq");
        minFreq->setRange(1, 9999);
        c->addControls(BarRow::Beside, {{QString(), minFreq}});
        // Differs from the stored term only in case. An editable combo box completes without
        // regard to case, so this entry could otherwise take the place of "go".
        c->comboBoxSearchTerm->addItem("Go");
        controllersB.spinBoxWordMinFreq = 7;
        controllersB.comboBoxSearchTerm = "go";
        controllersB.checkBoxCase = true;
        tool.setupInterface();
        QCOMPARE(minFreq->value(), 7);
        QCOMPARE(c->comboBoxSearchTerm->currentText(), QStringLiteral("go")); // not the history's "Go"
        QVERIFY(c->checkBoxCase->isChecked());

        // Created after the setup, so signals sent while the values were loaded are not counted.
        QSignalSpy changed(c, &SearchController::valueChanged);
        minFreq->setValue(12);
        QCOMPARE(controllersB.spinBoxWordMinFreq, 12);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.last()[0].value<QWidget *>(), minFreq);

        // A settings file read later reaches the widgets when the tool is set up again, and the
        // binding is not doubled.
        controllersB.spinBoxWordMinFreq = 3;
        controllersB.checkBoxRegex = true;
        tool.setupInterface();
        QCOMPARE(minFreq->value(), 3);
        // The rule that Regex disables Words must also hold when the value comes from the settings
        // and not from a click.
        QVERIFY(c->checkBoxRegex->isChecked() && !c->checkBoxWords->isEnabled());
        // Drops whatever the second setup sent, so the count covers only the change from 3 to 4.
        // Two connections would make it 2.
        changed.clear();
        minFreq->setValue(4);
        QCOMPARE(changed.count(), 1);
    }
};

QTEST_MAIN(TestSearchTool)
#include "test_search_tool.moc"
