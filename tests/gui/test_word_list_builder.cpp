// Drives the corpus manager's word-list page offscreen: previews, the checks before a build, simple and advanced
// builds that become the target, a failed build that keeps the corpus there, Stop, and refused drops.
#include "corpus_manager/tree_widget_corpus_library.h"
#include "corpus_manager/widget_active_corpus_viewer.h"
#include "corpus_manager/widget_manager.h"
#include "corpus_manager/widget_pre_built_corpus_builder.h"
#include "corpus_manager/widget_word_list_corpus_builder.h"
#include "creator/corpus_creator_engine.h"
#include "gui_test_support.h"
#include "settings/get_base_names.h"
#include "settings/manager_settings.h"
#include "settings/settings_store.h"
#include "shell/corpus_list_viewer.h"
#include "shell/main_window.h"
#include "tools/keyword/keywordlist.h"
#include "tools/keyword/keywordlist_viewer.h"
#include "tools/wordlist/wordlist.h"
#include "tools/wordlist/wordlist_viewer.h"
#include "widgets/line_edit_file_path_drag_drop.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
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

using gui_test::columnTexts;
using gui_test::takeMessageBoxes;
using gui_test::writeFile;

namespace {

// horizontalHeaderItem returns null for a column whose header was never set, so this helper needs
// a table with a header item in each column.
QStringList headerTexts(const QTableWidget *table)
{
    QStringList out;
    for (int c = 0; c < table->columnCount(); ++c)
        out << table->horizontalHeaderItem(c)->text();
    return out;
}

// Column 0 holds the key and column 1 its value. An absent key gives a marker text instead of an
// empty string, so a failed comparison tells a missing row from an empty value.
QString description(const WidgetActiveCorpusViewer *viewer, const QString &key)
{
    for (int r = 0; r < viewer->tableWidgetActiveDescription->rowCount(); ++r)
        if (viewer->tableWidgetActiveDescription->item(r, 0)->text() == key)
            return viewer->tableWidgetActiveDescription->item(r, 1)->text();
    return QStringLiteral("<missing>");
}

// Drops one local file on a widget.
void dropFile(QWidget *target, const QString &path)
{
    // The drop event keeps a pointer to the mime data and does not own it, so the data must stay
    // alive until the handler has returned.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    // QWidget::event is protected while QObject::event is public and virtual. Calling through the
    // base class, as below, reaches the widget's own handler without a subclass.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Straight to the widget's handler: the application delivers drops only during a drag.
    static_cast<QObject *>(target)->event(&drop);
}

} // namespace

// Each test starts with default settings, an empty user corpus folder and a new main window, made
// by init and torn down by cleanup. Builds report their end by a signal, so the tests set up a
// spy, start the build and then wait on the spy.
class TestWordListBuilder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void simpleListPreviewBuildAndActivation();
    void advancedBuildFromThreeFiles();
    void checksRunInTheirOrderAndWriteNothing();
    void failedBuildWarnsTwiceAndKeepsTheCorpus();
    void stopEndsTheBuildWithoutWarning();
    void dropsAreCheckedByExtension();
    void wordListCorporaAsReferenceAndTargetInKeywordAndWord();
    void screenshotOfBothSubPanels();

private:
    // An empty name gives the corpora/user folder itself, which the directory listings below rely
    // on.
    QString userCorpus(const QString &name) const
    {
        return GetBaseNames::get_resource_path(QStringLiteral("corpora/user/") + name);
    }
    // Looked up through the window on each call, because init makes a new window for each test and
    // a stored pointer would dangle.
    WidgetWordListCorpusBuilder *panel() const { return m_window->corpusManager()->widgetWordListCorpusBuilder; }
    // Writes an input file and returns its full path, ready for set_path. The folder is not
    // emptied between tests, so each test writes the files it uses itself.
    QString file(const QString &name, const QByteArray &bytes) const
    {
        writeFile(m_files.filePath(name), bytes);
        return m_files.filePath(name);
    }

    // Corpora and input files live in separate folders, so the listings of corpora/user show
    // nothing but what a build left there.
    QTemporaryDir m_resources;
    QTemporaryDir m_files;
    // Owned by this class: made in init, deleted in cleanup.
    MainWindow *m_window = nullptr;
};

