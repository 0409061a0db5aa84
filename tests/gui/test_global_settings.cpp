// The global settings dialog: its pages, live editing and Reset, Apply re-applying the settings to every tool, the
// filter list, and every page's and tool page's value surviving a restart.
#include "../support/kwic_fixture.h"
#include "dialogs/filter_preview_dialog.h"
#include "dialogs/global_settings.h"
#include "dialogs/global_settings_pages.h"
#include "dialogs/tool_settings.h"
#include "gui_test_support.h"
#include "settings/settings_store.h"
#include "shell/settings_io.h"
#include "tools/file/file_view.h"
#include "tools/file/file_viewer.h"
#include "tools/kwic/kwic.h"
#include "tools/tool_settings_page.h"
#include "widgets/list_widget_checkable.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextEdit>

using gui_test::DialogAnswerer;

namespace {

// The rows of the category list in the order the dialog shows them. Each name is also the key for
// dialog.page(), and the first test pairs it by index with its headings list, so a page added or
// moved changes both lists and the row numbers used there (row 6 is "Statistics").
const QStringList kCategories{"Colors",   "Files",      "Fonts", "Language Direction", "Restore Settings",
                              "Searches", "Statistics", "Tags",  "Tool Filters"};

// One value changed on a page: its group, the setting, the factory value and the new value.
struct Change {
    // Not owned: points at a group inside the settings store. The restart test keeps it while the
    // window is deleted and started anew and then looks it up by address, so the store has to keep
    // its groups in place.
    SettingsGroup *group;
    QString name;
    // The value read just before the edit. It is the factory value because init() resets the store
    // and a page is reset before it is changed a second time.
    SettingValue factory;
    SettingValue changed;
};

// Changes the first bound widget of the page that a user can edit and returns what changed in the group; nothing when
// the page has no such widget.
std::optional<Change> changeOneValue(SettingsPage *page)
{
    // Tries the widgets in their bound order and stops at the first whose edit really changes the
    // stored value.
    for (QWidget *w : page->settingsIO()->boundWidgets()) {
        // A user can't edit a disabled widget. click() would do nothing on one, but stepUp() and
        // setCurrentIndex() would still change it.
        if (!w->isEnabled())
            continue;
        // A bound widget's object name is the name of its setting. The value is dereferenced
        // unchecked, so the group must know each bound name.
        const QString name = w->objectName();
        const SettingValue before = *page->group().value(name);
        if (auto *radio = qobject_cast<QRadioButton *>(w)) {
            // Clicking a radio button that is already on leaves it on, so the search goes on to
            // one that is off.
            if (radio->isChecked())
                continue;
            radio->click();
        } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
            check->click();
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            group->setChecked(!group->isChecked());
            // setChecked() emits toggled() but not clicked(), which Qt keeps for user actions. The
            // signal is sent by hand after the state has changed, so that its receivers see the
            // new state.
            Q_EMIT group->clicked(group->isChecked());
        } else if (auto *spin = qobject_cast<QSpinBox *>(w)) {
            // At its maximum a spin box stays where it is. The comparison below then finds no
            // change and the next widget is tried.
            spin->stepUp();
        } else if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->count() > 1) {
            // Wraps round at the end: with 3 entries and the last one current, (2 + 1) % 3 gives
            // entry 0. A box with fewer than two entries has nothing to change to and is skipped.
            // Font boxes come here too, being combo boxes.
            combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
        } else {
            continue;
        }
        // Read back from the group and not from the widget, so an edit counts when the page has
        // stored it at once, without Apply.
        const SettingValue after = *page->group().value(name);
        if (after != before)
            return Change{&page->group(), name, before, after};
    }
    // The restart test takes this as a page without an editable value and lists its category.
    return std::nullopt;
}

// Gives "group.setting", so that a failed check inside a loop tells which value it was about.
QString describe(const Change &c) { return c.group->groupName() + QLatin1Char('.') + c.name; }

} // namespace

