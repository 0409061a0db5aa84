// Drives the corpus manager offscreen: building through the raw-files panel, activation, swap,
// close, validation of databases, save a copy, the library tree's roles and the quick corpus.
#include "corpus_manager/tree_widget_corpus_library.h"
#include "corpus_manager/widget_active_corpus_viewer.h"
#include "corpus_manager/widget_manager.h"
#include "corpus_manager/widget_pre_built_corpus_builder.h"
#include "corpus_manager/widget_raw_files_corpus_builder.h"
#include "db/database.h"
#include "gui_test_support.h"
#include "settings/get_base_names.h"
#include "settings/manager_settings.h"
#include "shell/main_window.h"
#include "widgets/list_widget_drag_drop.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

using gui_test::takeMessageBoxes;
using gui_test::writeFile;

// A minimal database that passes validation: a corpus_info row with a format.
void writeInfoOnlyCorpus(const QString &path, const QString &name)
{
    // SQLite creates a database file but not its folder, so the parent path has to exist before
    // the open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto db = Database::open(path, OpenMode::Create);
    QVERIFY(db);
    // QVERIFY returns only from the function it stands in. A failure here ends this helper, and
    // the calling test goes on without a usable corpus.
    QVERIFY(db->exec("CREATE TABLE corpus_info (full_name TEXT, token_count INTEGER, format TEXT)"));
    // The fixed count of 42 comes back in invalidDatabasesAreNotActivated as the displayed
    // token_count.
    auto stmt = db->prepare("INSERT INTO corpus_info VALUES (?, 42, 'raw_files')");
    QVERIFY(stmt);
    stmt->bind(1, name);
    QVERIFY(stmt->exec());
}

// Collects column 0 of the description table in row order, so a comparison with a list checks the
// order of the keys as well as their presence. Each row must have an item in column 0.
QStringList descriptionKeys(const WidgetActiveCorpusViewer *viewer)
{
    QStringList keys;
    for (int r = 0; r < viewer->tableWidgetActiveDescription->rowCount(); ++r)
        keys << viewer->tableWidgetActiveDescription->item(r, 0)->text();
    return keys;
}

// Looks a key up in column 0 and returns the text beside it in column 1. The first match wins.
QString description(const WidgetActiveCorpusViewer *viewer, const QString &key)
{
    for (int r = 0; r < viewer->tableWidgetActiveDescription->rowCount(); ++r)
        if (viewer->tableWidgetActiveDescription->item(r, 0)->text() == key)
            return viewer->tableWidgetActiveDescription->item(r, 1)->text();
    // A visible marker instead of an empty string lets a failed comparison tell an absent key from
    // a key with an empty value.
    return QStringLiteral("<missing>");
}

} // namespace

// Tests the corpus manager through a real main window. QtTest runs initTestCase once, then init
// and cleanup around each test and each data row. The two temporary folders live as long as the
// object, while the settings, the corpora folder and the window are renewed each time, so no test
// may count on a corpus built by an earlier one.
class TestCorpusManager : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void namedCorpusFromThreeFilesBecomesTargetSwapsAndCloses();
    void newCorpusOnReferenceTabKeepsTargetAndCutsShortName();
    void panelRecordsIndexerAndEncoding();
    void refusedNamesAndEmptyListWriteNothing();
    void invalidDatabasesAreNotActivated_data();
    void invalidDatabasesAreNotActivated();
    void saveCopyRefusesItsOwnPathAndCopiesElsewhere();
    void choosingMovesTheMarkAndRevalidatesBothViewers();
    void swapWithOnlyATargetAndUntickingReleases();
    void treeFoldersSizesAndSizeSorting();
    void quickCorpusTwiceAndOnTheReferenceTab();
    void screenshotsOfEachPage();

private:
    // Turns a path relative to the corpora folder into a full one. Viewers and signals report full
    // paths, whereas the tree takes the relative form, such as "user/first.db", so the two must
    // not be mixed in comparisons.
    QString corpora(const QString &rel) const
    {
        return GetBaseNames::get_resource_path(QStringLiteral("corpora/") + rel);
    }
    // Info-only fixture corpora have no document tables for the main window's panes: keep the
    // viewers' announcements inside the dialog.
    void detachWindow() const
    {
        // Null for both signal and method cuts every connection from this viewer to the window.
        // Connections to other receivers, such as those inside the dialog, stay in place.
        QObject::disconnect(m_window->corpusManager()->widgetActiveCorpusViewerTar, nullptr, m_window, nullptr);
        QObject::disconnect(m_window->corpusManager()->widgetActiveCorpusViewerRef, nullptr, m_window, nullptr);
    }
    // Fetched anew at each call because the window, and the tree with it, is replaced between
    // tests.
    TreeWidgetCorpusLibrary *tree() const
    {
        return m_window->corpusManager()->widgetPreBuiltCorpusBuilder->treeWidgetCorpusLibrary;
    }

    QTemporaryDir m_resources;
    QTemporaryDir m_texts;
    // Owned by this object: init creates it and cleanup deletes it.
    MainWindow *m_window = nullptr;
};

