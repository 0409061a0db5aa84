// Drives the corpus library page offscreen against a real FTP server on 127.0.0.1: the tree's statuses before and
// after the list download and a corpus download, the questions of "Update", deletions, Stop, adding databases,
// export and import.
#include "../support/ftp_test_server.h"
#include "../support/library_fixture.h"
#include "corpus_manager/tree_widget_corpus_library.h"
#include "corpus_manager/widget_active_corpus_viewer.h"
#include "corpus_manager/widget_manager.h"
#include "corpus_manager/widget_pre_built_corpus_builder.h"
#include "gui_test_support.h"
#include "settings/manager_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QSignalSpy>

namespace {

using namespace library_fixture;

using gui_test::takeMessageBoxes;
using gui_test::writeFile;

// Answers each Yes/No box that opens while `action` runs with the next of `answers` (Yes once they run out) and
// returns their texts.
QStringList answerQuestions(const std::function<void()> &action, QList<QMessageBox::StandardButton> answers = {})
{
    QStringList texts;
    QTimer timer;
    // A modal box holds up the action in a nested event loop, where this timer still fires, so the
    // answer can be given from here. The timer ends with the function: a question that opens later
    // gets no answer.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A box without a Yes button is neither recorded nor closed here, so it uses up none of
        // the answers.
        if (!box || !box->button(QMessageBox::Yes))
            return;
        texts << box->text();
        // Answers are matched to boxes by order alone. Each one must be a button that its box has,
        // since button() returns null for any other.
        box->button(answers.isEmpty() ? QMessageBox::Yes : answers.takeFirst())->click();
    });
    timer.start(10);
    action();
    return texts;
}

QString statusText(TreeWidgetCorpusLibrary *tree, const QString &path)
{
    QTreeWidgetItem *item = tree->item_for_path(path);
    // Column 1 holds the status. A path without a row gives a marker text, so a failed comparison
    // shows what happened instead of dereferencing null.
    return item ? item->text(1) : QStringLiteral("<no row>");
}

} // namespace

// Each test gets its own main window over an emptied library folder and reset manager settings, so
// no test depends on what another left behind. The tests put files straight into the library or
// onto a local FTP server, work the page's buttons and the tree's check boxes, and then compare
// row statuses, recorded message boxes and the files on disk.
class TestCorpusLibrary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void statusesBeforeAndAfterADownload();
    void updateQuestionsAndDeletions();
    void stopDuringADownloadLeavesNothingBehind();
    void addExportAndImport();

private:
    QString corpora(const QString &rel = QString()) const
    {
        return GetBaseNames::get_resource_path(QStringLiteral("corpora/") + rel);
    }
    WidgetPreBuiltCorpusBuilder *page() const { return m_window->corpusManager()->widgetPreBuiltCorpusBuilder; }
    TreeWidgetCorpusLibrary *tree() const { return page()->treeWidgetCorpusLibrary; }
    // Clicks "Update", answers its questions, and waits for the job when one starts; the questions asked.
    QStringList update(QList<QMessageBox::StandardButton> answers = {}) const
    {
        QSignalSpy finished(page(), &WidgetPreBuiltCorpusBuilder::signalFinished);
        const QStringList asked = answerQuestions([this] { page()->pushButtonUpdate->click(); }, answers);
        // When a question is answered No, or the click starts nothing, no job runs. Waiting
        // regardless would then use up the full 30 seconds.
        if (tree()->is_updating())
            finished.wait(30000);
        return asked;
    }
    void useServer(const FtpTestServer &server) const
    {
        // The port is copied once, so the server has to be started before this call. The reset in
        // init() takes both values back for the next test.
        manager_settings().preBuilt.library_server_host = QStringLiteral("127.0.0.1");
        manager_settings().preBuilt.library_server_port = server.port();
    }

    QTemporaryDir m_resources;
    // Created in init() and deleted in cleanup(), so it is valid only while a test runs.
    MainWindow *m_window = nullptr;
};

