// Drives the token definition dialog, the headword preview and the raw-files panel's use of both offscreen.
#include "corpus_manager/headword_preview_dialog.h"
#include "corpus_manager/token_settings.h"
#include "corpus_manager/widget_raw_files_corpus_builder.h"
#include "db/database.h"
#include "gui_test_support.h"
#include "settings/manager_settings.h"
#include "text/encodings.h"
#include "widgets/list_widget_drag_drop.h"
#include "widgets/table_widget_copy_contents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>

using gui_test::takeMessageBoxes;
using gui_test::writeFile;

namespace {

// A user's click on a checkable group box's title check box.
void clickGroup(QGroupBox *box)
{
    // setChecked() emits toggled() but not clicked(), which Qt keeps for the user's own action.
    // Emitting it by hand also reaches slots that are connected to clicked().
    box->setChecked(!box->isChecked());
    Q_EMIT box->clicked(box->isChecked());
}

// Searches the whole widget tree below parent by object name. A wrong name aborts the run with
// that name in the message, so callers can use the result without a null check.
template<typename W>
W *child(QWidget *parent, const char *name)
{
    W *w = parent->findChild<W *>(QLatin1String(name));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

// Keeps the row order, so comparing the result also checks how the list is sorted.
QStringList items(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The first value of a query on a corpus database.
QString queryValue(const QString &db, const char *sql)
{
    // Opened read-only, so the check cannot change the corpus it looks at. Failures come back as
    // bracketed texts, which then appear as the actual value in the failed comparison.
    auto database = Database::open(db, OpenMode::ReadOnly);
    if (!database)
        return QStringLiteral("<no database>");
    auto stmt = database->prepare(sql);
    if (!stmt || !stmt->step())
        return QStringLiteral("<no row>");
    return stmt->columnText(0);
}

} // namespace

// Slots that test the dialog alone mostly give it a local Tokens group. The panel works on the
// shared groups of manager_settings(), so tests that involve it read or change those, and init()
// has to reset them.
class TestTokenSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { gui_test::useResourceFolder(m_resources); }
    void init()
    {
        // The shared groups outlive the panels and dialogs bound to them, so edits made in one
        // slot would otherwise be the starting values of the next.
        for (SettingsGroup *group : manager_settings().groups())
            group->resetToDefaults();
    }
    // Takes away boxes that a slot did not collect, because later slots compare the full list or
    // its size.
    void cleanup() { takeMessageBoxes(); }

    void modesSwitchPagesAndEnableOnlyTheirEditor();
    void resetBringsBackTheSnapshotAndApplyKeepsTheEdits();
    void testAreaListsCountsOrWarnsPerFilter();
    void panelBuildsWithTheChosenDefinitionAndFilters();
    void panelListsTheEncodingsAndRefusesOneWithoutConverter();
    void panelBindsItsGroup();
    void wordBreaksReachTheTestAreaAndTheBuild();
    void headwordPreviewSplitsLinesAtTabs();
    void screenshots();

private:
    QTemporaryDir m_resources;
    // Holds the input texts and word lists, apart from the resource folder that the program itself
    // uses.
    QTemporaryDir m_texts;
};

// Walks through the three modes in turn and checks after each step that the page, the enabled
// editor, the group's fields and the resulting definition agree.
void TestTokenSettings::modesSwitchPagesAndEnableOnlyTheirEditor()
{
    Tokens tokens;
    TokenSettings dialog(tokens);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Token Definition Settings"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QVERIFY(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    QStackedWidget *pages = dialog.stackedWidgetTokenDefinition;
    // isEnabledTo() asks whether a page is enabled relative to the stack, so the answer does not
    // depend on the state of the dialog around it. In the first mode the list is true, false,
    // false.
    const auto enabledPages = [pages] {
        QList<bool> on;
        for (int i = 0; i < pages->count(); ++i)
            on << pages->widget(i)->isEnabledTo(&*pages);
        return on;
    };
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(enabledPages(), QList<bool>({true, false, false}));
    QCOMPARE(dialog.lineEditCurrentDefinition->text(), QStringLiteral("[\\p{L}]+"));
    // The mode buttons and the digit buttons are separate exclusive choices: clicking the checked
    // mode keeps both checked.
    QRadioButton *eachDigit = child<QRadioButton>(&dialog, "radioButtonNumEachDigit");
    QVERIFY(dialog.radioButtonTypeCharacterClasses->isChecked() && eachDigit->isChecked());
    dialog.radioButtonTypeCharacterClasses->click();
    QVERIFY(dialog.radioButtonTypeCharacterClasses->isChecked() && eachDigit->isChecked());

    // Ticking off two letter boxes and turning "Numbers" on (its replacement group follows it).
    QVERIFY(!dialog.groupBoxReplaceNumbers->isEnabled());
    // While the letter boxes are all on, the definition uses the short form \p{L}. With these two
    // off the remaining classes are spelt out as \p{Lu}\p{Ll}, and ticking the two again brings
    // the short form back.
    child<QCheckBox>(&dialog, "checkBoxLMod")->click();
    child<QCheckBox>(&dialog, "checkBoxLOther")->click();
    QCOMPARE(tokens.tokenDefinition, QStringLiteral("[\\p{Lu}\\p{Ll}]+"));
    child<QCheckBox>(&dialog, "checkBoxLMod")->click();
    child<QCheckBox>(&dialog, "checkBoxLOther")->click();
    // Adds \p{N} to the same character class and enables the replacement group, which depends on
    // it.
    clickGroup(dialog.groupBoxNumbers);
    QCOMPARE(tokens.tokenDefinition, QStringLiteral("[\\p{L}\\p{N}]+"));
    QVERIFY(dialog.groupBoxReplaceNumbers->isEnabled());
    // Turned off again, so that the definition expected at the end of this test is once more the
    // plain letter class.
    clickGroup(dialog.groupBoxNumbers);
    QVERIFY(!dialog.groupBoxReplaceNumbers->isEnabled());

    dialog.radioButtonTypeUserDefined->click();
    QCOMPARE(pages->currentIndex(), 1);
    QCOMPARE(enabledPages(), QList<bool>({false, true, false}));
    QVERIFY(tokens.radioButtonTypeUserDefined && !tokens.radioButtonTypeCharacterClasses);
    // In this mode the typed characters become a class: abc gives [abc]+, one or more of these
    // letters.
    dialog.plainTextEditUserDefChars->setPlainText(QStringLiteral("abc"));
    QCOMPARE(tokens.tokenDefinition, QStringLiteral("[abc]+"));
    QCOMPARE(dialog.lineEditCurrentDefinition->text(), QStringLiteral("[abc]+"));

    dialog.radioButtonTypeRegex->click();
    QCOMPARE(pages->currentIndex(), 2);
    QCOMPARE(enabledPages(), QList<bool>({false, false, true}));
    // In regex mode the text is taken over as it stands, with no brackets or plus sign added.
    dialog.plainTextEditRegex->setPlainText(QStringLiteral("\\w+'\\w+"));
    QCOMPARE(tokens.tokenDefinition, QStringLiteral("\\w+'\\w+"));

    // Going back builds the definition from the check boxes again; the texts left in the other two
    // editors do not count.
    dialog.radioButtonTypeCharacterClasses->click();
    QCOMPARE(enabledPages(), QList<bool>({true, false, false}));
    QCOMPARE(tokens.tokenDefinition, QStringLiteral("[\\p{L}]+"));
}

void TestTokenSettings::resetBringsBackTheSnapshotAndApplyKeepsTheEdits()
{
    Tokens tokens;
    // Differs from the built-in pattern, so the test can tell a reset to the opening state from a
    // reset to the defaults.
    tokens.plainTextEditRegex = QStringLiteral("[0-9]+"); // the group's state when the dialog opens
    {
        TokenSettings dialog(tokens);
        QCOMPARE(dialog.plainTextEditRegex->toPlainText(), QStringLiteral("[0-9]+"));
        // The edits touch a mode button, a text, a checkable group and a tag line, so the reset
        // below has to undo several kinds of widget.
        dialog.radioButtonTypeRegex->click();
        dialog.plainTextEditRegex->setPlainText(QStringLiteral("x+"));
        clickGroup(dialog.groupBoxIgnoreHeader);
        child<QLineEdit>(&dialog, "lineEditHeaderStartTag")->setText(QStringLiteral("<h>"));
        QCOMPARE(tokens.tokenDefinition, QStringLiteral("x+"));

        // Goes back to the group as it was when the dialog was constructed: the pattern returns to
        // [0-9]+ and the mode to character classes.
        dialog.pushButtonReset->click();
        QVERIFY(tokens.radioButtonTypeCharacterClasses && !tokens.radioButtonTypeRegex);
        QCOMPARE(tokens.plainTextEditRegex, QStringLiteral("[0-9]+"));
        QVERIFY(!tokens.groupBoxIgnoreHeader);
        QCOMPARE(tokens.lineEditHeaderStartTag, QStringLiteral("<teiHeader>"));
        QCOMPARE(tokens.tokenDefinition, QStringLiteral("[\\p{L}]+"));
        // The widgets follow the restored group, and the binder is live again.
        QVERIFY(dialog.radioButtonTypeCharacterClasses->isChecked());
        QCOMPARE(dialog.plainTextEditRegex->toPlainText(), QStringLiteral("[0-9]+"));
        QVERIFY(!dialog.groupBoxIgnoreHeader->isChecked());
        QCOMPARE(dialog.stackedWidgetTokenDefinition->currentIndex(), 0);
        // Chosen once more after the reset: the definition must be the restored [0-9]+ and not the
        // discarded x+.
        dialog.radioButtonTypeRegex->click();
        QCOMPARE(tokens.tokenDefinition, QStringLiteral("[0-9]+"));

        QSignalSpy applied(&dialog, &TokenSettings::updateSettings);
        // The dialog has to be visible first, or the later check that Apply has hidden it would
        // prove nothing.
        dialog.show();
        dialog.pushButtonApply->click();
        QCOMPARE(applied.count(), 1);
        // The signal names the settings group that was applied.
        QCOMPARE(applied.first().first().toString(), QStringLiteral("tokens"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
    }
    // The dialog has been destroyed by now, so this shows that the edits live in the group and not
    // in the widgets.
    QCOMPARE(tokens.tokenDefinition, QStringLiteral("[0-9]+"));
    // A dialog opened again starts from the applied state.
    TokenSettings again(tokens);
    QVERIFY(again.radioButtonTypeRegex->isChecked());
    QCOMPARE(again.stackedWidgetTokenDefinition->currentIndex(), 2);
}

void TestTokenSettings::testAreaListsCountsOrWarnsPerFilter()
{
    // One row of the table. setup changes the open dialog, text goes into the testing area, and
    // then either rows or warning states the outcome; an empty warning means that the rows count.
    struct Case {
        const char *name;
        std::function<void(TokenSettings &)> setup;
        QString text;
        QStringList rows; // expected rows, when no warning
        QString warning;  // expected warning text
    };
    // Rows are ordered by falling count and then by text. In the header case only the first header
    // goes, which leaves kept<teiHeader>b</teiHeader>. Its letter runs are kept, teiHeader, b and
    // teiHeader, so teiHeader comes first with 2, then b and kept with 1 each.
    const QList<Case> cases = {
        {"counts, then text order",
         [](TokenSettings &) {},
         QStringLiteral("the cat the"),
         {QStringLiteral("the\t2"), QStringLiteral("cat\t1")},
         {}},
        {"all digits",
         [](TokenSettings &d) {
             // Numbers must be on before its replacement group can be used. The whole run 2024
             // then becomes a single 0, which sorts before in at the same count.
             clickGroup(d.groupBoxNumbers);
             clickGroup(d.groupBoxReplaceNumbers);
             child<QRadioButton>(&d, "radioButtonNumAllDigits")->click();
         },
         QStringLiteral("in 2024"),
         {QStringLiteral("0\t1"), QStringLiteral("in\t1")},
         {}},
        {"each digit",
         [](TokenSettings &d) {
             clickGroup(d.groupBoxNumbers);
             clickGroup(d.groupBoxReplaceNumbers);
             // Without the all-digits choice the digits are replaced one by one, so the four of
             // 2024 give 7777.
             d.comboBoxNumRepChar->setCurrentText(QStringLiteral("7"));
         },
         QStringLiteral("2024"),
         {QStringLiteral("7777\t1")},
         {}},
        {"first header only",
         [](TokenSettings &d) { clickGroup(d.groupBoxIgnoreHeader); },
         QStringLiteral("<teiHeader>a</teiHeader>kept<teiHeader>b</teiHeader>"),
         {QStringLiteral("teiHeader\t2"), QStringLiteral("b\t1"), QStringLiteral("kept\t1")},
         {}},
        {"bad header tag",
         [](TokenSettings &d) {
             clickGroup(d.groupBoxIgnoreHeader);
             // An opening parenthesis alone is no valid regular expression, so the header filter
             // cannot be built.
             child<QLineEdit>(&d, "lineEditHeaderStartTag")->setText(QStringLiteral("("));
         },
         QStringLiteral("x"),
         {},
         QStringLiteral("The ignore header setting could not be processed. Please check the setting.")},
        {"bad embedded marker",
         [](TokenSettings &d) {
             clickGroup(d.groupBoxIgnoreEmbedTags);
             // An unclosed bracket fails in the same way, but the warning must name the embedded
             // tag setting and not the header.
             child<QLineEdit>(&d, "lineEditEmbedTag")->setText(QStringLiteral("["));
         },
         QStringLiteral("x"),
         {},
         QStringLiteral("The ignore embedded tag setting could not be processed. Please check the setting.")},
        {"no number box",
         [](TokenSettings &d) {
             // The order matters: an unchecked group box disables its contents, and click() does
             // nothing on a disabled box. Numbers therefore goes on first, then its three boxes go
             // off, and the replacement is turned on with no number class left to work on.
             clickGroup(d.groupBoxNumbers);
             for (const char *box : {"checkBoxNDec", "checkBoxNLet", "checkBoxNOther"})
                 child<QCheckBox>(&d, box)->click();
             clickGroup(d.groupBoxReplaceNumbers);
         },
         QStringLiteral("x"),
         {},
         QStringLiteral("The replace number setting could not be processed. Please check the setting.")},
        {"bad definition",
         [](TokenSettings &d) {
             d.radioButtonTypeRegex->click();
             // An unfinished character range, so the definition itself fails while the filters are
             // left at their defaults.
             d.plainTextEditRegex->setPlainText(QStringLiteral("[a-"));
         },
         QStringLiteral("x"),
         {},
         QStringLiteral("The token definition could not be processed. Please check the settings.")},
    };
    for (const Case &c : cases) {
        Tokens tokens;
        // An earlier result is put in first, so that the warning cases can show that a failed test
        // run leaves the list as it was.
        tokens.listWidgetTestingResults = {QStringLiteral("earlier\t1")};
        TokenSettings dialog(tokens);
        QCOMPARE(items(dialog.listWidgetTestingResults), tokens.listWidgetTestingResults);
        // Runs after the dialog has been built, so the changes pass through its widgets as a
        // user's would.
        c.setup(dialog);
        dialog.plainTextEditTestingArea->setPlainText(c.text);
        dialog.pushButtonTest->click();
        const QStringList boxes = takeMessageBoxes();
        if (c.warning.isEmpty()) {
            QVERIFY2(boxes.isEmpty(), c.name);
            QCOMPARE(items(dialog.listWidgetTestingResults), c.rows);
            // The results are kept in the group as well as in the widget, which is how a dialog
            // opened later can show them again.
            QCOMPARE(tokens.listWidgetTestingResults, c.rows);
        } else {
            QVERIFY2(boxes == QStringList({"Warning: " + c.warning}), qPrintable(c.name + (": " + boxes.join('|'))));
            QCOMPARE(items(dialog.listWidgetTestingResults), QStringList({"earlier\t1"})); // left as it was
        }
    }
}

// Follows a definition from the dialog through the panel's build into the database. The source
// text has tags, punctuation and digits, so it shows whether the filter and the pattern both took
// effect.
void TestTokenSettings::panelBuildsWithTheChosenDefinitionAndFilters()
{
    writeFile(m_texts.filePath("tagged.txt"), "The <b>cat</b> sat, 42 times.");
    WidgetRawFilesCorpusBuilder panel;
    panel.lineEditCorpusName->setText(QStringLiteral("filtered"));
    panel.listWidgetFilesList->addFiles({m_texts.filePath("tagged.txt")});
    // A value other than zero, so that the later check can see the bar being reset.
    panel.progressBar->setValue(40);
    panel.groupBoxBasicSettings->setChecked(true);

    // The dialog opens modal from the panel's button, at 1248 x 702; choices are applied there.
    QSize shownSize;
    // Connected before the button is clicked, because that click does not return until the dialog
    // closes. Apply is pressed through a zero timer, so it runs from the event loop once this
    // handler has returned.
    connect(&panel, &WidgetRawFilesCorpusBuilder::signalTokenSettingsOpened, this, [&shownSize](TokenSettings *d) {
        shownSize = d->size();
        d->radioButtonTypeRegex->click();
        d->plainTextEditRegex->setPlainText(QStringLiteral("[A-Za-z]+"));
        clickGroup(d->groupBoxIgnoreNonEmbedTags);
        QTimer::singleShot(0, d->pushButtonApply, &QPushButton::click);
    });
    panel.pushButtonTokenDefinition->click();
    QCOMPARE(shownSize, QSize(1248, 702));
    QCOMPARE(panel.progressBar->value(), 0); // opening the token settings is an edit
    // The choices applied in the dialog must already be in the panel's build description, before a
    // build starts.
    QCOMPARE(panel.current_info().token_definition, QStringLiteral("[A-Za-z]+"));
    QVERIFY(panel.current_info().ignore_items);
    QVERIFY(!panel.current_info().ignore_header);

    // The spy is set up before the build starts, so the finished signal cannot be missed. wait()
    // runs the event loop for up to 20 seconds, and the signal's second argument is the path of
    // the new database.
    QSignalSpy done(&panel, &WidgetRawFilesCorpusBuilder::signalBuildFinished);
    panel.create_corpus();
    QVERIFY(done.wait(20000));
    const QString db = done.first().at(1).toString();
    QCOMPARE(takeMessageBoxes(), QStringList({"Information: The corpus has been created."}));
    QCOMPARE(queryValue(db, "SELECT token_definition FROM corpus_info"), QStringLiteral("[A-Za-z]+"));
    QCOMPARE(queryValue(db, "SELECT ignore_items FROM corpus_info"), QStringLiteral("True"));
    // The tags went before tokenising and the digits are no token of [A-Za-z]+.
    QCOMPARE(
        queryValue(db, "SELECT GROUP_CONCAT(type, ' ') FROM (SELECT type FROM corpus WHERE type <> '' ORDER BY id)"),
        QStringLiteral("The cat sat times"));

    // The tagged indexers ignore the token settings and lock the button.
    panel.comboBoxIndexer->setCurrentText(QStringLiteral("simple_word_pos_headword_indexer"));
    // Asked relative to the group box, so the result shows the button's own lock and not the state
    // of the box around it.
    QVERIFY(!panel.pushButtonTokenDefinition->isEnabledTo(panel.groupBoxBasicSettings));
    QCOMPARE(panel.current_info().token_definition, QStringLiteral("\\s+"));
}

// "Split words by dictionary" is bound to the group, lists the dictionary words in the test area, and builds a
// corpus of them whose description says so.
void TestTokenSettings::wordBreaksReachTheTestAreaAndTheBuild()
{
    // A reference to the shared group, not a copy, because the panel further down takes the
    // setting from there.
    Tokens &tokens = manager_settings().tokens;
    {
        TokenSettings dialog(tokens);
        auto *box = child<QCheckBox>(&dialog, "checkBoxWordBreaks");
        QCOMPARE(box->text(), QStringLiteral("Split words by dictionary (for scripts written without spaces)"));
        QVERIFY(!box->isChecked());
        box->click();
        QVERIFY(tokens.checkBoxWordBreaks);
        dialog.plainTextEditTestingArea->setPlainText(QStringLiteral("我们是学生。我们"));
        dialog.pushButtonTest->click();
        // The sentence splits into 我们, 是, 学生 and 我们 again; the full stop is not listed. 我们 leads
        // with 2, and the other two follow in text order.
        QCOMPARE(items(dialog.listWidgetTestingResults), QStringList({"我们\t2", "学生\t1", "是\t1"}));
    }
    writeFile(m_texts.filePath("zh.txt"), "我们是中国的学生。");
    WidgetRawFilesCorpusBuilder panel;
    panel.lineEditCorpusName->setText(QStringLiteral("zh"));
    panel.listWidgetFilesList->addFiles({m_texts.filePath("zh.txt")});
    // The tick made in the dialog reaches the build description as the word dictionary, although
    // the dialog is already closed.
    QCOMPARE(panel.current_info().word_breaks, QStringLiteral("dictionary"));
    QSignalSpy done(&panel, &WidgetRawFilesCorpusBuilder::signalBuildFinished);
    panel.create_corpus();
    QVERIFY(done.wait(20000));
    const QString db = done.first().at(1).toString();
    QCOMPARE(takeMessageBoxes(), QStringList({"Information: The corpus has been created."}));
    QCOMPARE(queryValue(db, "SELECT word_breaks FROM corpus_info"), QStringLiteral("dictionary"));
    QCOMPARE(
        queryValue(db, "SELECT GROUP_CONCAT(type, ' ') FROM (SELECT type FROM corpus WHERE type <> '' ORDER BY id)"),
        QStringLiteral("我们 是 中国 的 学生"));
    // The tagged indexers take no word breaks.
    panel.comboBoxIndexer->setCurrentText(QStringLiteral("simple_word_pos_headword_indexer"));
    QVERIFY(panel.current_info().word_breaks.isEmpty());
}

// Pins the encoding list at a few positions, then picks an entry that cannot be decoded here and
// checks that both the choice and the build are refused.
void TestTokenSettings::panelListsTheEncodingsAndRefusesOneWithoutConverter()
{
    WidgetRawFilesCorpusBuilder panel;
    QComboBox *list = panel.comboBoxEncodingOtherName;
    QCOMPARE(list->count(), 98);
    QCOMPARE(list->itemText(0), QStringLiteral("All languages [utf_32]"));
    QCOMPARE(list->itemText(12), QStringLiteral("Arabic [iso8859_6]"));
    QCOMPARE(list->itemText(97), QStringLiteral("Windows UTF-8 (CP_UTF8) [cp65001]"));
    QCOMPARE(list->currentText(), QStringLiteral("Western Europe [latin_1]"));
    // The codec name travels as item data, because the visible text also has the language in
    // front. Row i must match entry i of encodingList().
    for (int i = 0; i < list->count(); ++i)
        QCOMPARE(list->itemData(i).toString(), encodingList().at(i).codec);

    panel.radioButtonEncodingOther->setChecked(true);
    list->setCurrentText(QStringLiteral("Russian [koi8_r]"));
    QCOMPARE(panel.current_info().encoding, QStringLiteral("koi8_r"));

    // Which encodings have a converter depends on the system, so the first one without is searched
    // for; if there is none, the rest of the test is skipped.
    int missing = -1;
    for (int i = 0; i < list->count() && missing < 0; ++i)
        if (!hasConverter(list->itemData(i).toString()))
            missing = i;
    if (missing < 0)
        QSKIP("every listed encoding has a converter here");
    const QString codec = list->itemData(missing).toString();
    list->setCurrentIndex(missing);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so the
    // signal that brings up the warning is sent by hand.
    Q_EMIT list->activated(missing);
    QStringList boxes = takeMessageBoxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().startsWith("Warning: ") && boxes.first().contains("'" + codec + "'"),
             qPrintable(boxes.first()));
    panel.lineEditCorpusName->setText(QStringLiteral("no_converter"));
    writeFile(m_texts.filePath("plain.txt"), "words");
    panel.listWidgetFilesList->addFiles({m_texts.filePath("plain.txt")});
    // With a name and a file given, the encoding is what stops the build. It is refused within the
    // call, so no waiting is needed before the checks.
    panel.create_corpus();
    QVERIFY(!panel.is_building());
    boxes = takeMessageBoxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes.first().contains("'" + codec + "'"));
    QVERIFY(!QFile::exists(WidgetRawFilesCorpusBuilder::user_folder() + "/no_converter.db"));
}

void TestTokenSettings::panelBindsItsGroup()
{
    // Edits made in one panel must reach this shared group and show up in a panel made later. The
    // first panel is destroyed at the end of the block, so its widgets cannot supply the values.
    RawFilesBuilderPreferences &prefs = manager_settings().rawFiles;
    {
        WidgetRawFilesCorpusBuilder panel;
        QCOMPARE(panel.lineEditCorpusName->text(), QStringLiteral("my_corpus"));
        panel.lineEditCorpusName->setText(QStringLiteral("bound"));
        panel.radioButtonEncodingOther->setChecked(true);
        panel.comboBoxEncodingOtherName->setCurrentText(QStringLiteral("Greek [iso8859_7]"));
        panel.radioButtonTextPerRow->setChecked(true);
        // Clicked to UTF-8 and back, because the encoding buttons and the row buttons must be
        // separate exclusive choices: the text-per-row button has to stay checked.
        panel.radioButtonEncodingUTF8->click(); // the encoding choice leaves the row processor alone
        panel.radioButtonEncodingOther->click();
        QVERIFY(panel.radioButtonTextPerRow->isChecked());
        panel.progressBar->setValue(30);
    }
    QCOMPARE(prefs.lineEditCorpusName, QStringLiteral("bound"));
    QVERIFY(prefs.radioButtonEncodingOther && !prefs.radioButtonEncodingUTF8);
    QCOMPARE(prefs.comboBoxEncodingOtherName, QStringLiteral("Greek [iso8859_7]"));
    QVERIFY(prefs.radioButtonTextPerRow && !prefs.radioButtonTextPerFile);
    // A panel made later shows the group, with the encoding list enabled for "Other".
    WidgetRawFilesCorpusBuilder panel;
    QCOMPARE(panel.lineEditCorpusName->text(), QStringLiteral("bound"));
    QVERIFY(panel.radioButtonEncodingOther->isChecked());
    QVERIFY(panel.comboBoxEncodingOtherName->isEnabledTo(panel.groupBoxBasicSettings));
    // The build description uses the codec in the brackets, iso8859_7, and not the whole list
    // entry.
    QCOMPARE(panel.current_info().encoding, QStringLiteral("iso8859_7"));
    QVERIFY(panel.radioButtonTextPerRow->isChecked());
}

void TestTokenSettings::headwordPreviewSplitsLinesAtTabs()
{
    const QString list = m_texts.filePath("headwords.txt");
    // Mixes the awkward parts of real lists: a UTF-8 byte order mark at the start and both kinds
    // of line end. Neither may turn up in a cell, so the first word must be went and the last cell
    // of a row just go.
    writeFile(list, "\xEF\xBB\xBFwent\tVBD\tgo\r\ngoes\tVBZ\tgo\nbetter\tJJR\tgood\r\n");
    HeadwordPreviewDialog dialog(nullptr, list);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Headword/Lemma/Grouping List Preview"));
    TableWidgetCopyContents *table = dialog.tableWidgetPreview;
    QCOMPARE(table->getHeaders(), QStringList({"Word", "POS", "Lemma"}));
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("went"));
    QCOMPARE(table->item(1, 2)->text(), QStringLiteral("go")); // no line end left in the last cell
    QCOMPARE(table->item(2, 1)->text(), QStringLiteral("JJR"));
    QVERIFY(table->isSortingEnabled());
    // Sorting by the first column moves better from the last row to the top.
    table->sortItems(0);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("better"));
    QVERIFY(dialog.styleSheet().startsWith("font: "));

    // An empty path gives an empty table. No message boxes are collected until after the next
    // dialog, so the count of one further down also shows that this one raised none.
    QCOMPARE(HeadwordPreviewDialog(nullptr, QString()).tableWidgetPreview->rowCount(), 0);
    // Strict decoding (the default error mode) refuses bytes that are not UTF-8, with a warning.
    writeFile(m_texts.filePath("latin1.txt"), "caf\xE9\tNN\tcaf\xE9\n");
    // The byte after caf starts a multi-byte sequence in UTF-8, but a tab follows it, so strict
    // decoding fails and the table stays empty.
    HeadwordPreviewDialog bad(nullptr, m_texts.filePath("latin1.txt"));
    QCOMPARE(bad.tableWidgetPreview->rowCount(), 0);
    const QStringList boxes = takeMessageBoxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().contains("UnicodeDecodeError"), qPrintable(boxes.first()));

    // The panel's "Preview" opens nothing without a path, and the preview of its path otherwise.
    WidgetRawFilesCorpusBuilder panel;
    panel.groupBoxHeadword->setChecked(true);
    // -1 means that no dialog was opened, which a row count of 0 could not tell apart from an
    // empty preview.
    int opened = -1;
    connect(&panel, &WidgetRawFilesCorpusBuilder::signalHeadwordPreviewOpened, this,
            [&opened](HeadwordPreviewDialog *d) {
                opened = d->tableWidgetPreview->rowCount();
                // The preview is closed from a zero timer, after this handler has returned, so the
                // click on the button below can finish.
                QTimer::singleShot(0, d->pushButtonOK, &QPushButton::click);
            });
    child<QPushButton>(&panel, "pushButtonHeadwordPreview")->click();
    QCOMPARE(opened, -1);
    panel.lineEditHeadwordPath->setText(list);
    child<QPushButton>(&panel, "pushButtonHeadwordPreview")->click();
    QCOMPARE(opened, 3);
}

