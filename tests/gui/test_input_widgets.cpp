// The shared input widgets offscreen: term list, file list, file-path field, checkable list, expander,
// scrolling message box and the file dialogs' filters.
#include "widgets/file_io_gui.h"
#include "widgets/line_edit_file_path_drag_drop.h"
#include "widgets/list_widget_checkable.h"
#include "widgets/list_widget_drag_drop.h"
#include "widgets/list_widget_drag_drop_terms.h"
#include "widgets/message_box_scroll.h"
#include "widgets/widget_expander.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Drops `mime` on the middle of `target`, as a drag from another program would.
void drop(QWidget *widget, QMimeData *mime)
{
    // A list receives drops on its viewport.
    auto *area = qobject_cast<QAbstractScrollArea *>(widget);
    // A scroll area takes the drop on its viewport, while a plain field such as the file-path
    // field is its own target.
    QWidget *target = area ? area->viewport() : widget;
    const QPoint at = target->rect().center();
    // The enter event has to go first: Qt hands a drop to the widget that accepted the drag, so a
    // drop sent alone would not arrive.
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // sendEvent returns after the event has been handled, so an event on the stack is enough. The
    // event does not own `mime`; the caller deletes it afterwards.
    QDropEvent dropEvent(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropEvent);
}

// The caller owns the returned object and deletes it once the drop is over.
QMimeData *files(const QStringList &paths)
{
    auto *mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls << QUrl::fromLocalFile(p);
    mime->setUrls(urls);
    return mime;
}

// Creates an empty file, closed when `f` goes out of scope. A failing QVERIFY here records the
// failure but returns only from this helper, so the calling test runs on.
void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

