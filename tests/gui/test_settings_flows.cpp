// Settings files in the main window: restore at start and its fall-backs, restore defaults, import, export, exit.
#include "dialogs/tool_settings.h"
#include "gui_test_support.h"
#include "settings/get_base_names.h"
#include "settings/settings_store.h"
#include "settings/settings_stream.h"
#include "shell/main_window.h"
#include "tools/search_controller.h"
#include "tools/table_tool.h"
#include "tools/tool_settings_page.h"
#include "widgets/paged_table_viewer.h"
#include "widgets/pagination_controller.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

using gui_test::DialogAnswerer;

// Expected opening of the warning for a custom file that fails to load. Tests append the reason
// and compare with startsWith(), because the real message goes on with details such as the name of
// the kept copy.
const QString kCustomFailure = QStringLiteral(
    "Warning: The custom settings file could not be loaded. The default settings will now be used. "
    "See the error below.\n\n");
const QString kDefaultFailure = QStringLiteral(
    "Warning: The default settings file could not be loaded. The internal settings will now be used. "
    "See the error below.\n\n");

} // namespace

// Each slot lays out its own settings files before it calls start(). Qt Test runs init() before
// and cleanup() after each slot, so a slot that ends early at a failed check still has its window
// closed.
class TestSettingsFlows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { gui_test::useResourceFolder(m_resources); }

    void init()
    {
        // The store outlives the windows, because the slots run in one process. Without this reset
        // a value set by one test would be the starting value of the next.
        settings_store().resetToDefaults();
        // What start() does depends on which of these two files exists, so both must be gone
        // before a slot writes its own.
        QFile::remove(path(QStringLiteral("custom_settings_420.ini")));
        QFile::remove(path(QStringLiteral("default_settings.ini")));
    }

    // m_window is a QPointer: once a slot has deleted the window itself it reads null, and the
    // block below is skipped.
    void cleanup()
    {
        m_answerer.settle();
        if (m_window) {
            settings_store().global.restore.radioButtonRestoreYes = false; // leave without writing
            m_window->close_app();
            delete m_window;
        }
        m_answerer.settle();
    }

    void startWithoutCustomFileAppliesDefaultsSilently()
    {
        // 777 differs from the built-in 1000000, so reading this file would show in the check
        // below.
        writeFactoryFile(777);
        start();
        QCOMPARE(m_answerer.settle(), QStringList());
        QCOMPARE(settings_store().global.statistics.spinBoxNormFreq, 1000000); // the factory file is not read
        // The tools show the built-in values and write edits to their groups from the start.
        auto *cluster = qobject_cast<TableTool *>(m_window->tool(QStringLiteral("Cluster")));
        QVERIFY(cluster && cluster->controller()->checkBoxWords->isChecked());
        // click() sends the signals of a user's click, so the check on the store proves that the
        // box is bound to its group and does not merely display it.
        cluster->controller()->checkBoxCase->click();
        QVERIFY(settings_store().cluster.controllers.checkBoxCase);
    }

    void startWithReadableCustomFileRestoresIt()
    {
        SettingsStore previous;
        previous.kwic.controllers.spinBoxContextSize = 4;
        previous.global.general.confirmClose = false;
        QVERIFY(init_save_settings(previous, path(QStringLiteral("custom_settings_420.ini"))));
        start();
        QCOMPARE(m_answerer.settle(), QStringList({"Information: The previous settings have been restored."}));
        QCOMPARE(settings_store().kwic.controllers.spinBoxContextSize, 4);
    }

    void startWithUnreadableCustomFileWarnsAndLoadsTheFactoryFile()
    {
        writeFactoryFile(777);
        // The hex escape ends at the g, which is no hex digit, so the literal is one control byte
        // and seven letters, 8 bytes in all.
        writeFile(QStringLiteral("custom_settings_420.ini"), QByteArray("\x01garbage", 8));
        start();
        const QStringList messages = m_answerer.settle();
        QCOMPARE(messages.size(), 1); // the factory file is loaded silently
        QVERIFY2(messages[0].startsWith(kCustomFailure + QStringLiteral("The settings file is damaged")),
                 qPrintable(messages[0]));
        // 777 is not the built-in value, so it can only have come from default_settings.ini.
        QCOMPARE(settings_store().global.statistics.spinBoxNormFreq, 777);
    }

    // A custom file that cannot be loaded is kept aside under a clear name before the exit steps would write
    // over it (restore chosen) or delete it (not chosen).
    void damagedCustomFileIsKeptAsideBeforeExitReplacesOrRemovesIt()
    {
        const QByteArray damaged("\x01garbage", 8);
        writeFactoryFile(1000000);
        // Both rounds use the same folder. The first ends with the custom file deleted, the second
        // with a new one written in its place, and the kept copy must survive either way.
        for (const bool restore : {false, true}) {
            // init() does not remove kept copies, so those of earlier slots and of the first round
            // would spoil the count of one below.
            for (const QString &old : QDir(m_resources.path()).entryList({QStringLiteral("*.damaged-*")}))
                QFile::remove(path(old));
            writeFile(QStringLiteral("custom_settings_420.ini"), damaged);
            start();
            const QStringList messages = m_answerer.settle();
            QCOMPARE(messages.size(), 1);
            const QStringList kept =
                QDir(m_resources.path()).entryList({QStringLiteral("custom_settings_420.damaged-*.ini")});
            QCOMPARE(kept.size(), 1);
            QVERIFY2(messages[0].endsWith(QStringLiteral("The file has been kept as \"%1\".").arg(kept[0])),
                     qPrintable(messages[0]));
            // The two radio buttons are stored as separate bools, so both are set to keep exactly
            // one of them true.
            settings_store().global.restore.radioButtonRestoreYes = restore;
            settings_store().global.restore.radioButtonRestoreNo = !restore;
            m_window->close_app();
            m_answerer.settle();
            // Deleting the window clears m_window, so the next start() does not overwrite a live
            // pointer and cleanup() finds nothing to close.
            delete m_window;
            QFile file(path(kept[0]));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), damaged);
            QCOMPARE(QFile::exists(path(QStringLiteral("custom_settings_420.ini"))), restore);
        }
    }

    // The empty custom file exists but yields no first value, and init() has removed the factory
    // file, so both loads fail. The two warnings come in that order and the store stays at
    // 1000000.
    void unreadableCustomAndFactoryFilesLeaveTheBuiltInValues()
    {
        writeFile(QStringLiteral("custom_settings_420.ini"), QByteArray());
        start();
        const QStringList messages = m_answerer.settle();
        QCOMPARE(messages.size(), 2);
        QVERIFY(messages[0].startsWith(kCustomFailure + QStringLiteral("The settings file ends before value 1 ")));
        QVERIFY2(messages[1].startsWith(kDefaultFailure + QStringLiteral("The file \"")), qPrintable(messages[1]));
        QCOMPARE(settings_store().global.statistics.spinBoxNormFreq, 1000000);
    }

    void restoreDefaultSettingsReadsTheFactoryFile()
    {
        writeFactoryFile(1000000);
        start();
        m_answerer.settle();
        // Set in the store after start(), so only the restore action can turn the 9 back into the
        // built-in 2 that the factory file holds.
        settings_store().cluster.controllers.spinBoxClusterMinSize = 9;
        action("actionRestore_Default_Settings")->trigger();
        QCOMPARE(m_answerer.settle(), QStringList({"Information: The default settings have been restored."}));
        QCOMPARE(settings_store().cluster.controllers.spinBoxClusterMinSize, 2);
    }

    // Runs the window twice over one folder: the exit with Yes leaves a file, the second start
    // reads it, and the exit with No deletes it without a message.
    void exitWritesTheCustomFileOnlyWhenRestoreIsChosen()
    {
        const QString custom = path(QStringLiteral("custom_settings_420.ini"));
        start();
        m_answerer.settle();
        settings_store().global.restore.radioButtonRestoreYes = true;
        settings_store().global.restore.radioButtonRestoreNo = false;
        settings_store().word.controllers.spinBoxWordMinFreq = 5;
        m_window->close_app();
        QCOMPARE(m_answerer.settle(), QStringList({"Information: The settings have been saved."}));
        QVERIFY(QFile::exists(custom));
        // A fresh store makes sure that the 5 is read from the file and not from the live
        // settings.
        SettingsStore next;
        QVERIFY(init_load_settings(next, custom));
        QCOMPARE(next.word.controllers.spinBoxWordMinFreq, 5);
        QVERIFY(next.global.restore.radioButtonRestoreYes);
        delete m_window;

        start(); // restores the file just written, then exits with "No"
        m_answerer.settle();
        QCOMPARE(settings_store().word.controllers.spinBoxWordMinFreq, 5);
        settings_store().global.restore.radioButtonRestoreYes = false;
        settings_store().global.restore.radioButtonRestoreNo = true;
        m_window->close_app();
        QCOMPARE(m_answerer.settle(), QStringList());
        QVERIFY(!QFile::exists(custom));
    }

    void importAppliesAGoodFileAndRejectsBadOnesKeepingWhatWasRead()
    {
        start();
        m_answerer.settle();
        SettingsStore exported;
        exported.global.restore.radioButtonRestoreYes = true;
        exported.global.restore.radioButtonRestoreNo = false;
        exported.ngram.controllers.spinBoxNgramSize = 4;
        // The search text all search bars share is the global one; the tools' own copies follow it.
        exported.global.controllers.comboBoxSearchTerm = QStringLiteral("Go home");
        exported.cluster.controllers.checkBoxCase = true;
        exported.cluster.preferences.comboBoxPageSize = QStringLiteral("All hits");
        exported.chatai.controllers.comboBoxCustomPrompt = QStringLiteral("Summ"); // near the stream's end
        const QString good = path(QStringLiteral("good.ini"));
        QVERIFY(init_save_settings(exported, good));
        QFile goodFile(good);
        QVERIFY(goodFile.open(QIODevice::ReadOnly));
        // The truncated and huge-length inputs below are cut from these bytes, so they begin like
        // a real export.
        const QByteArray bytes = goodFile.readAll();

        const struct {
            const char *name;
            QByteArray bytes;
        } bad[] = {
            {"empty.ini", QByteArray()},
            {"truncated.ini", bytes.left(bytes.size() / 2)},
            {"random.ini", QByteArray::fromHex("9c3a77e1d2004bff18a6")},
            {"huge-length.ini", bytes.left(4) + QByteArray("t\xf0\xff\xff\x7f", 5)},
        };
        for (const auto &file : bad) {
            writeFile(QLatin1String(file.name), file.bytes);
            // The answerer gives this path to the file dialog that the action opens, so it must be
            // set before trigger().
            m_answerer.nextFile = path(QLatin1String(file.name));
            action("actionImport_Settings_from_File")->trigger();
            QCOMPARE(m_answerer.settle(), QStringList({"Warning: The settings file could not be loaded."}));
        }
        // The truncated and huge-length files began with the Restore group: its values were taken over.
        QVERIFY(settings_store().global.restore.radioButtonRestoreYes);
        // The half file stops before this value, so it still has its default. Together with the
        // check above this shows that a failed import keeps what it had read and leaves the rest
        // alone.
        QCOMPARE(settings_store().chatai.controllers.comboBoxCustomPrompt, QStringLiteral("None"));

        m_answerer.nextFile = good;
        action("actionImport_Settings_from_File")->trigger();
        QCOMPARE(m_answerer.settle(), QStringList({"Information: The settings have been imported."}));
        QCOMPARE(settings_store().ngram.controllers.spinBoxNgramSize, 4);
        QCOMPARE(settings_store().chatai.controllers.comboBoxCustomPrompt, QStringLiteral("Summ"));
        // The imported values reach the tools' widgets.
        auto *cluster = qobject_cast<TableTool *>(m_window->tool(QStringLiteral("Cluster")));
        QVERIFY(cluster);
        // The export set this text in the global controllers and not in the Cluster group, so it
        // arrives here through the shared search term.
        QCOMPARE(cluster->controller()->comboBoxSearchTerm->currentText(), QStringLiteral("Go home"));
        QVERIFY(cluster->controller()->checkBoxCase->isChecked());
        QCOMPARE(cluster->tableViewer()->pagination()->comboBoxPageSize->currentText(), QStringLiteral("All hits"));

        // Restoring the defaults brings the widgets back too.
        writeFactoryFile(1000000);
        action("actionRestore_Default_Settings")->trigger();
        m_answerer.settle();
        QVERIFY(!cluster->controller()->checkBoxCase->isChecked());
        QCOMPARE(cluster->tableViewer()->pagination()->comboBoxPageSize->currentText(), QStringLiteral("100 hits"));
        settings_store().global.restore.radioButtonRestoreYes = false;
    }

    void exportWritesTheStoreWithoutTheKey()
    {
        start();
        m_answerer.settle();
        settings_store().chatai.preferences.lineEditOpenAIKey = QStringLiteral("sk-live-0123456789abcdef");
        settings_store().keyword.controllers.spinBoxKeywordMinRange = 3;
        const QString exported = path(QStringLiteral("lexoria_settings.ini"));
        m_answerer.nextFile = exported;
        action("actionExport_Settings_to_File")->trigger();
        QCOMPARE(m_answerer.settle(), QStringList({"Information: The settings have been saved."}));
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The raw bytes are searched rather than the reloaded store, so a key written in plain
        // text would be found wherever it stood in the stream.
        QVERIFY(!file.readAll().contains("0123456789abcdef"));
        SettingsStore read;
        QVERIFY(init_load_settings(read, exported));
        QCOMPARE(read.keyword.controllers.spinBoxKeywordMinRange, 3);
        settings_store().chatai.preferences.lineEditOpenAIKey.clear();
    }

    void toolSettingsOpenOnTheLastPageAndApplyCloses()
    {
        start();
        m_answerer.settle();
        settings_store().global.general.currentToolSettingIndex = 6;
        QString shown;
        // trigger() blocks while the dialog is open, so the handler is installed first. It notes
        // the page shown and then closes the dialog; the reject() branch ends the modal loop even
        // if an unexpected page is showing. Returning false leaves a dialog of another type
        // unhandled here.
        m_answerer.onDialog = [&](QDialog *modal) {
            auto *dialog = qobject_cast<ToolSettings *>(modal);
            if (!dialog)
                return false;
            shown = dialog->listWidgetCategory()->currentItem()->text();
            if (auto *page = qobject_cast<ToolSettingsPage *>(dialog->stackedWidgetPages()->currentWidget()))
                QTest::mouseClick(page->pushButtonApply, Qt::LeftButton);
            else
                dialog->reject();
            return true;
        };
        action("actionSettings_Tools")->trigger(); // returns when the page's Apply closed the dialog
        // The lambda refers to a local variable of this slot, so it must be removed before the
        // slot returns.
        m_answerer.onDialog = nullptr;
        QCOMPARE(shown, QStringLiteral("Word"));
        QCOMPARE(settings_store().global.general.currentToolSettingIndex, 6);
    }

    void theShippedFactoryFileHoldsTheBuiltInDefaults()
    {
        // Read from beside the test program, not from the temporary folder that the other slots
        // write to.
        const QString shipped =
            QCoreApplication::applicationDirPath() + QStringLiteral("/app_resources/default_settings.ini");
        SettingsStore read;
        // Flips the bools before loading, so that one missing from the file is noticed: a default
        // of true starts as false here and stays false unless the file sets it. Without the flip
        // it would match by chance.
        for (SettingsGroup *group : read.streamGroups())
            for (int i = 0; i < group->count(); ++i)
                if (kindOf(group->valueAt(i)) == SettingKind::Bool)
                    group->setValueAt(i, !std::get<bool>(group->valueAt(i)));
        const Status status = init_load_settings(read, shipped);
        QVERIFY2(status, qPrintable(status.errorText()));
        const SettingsStore defaults;
        // Both stores list their groups in the same order, so the indexes g and i pair up the same
        // value, and a mismatch is reported under its name.
        const auto expected = defaults.streamGroups();
        const auto actual = read.streamGroups();
        for (size_t g = 0; g < expected.size(); ++g)
            for (int i = 0; i < expected[g]->count(); ++i)
                QVERIFY2(actual[g]->valueAt(i) == expected[g]->valueAt(i), qPrintable(expected[g]->nameAt(i)));
    }