void TestWordListBuilder::initTestCase() { gui_test::useResourceFolder(m_resources); }

void TestWordListBuilder::init()
{
    // The settings are shared by the whole process and outlive the window. They are reset before
    // the window is made, so it starts from defaults and not from the previous test's paths and
    // names.
    for (SettingsGroup *group : manager_settings().groups())
        group->resetToDefaults();
    // Some tests compare the complete contents of this folder, so a corpus left by an earlier test
    // would make them fail. The folder is made again at once because the tests write into it
    // directly.
    QDir(m_resources.filePath(QStringLiteral("corpora/user"))).removeRecursively();
    QVERIFY(QDir(m_resources.path()).mkpath(QStringLiteral("corpora/user")));
    m_window = gui_test::startMainWindow();
    QVERIFY(m_window);
}

void TestWordListBuilder::cleanup()
{
    // Collects the boxes still open, so that a test that stopped halfway does not pass its
    // messages on to the next one.
    takeMessageBoxes();
    delete m_window;
    // init can return before it assigns a new window. Without this reset the next cleanup would
    // then delete the old one twice.
    m_window = nullptr;
}

// Follows one simple list the whole way: choosing the file, its preview, the build started with
// the button, and the new corpus as target. The expected totals come from the two data rows.
void TestWordListBuilder::simpleListPreviewBuildAndActivation()
{
    WidgetManager *manager = m_window->corpusManager();
    manager->radioButtonTypeWordList->setChecked(true);
    QCOMPARE(manager->stackedWidgetSources->currentIndex(), 2);
    WidgetWordListCorpusBuilder *p = panel();
    QCOMPARE(p->lineEditCorpusName->text(), QStringLiteral("my_wordlist_corpus"));
    QVERIFY(p->radioButtonSimple->isChecked());
    QCOMPARE(p->stackedWidgetWordList->currentIndex(), 0);

    // The headings differ from the column names on purpose: Frequency is read as freq and Doc_Freq
    // as range. The quotes keep the comma of "1,200" inside its field.
    const QString list = file("sea.csv", "Type,Frequency,Doc_Freq\nsea,30,3\nship,\"1,200\",4\n");
    // A value other than 0 is needed here, or the reset checked below could not be seen.
    p->progressBarSimpleWordList->setValue(40);
    p->groupBoxSimpleFile->set_path(list);
    QCOMPARE(p->progressBarSimpleWordList->value(), 0); // a file change resets the progress
    QCOMPARE(p->groupBoxSimpleFile->lineEditPath->text(), QStringLiteral("sea.csv"));
    // The field shows the bare file name, while the setting keeps the full path.
    QCOMPARE(manager_settings().wordList.lineEditSimplePath, list);
    QCOMPARE(p->groupBoxSimpleFile->labelPreview->text(),
             QStringLiteral("Comma-separated, fields may be in double quotes. Columns: type, freq, range."));
    // isHidden asks whether the label itself was hidden, so the answer does not depend on the page
    // being on screen, as isVisible would.
    QVERIFY(p->groupBoxSimpleFile->labelPreviewProblem->isHidden());
    QTableWidget *preview = p->groupBoxSimpleFile->tableWidgetPreview;
    QCOMPARE(headerTexts(preview), QStringList({"type", "freq", "range"}));
    QCOMPARE(preview->rowCount(), 2);
    // The preview shows the field as written. The text becomes the number 1200 in the build, as
    // the token count further down shows.
    QCOMPARE(preview->item(1, 1)->text(), QStringLiteral("1,200"));

    p->lineEditCorpusName->setText(QStringLiteral("sea_list"));
    // The spy is made before the click so that it records this build from its start.
    QSignalSpy done(p, &WidgetWordListCorpusBuilder::signalBuildFinished);
    p->pushButtonCreateFromSimpleWordlist->click();
    QVERIFY(!p->pushButtonCreateFromSimpleWordlist->isEnabled());
    // Runs the event loop until the signal arrives or 20 seconds pass. The wait needs a new
    // emission, so it relies on the build finishing after the click has returned.
    QVERIFY(done.wait(20000));
    const QString db = userCorpus(QStringLiteral("sea_list.db"));
    // On success the signal carries the path of the new corpus; after a failure or a stop the
    // tests below expect an empty string.
    QCOMPARE(done.first().first().toString(), db);
    QCOMPARE(takeMessageBoxes(), QStringList({"Information: The corpus has been created."}));
    QCOMPARE(p->progressBarSimpleWordList->value(), 100);
    QVERIFY(p->pushButtonCreateFromSimpleWordlist->isEnabled());

    // The new corpus is the target: its description, the main window's path.
    WidgetActiveCorpusViewer *tar = manager->widgetActiveCorpusViewerTar;
    QCOMPARE(tar->corpus_path, db);
    QCOMPARE(description(tar, "format"), QStringLiteral("word_list"));
    // 30 for sea and 1200 for ship make 1230. The file count on the next line, 4, equals the
    // larger of the two ranges, 3 and 4.
    QCOMPARE(description(tar, "token_count"), QStringLiteral("1230"));
    QCOMPARE(description(tar, "file_count"), QStringLiteral("4"));
    QCOMPARE(description(tar, "full_name"), QStringLiteral("sea_list"));
    QCOMPARE(m_window->targetCorpusPath(), db);
}