// Qt Test runs each private slot as a test. Each builds its own widgets, so no test depends on
// what another left behind.
class TestInputWidgets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void termListPasteDeleteAndRemoveRows()
    {
        ListWidgetDragDropTerms list;
        QSignalSpy changed(&list, &ListWidgetDragDropTerms::signalFileListChanged);
        // Five lines come in and two terms stay: the empty and the blank line are dropped, the
        // second "b" is a duplicate, and the rest is sorted.
        QApplication::clipboard()->setText("b\na\n\n  \nb");
        QTest::keySequence(&list, QKeySequence::Paste);
        QCOMPARE(list.getTerms(), QStringList({"a", "b"}));
        QCOMPARE(changed.last().first().toStringList(), QStringList({"a", "b"}));
        // Windows line ends must leave no "\r" on a term, and the last line break must not add an
        // empty one.
        QApplication::clipboard()->setText("x\r\ny\r\n");
        QTest::keySequence(&list, QKeySequence::Paste);
        QCOMPARE(list.getTerms(), QStringList({"a", "b", "x", "y"}));
        // The order is natural and looks at case last: item2 comes before item10, and Apple and
        // apple stand together between a and b yet stay two terms.
        list.addTerms({"item10", "item2", "Apple", "apple"});
        QCOMPARE(list.getTerms(), QStringList({"a", "Apple", "apple", "b", "item2", "item10", "x", "y"}));
        // Rows and terms have to agree index by index, because the steps below pick terms by row.
        for (int i = 0; i < list.count(); ++i)
            QCOMPARE(list.item(i)->text(), list.getTerms().at(i));

        // Rows 5 and 2, selected in that order, go; copy gives the selected terms one per line.
        list.item(5)->setSelected(true);
        // Row 5 is item10 and row 2 is apple. Removing row 2 first moves item10 to row 4, so a
        // removal that then took row 5 would delete x instead; the list checked below rules that
        // out.
        list.item(2)->setSelected(true);
        QTest::keySequence(&list, QKeySequence::Copy);
        // The copy follows the row order, not the order of selection.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("apple\nitem10"));
        list.removeTerms();
        QCOMPARE(list.getTerms(), QStringList({"a", "Apple", "b", "item2", "x", "y"}));

        // Dropped text adds its terms; Delete without a selection empties the list.
        auto *mime = new QMimeData;
        mime->setText("zeta\nalpha");
        drop(&list, mime);
        delete mime;
        QVERIFY(list.getTerms().contains("zeta") && list.getTerms().contains("alpha"));
        // With a selection left over, Delete would take just those rows instead of emptying the
        // list.
        list.clearSelection();
        QTest::keyClick(&list, Qt::Key_Delete);
        QVERIFY(list.getTerms().isEmpty());
        QCOMPARE(list.count(), 0);
        // Emptying the list is reported too, with an empty list as the argument.
        QCOMPARE(changed.last().first().toStringList(), QStringList());
    }

    void fileListAcceptsExactExtensionsInNaturalOrder()
    {
        QTemporaryDir dir;
        for (const char *name : {"x.PDF", "x.Pdf", "file10.pdf", "file2.pdf"})
            touch(dir.filePath(name));
        // A folder whose name ends in a valid extension shows that the ending alone does not get
        // an entry in.
        QDir(dir.path()).mkdir("folder.pdf");
        ListWidgetDragDrop list;
        // Each extension counts as written and in upper case, and the repeated ".pdf" collapses,
        // so three entries become four. Mixed case such as ".Pdf" matches none of them.
        list.setValidExtensions({".pdf", ".txt", ".pdf"});
        QCOMPARE(list.validExtensions(), QStringList({".PDF", ".TXT", ".pdf", ".txt"}));
        QSignalSpy changed(&list, &ListWidgetDragDrop::signalFileListChanged);
        // Three of the five paths stay: x.Pdf fails on its extension and folder.pdf is not a file.
        QMimeData *mime = files({dir.filePath("x.Pdf"), dir.filePath("x.PDF"), dir.filePath("file10.pdf"),
                                 dir.filePath("folder.pdf"), dir.filePath("file2.pdf")});
        drop(&list, mime);
        delete mime;
        QCOMPARE(list.getFileNames(),
                 QStringList({dir.filePath("file2.pdf"), dir.filePath("file10.pdf"), dir.filePath("x.PDF")}));
        QCOMPARE(list.getDisplayNames(), QStringList({"file2.pdf", "file10.pdf", "x.PDF"}));
        QCOMPARE(list.item(0)->text(), QStringLiteral("file2.pdf"));
        // Switching the display rewrites the rows already in the list.
        list.setDisplayFullPath(true);
        QCOMPARE(list.item(0)->text(), dir.filePath("file2.pdf"));
        // A path already in the list is not added again, so the count stays at three.
        list.addFiles({dir.filePath("file2.pdf")});
        QCOMPARE(list.getFileCount(), 3);
        // Rows 2 and 0 are chosen out of order again; the middle one, file10.pdf, must survive.
        list.item(2)->setSelected(true);
        list.item(0)->setSelected(true);
        list.removeFiles();
        QCOMPARE(list.getFileNames(), QStringList({dir.filePath("file10.pdf")}));
        list.clearSelection();
        // Without a selection the call removes all files.
        list.removeFiles();
        QCOMPARE(list.getFileCount(), 0);
        // This is a lower bound, so additional signals do not fail the test.
        QVERIFY(changed.size() >= 4);
    }

    void filePathFieldKeepsThePathAndRefusesOtherTypes()
    {
        QTemporaryDir dir;
        touch(dir.filePath("list.TXT"));
        touch(dir.filePath("list.csv"));
        LineEditFilePathDragDrop field;
        QVERIFY(field.isReadOnly());
        QSignalSpy warned(&field, &LineEditFilePathDragDrop::signalWarning);
        // From a mixed drop the field takes the file with a valid type and passes over the other.
        QMimeData *mime = files({dir.filePath("list.TXT"), dir.filePath("list.csv")});
        drop(&field, mime);
        delete mime;
        QCOMPARE(field.get_full_path(), dir.filePath("list.TXT"));
        // The field shows the bare file name; the whole path has to be read from get_full_path().
        QCOMPARE(field.text(), QStringLiteral("list.TXT"));
        mime = files({dir.filePath("list.csv")});
        drop(&field, mime);
        delete mime;
        // The count covers both drops, so the mixed one raised no warning.
        QCOMPARE(warned.size(), 1);
        QCOMPARE(warned.first().first().toString(),
                 QStringLiteral("The file type is not valid.<br>Use one of the following: (.TXT, .txt)"));
        // A refused drop leaves the earlier path in place.
        QCOMPARE(field.get_full_path(), dir.filePath("list.TXT"));
        field.clear_contents();
        QVERIFY(field.get_full_path().isEmpty() && field.text().isEmpty());
    }

    void checkableListChecksRemovesAndReports()
    {
        ListWidgetCheckable list;
        // Unlike the term list, this one keeps duplicates and the given order: ".txt" is in rows 0
        // and 2.
        list.addItems({".txt", ".pdf", ".txt", ".doc"});
        QSignalSpy checked(&list, &ListWidgetCheckable::checkedSignal);
        // A name checks its first matching row, so row 2 stays unchecked, and ".none" matches
        // nothing. That gives two signals, each starting with the row number.
        list.checkItems({".txt", ".doc", ".none"});
        QCOMPARE(list.getCheckedRows(), QList<int>({0, 3}));
        QCOMPARE(list.getUncheckedRows(), QList<int>({1, 2}));
        QCOMPARE(checked.size(), 2);
        QCOMPARE(checked.first().at(0).toInt(), 0);
        list.disableItems({".pdf"});
        QVERIFY(!(list.item(1)->flags() & Qt::ItemIsEnabled));
        // Rows 0 and 3 go, so the old rows 1 and 2 become 0 and 1 and ".pdf" moves to the top.
        list.removeCheckedRows();
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.item(0)->text(), QStringLiteral(".pdf"));
        list.toggleState(Qt::Checked);
        // Nothing is removed, which shows that the toggle also checked the disabled ".pdf" row.
        list.removeUncheckedRows();
        QCOMPARE(list.count(), 2);
        list.uncheckAllItems();
        QVERIFY(list.getCheckedRows().isEmpty());
    }

    void expanderShowsItsContentWhenOpen()
    {
        WidgetExpander expander(QStringLiteral("Section"));
        auto *content = new QLabel(QStringLiteral("line\nline\nline"));
        expander.addWidget(content);
        // Children of a hidden window are never visible, so without show() the closed check below
        // would pass for the wrong reason.
        expander.show();
        QSignalSpy state(&expander, &WidgetExpander::signalState);
        QVERIFY(!content->isVisible());
        QCOMPARE(expander.header()->arrowType(), Qt::RightArrow);
        // The closed height depends on style and font, so it is measured rather than written as a
        // number.
        const int closed = expander.maximumHeight();
        expander.header()->click();
        QVERIFY(content->isVisible());
        QCOMPARE(expander.header()->arrowType(), Qt::DownArrow);
        QCOMPARE(expander.maximumHeight(), closed + content->sizeHint().height());
        QCOMPARE(state.last().first().toBool(), true);
        expander.header()->click();
        QVERIFY(!content->isVisible());
        // Closing must give back exactly the height that opening added, or the section would grow
        // with each click.
        QCOMPARE(expander.maximumHeight(), closed);
        QCOMPARE(state.size(), 2);
    }

    void scrollingMessageBoxShowsMessageAndDetails()
    {
        QWidget owner;
        owner.show();
        // The call returns with the box still open. The box deletes itself on closing, and the
        // QPointer then turns null instead of dangling.
        QPointer<MessageBoxScroll> box = open_warning_scroll(&owner, QStringLiteral("Two files failed."),
                                                             QStringLiteral("a.txt\nError: x\n\nb.txt\nError: y"));
        QVERIFY(box->isVisible());
        QCOMPARE(box->windowTitle(), QStringLiteral("Warning"));
        QCOMPARE(box->size(), QSize(576, 324));
        QCOMPARE(box->labelMessage->text(), QStringLiteral("Two files failed."));
        QVERIFY(box->textEditDetails->isReadOnly());
        QCOMPARE(box->textEditDetails->toPlainText(), QStringLiteral("a.txt\nError: x\n\nb.txt\nError: y"));
        box->pushButtonOK->click();
        QTRY_VERIFY(box.isNull()); // deleted when closed
    }

    void fileDialogFiltersAndFolderWalk()
    {
        // The expected filters come as groups first, then one per extension, then all files.
        // ".txt" and ".pdf" share the Documents group and also get their own entries, while ".xyz"
        // gets none.
        FileIOGUI io({".txt", ".pdf", ".csv", ".db", ".xyz", ".srt"});
        QCOMPARE(
            io.filters(),
            QStringList({"Documents (*.txt *.TXT *.pdf *.PDF)", "Sub-Titles (*.srt *.SRT)", "Table Files (*.csv *.CSV)",
                         "Text Documents (*.txt *.TXT)", "PDF Documents (*.pdf *.PDF)", "CSV Table Files (*.csv *.CSV)",
                         "Database Files (*.db *.DB)", "SRT Files (*.srt *.SRT)", "All Files (*.*)"}));
        QCOMPARE(io.openFolder(), QDir::homePath());
        QCOMPARE(io.saveFolder(), QDir::homePath());

        QTemporaryDir dir;
        QDir(dir.path()).mkpath("sub/deeper");
        for (const char *name : {"a.TXT", "b10.txt", "b2.txt", "sub/c.txt", "sub/deeper/d.txt", "e.pdf"})
            touch(dir.filePath(name));
        // Matching is case-sensitive here, so a.TXT is left out. A folder's own files come before
        // those of its subfolders, with b2 ahead of b10.
        QCOMPARE(FileIOGUI::filesBelow(dir.path(), {".txt"}),
                 QStringList({dir.filePath("b2.txt"), dir.filePath("b10.txt"), dir.filePath("sub/c.txt"),
                              dir.filePath("sub/deeper/d.txt")}));
    }
};

QTEST_MAIN(TestInputWidgets)
#include "test_input_widgets.moc"
