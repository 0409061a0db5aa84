// The paging bar and the results table: labels, button rules, page moves, copy and contents.
#include "settings/tool_settings.h"
#include "widgets/paged_table_viewer.h"
#include "widgets/pagination_controller.h"
#include "widgets/table_widget_copy_contents.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Checks the paging bar and the results table through what a user would see: the position label,
// the state of the two buttons and the text of the cells. Most paging tests build a Fixture, pass
// generated rows to the viewer, move by clicks or direct calls, and compare label, buttons and
// cells after each move. Each generated row carries its own number counted from 1, so the first
// cell tells which page is on show. The copy and double-click tests use the table widget alone,
// without viewer or bar.
QList<QVariantList> numberedRows(int count)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows << QVariantList{QStringLiteral("w%1").arg(i), i};
    return rows;
}

} // namespace

class TestPagedTable : public QObject {
    Q_OBJECT

    struct Fixture {
        // The viewer has to be declared before the bar: members are initialised in this order, and
        // the bar's initialiser already calls the viewer.
        PagedTableViewer viewer;
        PaginationController *bar = viewer.pagination();
        QString label() const { return bar->labelPosition->text(); }
        bool prev() const { return bar->pushButtonPrevious->isEnabled(); }
        bool next() const { return bar->pushButtonNext->isEnabled(); }
        // Only for a table with at least one row; on an empty one item(0, 0) is null and the call
        // would crash.
        QString firstCell() const { return viewer.table()->item(0, 0)->text(); }
        // Two columns, to match the two values numberedRows() puts in each row.
        Fixture() { viewer.setColumns({"Word", "Freq"}); }
    };

private Q_SLOTS:
    void walksThroughPagesWithLabelsAndButtons()
    {
        Fixture f;
        QCOMPARE(f.label(), QStringLiteral("0 to 0 of 0 hits"));
        QVERIFY(!f.prev() && !f.next());
        // The row ranges expected below rest on this starting size of 100.
        QCOMPARE(f.bar->comboBoxPageSize->currentText(), QStringLiteral("100 hits"));
        QCOMPARE(f.bar->comboBoxPageSize->itemText(0), QStringLiteral("All hits"));

        f.viewer.show_results(numberedRows(250));
        QCOMPARE(f.label(), QStringLiteral("1 to 100 of 250 hits"));
        QVERIFY(!f.prev() && f.next());
        QCOMPARE(f.viewer.table()->rowCount(), 100); // only the page becomes cells

        // The spy starts after the first result is shown, so only the page moves that follow are
        // counted.
        QSignalSpy moved(f.bar, &PaginationController::signalPageChanged);
        QTest::mouseClick(f.bar->pushButtonNext, Qt::LeftButton);
        QCOMPARE(f.label(), QStringLiteral("101 to 200 of 250 hits"));
        QCOMPARE(f.firstCell(), QStringLiteral("w101"));
        QVERIFY(f.prev() && f.next());
        QTest::mouseClick(f.bar->pushButtonNext, Qt::LeftButton);
        QCOMPARE(f.label(), QStringLiteral("201 to 250 of 250 hits"));
        QVERIFY(f.prev() && !f.next());
        // The last page holds the rest: 250 - 200 = 50 rows, with no empty rows filling it up to
        // 100.
        QCOMPARE(f.viewer.table()->rowCount(), 50);
        f.bar->showNextPage(); // past the end: nothing
        QCOMPARE(f.label(), QStringLiteral("201 to 250 of 250 hits"));
        QTest::mouseClick(f.bar->pushButtonPrevious, Qt::LeftButton);
        QCOMPARE(f.label(), QStringLiteral("101 to 200 of 250 hits"));
        // Two clicks on Next and one on Previous. The call past the end must not have sent a
        // signal, or this would be 4.
        QCOMPARE(moved.count(), 3);

        // a page-size change starts again at the first row
        f.bar->showNextPage();
        // The page on show is 201 to 250 here. Row 201 could also begin a page of 50, so the label
        // tells a real return to row 1 from merely keeping the old start.
        f.bar->comboBoxPageSize->setCurrentText(QStringLiteral("50 hits"));
        QCOMPARE(f.label(), QStringLiteral("1 to 50 of 250 hits"));
        QCOMPARE(f.firstCell(), QStringLiteral("w1"));
        QCOMPARE(f.viewer.table()->rowCount(), 50);

        f.bar->comboBoxPageSize->setCurrentText(QStringLiteral("All hits"));
        // -1 stands for no limit, so code that calculates with the page size has to treat it as a
        // case of its own.
        QCOMPARE(f.bar->getPageSizeAsInteger(), -1);
        QCOMPARE(f.label(), QStringLiteral("1 to 250 of 250 hits"));
        QVERIFY(!f.prev() && !f.next());
        QCOMPARE(f.viewer.table()->rowCount(), 250);

        // "All hits" is still chosen here. With no rows the label must start at 0, not at 1.
        f.viewer.clear_view();
        QCOMPARE(f.label(), QStringLiteral("0 to 0 of 0 hits"));
        QCOMPARE(f.viewer.table()->rowCount(), 0);
        QVERIFY(!f.prev() && !f.next());
    }