// The advanced build reads the corpus description, the list description and the list itself from
// three files, and reports its end through the same signal as the simple one.
void TestWordListBuilder::advancedBuildFromThreeFiles()
{
    WidgetWordListCorpusBuilder *p = panel();
    p->radioButtonComplex->setChecked(true);
    QCOMPARE(p->stackedWidgetWordList->currentIndex(), 1);
    p->lineEditCorpusName->setText(QStringLiteral("advanced"));
    // The full name "Sea" differs from the corpus name "advanced", so the checks below can tell
    // the two apart: the typed name decides the database file, this file the description.
    p->groupBoxCorpusInfoFile->set_path(file("ci.tsv", "full_name\ttype_count\ttoken_count\nSea\t2\t40\n"));
    // The three files agree with each other: two data rows, 30 + 10 = 40 tokens, and a list type
    // type+pos that matches the data columns type and pos.
    p->groupBoxWordListInfoFile->set_path(
        file("li.tsv", "search_with_case\ttype_count\ttoken_count\tfile_count\tlist_type\n0\t2\t40\t3\ttype+pos\n"));
    p->groupBoxWordListDataFile->set_path(file("wl.tsv", "type\tpos\tfreq\nsea\tNN\t30\nsail\tVB\t10\n"));
    QCOMPARE(p->groupBoxWordListInfoFile->labelPreview->text(),
             QStringLiteral("Tab-separated. Columns: search_with_case, type_count, token_count, file_count, "
                            "list_type."));
    QCOMPARE(headerTexts(p->groupBoxWordListDataFile->tableWidgetPreview), QStringList({"type", "pos", "freq"}));
    QSignalSpy done(p, &WidgetWordListCorpusBuilder::signalBuildFinished);
    p->pushButtonCorpusCreateFromComplexWordlist->click();
    QVERIFY(done.wait(20000));
    QCOMPARE(done.first().first().toString(), userCorpus(QStringLiteral("advanced.db")));
    QCOMPARE(takeMessageBoxes(), QStringList({"Information: The corpus has been created."}));
    QCOMPARE(p->progressBarComplexWordList->value(), 100);
    QCOMPARE(description(m_window->corpusManager()->widgetActiveCorpusViewerTar, "full_name"), QStringLiteral("Sea"));
}