void TestCorpusLibrary::initTestCase() { gui_test::useResourceFolder(m_resources); }

void TestCorpusLibrary::init()
{
    // Undoes the server host and port that an earlier test may have set, before the new window
    // reads any settings.
    for (SettingsGroup *group : manager_settings().groups())
        group->resetToDefaults();
    // The folder is emptied and its two subfolders are made again before the window starts, so the
    // window opens on a library without corpora.
    QDir(m_resources.filePath(QStringLiteral("corpora"))).removeRecursively();
    QVERIFY(QDir(m_resources.path()).mkpath(QStringLiteral("corpora/default")));
    QVERIFY(QDir(m_resources.path()).mkpath(QStringLiteral("corpora/user")));
    m_window = gui_test::startMainWindow();
    QVERIFY(m_window);
    // The fixture corpora have no document tables for the main window's panes.
    QObject::disconnect(m_window->corpusManager()->widgetActiveCorpusViewerTar, nullptr, m_window, nullptr);
    // Null for the signal and the method drops every connection from this viewer to the window.
    // Connections to other receivers stay, and the viewer still takes a chosen corpus, which a
    // test reads back from corpus_path.
    QObject::disconnect(m_window->corpusManager()->widgetActiveCorpusViewerRef, nullptr, m_window, nullptr);
}

void TestCorpusLibrary::cleanup()
{
    // Empties the record of message boxes, so that one test's leftovers do not turn up in the next
    // test's comparison.
    takeMessageBoxes();
    delete m_window;
    m_window = nullptr;
}