    // The numbers in the vertical header run on across pages: the second page of 100 begins at
    // 101, and its last row, index 99, shows 200.
    void rowNumbersRestartingOnEveryPage()
    {
        Fixture f;
        f.viewer.show_results(numberedRows(250));
        QCOMPARE(f.viewer.table()->verticalHeaderItem(0)->text(), QStringLiteral("1"));
        f.bar->showNextPage();
        QCOMPARE(f.viewer.table()->verticalHeaderItem(0)->text(), QStringLiteral("101"));
        QCOMPARE(f.viewer.table()->verticalHeaderItem(99)->text(), QStringLiteral("200"));
    }

    void settingUpAgainLeftZeroHitsOverShownRows()
    {
        // What a settings import does to every tool: the bar is set up again from the settings.
        Fixture f;
        // 225 rows and a move to the second page, so that both a lost total and a kept page start
        // would show in the label after the new setup.
        f.viewer.show_results(numberedRows(225));
        f.bar->showNextPage();
        f.viewer.setupInterface();
        QCOMPARE(f.label(), QStringLiteral("1 to 100 of 225 hits"));
        QVERIFY(!f.prev() && f.next());
        QCOMPARE(f.firstCell(), QStringLiteral("w1"));
        // Without rows it stays at nothing.
        f.viewer.clear_view();
        f.viewer.setupInterface();
        QCOMPARE(f.label(), QStringLiteral("0 to 0 of 0 hits"));
    }

    void singleRowSaysHitAndEmptyResultWarns()
    {
        Fixture f;
        f.viewer.show_results(numberedRows(1));
        QCOMPARE(f.label(), QStringLiteral("1 to 1 of 1 hit"));
        QVERIFY(!f.prev() && !f.next());

        // A second fixture, so the empty result is the first thing its viewer is given and nothing
        // is left over from the single row.
        Fixture g;
        QSignalSpy noHits(&g.viewer, &PagedTableViewer::signalNoHits);
        g.viewer.show_results({});
        QCOMPARE(noHits.count(), 1);
        QCOMPARE(g.label(), QStringLiteral("0 to 0 of 0 hits"));
    }

    // A total that divides evenly must not offer an empty last page. With 20 rows and a size of
    // 10, the page at row 1 has a successor because 1 + 10 = 11 is still within 20.
    void pageBoundariesAtExactMultiples()
    {
        Fixture f;
        f.bar->comboBoxPageSize->setCurrentText(QStringLiteral("10 hits"));
        f.viewer.show_results(numberedRows(20));
        QVERIFY(f.next());
        f.bar->showNextPage();
        QCOMPARE(f.label(), QStringLiteral("11 to 20 of 20 hits"));
        QVERIFY(!f.next()); // 11 + 10 > 20
        f.bar->showPreviousPage();
        QCOMPARE(f.label(), QStringLiteral("1 to 10 of 20 hits"));
        QVERIFY(!f.prev());
    }