// The build methods are called directly and not through the buttons. Each call has at least one
// thing wrong with it, and the warning that appears shows which check comes first.
void TestWordListBuilder::checksRunInTheirOrderAndWriteNothing()
{
    WidgetWordListCorpusBuilder *p = panel();
    // Simple: the missing file is named before the name is checked.
    p->lineEditCorpusName->clear();
    // File and name are both missing here, so the one warning proves that the file is checked
    // first.
    p->create_simple_corpus();
    QCOMPARE(takeMessageBoxes(), QStringList({"Warning: No word list file has been selected"}));
    p->groupBoxSimpleFile->set_path(file("a.csv", "type,freq\na,1\n"));
    p->create_simple_corpus();
    QCOMPARE(takeMessageBoxes(), QStringList({"Warning: No corpus name has been entered"}));
    // With its path parts this name would point outside the user corpus folder. The test looks for
    // a part of the message and leaves the rest of its wording open.
    p->lineEditCorpusName->setText(QStringLiteral("../out"));
    p->create_simple_corpus();
    QVERIFY(takeMessageBoxes().first().contains("cannot be used"));

    // Advanced: the name first, then the three files in order.
    p->lineEditCorpusName->clear();
    p->create_complex_corpus();
    QCOMPARE(takeMessageBoxes(), QStringList({"Warning: No corpus name has been entered"}));
    p->lineEditCorpusName->setText(QStringLiteral("adv"));
    const QStringList expected = {"Warning: No corpus info file has been selected",
                                  "Warning: No wordlist info file has been selected",
                                  "Warning: No wordlist file has been selected"};
    const QList<WordListFileBox *> boxes = {p->groupBoxCorpusInfoFile, p->groupBoxWordListInfoFile,
                                            p->groupBoxWordListDataFile};
    // In round i the boxes before i are filled and box i is still empty, so the i-th message is
    // due. With i = 1 the corpus info file is set and the wordlist info file is named. The content
    // "x" suffices because the check asks for a selected file; the last round fills the third box
    // and starts no further build.
    for (int i = 0; i < 3; ++i) {
        p->create_complex_corpus();
        QCOMPARE(takeMessageBoxes(), QStringList{expected[i]});
        boxes[i]->set_path(file(QStringLiteral("f%1.csv").arg(i), "x\n"));
    }

    // An existing corpus of the name asks first; No writes nothing.
    writeFile(userCorpus(QStringLiteral("taken.db")), "kept");
    p->lineEditCorpusName->setText(QStringLiteral("taken"));
    QString question;
    // The timer must be set before the build call. The question box blocks that call in an event
    // loop of its own, and the timer fires inside that loop to answer it.
    QTimer::singleShot(0, [&question] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // Recorded for the comparison after the call. If no box had opened, the text would
            // stay empty and that comparison would fail.
            question = box->windowTitle() + ": " + box->text();
            box->done(QMessageBox::No);
        }
    });
    // The simple file chosen at the start of the test is still set, so this call gets past the
    // file and name checks and reaches the question.
    p->create_simple_corpus();
    QCOMPARE(question, QStringLiteral("The corpus already exits: Do you want to overwrite the existing corpus?"));
    QVERIFY(!p->is_building());
    QFile kept(userCorpus(QStringLiteral("taken.db")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The file is no real corpus, just known bytes, which is enough to show that nothing was
    // written to it.
    QCOMPARE(kept.readAll(), QByteArray("kept"));
}

// A list that cannot be read is built over an existing corpus of the same name. Two warnings are
// expected, and the old file has to survive even though overwriting was agreed to.
void TestWordListBuilder::failedBuildWarnsTwiceAndKeepsTheCorpus()
{
    WidgetWordListCorpusBuilder *p = panel();
    const QString list = file("bad.csv", "type,freq\nsea,3\nship,lots\n");
    p->groupBoxSimpleFile->set_path(list);
    QCOMPARE(p->groupBoxSimpleFile->labelPreviewProblem->text(),
             QStringLiteral("line 3: \"freq\" must be a whole number of 0 or more, not \"lots\"."));
    QVERIFY(!p->groupBoxSimpleFile->labelPreviewProblem->isHidden());

    writeFile(userCorpus(QStringLiteral("bad.db")), "the corpus that was there");
    p->lineEditCorpusName->setText(QStringLiteral("bad"));
    QSignalSpy created(p, &WidgetWordListCorpusBuilder::corpusCreated);
    QSignalSpy done(p, &WidgetWordListCorpusBuilder::signalBuildFinished);
    // Answers the overwrite question with Yes from inside the box's own event loop, so the build
    // really starts.
    QTimer::singleShot(0, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    p->create_simple_corpus();
    QVERIFY(done.wait(20000));
    // corpusCreated is emitted for a failed build as well, once and with an empty path. Code
    // connected to it has to look at the path before using it.
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.first().first().toString(), QString());
    QStringList boxes = takeMessageBoxes();
    // Sorted because the test leaves open which of the two warnings comes first.
    boxes.sort();
    QCOMPARE(boxes, QStringList({"Warning: The corpus could not be created.",
                                 "Warning: The following errors occurred and the corpus cannot be created.\n"
                                 "See the error report below."}));
    QFile kept(userCorpus(QStringLiteral("bad.db")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("the corpus that was there"));
    // Hidden files are listed too, so a temporary file left beside the old corpus would also fail
    // the test.
    QCOMPARE(QDir(userCorpus(QString())).entryList(QDir::Files | QDir::Hidden), QStringList{"bad.db"});
}

// Stopping is neither success nor failure: the finish signal comes with an empty path, no box
// opens, and the progress returns to 0.
void TestWordListBuilder::stopEndsTheBuildWithoutWarning()
{
    WidgetWordListCorpusBuilder *p = panel();
    // The list is made this long so that the build is still running when Stop is clicked.
    QByteArray bytes = "type\tfreq\n";
    // Frequencies cycle from 1 to 7: row 0 gets 1, row 6 gets 7, row 7 gets 1 again. Each word is
    // different.
    for (int i = 0; i < 400000; ++i)
        bytes += "w" + QByteArray::number(i) + "\t" + QByteArray::number(i % 7 + 1) + "\n";
    p->groupBoxSimpleFile->set_path(file("big.tsv", bytes));
    p->lineEditCorpusName->setText(QStringLiteral("stopped"));
    QSignalSpy done(p, &WidgetWordListCorpusBuilder::signalBuildFinished);
    p->create_simple_corpus();
    // The two panels have a Stop button each, and a simple build enables just its own.
    QVERIFY(p->pushButtonStopSimpleWordlist->isEnabled());
    QVERIFY(!p->pushButtonStopComplexWordlist->isEnabled());
    p->pushButtonStopSimpleWordlist->click();
    // The button goes off at once, but the build ends later, so the finish signal still has to be
    // waited for.
    QVERIFY(!p->pushButtonStopSimpleWordlist->isEnabled());
    QVERIFY(done.wait(20000));
    QCOMPARE(done.first().first().toString(), QString());
    QCOMPARE(takeMessageBoxes(), QStringList());
    QCOMPARE(p->progressBarSimpleWordList->value(), 0);
    // Nothing may remain of the stopped build, not even a hidden partial file.
    QCOMPARE(QDir(userCorpus(QString())).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Drops go straight to the field's event handler. A refused file raises the warning signal and one
// message box; an accepted one becomes the field's path.
void TestWordListBuilder::dropsAreCheckedByExtension()
{
    LineEditFilePathDragDrop *field = panel()->groupBoxSimpleFile->lineEditPath;
    QSignalSpy refused(field, &LineEditFilePathDragDrop::signalWarning);
    dropFile(field, file("sheet.xlsx", "x"));
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.first().first().toString(),
             QStringLiteral("The file type is not valid.<br>Use one of the following: (.CSV, .TSV, .TXT, .csv, .tsv, "
                            ".txt)"));
    QCOMPARE(takeMessageBoxes().size(), 1);
    dropFile(field, file("mixed.Csv", "type,freq\na,1\n")); // neither ".csv" nor ".CSV"
    QCOMPARE(refused.count(), 2);
    takeMessageBoxes();
    // The refusal count has to stay at 2 after this drop, which shows that the upper-case ending
    // is accepted.
    const QString upper = file("UPPER.CSV", "type,freq\na,1\n");
    dropFile(field, upper);
    QCOMPARE(refused.count(), 2);
    // The field holds the full path and displays the name alone, so code that needs the file must
    // ask for get_full_path and not text.
    QCOMPARE(field->get_full_path(), upper);
    QCOMPARE(field->text(), QStringLiteral("UPPER.CSV"));
    // The Clear button empties the stored setting along with the field; otherwise the old path
    // would remain in the settings.
    panel()->groupBoxSimpleFile->pushButtonClearFile->click();
    QCOMPARE(field->get_full_path(), QString());
    QCOMPARE(manager_settings().wordList.lineEditSimplePath, QString());
}

// A raw-files target against a word-list reference, then a word-list target: the Keyword and Word tabs read them.
void TestWordListBuilder::wordListCorporaAsReferenceAndTargetInKeywordAndWord()
{
    WidgetManager *manager = m_window->corpusManager();
    Progress progress;
    // The raw corpus is made by calling the creator engine directly, since this test is about how
    // word lists are used and not about the raw-files page.
    auto raw = run_corpus_creator(CorpusCreatorParams::corpusManager(
                                      CorpusManagerInfo::forCorpus("texts", kSimpleWordIndexer),
                                      {file("t.txt", "the whale and the sea and the whale")}, userCorpus(QString())),
                                  progress);
    QVERIFY2(raw, qPrintable(raw.errorText()));
    // The engine wrote the corpus without the window's help, so the library tree is built again
    // before the new entry is made the target.
    manager->widgetPreBuiltCorpusBuilder->build_tree();
    manager->widgetPreBuiltCorpusBuilder->treeWidgetCorpusLibrary->set_path_to_active_status("user/texts.db", "Target");
    QCOMPARE(m_window->targetCorpusPath(), raw->db_path);

    // Built on the reference tab, the word list becomes the reference.
    manager->tabWidgetActiveCorpora->setCurrentIndex(1);
    WidgetWordListCorpusBuilder *p = panel();
    p->lineEditCorpusName->setText(QStringLiteral("reference_list"));
    // The frequencies add up to 100, which lets the comparison below be read as percentages.
    p->groupBoxSimpleFile->set_path(file("ref.tsv", "type\tfreq\trange\nthe\t40\t5\nsea\t30\t4\nship\t30\t4\n"));
    QSignalSpy done(p, &WidgetWordListCorpusBuilder::signalBuildFinished);
    p->create_simple_corpus();
    QVERIFY(done.wait(20000));
    takeMessageBoxes();
    QCOMPARE(m_window->referenceCorpusPath(), userCorpus(QStringLiteral("reference_list.db")));
    // Building on the reference tab must leave the target as it was.
    QCOMPARE(m_window->targetCorpusPath(), raw->db_path);

    auto *keyword = static_cast<Keywordlist *>(m_window->tool(QStringLiteral("Keyword")));
    // The reference has a plain type list, so "type" is the one list type Keyword offers here.
    QCOMPARE(settings_store().keyword.preferences.comboBoxListTypes, QStringList{"type"});
    // The counts are tiny, and a significance threshold could drop the very rows the test looks
    // for.
    settings_store().keyword.preferences.comboBoxProbStatThreshold = QStringLiteral("All values");
    QVERIFY(gui_test::search(*keyword));
    // Target: the 3, whale 2, and 2, sea 1 in 8 tokens; reference: the 40, sea 30, ship 30 in 100. Only the
    // forms missing from the reference are relatively more frequent in the target.
    QStringList types = columnTexts(keyword->viewer(), "Type");
    // "and" and "whale" both occur twice, so their order is not relied on.
    types.sort();
    // "the" is 3 of 8 in the target, 37.5 %, against 40 % in the reference, and "sea" 12.5 %
    // against 30 %. Both are less frequent in the target and drop out.
    QCOMPARE(types, QStringList({"and", "whale"}));
    QCOMPARE(columnTexts(keyword->viewer(), "Freq_Tar"), QStringList({"2", "2"}));
    QCOMPARE(columnTexts(keyword->viewer(), "Freq_Ref"), QStringList({"0", "0"}));

    // Built on the target tab, the next one becomes the target: only Word and Keyword stay enabled.
    manager->tabWidgetActiveCorpora->setCurrentIndex(0);
    p->lineEditCorpusName->setText(QStringLiteral("target_list"));
    p->groupBoxSimpleFile->set_path(file("tar.csv", "Type,Frequency\nwhale,9\nsea,3\n"));
    // Drops the first build's signal, so the spy holds nothing but the second one.
    done.clear();
    p->create_simple_corpus();
    QVERIFY(done.wait(20000));
    takeMessageBoxes();
    QCOMPARE(m_window->targetCorpusPath(), userCorpus(QStringLiteral("target_list.db")));
    QCOMPARE(m_window->tarCorpusViewer()->listWidgetCorpus()->item(0)->text(), QStringLiteral("Word list only"));
    QTabWidget *tabs = m_window->tabWidgetTools();
    for (int i = 0; i < tabs->count(); ++i)
        QCOMPARE(tabs->isTabEnabled(i), tabs->tabText(i) == "Word" || tabs->tabText(i) == "Keyword");
    auto *word = static_cast<Wordlist *>(m_window->tool(QStringLiteral("Word")));
    QVERIFY(gui_test::search(*word));
    QCOMPARE(columnTexts(word->viewer(), "Type"), QStringList({"whale", "sea"}));
    QCOMPARE(columnTexts(word->viewer(), "Freq"), QStringList({"9", "3"}));
    // The target now has 12 tokens: whale 9 of 12 is 75 % against 0, while sea 3 of 12 is 25 %
    // against 30 % in the reference. That leaves whale alone.
    QVERIFY(gui_test::search(*keyword)); // two word-list corpora
    QCOMPARE(columnTexts(keyword->viewer(), "Type"), QStringList{"whale"});
}

// Makes pictures for a person to look at. Its checks cover little more than that the pages can be
// built, searched and saved.
void TestWordListBuilder::screenshotOfBothSubPanels()
{
    // LEXORIA_SCREENSHOT_DIR=folder saves the page (run under xvfb-run with QT_QPA_PLATFORM=xcb).
    const QString folder = qEnvironmentVariable("LEXORIA_SCREENSHOT_DIR");
    // The skip leaves the function, so an ordinary run counts this test as skipped and not as
    // failed.
    if (folder.isEmpty())
        QSKIP("LEXORIA_SCREENSHOT_DIR not set");
    WidgetManager *manager = m_window->corpusManager();
    manager->radioButtonTypeWordList->setChecked(true);
    WidgetWordListCorpusBuilder *p = panel();
    p->groupBoxSimpleFile->set_path(
        file("sea.csv", "Type,Frequency,Doc_Freq\nsea,30,3\nship,\"1,200\",4\nsail,12,2\nwave,8,2\ntide,3,1\n"));
    p->groupBoxCorpusInfoFile->set_path(file("ci.tsv", "full_name\ttype_count\ttoken_count\nSea\t2\t40\n"));
    p->groupBoxWordListInfoFile->set_path(
        file("li.tsv", "search_with_case\ttype_count\ttoken_count\tfile_count\nfalse\t2\t40\t3\n"));
    // "many" is not a number. The three advanced files are previewed here and never built, so it
    // does not stop the test.
    p->groupBoxWordListDataFile->set_path(file("wl.tsv", "type\tpos\tfreq\nsea\tNN\t30\nsail\tVB\tmany\n"));
    manager->resize(1248, 900);
    manager->show();
    for (int i = 0; i < 2; ++i) {
        (i == 0 ? p->radioButtonSimple : p->radioButtonComplex)->setChecked(true);
        // Grabbing right after the switch could catch an unfinished layout; the pause lets the
        // event loop deal with resizing and painting first.
        QTest::qWait(200);
        QVERIFY(manager->grab().save(folder + QStringLiteral("/word_list_builder%1.png").arg(i)));
    }
    // The built corpus as the target: its description, then the Word tab listing it.
    p->radioButtonSimple->setChecked(true);
    // No corpus name is set in this test, so the build uses the default one, which is free because
    // init emptied the folder.
    QSignalSpy done(p, &WidgetWordListCorpusBuilder::signalBuildFinished);
    p->create_simple_corpus();
    QVERIFY(done.wait(20000));
    takeMessageBoxes();
    QTest::qWait(200);
    QVERIFY(manager->grab().save(folder + QStringLiteral("/word_list_builder_target.png")));
    manager->hide();
    m_window->resize(1248, 800);
    // The Word tab is brought to the front before the search, so the final picture shows its
    // result.
    m_window->tabWidgetTools()->setCurrentWidget(m_window->tool(QStringLiteral("Word")));
    QVERIFY(gui_test::search(*static_cast<Wordlist *>(m_window->tool(QStringLiteral("Word")))));
    QTest::qWait(200);
    QVERIFY(m_window->grab().save(folder + QStringLiteral("/word_list_target_word_tab.png")));
}

QTEST_MAIN(TestWordListBuilder)
#include "test_word_list_builder.moc"