void TestCorpusLibrary::statusesBeforeAndAfterADownload()
{
    FtpTestServer server;
    const QByteArray novel = corpusBytes("novel");
    server.put(QStringLiteral("books/novel.db"), novel);
    // The list maps a path on the server to a size in bytes. The second name climbs out of the
    // folder with "..", to show that one refused entry does not spoil the rest of the list.
    server.put(QStringLiteral("available_corpora.json"),
               QByteArray("{\"books/novel.db\": ") + QByteArray::number(novel.size()) + ", \"../evil.db\": 1}");
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    useServer(server);
    writeFile(corpora("user/mine.db"), corpusBytes("mine"));
    // The window was built before mine.db was written, so the tree has to be built again to show
    // it.
    page()->build_tree();

    // Offline and up to date: "Update" is off; the tree lists what is installed.
    QVERIFY(page()->checkBoxShowOnlineCorpora->isChecked());
    QVERIFY(!page()->pushButtonUpdate->isEnabled());
    QCOMPARE(page()->labelStatus->text(), QStringLiteral("The library is up to date."));
    QCOMPARE(statusText(tree(), "user/mine.db"), QStringLiteral("Ready"));
    QVERIFY(!tree()->item_for_path("default/books/novel.db"));

    // Online with nothing pending: the list of available corpora.
    page()->checkBoxConnect->click();
    QVERIFY(page()->pushButtonUpdate->isEnabled());
    // With the connection allowed and nothing marked, the same button fetches the list instead of
    // changing corpora, which is why this question differs from the download question below.
    QCOMPARE(update(),
             QStringList({"The list of available corpora will now be updated from the Internet. Are you sure?"}));
    QStringList boxes = takeMessageBoxes();
    QCOMPARE(boxes.size(), 2);
    // Both boxes are looked for by content, so their order does not matter here.
    QVERIFY2(boxes.contains("Warning: The list of available corpora names corpora that the library cannot take; they "
                            "are left out:\n\n../evil.db: The name \"../evil.db\" is refused: it contains \"..\" and "
                            "would leave the library folder."),
             qPrintable(boxes.join("|")));
    QVERIFY(boxes.contains("Information: The list of available corpora has been updated."));
    // Paths in the list are relative to the default folder: "books/novel.db" on the server becomes
    // the row "default/books/novel.db".
    QTreeWidgetItem *row = tree()->item_for_path("default/books/novel.db");
    QVERIFY(row);
    QCOMPARE(row->text(1), QStringLiteral("Available"));
    QCOMPARE(row->checkState(0), Qt::Unchecked);
    QCOMPARE(row->parent()->text(0), QStringLiteral("books (List)"));
    QCOMPARE(tree()->status_color(row), QColor("#FFFFFF"));

    // Ticked: marked for download, the library needs updating.
    row->setCheckState(0, Qt::Checked);
    QCOMPARE(row->text(1), QStringLiteral("Download"));
    QCOMPARE(tree()->get_corpora_to_download(), QStringList({"default/books/novel.db"}));
    QCOMPARE(page()->labelStatus->text(), QStringLiteral("The library needs updating."));
    QCOMPARE(page()->progressBar->value(), 0);
    QVERIFY(!page()->pushButtonUpdate->icon().isNull());
    tree()->on_double_click(row);
    QCOMPARE(takeMessageBoxes(),
             QStringList({"Warning: The corpus is not yet downloaded. Update the corpus library first."}));

    QCOMPARE(update(), QStringList({"The new corpus will now be downloaded from the Internet. Are you sure?"}));
    QCOMPARE(takeMessageBoxes(), QStringList({"Information: The corpus library has been updated."}));
    // The row is looked up by path again after the update instead of relying on the pointer taken
    // before it.
    row = tree()->item_for_path("default/books/novel.db");
    QCOMPARE(row->text(1), QStringLiteral("Ready"));
    QCOMPARE(row->checkState(0), Qt::Checked);
    QCOMPARE(tree()->status_color(row), QColor("#33CC33"));
    // Compares the whole file with the bytes served, so a cut or altered download fails even
    // though the row says "Ready".
    QVERIFY(readAll(corpora("default/books/novel.db")) == novel);
    QVERIFY(tree()->get_corpora_to_download().isEmpty());
    QCOMPARE(page()->labelStatus->text(), QStringLiteral("The library is up to date."));
    QCOMPARE(page()->progressBar->value(), 100);
    QCOMPARE(page()->progressBarWait->maximum(), 100);

    // The downloaded corpus can be chosen.
    tree()->on_double_click(row);
    QCOMPARE(m_window->corpusManager()->widgetActiveCorpusViewerTar->corpus_path, corpora("default/books/novel.db"));
    QCOMPARE(row->text(1), QStringLiteral("Target"));
}