// Sets up what all tests share. The three texts hold 6, 4 and 2 words, which gives the token_count
// of 12 expected for the corpus made from all of them.
void TestCorpusManager::initTestCase()
{
    gui_test::useResourceFolder(m_resources);
    writeFile(m_texts.filePath(QStringLiteral("one.txt")), "The cat sat on the mat.");
    writeFile(m_texts.filePath(QStringLiteral("two.txt")), "A dog ran home.");
    writeFile(m_texts.filePath(QStringLiteral("three.txt")), "Birds sing.");
}

// Restores a known state, and does so before the window starts, so that start-up meets default
// settings and an empty library.
void TestCorpusManager::init()
{
    // The settings outlive the window. Without the reset, the tokenDefinition set in
    // panelRecordsIndexerAndEncoding would carry over into later tests.
    for (SettingsGroup *group : manager_settings().groups())
        group->resetToDefaults();
    // Removes the databases left by the previous test. On the first run a missing folder is no
    // error for removeRecursively.
    QDir(m_resources.filePath(QStringLiteral("corpora"))).removeRecursively();
    QVERIFY(QDir(m_resources.path()).mkpath(QStringLiteral("corpora/default")));
    QVERIFY(QDir(m_resources.path()).mkpath(QStringLiteral("corpora/user")));
    m_window = gui_test::startMainWindow();
    QVERIFY(m_window);
}

// Empties the record of message boxes as well as deleting the window, because tests compare the
// complete list and a leftover entry would fail the next one.
void TestCorpusManager::cleanup()
{
    takeMessageBoxes();
    delete m_window;
    // Keeps a stale pointer from being deleted a second time; deleting null does nothing.
    m_window = nullptr;
}

