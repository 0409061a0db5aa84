// The shared settings page: live binding to Preferences, the list-type row, Reset to the snapshot and Apply.
#include "dialogs/tool_settings.h"
#include "settings/settings_store.h"
#include "settings/tool_settings.h"
#include "tools/cluster/cluster.h"
#include "tools/placeholder_tool.h"
#include "tools/tool_settings_page.h"
#include "tools/wordlist/wordlist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

namespace {

// Stands in for the tool settings dialog: counts close_dialog calls.
class Host : public QDialog {
    Q_OBJECT
public:
    Q_INVOKABLE void close_dialog() { closed << order++; }
    QList<int> closed;
    int order = 0;
};

class WordPage : public ToolSettingsPage {
public:
    WordPage(WordPreferences &preferences, QWidget *parent) : ToolSettingsPage("word", preferences, parent)
    {
        checkBoxShowRawValues = new QCheckBox("Show raw values", this);
        checkBoxShowRawValues->setObjectName("checkBoxShowRawValues");
        form()->addRow(checkBoxShowRawValues);
        addListTypeRow();
    }
    QCheckBox *checkBoxShowRawValues;
};

} // namespace

class TestToolSettingsPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
        QCOMPARE(changed.count(), 2);

        page->reset();
        QVERIFY(prefs.checkBoxShowRawValues);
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
        alone.apply();
        QCOMPARE(spy.count(), 1);
    }

    void dialogHostsOnePagePerToolAndRemembersTheLastOne()
    {
        Cluster cluster;
        Wordlist word;
        PlaceholderTool cloud(QStringLiteral("Wordcloud"));
        const QList<Tool *> tools{&cluster, &word, &cloud};
        settings_store().word.preferences.comboBoxListTypes = {"type", "pos"};
        settings_store().word.preferences.comboBoxListType = "pos";
        settings_store().global.general.currentToolSettingIndex = 1;
        {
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
            QCOMPARE(settings_store().global.general.currentToolSettingIndex, 0);
            auto *clusterPage = qobject_cast<ToolSettingsPage *>(dialog.stackedWidgetPages()->currentWidget());
            QCOMPARE(clusterPage->key(), QStringLiteral("cluster"));

            QSignalSpy updated(&dialog, &ToolSettings::updateSettings);
            QSignalSpy closed(&dialog, &ToolSettings::signalCloseDialog);
            dialog.resize(640, 480);
            clusterPage->apply();
            QCOMPARE(updated.count(), 1);
            QCOMPARE(updated[0][0].toString(), QStringLiteral("cluster"));
            QCOMPARE(closed.count(), 1);
            QCOMPARE(closed[0][0].toSize(), QSize(640, 480));
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        settings_store().global.general.currentToolSettingIndex = 7; // no such row: the first
        ToolSettings again(tools);
        QCOMPARE(again.stackedWidgetPages()->currentIndex(), 0);
    }
};

QTEST_MAIN(TestToolSettingsPage)
#include "test_tool_settings_page.moc"