void TestCorpusLibrary::updateQuestionsAndDeletions()
{
    writeFile(corpora("user/a.db"), corpusBytes("a"));
    writeFile(corpora("user/b.db"), corpusBytes("b"));
    // Writing the list by hand offers a corpus without any server, so the download row exists
    // while the page is offline.
    writeFile(corpora("default/available_corpora.json"), "{\"offered.db\": 10}");
    page()->build_tree();

    // Nothing pending, offline.
    tree()->update_corpus_library();
    QCOMPARE(takeMessageBoxes(), QStringList({"Warning: No changes to make."}));
    // Online with the server down: the warning, and no word of a list updated.
    manager_settings().preBuilt.library_server_host = QStringLiteral("127.0.0.1");
    // A port on which no server was started, so the connection attempt fails.
    manager_settings().preBuilt.library_server_port = FtpTestServer::freePort();
    page()->checkBoxConnect->click();
    update();
    const QStringList down = takeMessageBoxes();
    QCOMPARE(down.size(), 1);
    QVERIFY2(down[0].startsWith("Warning: A Internet connection error was found. See the error below:\n\n"),
             qPrintable(down[0]));
    // The second click takes the connection permission back; the rest of the test runs offline.
    page()->checkBoxConnect->click();

    // For an installed corpus, clearing the tick marks it for deletion; for an offered one,
    // setting the tick marks it for download. The file stays on disk until the update runs.
    tree()->item_for_path("user/a.db")->setCheckState(0, Qt::Unchecked);
    tree()->item_for_path("user/b.db")->setCheckState(0, Qt::Unchecked);
    tree()->item_for_path("default/offered.db")->setCheckState(0, Qt::Checked);
    QCOMPARE(statusText(tree(), "user/a.db"), QStringLiteral("Delete"));
    QCOMPARE(tree()->status_color(tree()->item_for_path("user/a.db")), QColor("#FF0000"));
    QVERIFY(page()->pushButtonUpdate->isEnabled());
    // No to the deletion: nothing happens.
    QCOMPARE(update({QMessageBox::No}),
             QStringList({"You are about to delete multiple corpora. Do you want to continue?"}));
    QVERIFY(QFile::exists(corpora("user/a.db")));
    // Refusing also keeps the marks, so the next click asks about the same two corpora again.
    QCOMPARE(tree()->get_corpora_to_delete(), QStringList({"user/a.db", "user/b.db"}));

    // Yes twice, offline: the deletions run, the download does not.
    QSignalSpy progress(tree(), &TreeWidgetCorpusLibrary::signalProgress);
    // Deletion and download are asked about separately. Yes to the second question lets the update
    // go on without the download, since the page is offline.
    QCOMPARE(update(), QStringList({"You are about to delete multiple corpora. Do you want to continue?",
                                    "To download the new corpus, check the box on the left to allow Lexoria to "
                                    "connect to the Internet. Do you want to continue?"}));
    QCOMPARE(takeMessageBoxes(), QStringList({"Information: The corpus library has been updated."}));
    QVERIFY(!QFile::exists(corpora("user/a.db")));
    QVERIFY(!QFile::exists(corpora("user/b.db")));
    QVERIFY(!tree()->item_for_path("user/a.db"));
    QList<int> values;
    for (const QList<QVariant> &args : progress)
        values << args.at(0).toInt();
    // Two deletions give 0, then 1 of 2 = 50, then 100. Only the first three values are compared,
    // so later ones are left open.
    QCOMPARE(values.mid(0, 3), QList<int>({0, 50, 100}));
    // The download mark has gone with the update: the row is offered again.
    QCOMPARE(statusText(tree(), "default/offered.db"), QStringLiteral("Available"));
    QVERIFY(tree()->get_corpora_to_download().isEmpty());
}

void TestCorpusLibrary::stopDuringADownloadLeavesNothingBehind()
{
    FtpTestServer server(100000);
    server.put(QStringLiteral("big.db"), corpusBytes("big", 500000));
    QVERIFY(server.start());
    useServer(server);
    // The list is already in place, so the row can be ticked without fetching the list first.
    writeFile(corpora("default/available_corpora.json"), "{\"big.db\": 600000}");
    page()->build_tree();
    page()->checkBoxConnect->click();
    tree()->item_for_path("default/big.db")->setCheckState(0, Qt::Checked);
    QSignalSpy finished(page(), &WidgetPreBuiltCorpusBuilder::signalFinished);
    QSignalSpy bytes(tree(), &TreeWidgetCorpusLibrary::signalBytes);
    // The click is made here and not through update(), which would return only after the job had
    // ended, too late to press Stop.
    answerQuestions([this] { page()->pushButtonUpdate->click(); });
    QVERIFY(tree()->is_updating());
    QVERIFY(page()->pushButtonStop->isEnabled());
    QVERIFY(!page()->pushButtonUpdate->isEnabled());
    // Waits for a first byte report, so that Stop meets a transfer under way and not one still
    // connecting.
    QVERIFY(QTest::qWaitFor([&] { return bytes.count() > 0; }, 10000));
    QVERIFY2(page()->progressBar->format().contains(" of "), qPrintable(page()->progressBar->format()));
    page()->pushButtonStop->click();
    // Stop only asks the job to end. The box, the status and the folder are checked once the
    // finished signal has come.
    QVERIFY(finished.wait(20000));
    QCOMPARE(takeMessageBoxes(), QStringList({"Information: The update was stopped."}));
    QCOMPARE(statusText(tree(), "default/big.db"), QStringLiteral("Available"));
    QVERIFY(!page()->pushButtonStop->isEnabled());
    // Hidden files are listed too, so a partial download under a dot name would also make this
    // fail.
    QCOMPARE(QDir(corpora("default")).entryList(QDir::Files | QDir::Hidden), QStringList({"available_corpora.json"}));
}