// Follows one corpus from the file list to its release. It leaves the window connected, since the
// corpus is really built, and checks after each step that viewers, main window and tree agree on
// the target.
void TestCorpusManager::namedCorpusFromThreeFilesBecomesTargetSwapsAndCloses()
{
    WidgetManager *manager = m_window->corpusManager();
    QCOMPARE(manager->windowTitle(), QStringLiteral("Lexoria - Corpus Manager"));
    manager->radioButtonTypeRawFiles->setChecked(true);
    QCOMPARE(manager->stackedWidgetSources->currentIndex(), 1);
    WidgetRawFilesCorpusBuilder *panel = manager->widgetRawFilesCorpusBuilder;
    panel->lineEditCorpusName->setText(QStringLiteral("three_files"));
    // The first file is passed twice and the count still has to be 3: the list drops a path it
    // already holds.
    panel->listWidgetFilesList->addFiles({m_texts.filePath("one.txt"), m_texts.filePath("two.txt"),
                                          m_texts.filePath("three.txt"), m_texts.filePath("one.txt")});
    QCOMPARE(panel->labelFilesCount->text(), QStringLiteral("3"));

    // The spy must exist before the click, or a quickly finished build could go unrecorded. wait()
    // then runs the event loop for up to 20 seconds.
    QSignalSpy done(panel, &WidgetRawFilesCorpusBuilder::signalBuildFinished);
    panel->pushButtonCorpusCreate->click();
    QVERIFY(done.wait(20000));
    const QString db = corpora(QStringLiteral("user/three_files.db"));
    // The second argument of the signal carries the full path of the database that was written.
    QCOMPARE(done.first().at(1).toString(), db);
    QCOMPARE(takeMessageBoxes(), QStringList({"Information: The corpus has been created."}));
    QCOMPARE(panel->progressBar->value(), 100);

    WidgetActiveCorpusViewer *tar = manager->widgetActiveCorpusViewerTar;
    WidgetActiveCorpusViewer *ref = manager->widgetActiveCorpusViewerRef;
    QCOMPARE(tar->corpus_path, db);
    QCOMPARE(tar->lineEditActiveName->text(), QStringLiteral("three_files.db"));
    // The lists are compared element by element, so this fixes the order of the rows too.
    QCOMPARE(descriptionKeys(tar), QStringList({"full_name", "short_name", "file_count", "token_count", "type_count",
                                                "encoding", "token_definition", "ignore_header", "ignore_items",
                                                "number_replace", "format", "indexer_type", "indexer"}));
    // Three distinct files, with 6 + 4 + 2 = 12 tokens; the full stops are not counted.
    QCOMPARE(description(tar, "file_count"), QStringLiteral("3"));
    QCOMPARE(description(tar, "token_count"), QStringLiteral("12"));
    QCOMPARE(m_window->targetCorpusPath(), db);
    QCOMPARE(tree()->get_path_for_active_status("Target"), QStringLiteral("user/three_files.db"));

    // Swap by the viewer's button: the target becomes the reference, the target empties.
    tar->pushButtonSwap->click();
    // A null QString equals an empty one here, so the check holds for either form of "no corpus".
    QCOMPARE(tar->corpus_path, QString());
    QCOMPARE(ref->corpus_path, db);
    QCOMPARE(m_window->targetCorpusPath(), QString());
    QCOMPARE(m_window->referenceCorpusPath(), db);
    // And back by the main window's command.
    m_window->swap_corpora();
    QCOMPARE(tar->corpus_path, db);
    QCOMPARE(ref->corpus_path, QString());
    QCOMPARE(m_window->targetCorpusPath(), db);

    // "Close" on the target tab releases the target; the database stays installed.
    manager->tabWidgetActiveCorpora->setCurrentIndex(0);
    tar->pushButtonActiveClear->click();
    QCOMPARE(tar->corpus_path, QString());
    QVERIFY(!tar->tableWidgetActiveDescription->horizontalHeader()->isVisible());
    QCOMPARE(m_window->targetCorpusPath(), QString());
    // Releasing only takes the role away: the file remains and its row goes back from "Target" to
    // "Ready".
    QVERIFY(QFile::exists(db));
    QCOMPARE(TreeWidgetCorpusLibrary::status_of(tree()->item_for_path("user/three_files.db")), QStringLiteral("Ready"));
}

// Shows that the selected tab decides which role a new corpus gets, and that building over an
// existing name needs consent.
void TestCorpusManager::newCorpusOnReferenceTabKeepsTargetAndCutsShortName()
{
    detachWindow();
    writeInfoOnlyCorpus(corpora("user/first.db"), "first");
    WidgetManager *manager = m_window->corpusManager();
    // The database was written after the window started, so the tree is rebuilt to give it a row
    // before a role is set on that row.
    manager->widgetPreBuiltCorpusBuilder->build_tree();
    tree()->set_path_to_active_status("user/first.db", "Target");
    // Index 1 is the reference tab, so the build below has to fill that viewer and leave the
    // target alone.
    manager->tabWidgetActiveCorpora->setCurrentIndex(1);
    WidgetRawFilesCorpusBuilder *panel = manager->widgetRawFilesCorpusBuilder;
    const QString name = QStringLiteral("a_rather_long_corpus_name");
    panel->lineEditCorpusName->setText(name);
    panel->listWidgetFilesList->addFiles({m_texts.filePath("one.txt")});
    QSignalSpy done(panel, &WidgetRawFilesCorpusBuilder::signalBuildFinished);
    panel->create_corpus();
    QVERIFY(done.wait(20000));
    WidgetActiveCorpusViewer *ref = manager->widgetActiveCorpusViewerRef;
    QCOMPARE(ref->corpus_path, corpora("user/" + name + ".db"));
    QCOMPARE(description(ref, "full_name"), name);
    // The name has 25 characters and the short name keeps the first 16: "a_rather_long_co".
    QCOMPARE(description(ref, "short_name"), name.left(16));
    QCOMPARE(manager->widgetActiveCorpusViewerTar->corpus_path, corpora("user/first.db"));
    takeMessageBoxes();

    // Building it again asks before overwriting; No leaves the file as it was.
    const QDateTime stamp = QFileInfo(ref->corpus_path).lastModified();
    QString question;
    // The timer has to be queued before create_corpus, which blocks in the question box. The box
    // runs its own event loop, and there the lambda fires, notes the text and answers No.
    // Capturing by reference works because the box closes before create_corpus returns.
    QTimer::singleShot(0, [&question] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            question = box->windowTitle() + ": " + box->text();
            box->done(QMessageBox::No);
        }
    });
    panel->create_corpus();
    // The part before the colon is the window title and the rest is the text. If no box had
    // opened, the string would still be empty and the comparison would fail.
    QCOMPARE(question, QStringLiteral("The corpus already exits: Do you want to overwrite the existing corpus?"));
    QVERIFY(!panel->is_building());
    // The unchanged modification time shows that the refusal came before the database was touched.
    QCOMPARE(QFileInfo(ref->corpus_path).lastModified(), stamp);
}

