// The KWIC tool offscreen: lines page by page with the sort-level colours, Ctrl+H, the search bar rules, copy,
// removal, the jump, bad input, and the same lines as lexoria-cli kwic.
#include "../support/kwic_fixture.h"
#include "settings/settings_store.h"
#include "tools/kwic/kwic.h"
#include "tools/kwic/kwic_display.h"
#include "tools/kwic/kwic_viewer.h"
#include "tools/search_controller.h"
#include "widgets/pagination_controller.h"
#include "widgets/table_widget_copy_contents.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace kwic_fixture;

namespace {

// The KWIC tool with its warnings recorded instead of shown in boxes.
class KwicUnderTest : public Kwic {
public:
    void showWarning(const QString &message) override { warnings << message; }
    QStringList warnings;
    std::function<void()> onPartial; // runs after the first part of a result was shown

protected:
    void showPartialResult(const QVariant &result) override
    {
        Kwic::showPartialResult(result);
        if (onPartial)
            onPartial();
    }
};

struct ShownLine {
    QString file, left, hit, right;
    bool operator==(const ShownLine &o) const
    {
        return file == o.file && left == o.left && hit == o.hit && right == o.right;
    }
};

QList<ShownLine> shownPage(const Kwic &tool)
{
    QList<ShownLine> out;
    const TableWidgetCopyContents *t = tool.viewer()->table();
    for (int r = 0; r < t->rowCount(); ++r)
        out << ShownLine{t->item(r, 0)->text(), kwic_plain_text(t->item(r, 1)->text()),
                         kwic_plain_text(t->item(r, 2)->text()), kwic_plain_text(t->item(r, 3)->text())};
    return out;
}

QString blanks(QString text)
{
    for (QChar &c : text) {
        if (c.isSpace())
            c = u' ';
    }
    return text;
}

// The text of a field of lexoria-cli's TSV: \t, \r, \n, \\ and \0 read back.
QString tsvText(const QString &field)
{
    QString text;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != u'\\' || i + 1 == field.size()) {
            text += field[i];
            continue;
        }
        const QChar c = field[++i];
        text += c == u't'   ? QChar(u'\t')
                : c == u'r' ? QChar(u'\r')
                : c == u'n' ? QChar(u'\n')
                : c == u'0' ? QChar()
                            : c;
    }
    return text;
}

} // namespace

class TestKwicTool : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_db;

    // Types a query and runs the search to its end; false when it did not start or end.
    static void search(KwicUnderTest &tool, const QString &query)
    {
        tool.controller()->comboBoxSearchTerm->setEditText(query);
        tool.findHits();
        QTRY_VERIFY_WITH_TIMEOUT(!tool.isSearching() && tool.controller()->pushButtonStart->isEnabled(), 30000);
    }

    void setUp(KwicUnderTest &tool, const QString &db)
    {
        tool.setCorpusPath(db);
        tool.set_format_and_list_types();
        tool.setupInterface();
        tool.resize(1100, 600);
    }