void TestCorpusLibrary::addExportAndImport()
{
    QTemporaryDir outside;
    const QByteArray a = corpusBytes("a");
    writeFile(outside.filePath("x.DB"), a);
    writeFile(outside.filePath("one.db"), a);
    writeFile(outside.filePath("texts/a.db"), a);
    writeFile(outside.filePath("texts/sub/b.db"), a);
    // The extension check is case-sensitive: x.DB is refused, while one.db from the same call is
    // still added, as the loop below confirms.
    page()->add_database_files({outside.filePath("x.DB"), outside.filePath("one.db")});
    QCOMPARE(takeMessageBoxes(),
             QStringList({"Warning: The following files could not be added because the extensions are not accepted."}));
    // The chosen folder keeps its own name and its subfolders under user, so texts/sub/b.db
    // becomes user/texts/sub/b.db.
    page()->add_database_dir(outside.filePath("texts"));
    QCOMPARE(takeMessageBoxes(), QStringList());
    for (const char *path : {"user/one.db", "user/texts/a.db", "user/texts/sub/b.db"})
        QVERIFY2(tree()->item_for_path(path), path);

    const QString zip = outside.filePath("library.txt");
    // The export replaces the given extension: library.txt is asked for and library.zip is
    // written.
    page()->export_library(zip);
    QCOMPARE(takeMessageBoxes(), QStringList({"Information: The corpus library has been exported."}));
    QVERIFY(QFile::exists(outside.filePath("library.zip")));

    // An archive with an entry that is not a corpus beside good ones (and the list of available corpora).
    writeFile(corpora("user/broken.db"), "no database");
    writeFile(corpora("default/available_corpora.json"), "{\"x.db\": 1}");
    page()->export_library(outside.filePath("bad.zip"));
    // Drops the boxes of this export, so that the count of two below covers the import alone.
    takeMessageBoxes();
    // Removes the default folder as well, so the list can only come back from the archive. The row
    // for default/x.db further down shows that it did.
    QDir(corpora()).removeRecursively();
    QDir().mkpath(corpora("user"));
    page()->import_library(outside.filePath("bad.zip"));
    const QStringList boxes = takeMessageBoxes();
    QCOMPARE(boxes.size(), 2);
    QVERIFY(boxes.contains("Information: The corpus library has been imported."));
    QVERIFY(boxes.contains("Warning: The following entries of the archive were not imported."));
    QCOMPARE(statusText(tree(), "user/one.db"), QStringLiteral("Ready"));
    QCOMPARE(statusText(tree(), "default/x.db"), QStringLiteral("Available"));
    QVERIFY(!tree()->item_for_path("user/broken.db"));

    // The export imports back into an emptied library.
    QDir(corpora("user")).removeRecursively();
    QDir().mkpath(corpora("user"));
    page()->import_library(outside.filePath("library.zip"));
    QCOMPARE(takeMessageBoxes(), QStringList({"Information: The corpus library has been imported."}));
    // All three files were written with the same bytes, so one array serves to check each of them
    // after the round trip.
    for (const char *path : {"user/one.db", "user/texts/a.db", "user/texts/sub/b.db"})
        QVERIFY2(readAll(corpora(path)) == a, path);
}

QTEST_MAIN(TestCorpusLibrary)
#include "test_corpus_library.moc"