void TestTokenSettings::screenshots()
{
    // LEXORIA_SCREENSHOT_DIR=folder saves the token dialog on each page and the headword preview
    // (run under xvfb-run with QT_QPA_PLATFORM=xcb).
    const QString folder = qEnvironmentVariable("LEXORIA_SCREENSHOT_DIR");
    // Without a target folder the test is skipped, so a normal run writes no pictures.
    if (folder.isEmpty())
        QSKIP("LEXORIA_SCREENSHOT_DIR not set");
    Tokens tokens;
    TokenSettings dialog(tokens);
    dialog.resize(1248, 702);
    dialog.show();
    // Numbers is turned on so that 2024 appears among the results in the pictures.
    clickGroup(dialog.groupBoxNumbers);
    dialog.plainTextEditTestingArea->setPlainText(QStringLiteral("The cat saw the other cat in 2024."));
    dialog.pushButtonTest->click();
    const QList<QRadioButton *> modes = {dialog.radioButtonTypeCharacterClasses, dialog.radioButtonTypeUserDefined,
                                         dialog.radioButtonTypeRegex};
    // The buttons are listed in page order, so i is both the page index and the number in the file
    // name.
    for (int i = 0; i < modes.size(); ++i) {
        modes[i]->click();
        // Runs the event loop for a moment, so that the page is laid out and painted before it is
        // grabbed.
        QTest::qWait(200);
        // save() returns false if the picture cannot be written, for example because the folder
        // does not exist; it does not create one.
        QVERIFY(dialog.grab().save(folder + QStringLiteral("/token_settings_page%1.png").arg(i)));
    }
    const QString list = m_texts.filePath("shown_headwords.txt");
    writeFile(list, "went\tVBD\tgo\ngoes\tVBZ\tgo\nbetter\tJJR\tgood\nmice\tNNS\tmouse\n");
    HeadwordPreviewDialog preview(nullptr, list);
    preview.show();
    QTest::qWait(200);
    QVERIFY(preview.grab().save(folder + QStringLiteral("/headword_preview.png")));
}

// Defines this program's own main(), so this test and the settings flow test have to be built as
// separate executables.
QTEST_MAIN(TestTokenSettings)
#include "test_token_settings.moc"