private Q_SLOTS:
    void init()
    {
        settings_store().kwic.preferences = KwicPreferences();
        settings_store().kwic.controllers = KwicControllers();
        settings_store().kwic.preferences.comboBoxPageSize = "10 hits";
        settings_store().kwic.controllers.spinBoxContextSize = 3;
    }

    void initTestCase()
    {
        // 25 hits of "x" whose right neighbours are "a" 12 times, "b" 8 times and "c" 5 times; some trailing
        // texts hold markup characters and line breaks.
        QStringList pairs;
        for (int i = 0; i < 25; ++i) {
            const char *next = i % 25 < 12 ? "a" : i < 20 ? "b" : "c";
            const QString gap = i % 7 == 3 ? " <&> " : i % 5 == 2 ? "\n" : " ";
            pairs << QStringLiteral("x%1%2").arg(gap, QString::fromLatin1(next));
        }
        m_db = buildCorpus(m_dir.path(), "gui",
                           {{"one.txt", pairs.mid(0, 20).join(' ')}, {"two.txt", pairs.mid(20).join(". ")}});
        QVERIFY(!m_db.isEmpty());
    }

    // Pages show the engine's lines in display order with the level colours; the second identical search
    // reuses the tables; Ctrl+H hides and shows the File column, each time with a new search.
    void pagesShowTheEngineLinesWithSortColours()
    {
        KwicUnderTest tool;
        setUp(tool, m_db);
        QCOMPARE(tool.comboBoxSort1->currentText(), QString("1R"));
        QSignalSpy status(&tool, &Tool::signalStatus);
        search(tool, "x");
        QVERIFY2(tool.warnings.isEmpty(), qPrintable(tool.warnings.join('\n')));

        const KwicRun engine = runKwic(kwicParams(m_db, "x", 3));
        QVERIFY(engine.usedCache());
        QCOMPARE(tool.viewer()->labelTotalHits->text(), QString("25"));
        TableWidgetCopyContents *table = tool.viewer()->table();
        PaginationController *bar = tool.viewer()->pagination();
        for (int page = 0; page < 3; ++page) {
            const int rows = page < 2 ? 10 : 5;
            QCOMPARE(table->rowCount(), rows);
            QCOMPARE(bar->labelPosition->text(),
                     QString("%1 to %2 of 25 hits").arg(page * 10 + 1).arg(page * 10 + rows));
            const QList<ShownLine> shown = shownPage(tool);
            for (int r = 0; r < rows; ++r) {
                const int line = page * 10 + r;
                QCOMPARE(shown[r],
                         (ShownLine{engine.lines.file_name(line), blanks(engine.lines.left_text(line)),
                                    blanks(engine.lines.hit_text(line)), blanks(engine.lines.right_text(line))}));
                // Left context plain; the hit in the main colour; R1 (level 1) red and R2 (level 2) green; R3
                // (level 3) lies beyond a context of 3.
                const auto cell = [&](int column) { return engine.lines.cell_text(line, column).toHtmlEscaped(); };
                const auto span = [](const QString &style, const QString &text) {
                    return "<span style=\"" + style + "\">" + text + "</span>";
                };
                const QString size = "font-size:" + settings_store().global.fonts.comboBoxFontSize + "pt";
                QCOMPARE(table->item(r, 1)->text(), span(size, cell(0) + cell(1) + cell(2)));
                QCOMPARE(table->item(r, 2)->text(), span(size, span("color:#3773ff", cell(3))));
                QCOMPARE(table->item(r, 3)->text(),
                         span(size, span("color:#ff0000", cell(4)) + span("color:#00bb00", cell(5))));
            }
            // Most frequent right neighbour first: a (12), b (8), c (5).
            QCOMPARE(shown[0].right.left(1), QString(page < 2 ? "a" : "c"));
            bar->showNextPage();
        }
        QCOMPARE(shownPage(tool).last().right.left(1), QString("c"));

        // Ctrl+H: the file column hides and shows, each time after a new search that reuses the tables.
        QVERIFY(!table->isColumnHidden(0));
        status.clear();
        tool.toggle_file_view_setting();
        tool.find_hits();
        QTRY_VERIFY(tool.controller()->pushButtonStart->isEnabled());
        QVERIFY(table->isColumnHidden(0));
        QCOMPARE(table->rowCount(), 10);
        QVERIFY(status.contains(QVariantList{QString("Using KWIC cache")}));
        tool.toggle_file_view_setting();
        tool.find_hits();
        QTRY_VERIFY(tool.controller()->pushButtonStart->isEnabled());
        QVERIFY(!table->isColumnHidden(0));
        QVERIFY(table->columnWidth(0) <= settings_store().kwic.preferences.spinBoxFileColumnSize);

        // Double-click: the document's hits and the clicked one.
        QSignalSpy jump(&tool, &Kwic::doubleClickAction);
        Q_EMIT table->cellDoubleClicked(4, 2);
        QCOMPARE(jump.count(), 1);
        const KwicLine &clicked = engine.lines.lines[4];
        QCOMPARE(jump[0][0].toLongLong(), clicked.doc_id);
        const auto hits = jump[0][1].value<QList<QList<qint64>>>();
        QCOMPARE(hits.value(jump[0][2].toInt()), QList<qint64>{clicked.doc_token_id});
        QCOMPARE(hits.size(), clicked.doc_id == engine.lines.lines[0].doc_id ? 20 : 5);
    }

    // Filled while hidden, the page is sized again when it first shows and on every resize: File (short names,
    // under its cap) and Hit as wide as their contents, the two contexts sharing the rest less 35 pixels each.
    void columnsFillTheViewportWhenFirstShownAndResized()
    {
        KwicUnderTest tool;
        setUp(tool, m_db);
        search(tool, "x");
        TableWidgetCopyContents *table = tool.viewer()->table();
        QCOMPARE(table->rowCount(), 10);
        const auto checkWidths = [&] {
            const int sum =
                table->columnWidth(0) + table->columnWidth(1) + table->columnWidth(2) + table->columnWidth(3);
            const int expected = table->viewport()->width() - 70;
            QVERIFY2(sum >= expected - 1 && sum <= expected, qPrintable(QString("%1 vs %2").arg(sum).arg(expected)));
            QCOMPARE(qAbs(table->columnWidth(1) - table->columnWidth(3)) <= 1, true);
        };
        tool.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tool));
        checkWidths();
        const int before = table->columnWidth(1);
        tool.resize(1500, 600);
        QTRY_VERIFY(table->columnWidth(1) > before + 150);
        checkWidths();
        // LEXORIA_SCREENSHOT_DIR=folder saves the tool with hits.
        if (const QString dir = qEnvironmentVariable("LEXORIA_SCREENSHOT_DIR"); !dir.isEmpty())
            QVERIFY(tool.grab().save(dir + "/kwic_hits.png"));
    }

    // Copy gives an HTML table and tab-separated plain text without header; the page text has the header.
    // Shift+Delete keeps only the chosen whole rows, Delete drops them; Total Hits stays.
    void copyPageTextAndRemovingLines()
    {
        KwicUnderTest tool;
        setUp(tool, m_db);
        settings_store().kwic.preferences.checkBoxHideHit = true;
        search(tool, "x");
        TableWidgetCopyContents *table = tool.viewer()->table();
        QCOMPARE(table->rowCount(), 10);
        const QList<ShownLine> page1 = shownPage(tool);
        QCOMPARE(page1[0].hit, QString());

        table->setCurrentCell(1, 1, QItemSelectionModel::ClearAndSelect);
        table->setCurrentCell(2, 3, QItemSelectionModel::Select);
        tool.copy_contents();
        const QMimeData *mime = QApplication::clipboard()->mimeData();
        QCOMPARE(mime->text(), page1[1].left + "\t\t\n\t\t" + page1[2].right + "\n");
        QVERIFY(mime->html().startsWith("<table><tr><td><span style=\"font-size:"));
        QVERIFY(mime->html().endsWith("</td></tr></table>"));
        QVERIFY(!mime->text().contains('<' + QString("span")));

        const QString text = tool.save_contents().text;
        QCOMPARE(text.section('\n', 0, 0), QString("File\tLeft Context\tHit\tRight Context"));
        QCOMPARE(text.section('\n', 1, 1),
                 QStringList({page1[0].file, blanks(page1[0].left), QString(), blanks(page1[0].right)}).join('\t'));

        // Page 2, two whole rows, Shift+Delete: exactly those lines remain, on page 1.
        tool.viewer()->pagination()->showNextPage();
        const QList<ShownLine> page2 = shownPage(tool);
        table->clearSelection();
        table->selectionModel()->select(table->model()->index(3, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        table->selectionModel()->select(table->model()->index(7, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QSignalSpy leave(tool.viewer(), &KwicViewer::signalLeave);
        QTest::keyClick(table, Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(leave.count(), 1);
        QCOMPARE(leave[0][0].value<QList<int>>(), (QList<int>{3, 7}));
        QCOMPARE(shownPage(tool), (QList<ShownLine>{page2[3], page2[7]}));
        QCOMPARE(tool.viewer()->pagination()->labelPosition->text(), QString("1 to 2 of 2 hits"));
        table->selectionModel()->select(table->model()->index(0, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QSignalSpy drop(tool.viewer(), &KwicViewer::signalDelete);
        QTest::keyClick(table, Qt::Key_Delete);
        QCOMPARE(drop.count(), 1);
        QCOMPARE(drop[0][0].value<QList<int>>(), (QList<int>{0}));
        QCOMPARE(shownPage(tool), (QList<ShownLine>{page2[7]}));
        QCOMPARE(tool.viewer()->labelTotalHits->text(), QString("25"));
        tool.refresh_results();
        QCOMPARE(table->rowCount(), 10);
        QVERIFY(tool.warnings.isEmpty());
    }

    // The sort option sets the boxes, the boxes set the option; "No sort" disables them; a random sample
    // shows on one page without the paging bar. "Sort center to right" colours the hit as level 1.
    void searchBarRulesAndCentreSort()
    {
        KwicUnderTest tool;
        setUp(tool, m_db);
        KwicControllers &c = settings_store().kwic.controllers;
        const auto boxes = [&] {
            return QStringList{tool.comboBoxSort1->currentText(), tool.comboBoxSort2->currentText(),
                               tool.comboBoxSort3->currentText()};
        };
        tool.comboBoxSortOption->setCurrentText("Sort center to left");
        QCOMPARE(boxes(), (QStringList{"C", "1L", "2L"}));
        QCOMPARE(QStringList({c.comboBoxSort1, c.comboBoxSort2, c.comboBoxSort3}), boxes());
        tool.comboBoxSort2->setCurrentText("1R");
        QCOMPARE(c.comboBoxSortOption, QString("Custom"));
        tool.comboBoxSort1->setCurrentText("1R");
        tool.comboBoxSort2->setCurrentText("2R");
        tool.comboBoxSort3->setCurrentText("3R");
        QCOMPARE(tool.comboBoxSortOption->currentText(), QString("Sort to right"));
        tool.comboBoxSortOption->setCurrentText("No sort");
        QVERIFY(!tool.comboBoxSort1->isEnabled() && !tool.comboBoxSort3->isEnabled());
        QCOMPARE(boxes(), (QStringList{"1R", "2R", "3R"}));

        PaginationController *paging = tool.viewer()->pagination();
        tool.comboBoxRandomSetSize->setCurrentText("10 random hits");
        QVERIFY(paging->isHidden());
        search(tool, "x||a"); // up to 10 lines per alternative, all on one page
        QCOMPARE(tool.viewer()->table()->rowCount(), 20);
        tool.comboBoxRandomSetSize->setCurrentText("All hits");
        QVERIFY(!paging->isHidden());
        QCOMPARE(paging->getPageSizeAsInteger(), 10);

        tool.comboBoxSortOption->setCurrentText("Sort center to right");
        QVERIFY(tool.comboBoxSort1->isEnabled());
        search(tool, "x");
        QVERIFY(tool.viewer()->table()->item(0, 2)->text().contains("<span style=\"color:#ff0000\">x"));
        QVERIFY(tool.viewer()->table()->item(0, 3)->text().contains("<span style=\"color:#00bb00\">"));
        QVERIFY(tool.warnings.isEmpty());
    }

    // Bad input: a clear message, no lines, and the tool back to idle.
    void badInputWarnsAndReturnsToIdle()
    {
        QTemporaryDir emptyDir;
        const CorpusCreatorParams params =
            CorpusCreatorParams::corpusManager(CorpusManagerInfo::forCorpus("empty", kSimpleWordIndexer),
                                               {emptyDir.filePath("none.txt")}, emptyDir.path());
        Progress progress;
        QVERIFY(run_corpus_creator(params, progress));

        struct Case {
            QString db, query;
            bool regex;
            QString message;
        };
        const QList<Case> cases{
            {m_db, "x x x x", false, "The number of search terms exceeds the span size setting."},
            {m_db, "[x", false,
             "Error creating the database entries. Check that your search query is valid. The error is shown "
             "below:\nIn \"[x\" a \"[\" has no closing \"]\"."},
            {m_db, "(x", true,
             "Error creating the database entries. Check that your search query is valid. The error is shown "
             "below:\n\"(x\" is not a valid regular expression"},
            {m_db, "zebra", false, "No hits found!"},
            {params.dbPath(), "x", false, "No hits found!"},
            {QString(), "x", false, "No corpus has been loaded."},
        };
        for (const Case &c : cases) {
            KwicUnderTest tool;
            setUp(tool, c.db);
            settings_store().kwic.controllers.checkBoxRegex = c.regex;
            search(tool, c.query);
            // One box: a failed search is not followed by "No hits found!".
            QCOMPARE(tool.warnings.size(), 1);
            QVERIFY2(tool.warnings.first().startsWith(c.message), qPrintable(tool.warnings.first()));
            QCOMPARE(tool.viewer()->table()->rowCount(), 0);
            QVERIFY(tool.controller()->pushButtonStart->isEnabled());
        }
    }

    // lexoria-cli kwic prints the lines the tool shows for the same settings, in the same order.
    // With "No sort" the first page shows while the rest of the lines are made, the paging bar saying it is
    // still counting; saving the page waits for the whole result, whose first page is the same.
    void noSortShowsTheFirstPageWhileTheRestFills()
    {
        QString text;
        for (int i = 0; i < 6000; ++i)
            text += QStringLiteral("x%1 ").arg(i % 3 == 0 ? QStringLiteral(" y") : QString());
        const QString db = buildCorpus(m_dir.path(), "many", {{"many.txt", text}});
        QVERIFY(!db.isEmpty());
        for (const QString &option : {QStringLiteral("No sort"), QStringLiteral("Sort to right")}) {
            settings_store().kwic.controllers.comboBoxSortOption = option;
            KwicUnderTest tool;
            setUp(tool, db);
            QLabel *position = tool.viewer()->pagination()->labelPosition;
            QStringList labels, totals, saved;
            tool.onPartial = [&] {
                labels << position->text();
                // LEXORIA_SCREENSHOT_DIR=folder saves the tool while it is still counting.
                if (const QString dir = qEnvironmentVariable("LEXORIA_SCREENSHOT_DIR"); !dir.isEmpty())
                    QVERIFY(tool.grab().save(dir + "/kwic_still_counting.png"));
                totals << tool.viewer()->findChild<QLabel *>(QStringLiteral("labelTotalHits"))->text();
                saved << tool.save_contents().text;
                labels << position->text();
            };
            search(tool, QStringLiteral("x"));
            if (option != QLatin1String("No sort")) {
                QVERIFY(labels.isEmpty());
                continue;
            }
            QCOMPARE(labels, QStringList({"1 to 10 of 5000+ hits, still counting", "1 to 10 of 6000 hits"}));
            QCOMPARE(totals, QStringList{"5000+"});
            QCOMPARE(saved, QStringList{tool.save_contents().text});
            QCOMPARE(position->text(), QStringLiteral("1 to 10 of 6000 hits"));
        }
    }

    void cliPrintsTheLinesTheToolShows()
    {
        KwicUnderTest tool;
        setUp(tool, m_db);
        tool.viewer()->pagination()->comboBoxPageSize->setCurrentText("All hits");
        tool.comboBoxSortOption->setCurrentText("Sort to left");
        tool.comboBoxSortStyle->setCurrentText("Order by value");
        search(tool, "x||b");
        const QList<ShownLine> shown = shownPage(tool);
        QCOMPARE(shown.size(), 33);

        QProcess cli;
        cli.start(QStringLiteral(LEXORIA_CLI_PATH),
                  {"kwic", m_db, "x||b", "--context", "3", "--sort-option", "Sort to left", "--sort-style", "value"});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        QStringList lines = QString::fromUtf8(cli.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.takeFirst(), QString("doc_id\tfile_name\tposition\tleft\thit\tright"));
        QList<ShownLine> printed;
        for (const QString &line : lines) {
            const QStringList f = line.split('\t');
            QCOMPARE(f.size(), 6);
            printed << ShownLine{tsvText(f[1]), blanks(tsvText(f[3])), blanks(tsvText(f[4])), blanks(tsvText(f[5]))};
        }
        QList<ShownLine> shownBlank = shown;
        for (ShownLine &l : shownBlank)
            l = {l.file, blanks(l.left), blanks(l.hit), blanks(l.right)};
        QCOMPARE(printed, shownBlank);
    }
};

QTEST_MAIN(TestKwicTool)
#include "test_kwic_tool.moc"
