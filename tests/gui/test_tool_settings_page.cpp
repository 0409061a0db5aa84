// The settings pages: live binding to Preferences, the list-type row, Reset to the snapshot and Apply; each
// tool's page, and what applying the KWIC and Plot pages does to their tools in the main window.
#include "../support/kwic_fixture.h"
#include "dialogs/tool_settings.h"
#include "gui_test_support.h"
#include "settings/settings_store.h"
#include "settings/tool_settings.h"
#include "shell/settings_io.h"
#include "tools/cluster/cluster.h"
#include "tools/kwic/kwic.h"
#include "tools/kwic/kwic_settings_viewer.h"
#include "tools/kwic/kwic_viewer.h"
#include "tools/placeholder_tool.h"
#include "tools/plot/plot.h"
#include "tools/plot/plot_settings_viewer.h"
#include "tools/plot/plot_viewer.h"
#include "tools/search_controller.h"
#include "tools/tool_settings_page.h"
#include "tools/tool_table.h"
#include "tools/wordlist/wordlist.h"
#include "widgets/table_widget_copy_contents.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

namespace {

// Stands in for the tool settings dialog: counts close_dialog calls.
class Host : public QDialog {
    Q_OBJECT
public:
    // Q_INVOKABLE lets the method be called by name through the meta-object, so a page can reach
    // it without knowing this class. It records the counter as it stands and then advances it, so
    // a first call with nothing counted before it appends 0.
    Q_INVOKABLE void close_dialog() { closed << order++; }
    // One entry per close_dialog call, so the size is the number of calls and each entry is the
    // counter value the call met.
    QList<int> closed;
    // Shared with handlers a test connects itself: whoever runs first raises it, and the value
    // recorded in `closed` then tells the order of events.
    int order = 0;
};

// The smallest page that exercises the base class: one check box bound by name plus the shared
// list-type row. It holds a reference to the caller's preferences, so these have to outlive the
// page.
class WordPage : public ToolSettingsPage {
public:
    WordPage(WordPreferences &preferences, QWidget *parent) : ToolSettingsPage("word", preferences, parent)
    {
        checkBoxShowRawValues = new QCheckBox("Show raw values", this);
        // The object name has to equal the name of the preference, because widget and value are
        // matched by it; without the name, clicks on the box would not reach the group.
        checkBoxShowRawValues->setObjectName("checkBoxShowRawValues");
        form()->addRow(checkBoxShowRawValues);
        // Creates comboBoxListType, which the tests then fill from comboBoxListTypes and read
        // through the base class.
        addListTypeRow();
    }
    QCheckBox *checkBoxShowRawValues;
};

// The tool gets no parent, so the returned pointer is its only owner. The label has to name an
// existing row of the tool table, as the row is dereferenced straight away.
std::unique_ptr<Tool> makeTool(const QString &label) { return std::unique_ptr<Tool>(tool_row(label)->create(nullptr)); }

// Changes a bound widget as a user would. A radio button is clicked only when `wasChecked` is false, so that a
// pair ends up swapped whatever order its buttons come in.
void nudge(QWidget *widget, bool wasChecked)
{
    if (auto *radio = qobject_cast<QRadioButton *>(widget)) {
        if (!wasChecked)
            radio->click();
    } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
        check->click();
    } else if (auto *spin = qobject_cast<QSpinBox *>(widget)) {
        // At the maximum stepUp would leave the value as it is, so the step goes down instead; the
        // value changes either way as long as the range holds more than one value.
        spin->value() < spin->maximum() ? spin->stepUp() : spin->stepDown();
    } else if (auto *real = qobject_cast<QDoubleSpinBox *>(widget)) {
        real->value() < real->maximum() ? real->stepUp() : real->stepDown();
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        // Wraps past the end: with three entries index 0 goes to 1 and index 2 goes to 0. The
        // combo box must not be empty, and it needs at least two entries for the index to change.
        combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
    }
}

// Copies the whole group in index order, whether or not a widget is bound to a value. Position i
// matches the group's own index, which is why a caller can look up an entry with indexOf().
QList<SettingValue> values(const SettingsGroup &group)
{
    QList<SettingValue> out;
    for (int i = 0; i < group.count(); ++i)
        out << group.valueAt(i);
    return out;
}