    void pageSizeIsTheToolsSetting()
    {
        // The controller gets a pointer to these preferences, so they are declared first and
        // outlive it.
        WordPreferences prefs;
        prefs.comboBoxPageSize = QStringLiteral("50 hits");
        PaginationController bar(&prefs);
        QCOMPARE(bar.getPageSizeAsInteger(), 50);
        bar.comboBoxPageSize->setCurrentText(QStringLiteral("All hits"));
        QCOMPARE(prefs.comboBoxPageSize, QStringLiteral("All hits"));
        // Writing to the field alone is not enough; setupInterface() loads it into the box. A text
        // that is none of the choices falls back to "100 hits".
        prefs.comboBoxPageSize = QStringLiteral("nonsense");
        bar.setupInterface();
        QCOMPARE(bar.comboBoxPageSize->currentText(), QStringLiteral("100 hits"));
    }

    void copiesTheSelectionRectangleAsTabSeparatedText()
    {
        TableWidgetCopyContents table;
        table.setColumnCount(3);
        table.setHorizontalHeaderLabels({"A", "B", "C"});
        table.addListRows({{"a0", "b0", "c0"}, {"a1", "b1", "c1"}, {"a2", "b2", "c2"}, {"a3", "b3", "c3"}});
        QCOMPARE(table.rowCount(), 4);

        table.clearSelection();
        table.copyTableItems(); // nothing selected: the clipboard keeps what it had
        // The text is set after the first empty copy, so the second one has a known value that it
        // must leave alone.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        table.copyTableItems();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

        table.setSelectionMode(QAbstractItemView::MultiSelection);
        // Two single cells in opposite corners: the rectangle around them covers rows 1 to 3 and
        // columns 0 to 2, though only two of its nine cells are selected.
        table.item(1, 0)->setSelected(true);
        table.item(3, 2)->setSelected(true);
        table.setFocus();
        QTest::keySequence(&table, QKeySequence::Copy);
        const QMimeData *mime = QApplication::clipboard()->mimeData();
        QCOMPARE(mime->formats(), QStringList{"text/plain"});
        // Unselected cells in the rectangle become empty text but keep their tabs, so columns stay
        // aligned. Column B has no selected cell, so its header is blank too; row 2 has none and
        // gives just two tabs. Every line ends with a line break, the last one included.
        QCOMPARE(mime->text(), QStringLiteral("A\t\tC\na1\t\t\n\t\t\n\t\tc3\n"));

        table.clearSelection();
        table.item(0, 1)->setSelected(true);
        table.item(1, 1)->setSelected(true);
        QCOMPARE(table.selectionText(), QStringLiteral("B\nb0\nb1\n"));

        QCOMPARE(table.getHeaders(), (QStringList{"A", "B", "C"}));
        table.setRowCount(2);
        // takeItem() hands the item over to the caller, so it is deleted here. The hole it leaves
        // must come out as empty text: "a1", two tabs, "c1".
        delete table.takeItem(1, 1);
        // The whole table is written, whatever is selected; column B alone was selected above.
        QCOMPARE(table.getContents(), QStringLiteral("A\tB\tC\na0\tb0\tc0\na1\t\tc1\n"));
    }

    void doubleClickCarriesTheCellText()
    {
        TableWidgetCopyContents table;
        table.setColumnCount(2);
        table.addListRows({{"x", 5}});
        QSignalSpy clicked(&table, &TableWidgetCopyContents::doubleClickAction);
        // The signal is emitted directly, so the test needs neither a visible table nor cell
        // positions.
        Q_EMIT table.cellDoubleClicked(0, 1);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked[0][2].toString(), QStringLiteral("5"));
        // Setting a null item removes the old one. A double click on a cell without an item must
        // send nothing, so the count stays at 1.
        table.setItem(0, 0, nullptr);
        Q_EMIT table.cellDoubleClicked(0, 0);
        QCOMPARE(clicked.count(), 1);
    }
};

// The test class is declared in a source file, so the moc code for its Q_OBJECT has to be included
// at the end.
QTEST_MAIN(TestPagedTable)
#include "test_paged_table.moc"