// Reads current_info() after each change to the panel, without building, to check that the widgets
// and the settings end up in the values a build would record.
void TestCorpusManager::panelRecordsIndexerAndEncoding()
{
    WidgetRawFilesCorpusBuilder *panel = m_window->corpusManager()->widgetRawFilesCorpusBuilder;
    // Changed after the panel was created, so the check below also shows that current_info() reads
    // the setting when called.
    manager_settings().tokens.tokenDefinition = QStringLiteral("[a-z]+");
    QCOMPARE(panel->current_info().encoding, QStringLiteral("utf_8_sig"));
    QCOMPARE(panel->current_info().token_definition, QStringLiteral("[a-z]+"));
    // isEnabledTo the parent asks about the combo box's own state. Plain isEnabled would also be
    // false if an outer widget were disabled.
    QVERIFY(!panel->comboBoxEncodingOtherName->isEnabledTo(panel->comboBoxEncodingOtherName->parentWidget()));
    panel->radioButtonEncodingOther->setChecked(true);
    QVERIFY(panel->comboBoxEncodingOtherName->isEnabledTo(panel->comboBoxEncodingOtherName->parentWidget()));
    QCOMPARE(panel->comboBoxEncodingOtherName->currentText(), QStringLiteral("Western Europe [latin_1]"));
    // The recorded encoding is the name in brackets, "latin_1" from "Western Europe [latin_1]",
    // not the whole label.
    QCOMPARE(panel->current_info().encoding, QStringLiteral("latin_1"));
    for (const QString &tagged :
         {QStringLiteral("simple_word_pos_headword_indexer"), QStringLiteral("simple_word_bibertag_indexer")}) {
        // Both tagged indexers lock the token definition button and record "\s+", overriding the
        // "[a-z]+" still held in the settings. They share one indexer_type and differ only in
        // indexer.
        panel->comboBoxIndexer->setCurrentText(tagged);
        QVERIFY(!panel->pushButtonTokenDefinition->isEnabledTo(panel->pushButtonTokenDefinition->parentWidget()));
        QCOMPARE(panel->current_info().token_definition, QStringLiteral("\\s+"));
        QCOMPARE(panel->current_info().indexer_type, QStringLiteral("type_pos_headword"));
        QCOMPARE(panel->current_info().indexer, tagged);
    }
    // Set by hand to a value other than 0, as a bar already at 0 could not show the reset.
    panel->progressBar->setValue(60);
    panel->comboBoxIndexer->setCurrentText(QStringLiteral("simple_word_indexer"));
    QVERIFY(panel->pushButtonTokenDefinition->isEnabledTo(panel->pushButtonTokenDefinition->parentWidget()));
    QCOMPARE(panel->progressBar->value(), 0); // any edit resets the progress
}

// Checks that refused input starts no build, shows exactly one warning and leaves no file behind.
void TestCorpusManager::refusedNamesAndEmptyListWriteNothing()
{
    WidgetRawFilesCorpusBuilder *panel = m_window->corpusManager()->widgetRawFilesCorpusBuilder;
    panel->create_corpus();
    QCOMPARE(takeMessageBoxes(), QStringList({"Warning: No corpus files have been selected"}));
    // With a file in the list, only the name can be the reason for the refusals that follow.
    panel->listWidgetFilesList->addFiles({m_texts.filePath("one.txt")});
    // "../escaped" would climb out of the user folder, "a/b" would reach into a subfolder, the
    // empty name leaves nothing to call the file, and NUL is a reserved device name on Windows.
    for (const QString &bad :
         {QStringLiteral("../escaped"), QStringLiteral("a/b"), QStringLiteral(""), QStringLiteral("NUL")}) {
        panel->lineEditCorpusName->setText(bad);
        panel->create_corpus();
        QVERIFY(!panel->is_building());
        const QStringList boxes = takeMessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith("Warning: "), qPrintable(boxes.first()));
    }
    // This is where "user/../escaped.db" would have ended up.
    QVERIFY(!QFile::exists(corpora("escaped.db")));
    QCOMPARE(QDir(corpora("user")).entryList(QDir::Files), QStringList());
}