private:
    QString path(const QString &relative) const { return m_resources.filePath(relative); }

    // WriteOnly truncates, so an earlier file of that name is replaced. The QFile destructor
    // closes the file before the caller starts the window.
    void writeFile(const QString &relative, const QByteArray &bytes)
    {
        QFile file(path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A factory file whose normalising base shows that it was read.
    void writeFactoryFile(int normFreq)
    {
        // A fresh store, so the file holds the built-in values apart from this number; with
        // 1000000 it is a plain defaults file.
        SettingsStore factory;
        factory.global.statistics.spinBoxNormFreq = normFreq;
        QVERIFY(init_save_settings(factory, path(QStringLiteral("default_settings.ini"))));
    }

    // The settings files must be in place before this call. The slot or cleanup() deletes the
    // window.
    void start()
    {
        m_window = new MainWindow;
        m_window->show();
        QVERIFY(m_window->showPostViewActions());
    }

    // Finds the action by its Qt object name, so renaming an action in the window shows up here at
    // run time and not when building.
    QAction *action(const char *name) const { return m_window->findChild<QAction *>(QLatin1String(name)); }

    QTemporaryDir m_resources;
    QPointer<MainWindow> m_window;
    DialogAnswerer m_answerer;
};

// QTEST_MAIN supplies main() with a QApplication, which the widgets need. The class is declared in
// a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestSettingsFlows)
#include "test_settings_flows.moc"