// Runs `inside` once the modal dialog of type D opens (from a zero-delay timer), while `open` runs.
template<typename D, typename Inside, typename Open>
void whileModal(Inside inside, Open open)
{
    // The timer has to be armed before `open` runs, because `open` blocks in the dialog's own
    // event loop and the timer fires inside that loop. `inside` must finish by closing the dialog,
    // by accepting, rejecting or applying, since only then does `open` return.
    QTimer::singleShot(0, [inside] {
        // With dialogs stacked on each other this is the one opened last, which allows one
        // whileModal to be used within another.
        auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        inside(dialog);
    });
    open();
}

} // namespace

// The test functions run in the order they are declared and share the process-wide
// settings_store(), so those that depend on stored settings first put the values they need there.
// The temporary folder lives as long as the test object and serves as resource folder and as the
// place for the built corpus.
class TestToolSettingsPage : public QObject {
    Q_OBJECT

    QTemporaryDir m_resources;

private Q_SLOTS:
    void initTestCase() { gui_test::useResourceFolder(m_resources); }

    // Every tool page binds exactly its widgets to its Preferences group; each edit reaches the group, Reset
    // brings back the group and the widgets as set up, Apply announces the tool's key and closes the host.
    void toolPagesBindResetAndApply_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        // Object names in the order boundWidgets() returns them. The comparison is exact, so
        // adding, dropping or reordering a bound widget on a page means changing its row here.
        QTest::addColumn<QStringList>("bound");
        QTest::newRow("KWIC") << "KWIC"
                              << "kwic"
                              << "Kwic Settings"
                              << QStringList{"spinBoxFileColumnSize", "checkBoxHideHit", "checkBoxHideFileName",
                                             "comboBoxListType"};
        QTest::newRow("Plot") << "Plot"
                              << "plot"
                              << "Plot Settings"
                              << QStringList{"radioButtonViewStyleTable", "radioButtonViewStyleGraphic",
                                             "checkBoxShowPlots",         "checkBoxShowHitIDs",
                                             "checkBoxNormLength",        "checkBoxShowAll",
                                             "comboBoxDispersionMeasure", "spinBoxBinSize",
                                             "spinBoxPlotHeight",         "doubleSpinBoxRelScalar",
                                             "spinBoxLineWidth",          "spinBoxPlotNormWidth"};
        QTest::newRow("File View") << "File View"
                                   << "file"
                                   << "File View Settings" << QStringList{"comboBoxListType"};
        QTest::newRow("Word") << "Word"
                              << "word"
                              << "Word Settings"
                              << QStringList{"checkBoxShowRawValues", "checkBoxShowNormValues", "comboBoxListType"};
    }
    void toolPagesBindResetAndApply()
    {
        QFETCH(QString, label);
        QFETCH(QString, key);
        QFETCH(QString, title);
        QFETCH(QStringList, bound);
        const std::unique_ptr<Tool> tool = makeTool(label);
        auto *search = qobject_cast<SearchTool *>(tool.get());
        // Each label in the data table has to belong to a SearchTool, since the cast result is
        // used without a check.
        SettingsGroup &prefs = search->preferences();
        prefs.resetToDefaults();
        if (prefs.contains("comboBoxListType")) {
            // Gives the combo box three entries, so that stepping it really changes the value.
            prefs.assign("comboBoxListTypes", QStringList{"type", "pos", "type+pos"});
            // Stored in its display form on purpose. An edit writes the display text back, so a
            // raw "type" would return from the combo box as "Type" and the later comparison with
            // the set-up values would fail.
            prefs.assign("comboBoxListType", QStringLiteral("Type"));
        }
        // Owns the page as its parent. Being declared after the tool it is destroyed first, so the
        // page is gone before the tool it was made by.
        Host host;
        ToolSettingsPage *page = tool->createSettingsPage(&host);
        QVERIFY(page);
        page->setupInterface();
        QCOMPARE(page->windowTitle(), title);
        QCOMPARE(page->key(), key);

        QStringList names;
        for (QWidget *w : page->settingsIO()->boundWidgets())
            names << w->objectName();
        QCOMPARE(names, bound);

        // Taken after setupInterface(), which fixes the point Reset goes back to; the two
        // snapshots therefore have to agree.
        const QList<SettingValue> setUp = values(prefs);
        for (QWidget *w : page->settingsIO()->boundWidgets()) {
            auto *radio = qobject_cast<QRadioButton *>(w);
            // For the Plot pair, the table button is checked by default and is skipped, then the
            // graphic button is clicked and unchecks the table button, so both stored values end
            // up different.
            nudge(w, radio && radio->isChecked());
        }
        // Checked only after all edits are done, because the value of the first radio button
        // changes when the second one is clicked.
        for (const QString &name : bound)
            QVERIFY2(prefs.value(name) != setUp[prefs.indexOf(name)], qPrintable(name));

        QTest::mouseClick(page->pushButtonReset, Qt::LeftButton);
        QVERIFY(values(prefs) == setUp);
        // Writes each widget's current state into the group. A widget still showing its edited
        // value would overwrite the restored one, and the second comparison would catch it.
        for (QWidget *w : page->settingsIO()->boundWidgets())
            page->settingsIO()->updateValues(w); // the widgets show the restored values
        QVERIFY(values(prefs) == setUp);

        QSignalSpy applied(page, &ToolSettingsPage::updateSettings);
        QTest::mouseClick(page->pushButtonApply, Qt::LeftButton);
        QCOMPARE(applied.count(), 1);
        QCOMPARE(applied[0][0].toString(), key);
        QCOMPARE(host.closed.size(), 1);

        // LEXORIA_SCREENSHOT_DIR=folder saves each page.
        if (const QString dir = qEnvironmentVariable("LEXORIA_SCREENSHOT_DIR"); !dir.isEmpty()) {
            page->resize(480, 640);
            // The folder has to exist already: save() does not create it, and a failed save fails
            // the test.
            QVERIFY(page->grab().save(dir + "/settings_" + key + ".png"));
        }
    }

    // The colour rows: "Edit" opens the chooser at the stored colour, a chosen colour goes into the group and
    // fills the swatch, cancelling keeps it, and Reset restores it with the rest.
    void kwicColourRowsEditAndReset()
    {
        // Declared before the host so that it outlives the page, which is destroyed with the host
        // and refers to these preferences.
        KwicPreferences prefs;
        Host host;
        auto *page = new KwicSettingsViewer(prefs, &host);
        page->setupInterface();
        // Swatches and buttons count from 0 and the preferences from 1, so index 1 here belongs to
        // labelLevelColor2.
        QVERIFY(page->levelSwatches[1]->styleSheet().contains("#00bb00"));
        QColor offered;
        whileModal<QColorDialog>(
            [&](QColorDialog *chooser) {
                // Only stored here and compared once the chooser has closed. A failing QCOMPARE in
                // this lambda would return before accept() and leave the chooser open.
                offered = chooser->currentColor();
                chooser->setCurrentColor(QColor("#123456"));
                chooser->accept();
            },
            [&] { page->levelButtons[1]->click(); });
        QCOMPARE(offered, QColor("#00bb00"));
        QCOMPARE(prefs.labelLevelColor2, QStringLiteral("#123456"));
        QVERIFY(page->levelSwatches[1]->styleSheet().contains("#123456"));
        whileModal<QColorDialog>([](QColorDialog *chooser) { chooser->reject(); },
                                 [&] { page->levelButtons[1]->click(); });
        QCOMPARE(prefs.labelLevelColor2, QStringLiteral("#123456"));
        page->reset();
        QCOMPARE(prefs.labelLevelColor2, QStringLiteral("#00bb00"));
        QVERIFY(page->levelSwatches[1]->styleSheet().contains("#00bb00"));
        // The neighbouring level still has its default, so the edits went to the one colour whose
        // button was clicked.
        QCOMPARE(prefs.labelLevelColor1, QStringLiteral("#ff0000"));
    }

    // In the main window, applying the KWIC page redraws the shown lines with the new level colour and without
    // the File column; applying the Plot page with "Graphic view" replaces the table view by a graphic one.
    void applyingChangesTheKwicAndPlotTools()
    {
        // "cat" occurs once in each file, which gives the two KWIC rows and the total of 2 files
        // checked further down.
        const QString corpus = kwic_fixture::buildCorpus(
            m_resources.path(), "applied", {{"one.txt", "the cat sat on the mat"}, {"two.txt", "a cat ran"}});
        QVERIFY(!corpus.isEmpty());
        // Done before the window is created, so the tools start from known defaults: File column
        // shown, first level colour #ff0000, Plot as a table.
        settings_store().kwic.preferences.resetToDefaults();
        settings_store().plot.preferences.resetToDefaults();
        std::unique_ptr<MainWindow> window(gui_test::startMainWindowOn(corpus));
        QVERIFY(window);
        auto *kwic = qobject_cast<Kwic *>(window->tool("KWIC"));
        auto *plot = qobject_cast<Plot *>(window->tool("Plot"));
        for (SearchTool *t : {static_cast<SearchTool *>(kwic), static_cast<SearchTool *>(plot)}) {
            t->controller()->comboBoxSearchTerm->setEditText("cat");
            t->findHits();
            // The search finishes while the event loop runs, so this keeps processing events until
            // the tool is idle and its start button is usable again, for at most 30 seconds.
            QTRY_VERIFY_WITH_TIMEOUT(!t->isSearching() && t->controller()->pushButtonStart->isEnabled(), 30000);
        }
        TableWidgetCopyContents *table = kwic->viewer()->table();
        QCOMPARE(table->rowCount(), 2);
        QVERIFY(!table->isColumnHidden(0));
        // The cell text is markup that carries the colour of the first level, so a redraw with a
        // new colour can be read from the text itself.
        QVERIFY(table->item(0, 3)->text().contains("color:#ff0000"));
        QVERIFY(plot->viewer()->tableView());

        // Opens the dialog the way the window does, selects the page at `row`, lets `edit` change
        // it and applies. Everything runs before the call returns, so the checks after it see the
        // applied settings.
        const auto applyPage = [&](int row, const std::function<void(ToolSettingsPage *)> &edit) {
            whileModal<ToolSettings>(
                [&](ToolSettings *dialog) {
                    dialog->listWidgetCategory()->setCurrentRow(row);
                    auto *page = qobject_cast<ToolSettingsPage *>(dialog->stackedWidgetPages()->currentWidget());
                    QVERIFY(page);
                    edit(page);
                    // Apply also closes the dialog; without this click openToolSettings() would
                    // not return.
                    page->pushButtonApply->click();
                },
                [&] { window->openToolSettings(); });
        };
        applyPage(0, [](ToolSettingsPage *page) {
            auto *kwicPage = qobject_cast<KwicSettingsViewer *>(page);
            QVERIFY(kwicPage);
            // A modal dialog on top of a modal dialog: this timer fires in the chooser's event
            // loop, when the chooser and no longer the settings dialog is the active modal widget.
            whileModal<QColorDialog>(
                [](QColorDialog *chooser) {
                    chooser->setCurrentColor(QColor("#123456"));
                    chooser->accept();
                },
                [&] { kwicPage->levelButtons[0]->click(); });
            kwicPage->checkBoxHideFileName->click();
        });
        // `table` is the pointer fetched before applying and no new search was started, so these
        // checks show that the existing table is updated in place with its two hits kept.
        QVERIFY(table->isColumnHidden(0));
        QCOMPARE(table->rowCount(), 2);
        QVERIFY(table->item(0, 3)->text().contains("color:#123456"));

        applyPage(1, [](ToolSettingsPage *page) {
            auto *plotPage = qobject_cast<PlotSettingsViewer *>(page);
            QVERIFY(plotPage);
            // One click changes two stored values, as checking this button unchecks the table
            // button; both are verified below.
            plotPage->radioButtonViewStyleGraphic->click();
        });
        QVERIFY(settings_store().plot.preferences.radioButtonViewStyleGraphic);
        QVERIFY(!settings_store().plot.preferences.radioButtonViewStyleTable);
        QVERIFY(plot->viewer()->isGraphic());
        // What the tool offers for saving follows the view: the graphic one is exported as an
        // image.
        QCOMPARE(plot->save_contents().extension, QStringLiteral(".png"));
        // A new search must fill the graphic view and not bring the table back.
        plot->findHits();
        QTRY_VERIFY_WITH_TIMEOUT(!plot->isSearching() && plot->controller()->pushButtonStart->isEnabled(), 30000);
        QVERIFY(plot->viewer()->isGraphic());
        QCOMPARE(plot->viewer()->totalFilesLabel()->text(), QStringLiteral("2"));

        // LEXORIA_SCREENSHOT_DIR=folder saves the main window on both tabs after applying.
        if (const QString dir = qEnvironmentVariable("LEXORIA_SCREENSHOT_DIR"); !dir.isEmpty()) {
            for (Tool *t : {static_cast<Tool *>(kwic), static_cast<Tool *>(plot)}) {
                window->tabWidgetTools()->setCurrentWidget(t);
                // Lets the tab switch and its layout take effect before the window is grabbed.
                QCoreApplication::processEvents();
                QVERIFY(window->grab().save(dir + "/applied_" + t->label() + ".png"));
            }
        }

        // Puts the shared store back for the tests that follow, including the dialog's remembered
        // row, which selecting the Plot page had moved to 1.
        settings_store().kwic.preferences.resetToDefaults();
        settings_store().plot.preferences.resetToDefaults();
        settings_store().global.general.currentToolSettingIndex = 0;
    }

    // Words get a leading capital, while "pos" becomes all capitals, also inside brackets. The
    // last row passes text that is already in display form and must come back unchanged, which
    // matters because edits store the display form and it is converted again when shown.
    void listTypesShowInTitleCaseWithPos_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "type"
                               << "Type";
        QTest::newRow("pos alone") << "pos"
                                   << "POS";
        QTest::newRow("combined") << "type+pos"
                                  << "Type+POS";
        QTest::newRow("bracketed") << "headword+[pos]"
                                   << "Headword+[POS]";
        QTest::newRow("already shown") << "Type+POS"
                                       << "Type+POS";
    }
    void listTypesShowInTitleCaseWithPos()
    {
        QFETCH(QString, type);
        QFETCH(QString, shown);
        QCOMPARE(ToolSettingsPage::listTypeDisplayText(type), shown);
    }

    void editsReachTheGroupAtOnceAndResetRestoresTheSnapshot()
    {
        WordPreferences prefs;
        prefs.comboBoxListTypes = {"type", "pos", "type+pos"};
        // The raw spelling is matched to its entry by display text, so "type+pos" selects the
        // third entry, "Type+POS".
        prefs.comboBoxListType = "type+pos";
        Host host;
        auto *page = new WordPage(prefs, &host);
        page->setupInterface();
        QCOMPARE(page->comboBoxListType->count(), 3);
        QCOMPARE(page->comboBoxListType->itemText(1), QStringLiteral("POS"));
        QCOMPARE(page->comboBoxListType->currentText(), QStringLiteral("Type+POS"));
        QVERIFY(page->checkBoxShowRawValues->isChecked());

        QSignalSpy changed(page, &ToolSettingsPage::valueChanged);
        QTest::mouseClick(page->checkBoxShowRawValues, Qt::LeftButton);
        page->comboBoxListType->setCurrentIndex(1);
        QVERIFY(!prefs.checkBoxShowRawValues);
        QCOMPARE(prefs.comboBoxListType, QStringLiteral("POS")); // the display text is stored
        // One signal for the click and one for the new combo box index.
        QCOMPARE(changed.count(), 2);

        page->reset();
        QVERIFY(prefs.checkBoxShowRawValues);
        // Back to the raw spelling of the snapshot, not "Type+POS". Reloading the combo box during
        // a reset must therefore not write its display text into the group.
        QCOMPARE(prefs.comboBoxListType, QStringLiteral("type+pos"));
        QVERIFY(page->checkBoxShowRawValues->isChecked());
        QCOMPARE(page->comboBoxListType->currentText(), QStringLiteral("Type+POS"));

        // Setting the page up again (the dialog shows it again) makes the current values the reset point,
        // and reloads values changed elsewhere, such as the list types of a new corpus.
        QTest::mouseClick(page->checkBoxShowRawValues, Qt::LeftButton);
        prefs.comboBoxListTypes = {"type", "headword"};
        prefs.comboBoxListType = "headword";
        page->setupInterface();
        QCOMPARE(page->comboBoxListType->count(), 2);
        QCOMPARE(page->comboBoxListType->currentText(), QStringLiteral("Headword"));
        QTest::mouseClick(page->checkBoxShowRawValues, Qt::LeftButton);
        QVERIFY(prefs.checkBoxShowRawValues);
        QTest::mouseClick(page->pushButtonReset, Qt::LeftButton);
        QVERIFY(!prefs.checkBoxShowRawValues);
        QVERIFY(!page->checkBoxShowRawValues->isChecked());
    }

    void applyAnnouncesTheKeyThenClosesTheDialog()
    {
        WordPreferences prefs;
        Host host;
        auto *page = new WordPage(prefs, &host);
        page->setupInterface();
        QStringList keys;
        // Raises the host's counter when the key is announced. If the signal comes first,
        // close_dialog records 1; if the dialog were closed first, it would record 0.
        connect(page, &ToolSettingsPage::updateSettings, this, [&](const QString &key) {
            keys << key;
            ++host.order;
        });
        QTest::mouseClick(page->pushButtonApply, Qt::LeftButton);
        QCOMPARE(keys, QStringList{"word"});
        QCOMPARE(host.closed, QList<int>{1}); // after updateSettings

        // A page without such a host only announces.
        WordPage alone(prefs, nullptr);
        QSignalSpy spy(&alone, &ToolSettingsPage::updateSettings);
        // Works without a parent to close and without setupInterface() having been called.
        alone.apply();
        QCOMPARE(spy.count(), 1);
    }

    void dialogHostsOnePagePerToolAndRemembersTheLastOne()
    {
        Cluster cluster;
        Wordlist word;
        // A tool without a settings page of its own. It still takes a row and an entry in the
        // stack, so list rows and stack indices stay aligned.
        PlaceholderTool cloud(QStringLiteral("Wordcloud"));
        const QList<Tool *> tools{&cluster, &word, &cloud};
        settings_store().word.preferences.comboBoxListTypes = {"type", "pos"};
        settings_store().word.preferences.comboBoxListType = "pos";
        // The stored row decides which page a new dialog opens on; 1 is the Word tool in the list
        // above.
        settings_store().global.general.currentToolSettingIndex = 1;
        {
            // Lives in its own block so that it is destroyed before the stored row is changed and
            // the second dialog is built.
            ToolSettings dialog(tools);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Lexoria - Tool Settings"));
            QCOMPARE(dialog.listWidgetCategory()->count(), 3);
            QCOMPARE(dialog.listWidgetCategory()->item(2)->text(), QStringLiteral("Wordcloud"));
            QCOMPARE(dialog.stackedWidgetPages()->currentIndex(), 1);
            auto *page = qobject_cast<ToolSettingsPage *>(dialog.stackedWidgetPages()->currentWidget());
            QVERIFY(page);
            QCOMPARE(page->key(), QStringLiteral("word"));
            QCOMPARE(page->comboBoxListType->currentText(), QStringLiteral("POS")); // set up when shown
            QVERIFY(!qobject_cast<ToolSettingsPage *>(dialog.stackedWidgetPages()->widget(2)));

            dialog.listWidgetCategory()->setCurrentRow(0);
            // Written as soon as the row is selected, without Apply.
            QCOMPARE(settings_store().global.general.currentToolSettingIndex, 0);
            auto *clusterPage = qobject_cast<ToolSettingsPage *>(dialog.stackedWidgetPages()->currentWidget());
            QCOMPARE(clusterPage->key(), QStringLiteral("cluster"));

            QSignalSpy updated(&dialog, &ToolSettings::updateSettings);
            QSignalSpy closed(&dialog, &ToolSettings::signalCloseDialog);
            // An explicit size, so that the size carried by signalCloseDialog can be told from a
            // default one.
            dialog.resize(640, 480);
            // Applying on the page passes through the dialog: it emits its own updateSettings with
            // the page's key, reports its size once and ends as accepted.
            clusterPage->apply();
            QCOMPARE(updated.count(), 1);
            QCOMPARE(updated[0][0].toString(), QStringLiteral("cluster"));
            QCOMPARE(closed.count(), 1);
            QCOMPARE(closed[0][0].toSize(), QSize(640, 480));
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        settings_store().global.general.currentToolSettingIndex = 7; // no such row: the first
        ToolSettings again(tools);
        // There are three rows, 0 to 2, so the stored 7 falls back to 0.
        QCOMPARE(again.stackedWidgetPages()->currentIndex(), 0);
    }
};

// Creates the application object and runs the private slots. The moc output has to be included
// below because the Q_OBJECT classes are defined in this source file and not in a header.
QTEST_MAIN(TestToolSettingsPage)
#include "test_tool_settings_page.moc"