// Each row gives a setup and a part of the expected warning. The setup is either the word "text",
// for a file that is no database, or SQL run on a new one. The SQL rows go from no corpus_info
// table, through a table without rows, to a row without a format column.
void TestCorpusManager::invalidDatabasesAreNotActivated_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");
    QTest::newRow("not sqlite") << "text"
                                << "could not be loaded";
    QTest::newRow("no corpus_info") << "CREATE TABLE other (x)"
                                    << "'info' table is not complete";
    QTest::newRow("empty corpus_info") << "CREATE TABLE corpus_info (format TEXT)"
                                       << "'info' table is not complete";
    QTest::newRow("no format column")
        << "CREATE TABLE corpus_info (full_name TEXT); INSERT INTO corpus_info VALUES ('x')"
        << "'info' table is not complete";
}

// Activates a valid corpus first, so that the test can see a failed validation leave it in place
// instead of emptying the viewer.
void TestCorpusManager::invalidDatabasesAreNotActivated()
{
    detachWindow();
    QFETCH(QString, setup);
    QFETCH(QString, message);
    const QString good = corpora("user/good.db");
    writeInfoOnlyCorpus(good, "good");
    const QString bad = corpora("user/bad.db");
    if (setup == QLatin1String("text")) {
        writeFile(bad, QByteArray("this is not a database at all, just some words to fill a page", 62));
    } else {
        // The handle is confined to this block, so it goes out of scope before the viewer opens
        // the same file.
        auto db = Database::open(bad, OpenMode::Create);
        QVERIFY(db);
        // One setup holds two statements separated by a semicolon, and both have to run in this
        // single call.
        QVERIFY(db->exec(setup.toStdString()));
    }
    WidgetActiveCorpusViewer *tar = m_window->corpusManager()->widgetActiveCorpusViewerTar;
    QVERIFY(tar->validate_and_show_corpus(good));
    QCOMPARE(description(tar, "token_count"), QStringLiteral("42"));
    // Attached after the valid corpus was announced, so a count of 0 refers to the bad database
    // alone.
    QSignalSpy activated(tar, &WidgetActiveCorpusViewer::signal_corpus_activated);
    QVERIFY(!tar->validate_and_show_corpus(bad));
    QCOMPARE(activated.count(), 0);
    QCOMPARE(tar->corpus_path, good);
    QCOMPARE(tar->lineEditActiveName->text(), QStringLiteral("good.db"));
    const QStringList boxes = takeMessageBoxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().startsWith("Warning: ") && boxes.first().contains(message), qPrintable(boxes.first()));
}

// Covers saving with no corpus, onto the source itself, over an existing file and into a folder
// that does not exist.
void TestCorpusManager::saveCopyRefusesItsOwnPathAndCopiesElsewhere()
{
    detachWindow();
    WidgetActiveCorpusViewer *tar = m_window->corpusManager()->widgetActiveCorpusViewerTar;
    tar->save_corpus();
    QCOMPARE(takeMessageBoxes(), QStringList({"Warning: No corpus is active."}));
    const QString db = corpora("user/keep.db");
    writeInfoOnlyCorpus(db, "keep");
    QVERIFY(tar->validate_and_show_corpus(db));
    QString message;
    QVERIFY(!tar->save_corpus_to(db, &message));
    QCOMPARE(message, QStringLiteral("The destination file is the same as the source file."));
    // "keep.db/../keep.db" is another spelling of the source path. It must be recognised as the
    // same file, which comparing the raw strings would not do.
    QVERIFY(!tar->save_corpus_to(db + "/../keep.db", &message));
    QCOMPARE(message, QStringLiteral("The destination file is the same as the source file."));
    QTemporaryDir out;
    const QString copy = out.filePath("copy.db");
    // The destination already exists with other contents, so the byte comparison below also proves
    // that it was replaced.
    writeFile(copy, "old contents");
    QVERIFY(tar->save_corpus_to(copy, &message));
    QCOMPARE(message, QStringLiteral("The corpus has been saved."));
    QFile a(db), b(copy);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(a.readAll(), b.readAll());
    // The target folder is missing and saving does not create it. The message is the general one
    // for a failed copy, so it also appears when no other process is involved.
    QVERIFY(!tar->save_corpus_to(out.filePath("missing/folder/copy.db"), &message));
    QCOMPARE(message, QStringLiteral("The file at the save location is currently being used by another process."));
}

