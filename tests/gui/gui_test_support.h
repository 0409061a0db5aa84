// Helpers shared by the GUI tests: the test resource folder, a started main window, message boxes and fixture files.
#pragma once

#include "settings/get_base_names.h"
#include "shell/application_setup.h"
#include "shell/main_window.h"
#include "tools/kwic/kwic.h"
#include "tools/kwic/kwic_viewer.h"
#include "tools/search_controller.h"
#include "tools/search_tool.h"
#include "widgets/message_box_scroll.h"
#include "widgets/paged_table_viewer.h"
#include "widgets/table_widget_copy_contents.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace gui_test {

// Sets up the application object and makes `resources` (with "corpora/default", "corpora/user"
// and the icons of the built resource folder) the resource folder.
inline void useResourceFolder(const QTemporaryDir &resources)
{
    setupApplication(*qApp);
    QVERIFY(resources.isValid());
    const QDir root(resources.path());
    QVERIFY(root.mkpath(QStringLiteral("corpora/default")));
    QVERIFY(root.mkpath(QStringLiteral("corpora/user")));
    QVERIFY(root.mkpath(QStringLiteral("icons")));
    GetBaseNames::set_resource_root(QString());
    const QDir builtIcons(GetBaseNames::get_resource_path(QStringLiteral("icons")));
    for (const QString &name : builtIcons.entryList({QStringLiteral("*.png")}, QDir::Files))
        QFile::copy(builtIcons.filePath(name), root.filePath(QStringLiteral("icons/") + name));
    GetBaseNames::set_resource_root(resources.path());
}

// A main window shown and through its post-show start-up (tools, wiring, corpus manager); null when
// the start-up failed. The caller owns it.
inline MainWindow *startMainWindow()
{
    auto *window = new MainWindow;
    window->show();
    if (!window->showPostViewActions()) {
        delete window;
        return nullptr;
    }
    QCoreApplication::processEvents();
    return window;
}

// Texts ("Title: text") of the message boxes (modal or not) currently open, the scrolling ones included,
// closing them all.
inline QStringList takeMessageBoxes()
{
    QStringList texts;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (box && box->isVisible()) {
            texts << box->windowTitle() + QStringLiteral(": ") + box->text();
            box->done(QMessageBox::Ok);
        }
        auto *scroll = qobject_cast<MessageBoxScroll *>(w);
        if (scroll && scroll->isVisible()) {
            texts << scroll->windowTitle() + QStringLiteral(": ") + scroll->labelMessage->text();
            scroll->accept();
        }
    }
    QCoreApplication::processEvents();
    return texts;
}

// startMainWindow with its start-up messages closed, every tool's bar bound to its settings (as a settings load
// does) and `corpus` as the target corpus; null when the start-up failed. The caller owns it.
inline MainWindow *startMainWindowOn(const QString &corpus)
{
    MainWindow *window = startMainWindow();
    if (!window)
        return nullptr;
    (void)takeMessageBoxes();
    for (Tool *t : window->tools())
        t->setupInterface();
    window->update_tar_corpus(corpus);
    return window;
}

// Accepts every modal message box that opens while `action` runs and returns their texts.
template<typename F>
QStringList acceptModalBoxes(F action)
{
    QStringList texts;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&texts] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            texts << box->windowTitle() + QStringLiteral(": ") + box->text();
            box->done(QMessageBox::Ok);
        }
    });
    timer.start(10);
    action();
    return texts;
}

// Presses and double-clicks a cell (the item view needs the press first), with the modifiers held.
inline void doubleClickCell(TableWidgetCopyContents *t, int row, int column, Qt::KeyboardModifiers modifiers = {})
{
    const QPoint at = t->visualRect(t->model()->index(row, column)).center();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, modifiers, at);
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, modifiers, at);
}

// Double-clicks a cell of a tool's results whose text is searched in KWIC: the KWIC tool once it has become the
// current tool and shows the search's results, else null (also after 30 s without them).
inline Kwic *searchInKwicByDoubleClick(MainWindow &window, TableWidgetCopyContents *table, int row, int column)
{
    doubleClickCell(table, row, column);
    auto *kwic = qobject_cast<Kwic *>(window.tool(QStringLiteral("KWIC")));
    if (!kwic || window.currentTool() != kwic)
        return nullptr;
    return QTest::qWaitFor([&] { return !kwic->isSearching() && kwic->viewer()->hasResults(); }, 30000) ? kwic
                                                                                                        : nullptr;
}

// Answers the modal dialogs that open while it lives: message boxes are recorded ("Title: text") and closed, file
// dialogs are given `nextFile` (or cancelled when it is empty), colour choosers are given `nextColor` (or cancelled
// when it is invalid); any other modal dialog is recorded by its window title in `dialogs` and rejected, unless
// `onDialog` takes it (returns true).
class DialogAnswerer {
public:
    DialogAnswerer()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                messages << box->windowTitle() + QStringLiteral(": ") + box->text();
                box->done(QMessageBox::Ok);
            } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                dialogs << dialog->windowTitle();
                if (nextFile.isEmpty()) {
                    dialog->reject();
                } else {
                    // selectFile() leaves the name field alone while it has the focus, so the path is typed.
                    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                    if (name)
                        name->setText(nextFile);
                    else
                        dialog->selectFile(nextFile);
                    static_cast<QDialog *>(dialog)->accept();
                }
            } else if (auto *chooser = qobject_cast<QColorDialog *>(modal)) {
                dialogs << chooser->windowTitle();
                if (nextColor.isValid()) {
                    chooser->setCurrentColor(nextColor);
                    chooser->accept();
                } else {
                    chooser->reject();
                }
            } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
                if (!onDialog || !onDialog(dialog)) {
                    dialogs << dialog->windowTitle();
                    dialog->reject();
                }
            }
        });
        m_timer.start(10);
    }
    // Lets the event loop run, then records and closes the non-modal boxes too.
    QStringList settle()
    {
        QTest::qWait(60);
        messages << takeMessageBoxes();
        return std::exchange(messages, {});
    }
    QStringList messages;
    QStringList dialogs;
    QString nextFile;
    QColor nextColor;
    std::function<bool(QDialog *)> onDialog;

private:
    QTimer m_timer;
};

// Writes a fixture file, creating its folder.
inline void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// The shown headers of a results table, left to right.
inline QStringList shownHeaders(const PagedTableViewer *viewer)
{
    QStringList out;
    const TableWidgetCopyContents *t = viewer->table();
    for (int c = 0; c < t->columnCount(); ++c)
        if (!t->isColumnHidden(c))
            out << t->horizontalHeaderItem(c)->text();
    return out;
}

// The texts of the column with this header on the shown page (an empty text for a cell without item).
inline QStringList columnTexts(const PagedTableViewer *viewer, const QString &header)
{
    const TableWidgetCopyContents *t = viewer->table();
    int c = 0;
    while (c < t->columnCount() && t->horizontalHeaderItem(c)->text() != header)
        ++c;
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << (t->item(r, c) ? t->item(r, c)->text() : QString());
    return out;
}

// Starts a search and waits (up to 30 seconds) until it has ended and Start is enabled again.
inline bool search(SearchTool &tool)
{
    tool.findHits();
    return QTest::qWaitFor([&] { return !tool.isSearching() && tool.controller()->pushButtonStart->isEnabled(); },
                           30000);
}

} // namespace gui_test