// The tests share one resource folder and one corpus, but each gets a main window of its own,
// started on default settings. A test that needs the corpus loads it itself with
// update_tar_corpus().
class TestGlobalSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        gui_test::useResourceFolder(m_resources);
        // Six tokens, each a word, its tag and its headword joined by underscores. "cat" occurs
        // once and "sat" follows it: the KWIC test counts on one line and on the side where "sat"
        // stands.
        m_corpus = kwic_fixture::buildCorpus(
            m_resources.path(), QStringLiteral("tagged"),
            {{QStringLiteral("a.txt"),
              QStringLiteral("the_DT_the cat_NN_cat sat_VBD_sit on_IN_on the_DT_the mat_NN_mat")}},
            kSimpleWordPosHeadwordIndexer);
        QVERIFY(!m_corpus.isEmpty());
    }

    void init()
    {
        // The store is reset and the custom settings removed before the window starts, because the
        // start restores saved settings. Otherwise the values saved by the restart test could
        // reach a later test.
        settings_store().resetToDefaults();
        QFile::remove(m_resources.filePath(QStringLiteral("custom_settings_420.ini")));
        m_window = gui_test::startMainWindow();
        QVERIFY(m_window);
        // Takes the messages of the start, so that a test calling settle() gets just those it
        // caused itself.
        m_answerer.settle();
    }

    void cleanup()
    {
        m_answerer.settle();
        // Null when init() could not start a window; cleanup still runs then.
        if (m_window) {
            // Each radio button is a value of its own in the store, so both are set. This comes
            // before close_app(), whose exit steps save the settings and report it when the choice
            // is Yes, as the restart test shows.
            settings_store().global.restore.radioButtonRestoreYes = false;
            settings_store().global.restore.radioButtonRestoreNo = true;
            m_window->close_app();
            delete m_window;
        }
        m_answerer.settle();
    }

    void dialogShowsTheNinePagesAndReopensOnTheLastOne()
    {
        {
            // The block destroys this dialog before the next one is built, so the second can know
            // the row from the store alone.
            global_prefs::GlobalSettings dialog(m_window);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Lexoria - Global Settings"));
            QStringList categories;
            for (int row = 0; row < dialog.listWidgetCategory()->count(); ++row)
                categories << dialog.listWidgetCategory()->item(row)->text();
            QCOMPARE(categories, kCategories);
            // In the order of kCategories and indexed by the same row, so both lists need the same
            // length.
            const QStringList headings{"Color Settings",      "File Settings",    "Font Settings",
                                       "Language Settings",   "Restore Settings", "Search Settings",
                                       "Statistics Settings", "Tag Settings",     "Tool Filters"};
            for (int row = 0; row < kCategories.size(); ++row)
                QCOMPARE(dialog.page(kCategories[row])->windowTitle(), headings[row]);
            dialog.listWidgetCategory()->setCurrentRow(6);
            QCOMPARE(dialog.stackedWidgetPages()->currentWidget(), dialog.page(QStringLiteral("Statistics")));
        }
        QCOMPARE(settings_store().global.general.currentGlobalSettingIndex, 6);
        global_prefs::GlobalSettings again(m_window);
        QCOMPARE(again.listWidgetCategory()->currentRow(), 6);
        // The search page shows the query language's characters read-only and has no Reset.
        SettingsPage *search = again.page(QStringLiteral("Searches"));
        auto *any = search->findChild<QLineEdit *>(QStringLiteral("lineEditAnyOneChar"));
        QVERIFY(any && any->isReadOnly());
        QCOMPARE(any->text(), QStringLiteral("?"));
        QVERIFY(search->pushButtonReset->isHidden());
    }

    void colorsEditStoresLowerCaseHexAndResetBringsBackTheOpeningColours()
    {
        global_prefs::GlobalSettings dialog(m_window);
        auto *colors = static_cast<global_prefs::ColorSettings *>(dialog.page(QStringLiteral("Colors")));
        // A reference into the live store: the checks below see each edit as soon as it is made,
        // with no Apply in between.
        ColorsSettings &stored = settings_store().global.colors;
        QVERIFY(colors->findChild<QPushButton *>(QStringLiteral("pushButtonMainColor")));
        m_answerer.nextColor = QColor(0xAB, 0xCD, 0xEF);
        colors->editColor(QStringLiteral("labelMainColor"));
        QCOMPARE(stored.labelMainColor, QStringLiteral("#abcdef"));
        // Black is a valid colour, while the default QColor() used below for a cancelled chooser
        // is not. Both have the name "#000000", so the page must go by validity and not by the
        // name.
        m_answerer.nextColor = QColor(Qt::black);
        colors->editColor(QStringLiteral("labelDeleteColor"));
        QCOMPARE(stored.labelDeleteColor, QStringLiteral("#000000"));
        QVERIFY(colors->swatch(QStringLiteral("labelDeleteColor"))->styleSheet().contains(QStringLiteral("#000000")));
        // A cancelled chooser keeps the colour, written in the stored form.
        m_answerer.nextColor = QColor();
        colors->editColor(QStringLiteral("labelReadyColor"));
        // The factory value is "#33CC33". Cancelling leaves the colour alone but rewrites it in
        // lower case, which this case-sensitive comparison shows.
        QCOMPARE(stored.labelReadyColor, QStringLiteral("#33cc33"));
        // One chooser for each of the three editColor() calls, the cancelled one included.
        QCOMPARE(m_answerer.dialogs.size(), 3);

        // Reset brings back the strings as they were when the dialog opened, upper case included,
        // so labelReadyColor returns to "#33CC33" although its colour never changed.
        QTest::mouseClick(colors->pushButtonReset, Qt::LeftButton);
        QCOMPARE(stored.labelMainColor, QStringLiteral("#3773ff"));
        QCOMPARE(stored.labelDeleteColor, QStringLiteral("#FF0000"));
        QCOMPARE(stored.labelReadyColor, QStringLiteral("#33CC33"));
        QVERIFY(colors->swatch(QStringLiteral("labelDeleteColor"))->styleSheet().contains(QStringLiteral("#FF0000")));
    }

    void untickedExtensionIsStillOfferedAfterApplyAndReopening()
    {
        {
            global_prefs::GlobalSettings dialog(m_window);
            auto *files = static_cast<global_prefs::FileSettings *>(dialog.page(QStringLiteral("Files")));
            ListWidgetCheckable *list = files->validExtensions;
            QCOMPARE(list->count(), 12);
            QCOMPARE(list->getCheckedRows().size(), 12);
            list->item(1)->setCheckState(Qt::Unchecked); // ".pdf"
            QVERIFY(!settings_store().global.files.validExtensions.contains(QStringLiteral(".pdf")));
            dialog.show();
            // Apply closes the dialog; the block then destroys it, so the list below is filled
            // anew from the settings.
            QTest::mouseClick(files->pushButtonApply, Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        }
        global_prefs::GlobalSettings dialog(m_window);
        ListWidgetCheckable *list =
            static_cast<global_prefs::FileSettings *>(dialog.page(QStringLiteral("Files")))->validExtensions;
        QCOMPARE(list->item(1)->text(), QStringLiteral(".pdf"));
        QCOMPARE(list->item(1)->checkState(), Qt::Unchecked);
        // All 12 extensions are still listed, and 12 - 1 = 11 of them are ticked.
        QCOMPARE(list->getCheckedRows().size(), 11);
        // Reset ticks exactly the extensions in force when the page was set up.
        list->item(0)->setCheckState(Qt::Unchecked);
        // This page was opened with ".pdf" already off. Reset therefore ticks row 0 again but
        // leaves row 1 off: it goes back to the opening state and not to the factory list.
        dialog.page(QStringLiteral("Files"))->reset();
        QCOMPARE(list->getUncheckedRows(), QList<int>{1});
    }

    void filterFilesAddUpClearEmptiesAndAFailedReadLeavesNothing()
    {
        global_prefs::GlobalSettings dialog(m_window);
        auto *filters = static_cast<global_prefs::FilterSettings *>(dialog.page(QStringLiteral("Tool Filters")));
        FiltersSettings &stored = settings_store().global.filters;
        const QString first = m_resources.filePath(QStringLiteral("stop words.txt"));
        const QString second = m_resources.filePath(QStringLiteral("more.txt"));
        // One word in four special cases: a byte order mark, a comment line, an empty line and a
        // Windows line end. If the mark were kept, the first line would not start with "#" and
        // would count as a word.
        gui_test::writeFile(first, "\xEF\xBB\xBF# a comment\n\nthe\r\n");
        // "the" is already in the filter and is not added twice, so three words result. The blank
        // after "an" belongs to the word and has to survive.
        gui_test::writeFile(second, "a\nan \nthe\n");
        filters->addFilterFile(first);
        QCOMPARE(stored.filterWords, TextSet({QStringLiteral("the")}));
        QCOMPARE(filters->lineEditFilterWordsPath->text(), QStringLiteral("stop words.txt"));
        filters->addFilterFile(second);
        QCOMPARE(stored.filterWords, TextSet({"the", "a", "an "}));
        // The words of both files add up, but the path field names the file added last, without
        // its folder.
        QCOMPARE(stored.lineEditFilterWordsPath, QStringLiteral("more.txt"));

        // The preview lists the words sorted.
        QString previewed;
        // Returning true tells the answerer that the dialog has been dealt with; false leaves it
        // to the answerer's own handling.
        m_answerer.onDialog = [&](QDialog *shown) {
            if (auto *preview = qobject_cast<FilterPreviewDialog *>(shown)) {
                previewed = preview->windowTitle() + QLatin1Char('|') + preview->textEditFilterViewer->toPlainText();
                preview->accept();
                return true;
            }
            return false;
        };
        filters->preview();
        // The handler refers to local variables of this test and must be gone before they are.
        m_answerer.onDialog = nullptr;
        QCOMPARE(previewed, QStringLiteral("Filter Word List Preview|a\nan \nthe"));

        filters->clear();
        QVERIFY(stored.filterWords.isEmpty());
        QVERIFY(filters->lineEditFilterWordsPath->text().isEmpty());

        // Strict decoding (the default) refuses a byte that is not UTF-8 and leaves an empty filter.
        filters->addFilterFile(second);
        const QString broken = m_resources.filePath(QStringLiteral("latin1.txt"));
        // 0xE9 opens a three-byte sequence in UTF-8, but a line end follows it, so strict decoding
        // fails here.
        gui_test::writeFile(broken, "caf\xE9\n");
        filters->addFilterFile(broken);
        const QStringList messages = m_answerer.settle();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith(QStringLiteral("Warning: The file could not be read. Check that your file is "
                                                       "UTF-8 encoded. See the error report below.\n")),
                 qPrintable(messages[0]));
        QVERIFY(stored.filterWords.isEmpty());
        QVERIFY(stored.lineEditFilterWordsPath.isEmpty());
        // With "Ignore errors" the byte is dropped.
        settings_store().global.files.radioButtonShowEncodingErrors = false;
        filters->addFilterFile(broken);
        QCOMPARE(stored.filterWords, TextSet({QStringLiteral("caf")}));
    }

    void fontChangeShowsInTheSampleAndInEveryToolOnApply()
    {
        inGlobalSettings([](global_prefs::GlobalSettings &dialog) {
            auto *fonts = static_cast<global_prefs::FontSettings *>(dialog.page(QStringLiteral("Fonts")));
            QCOMPARE(fonts->textEditFontExample->toPlainText(), QStringLiteral("The cat sat on the mat."));
            fonts->comboBoxFontSize->setCurrentText(QStringLiteral("14"));
            fonts->checkBoxFontBold->click();
            QCOMPARE(settings_store().global.fonts.comboBoxFontSize, QStringLiteral("14"));
            QVERIFY(fonts->textEditFontExample->styleSheet().contains(QStringLiteral("font-size: 14pt")));
            QVERIFY(fonts->textEditFontExample->styleSheet().contains(QStringLiteral("font-weight: bold")));
            QTest::mouseClick(fonts->pushButtonApply, Qt::LeftButton);
        });
        // The size travels as text: "14" from the combo box ends up as 14pt in the window's style
        // sheet, which the tools inherit.
        QCOMPARE(m_window->styleSheet(), QStringLiteral("font: bold 14pt 'Segoe UI'"));
        for (Tool *t : m_window->tools()) {
            QLabel *label = t->findChild<QLabel *>();
            QVERIFY2(label, qPrintable(t->label()));
            // Style sheet fonts reach a widget when it is polished, which normally happens when it
            // is first shown. Labels not shown yet would still report their old font.
            label->ensurePolished();
            QCOMPARE(label->font().pointSize(), 14);
        }
    }

    void hitColourAndDirectionReachTheShownKwicLinesOnApply()
    {
        m_window->update_tar_corpus(m_corpus);
        auto *kwic = qobject_cast<Kwic *>(m_window->tool(QStringLiteral("KWIC")));
        kwic->controller()->comboBoxSearchTerm->setEditText(QStringLiteral("cat"));
        QVERIFY(gui_test::search(*kwic));
        // Column 1 holds the words before the hit, column 2 the hit and column 3 the words after
        // it. The table is checked again after Apply without a new search, so the lines on show
        // must have been redone.
        const TableWidgetCopyContents *table = kwic->tableViewer()->table();
        QCOMPARE(table->rowCount(), 1);
        QVERIFY(table->item(0, 2)->text().contains(QStringLiteral("#3773ff")));
        QVERIFY(table->item(0, 3)->text().contains(QStringLiteral("sat")));
        auto *file = qobject_cast<File *>(m_window->tool(QStringLiteral("File View")));
        file->controller()->comboBoxSearchTerm->setEditText(QStringLiteral("cat"));
        QVERIFY(gui_test::search(*file)); // the first document, "cat" marked
        QTextBrowser *text = file->viewer()->textBrowser();
        QVERIFY(text->toHtml().contains(QStringLiteral("#3773ff")));

        // Set before the dialog opens, as the chooser is answered while the body below is still
        // running.
        m_answerer.nextColor = QColor(QStringLiteral("#00aa00"));
        inGlobalSettings([](global_prefs::GlobalSettings &dialog) {
            static_cast<global_prefs::ColorSettings *>(dialog.page(QStringLiteral("Colors")))
                ->editColor(QStringLiteral("labelMainColor"));
            SettingsPage *direction = dialog.page(QStringLiteral("Language Direction"));
            direction->findChild<QRadioButton *>(QStringLiteral("radioButtonRTL"))->click();
            QTest::mouseClick(direction->pushButtonApply, Qt::LeftButton);
        });
        QVERIFY(table->item(0, 2)->text().contains(QStringLiteral("#00aa00")));
        // Right to left: the words after the hit are in the first context column.
        QVERIFY(table->item(0, 1)->text().contains(QStringLiteral("sat")));
        QVERIFY(!table->item(0, 3)->text().contains(QStringLiteral("sat")));
        // File View marks its document again, and lays it out right to left.
        QVERIFY(text->toHtml().contains(QStringLiteral("#00aa00")));
        // No trace of the old colour may remain: the document is marked afresh, not marked on top
        // of the old markup.
        QVERIFY(!text->toHtml().contains(QStringLiteral("#3773ff")));
        QCOMPARE(text->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(text->document()->defaultTextOption().textDirection(), Qt::RightToLeft);
    }

    void setForAllToolsPassesTheDisplayTypeToTheTools()
    {
        m_window->update_tar_corpus(m_corpus);
        inGlobalSettings([](global_prefs::GlobalSettings &dialog) {
            auto *tags = static_cast<global_prefs::TagSettings *>(dialog.page(QStringLiteral("Tags")));
            QCOMPARE(tags->comboBoxListType->itemText(0), QStringLiteral("Type"));
            QVERIFY(tags->comboBoxListType->findText(QStringLiteral("Type+POS")) >= 0);
            QCOMPARE(settings_store().global.tags.comboBoxListType, QStringLiteral("Type"));
            tags->comboBoxListType->setCurrentText(QStringLiteral("Type+POS"));
            // This button hands the display type to the tools by itself. The dialog is rejected
            // right after, so the values checked below can't come from Apply.
            QTest::mouseClick(tags->pushButtonChangeTagDisplay, Qt::LeftButton);
            dialog.reject(); // closed by its frame: nothing re-applied, the values stay
        });
        QCOMPARE(settings_store().global.tags.comboBoxListType, QStringLiteral("Type+POS"));
        QCOMPARE(settings_store().word.preferences.comboBoxListType, QStringLiteral("Type+POS"));
        QCOMPARE(settings_store().kwic.preferences.comboBoxListType, QStringLiteral("Type+POS"));
        QCOMPARE(settings_store().fileView.preferences.comboBoxListType, QStringLiteral("Type+POS"));
    }

    // Every page of both dialogs: one value changed, Reset gives the factory value back; changed again, it is saved
    // at exit and restored at the next start.
    void everyPageValueSurvivesARestartAndResetGivesTheFactoryValue()
    {
        m_window->update_tar_corpus(m_corpus);
        QList<Change> changes;
        QStringList withoutEditableValue;
        // Serves both dialogs, whose list rows and stacked pages share the same numbering. A
        // failed QVERIFY2 in here leaves just the lambda: the test is marked as failed but carries
        // on after the call.
        const auto changeEveryPage = [&](QListWidget *categories, QStackedWidget *pages) {
            for (int row = 0; row < categories->count(); ++row) {
                categories->setCurrentRow(row);
                auto *page = qobject_cast<SettingsPage *>(pages->widget(row));
                const QString category = categories->item(row)->text();
                // Pages that bind no widgets, such as the colours, can't be changed this way and
                // are listed by name.
                if (!page || !page->settingsIO()) {
                    withoutEditableValue << category;
                    continue;
                }
                std::optional<Change> change = changeOneValue(page);
                if (!change) {
                    withoutEditableValue << category;
                    continue;
                }
                QTest::mouseClick(page->pushButtonReset, Qt::LeftButton);
                QVERIFY2(*page->group().value(change->name) == change->factory, qPrintable(describe(*change)));
                // Reset has put the page back to its starting state, so the search finds a value
                // to change again. This second change is left standing and has to survive the
                // restart.
                change = changeOneValue(page);
                QVERIFY2(change, qPrintable(category));
                changes << *change;
            }
        };
        {
            global_prefs::GlobalSettings dialog(m_window);
            dialog.show();
            changeEveryPage(dialog.listWidgetCategory(), dialog.stackedWidgetPages());
            // The colours have no bound widget: the chooser sets them.
            m_answerer.nextColor = QColor(QStringLiteral("#123456"));
            static_cast<global_prefs::ColorSettings *>(dialog.page(QStringLiteral("Colors")))
                ->editColor(QStringLiteral("labelTarColor"));
            // Entered by hand, with the factory colour, since changeOneValue() can't reach a
            // colour. From here on it is checked like the other changes.
            changes << Change{&settings_store().global.colors, QStringLiteral("labelTarColor"),
                              QStringLiteral("#3773ff"), QStringLiteral("#123456")};
        }
        {
            ToolSettings dialog(m_window->tools(), m_window);
            dialog.show();
            changeEveryPage(dialog.listWidgetCategory(), dialog.stackedWidgetPages());
        }
        // The search characters are fixed, and the tools without settings show a notice.
        QCOMPARE(withoutEditableValue, QStringList({"Colors", "Searches"}));
        // The nine global pages less "Colors" and "Searches" give 7 changes and the colour set by
        // hand makes 8, so the tool pages must add at least 9.
        QVERIFY(changes.size() >= 17);

        // The restore choice was among the changes; the exit steps write the custom file.
        QVERIFY(settings_store().global.restore.radioButtonRestoreYes);
        m_window->close_app();
        QCOMPARE(m_answerer.settle(), QStringList({"Information: The settings have been saved."}));
        delete m_window;
        // Clears the changed values from memory, so that the new window can get them from the
        // saved file alone.
        settings_store().resetToDefaults();
        m_window = gui_test::startMainWindow();
        QVERIFY(m_window);
        QCOMPARE(m_answerer.settle(), QStringList({"Information: The previous settings have been restored."}));
        // Groups outside the settings stream (the Wordcloud tool's) start from their defaults at every start.
        const std::vector<SettingsGroup *> stream = settings_store().streamGroups();
        for (const Change &c : std::as_const(changes)) {
            // Looked up by the address of the group. A change to a group outside the stream is not
            // saved and must show its factory value again.
            const bool persisted = std::find(stream.begin(), stream.end(), c.group) != stream.end();
            QVERIFY2(*c.group->value(c.name) == (persisted ? c.changed : c.factory), qPrintable(describe(c)));
        }
    }

private:
    // Opens the dialog through the Settings menu and runs `body` on it once it shows (the body closes it; a
    // dialog still open afterwards is rejected).
    template<typename F>
    void inGlobalSettings(F body)
    {
        // Becomes null by itself once the dialog is destroyed, which the check at the end relies
        // on.
        QPointer<QDialog> handled;
        m_answerer.onDialog = [&handled, body](QDialog *shown) {
            // The handler can be called again for a dialog that is still open. Claiming it again
            // keeps the answerer from closing it and the body from being started twice.
            if (shown == handled)
                return true;
            auto *dialog = qobject_cast<global_prefs::GlobalSettings *>(shown);
            // Another dialog on top, such as a colour chooser opened by the body, is left to the
            // answerer, which replies with nextColor.
            if (!dialog || handled)
                return false;
            handled = dialog;
            // From a timer of its own, so that the answerer serves the choosers the body opens.
            QTimer::singleShot(0, dialog, [dialog, body] {
                body(*dialog);
                // Apply has already closed the dialog in the usual case. A failed check returns
                // early from the body and leaves it open, and trigger() below would then wait for
                // ever.
                if (dialog->isVisible())
                    dialog->reject();
            });
            return true;
        };
        // Returns after the dialog has closed, so the handler's reference to the local pointer
        // stays valid for as long as it is needed.
        m_window->findChild<QAction *>(QStringLiteral("actionSettings_Global"))->trigger();
        m_answerer.onDialog = nullptr;
        QVERIFY(handled.isNull()); // discarded after closing
        // Lets events still queued by Apply run before the caller looks at the tools.
        QCoreApplication::processEvents();
    }

    // Holds the corpus, the filter files and the saved settings; the folder is deleted together
    // with the test object.
    QTemporaryDir m_resources;
    QString m_corpus;
    // Owned by the test: created in init() and deleted in cleanup(). The restart test deletes it
    // midway and puts a new one in its place.
    MainWindow *m_window = nullptr;
    // Answers the dialogs a test opens: onDialog may claim a dialog for the test, nextColor is the
    // reply to a colour chooser, and settle() returns the messages shown so far.
    DialogAnswerer m_answerer;
};

QTEST_MAIN(TestGlobalSettings)
#include "test_global_settings.moc"