// Double-clicks rows as a user would. The current tab supplies the default role: index 0 gives
// "Target" and index 1 gives "Reference".
void TestCorpusManager::choosingMovesTheMarkAndRevalidatesBothViewers()
{
    detachWindow();
    writeInfoOnlyCorpus(corpora("user/a.db"), "a");
    writeInfoOnlyCorpus(corpora("user/b.db"), "b");
    writeInfoOnlyCorpus(corpora("user/r.db"), "r");
    WidgetManager *manager = m_window->corpusManager();
    manager->widgetPreBuiltCorpusBuilder->build_tree();
    manager->tabWidgetActiveCorpora->setCurrentIndex(1);
    tree()->on_double_click(tree()->item_for_path("user/r.db"));
    manager->tabWidgetActiveCorpora->setCurrentIndex(0);
    tree()->on_double_click(tree()->item_for_path("user/a.db"));

    // The spies start after both roles are filled, so they count only what the next double-click
    // causes.
    QSignalSpy tarSpy(manager->widgetActiveCorpusViewerTar, &WidgetActiveCorpusViewer::signal_corpus_activated);
    QSignalSpy refSpy(manager->widgetActiveCorpusViewerRef, &WidgetActiveCorpusViewer::signal_corpus_activated);
    tree()->on_double_click(tree()->item_for_path("user/b.db"));
    QCOMPARE(tarSpy.count(), 1);
    QCOMPARE(tarSpy.first().first().toString(), corpora("user/b.db"));
    // The reference did not change, yet it is announced again: a new choice revalidates both
    // viewers, so a receiver must cope with a repeated path.
    QCOMPARE(refSpy.count(), 1);
    QCOMPARE(refSpy.first().first().toString(), corpora("user/r.db"));
    // A role belongs to one row at a time, so choosing b takes the mark from a.
    QCOMPARE(TreeWidgetCorpusLibrary::role_of(tree()->item_for_path("user/a.db")), QString());
    // Column 1 shows the role while a row has one, and its status otherwise.
    QCOMPARE(tree()->item_for_path("user/b.db")->text(1), QStringLiteral("Target"));

    // Double-clicking the target with the default role "Target" releases it ...
    tree()->on_double_click(tree()->item_for_path("user/b.db"));
    QCOMPARE(manager->widgetActiveCorpusViewerTar->corpus_path, QString());
    QCOMPARE(tree()->item_for_path("user/b.db")->text(1), QStringLiteral("Ready"));
    // ... and with the default role "Reference" it becomes the reference, the target empty.
    tree()->on_double_click(tree()->item_for_path("user/b.db"));
    // At this point b is the target again. Switching tabs changes the default role, so the same
    // double-click now moves b instead of releasing it.
    manager->tabWidgetActiveCorpora->setCurrentIndex(1);
    tree()->on_double_click(tree()->item_for_path("user/b.db"));
    QCOMPARE(manager->widgetActiveCorpusViewerTar->corpus_path, QString());
    QCOMPARE(manager->widgetActiveCorpusViewerRef->corpus_path, corpora("user/b.db"));
    // The former reference r loses its role to b, just as a did before.
    QCOMPARE(TreeWidgetCorpusLibrary::role_of(tree()->item_for_path("user/r.db")), QString());
}

// Covers swapping with one side empty, then the check box, whose effect depends on whether the row
// has a role.
void TestCorpusManager::swapWithOnlyATargetAndUntickingReleases()
{
    detachWindow();
    writeInfoOnlyCorpus(corpora("user/t.db"), "t");
    WidgetManager *manager = m_window->corpusManager();
    manager->widgetPreBuiltCorpusBuilder->build_tree();
    tree()->set_path_to_active_status("user/t.db", "Target");
    // An empty reference does not stop the swap: the corpus moves over and the target is left
    // empty. The second swap restores the start.
    manager->swap_corpora();
    QCOMPARE(manager->widgetActiveCorpusViewerTar->corpus_path, QString());
    QCOMPARE(manager->widgetActiveCorpusViewerRef->corpus_path, corpora("user/t.db"));
    manager->swap_corpora();
    QCOMPARE(manager->widgetActiveCorpusViewerTar->corpus_path, corpora("user/t.db"));

    // Unticking the target releases it; the row stays "Ready", ticked, and nothing is marked for deletion.
    QTreeWidgetItem *row = tree()->item_for_path("user/t.db");
    // The row has a role, so this change is taken as a release and the tick is put back. That is
    // why the same call further down is a real change again.
    row->setCheckState(0, Qt::Unchecked);
    QCOMPARE(manager->widgetActiveCorpusViewerTar->corpus_path, QString());
    QCOMPARE(TreeWidgetCorpusLibrary::status_of(row), QStringLiteral("Ready"));
    QCOMPARE(row->checkState(0), Qt::Checked);
    QVERIFY(tree()->get_corpora_to_delete().isEmpty());
    // Unticking it again (no role) marks it for deletion; ticking brings it back.
    row->setCheckState(0, Qt::Unchecked);
    QCOMPARE(TreeWidgetCorpusLibrary::status_of(row), QStringLiteral("Delete"));
    QCOMPARE(tree()->get_corpora_to_delete(), QStringList({"user/t.db"}));
    // A row marked for deletion cannot be given a role; the double-click brings only the warning.
    tree()->on_double_click(row);
    QCOMPARE(takeMessageBoxes(), QStringList({"Warning: The corpus is marked for deletion."}));
    row->setCheckState(0, Qt::Checked);
    QCOMPARE(TreeWidgetCorpusLibrary::status_of(row), QStringLiteral("Ready"));
    QVERIFY(tree()->get_corpora_to_delete().isEmpty());

    // clear_corpora empties both viewers and keeps the library's marks.
    tree()->set_path_to_active_status("user/t.db", "Target");
    manager->clear_corpora();
    QCOMPARE(manager->widgetActiveCorpusViewerTar->corpus_path, QString());
    // After clear_corpora the tree still names a target that the viewer no longer shows, so the
    // two may differ here.
    QCOMPARE(tree()->get_path_for_active_status("Target"), QStringLiteral("user/t.db"));
}

// Checks how the tree groups, labels, colours and sorts its rows. The files hold only the letter
// x, as listing them goes by path and size and not by content.
void TestCorpusManager::treeFoldersSizesAndSizeSorting()
{
    // The painting delegate's images are installed in the resource folder.
    for (const char *icon : {"available_with_border.png", "arrow_down.png", "cross.png"})
        QVERIFY2(!QPixmap(GetBaseNames::get_resource_path(QStringLiteral("icons/") + icon)).isNull(), icon);
    // The 5 extra bytes show that sizes are displayed without a fraction: 921605 bytes become "900
    // KB" and 2097157 bytes become "2 MB".
    writeFile(corpora("user/small.db"), QByteArray(900 * 1024 + 5, 'x'));
    writeFile(corpora("user/big.db"), QByteArray(2 * 1048576 + 5, 'x'));
    writeFile(corpora("default/books/novel.db"), QByteArray(500, 'x'));
    // The list maps paths below the default folder to sizes in bytes. It starts with a UTF-8 byte
    // order mark, which the reader has to skip. One entry is also installed and the other is not.
    writeFile(corpora("default/available_corpora.json"), "\xEF\xBB\xBF{\"books/novel.db\": 500, \"other/x.db\": 2048}");
    TreeWidgetCorpusLibrary *t = tree();
    // Set before build_tree, so that the offered corpora are among the rows it creates.
    t->set_show_available_corpora(true);
    t->build_tree();
    QStringList top;
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        top << t->topLevelItem(i)->text(0);
    QCOMPARE(top, QStringList({"Default (List)", "User (List)"}));
    QTreeWidgetItem *novel = t->item_for_path("default/books/novel.db");
    QCOMPARE(novel->parent()->text(0), QStringLiteral("books (List)"));
    QCOMPARE(novel->text(1), QStringLiteral("Ready")); // installed and offered
    QCOMPARE(novel->text(2), QStringLiteral("500 B"));
    QTreeWidgetItem *offered = t->item_for_path("default/other/x.db");
    QCOMPARE(offered->text(1), QStringLiteral("Available"));
    QCOMPARE(offered->text(2), QStringLiteral("2 KB"));
    QCOMPARE(offered->checkState(0), Qt::Unchecked);
    // An offered corpus has no local file to activate, so the double-click only produces a
    // message.
    t->on_double_click(offered);
    QCOMPARE(takeMessageBoxes().size(), 1);
    QCOMPARE(t->status_color(offered), QColor("#FFFFFF"));
    QCOMPARE(t->status_color(novel), QColor("#33CC33"));

    t->header()->setSortIndicator(2, Qt::AscendingOrder);
    // Setting the indicator does not emit sectionClicked, so the signal is raised by hand to stand
    // for the user's click on the size column.
    Q_EMIT t->header()->sectionClicked(2);
    QTreeWidgetItem *user = t->topLevelItem(1);
    // The order follows the byte counts. Sorted as text, "2 MB" would come before "900 KB".
    QCOMPARE(user->child(0)->text(0), QStringLiteral("small.db"));
    QCOMPARE(user->child(0)->text(2), QStringLiteral("900 KB"));
    QCOMPARE(user->child(1)->text(2), QStringLiteral("2 MB"));
}

// Runs the quick corpus twice into the same temp.db, each time with another tab selected. The
// window stays connected because these corpora are really built.
void TestCorpusManager::quickCorpusTwiceAndOnTheReferenceTab()
{
    const QString temp = corpora("user/temp.db");
    // One spy serves both runs: each wait() returns at the next emission, and the count of 2
    // confirms one per run.
    QSignalSpy finished(m_window, &MainWindow::signalQuickCorpusFinished);
    m_window->create_quick_corpus({m_texts.filePath("one.txt")});
    QVERIFY(finished.wait(20000));
    QCOMPARE(m_window->targetCorpusPath(), temp);
    takeMessageBoxes();
    // The second run overwrites without asking; on the reference tab it becomes the reference.
    m_window->corpusManager()->tabWidgetActiveCorpora->setCurrentIndex(1);
    m_window->create_quick_corpus({m_texts.filePath("one.txt"), m_texts.filePath("two.txt")});
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.count(), 2);
    QCOMPARE(m_window->referenceCorpusPath(), temp);
    // The first run had one file, so a count of 2 shows that the database was replaced and the
    // viewer reloaded.
    QCOMPARE(description(m_window->corpusManager()->widgetActiveCorpusViewerRef, "file_count"), QStringLiteral("2"));
    // The boxes of the first run were taken above, so this single entry also shows that the second
    // run asked nothing.
    QCOMPARE(takeMessageBoxes(), QStringList({"Information: A temporary corpus (\"temp.db\") has been created. "
                                              "The corpus can be saved via the Corpus Manager"}));
}

// Produces pictures for a person to look at; apart from the set-up, it checks only that each image
// could be saved. Without the environment variable it is skipped.
void TestCorpusManager::screenshotsOfEachPage()
{
    detachWindow();
    // LEXORIA_SCREENSHOT_DIR=folder saves the dialog on each page (run under xvfb-run with QT_QPA_PLATFORM=xcb).
    const QString folder = qEnvironmentVariable("LEXORIA_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("LEXORIA_SCREENSHOT_DIR not set");
    writeInfoOnlyCorpus(corpora("user/shown.db"), "shown");
    writeFile(corpora("default/sample/a10.db"), QByteArray(3000, 'x'));
    writeFile(corpora("default/sample/a2.db"), QByteArray(3 * 1048576 + 1, 'x'));
    writeFile(corpora("default/available_corpora.json"), "{\"sample/offered.db\": 2048}");
    WidgetManager *manager = m_window->corpusManager();
    tree()->set_show_available_corpora(true);
    manager->widgetPreBuiltCorpusBuilder->build_tree();
    tree()->set_path_to_active_status("user/shown.db", "Target");
    // One row of each overlay: marked for download (arrow) and for deletion (cross).
    tree()->item_for_path("default/sample/offered.db")->setCheckState(0, Qt::Checked);
    // This row has no role, so unticking it marks it for deletion instead of releasing it.
    tree()->item_for_path("default/sample/a10.db")->setCheckState(0, Qt::Unchecked);
    tree()->expandAll();
    manager->resize(1248, 702);
    manager->show();
    const QList<QRadioButton *> radios = {manager->radioButtonTypePrebuilt, manager->radioButtonTypeRawFiles,
                                          manager->radioButtonTypeWordList};
    for (int i = 0; i < radios.size(); ++i) {
        radios[i]->setChecked(true);
        // Gives the event loop time to lay out and paint the new page before it is grabbed.
        QTest::qWait(200);
        // The number in the file name is the position in the list above: 0 for pre-built, 1 for
        // raw files, 2 for word list.
        QVERIFY(manager->grab().save(folder + QStringLiteral("/corpus_manager_page%1.png").arg(i)));
    }
    manager->hide();
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestCorpusManager)
#include "test_corpus_manager.moc"
