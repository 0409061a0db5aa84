// The Wordcloud tool: its sources and default columns, a run from the scratchpad, table sources with their
// refusal, the guard against a second run, Stop, the expanders, the mask panel, the colour maps and the page.
#include "gui_test_support.h"
#include "settings/settings_store.h"
#include "tools/tool_settings_page.h"
#include "tools/wordcloud/wordcloud.h"
#include "tools/wordcloud/wordcloud_controller.h"
#include "tools/wordcloud/wordcloud_mask_panel.h"
#include "tools/wordcloud/wordcloud_viewer.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

namespace {

// The tool with its warnings recorded instead of shown.
class ProbeWordcloud : public Wordcloud {
public:
    using Wordcloud::Wordcloud;
    // Without this override a warning would open a box that the test has to close. Here it is
    // added to the list and the run goes on.
    void showWarning(const QString &message) override { warnings << message; }
    // Grows in call order and is emptied by the tests alone, so a comparison with the whole list
    // also catches a warning nobody expected.
    QStringList warnings;
};

// A source tool: a table with these headers and rows as its shown page.
class TableSource : public Tool {
public:
    // The label is what the Wordcloud source list refers to, so it has to match a source name such
    // as "Word". The parent owns the tool.
    TableSource(const QString &label, QStringList headers, QString rows, QWidget *parent)
        : Tool(label, parent), m_headers(std::move(headers)), m_rows(std::move(rows))
    {
    }
    QStringList get_headers() const override { return m_headers; }
    // Gives the table as text: a heading line, then the rows, with tabs between the columns. Empty
    // rows leave the heading alone, which stands for a tool that has not been searched yet.
    ToolContents save_contents() override
    {
        return {QStringLiteral(".txt"), m_headers.join('\t') + '\n' + m_rows, QImage()};
    }

private:
    QStringList m_headers;
    QString m_rows;
};

// Handles events until the run ends, for at most 20 seconds. The result is false if it is still
// running then, so callers wrap this in QVERIFY to turn a hang into a failure.
bool finished(const Wordcloud &tool)
{
    return QTest::qWaitFor([&] { return !tool.isRunning(); }, 20000);
}

// Copies a folder with its subfolders. Leaving out the dot entries keeps the recursion from
// entering the same folder again. A missing source gives an empty target folder, and files that
// already exist there are kept, since QFile::copy does not overwrite.
void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &info : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (info.isDir())
            copyFolder(info.filePath(), QDir(to).filePath(info.fileName()));
        else
            QFile::copy(info.filePath(), QDir(to).filePath(info.fileName()));
    }
}

} // namespace

// The tests drive the tool through its controller and the shared settings store. Clouds are made
// in the background, so each run is followed by a wait before its result is read.
class TestWordcloudTool : public QObject {
    Q_OBJECT

    QTemporaryDir m_resources;

private Q_SLOTS:
    void initTestCase()
    {
        gui_test::useResourceFolder(m_resources);
        // The built colour-map previews and masks.
        GetBaseNames::set_resource_root(QString());
        // The path has to be read while the resource root is cleared. The next line points the
        // root back at the temporary folder, so that adding and deleting masks works on the
        // copies.
        const QString built = GetBaseNames::get_resource_path();
        GetBaseNames::set_resource_root(m_resources.path());
        copyFolder(built + "/colormaps", m_resources.filePath("colormaps"));
        copyFolder(built + "/masks", m_resources.filePath("masks"));
    }
    // The settings store outlives each tool, so every test begins with fresh settings. The font is
    // named so that the cloud does not start from whatever family the machine would offer.
    void init()
    {
        settings_store().wordcloud = WordcloudSettings{};
        settings_store().wordcloud.controllers.fontComboBox = QStringLiteral("DejaVu Sans");
    }

    // The source list, and the columns each source offers and chooses by default; the choice per source
    // comes back when the source is chosen again.
    void sourcesOfferTheirColumns()
    {
        // The source tools and the tool under test share this window as parent, which also deletes
        // them all at the end.
        QWidget window;
        // No rows are needed here, because the headers alone decide which columns are offered.
        new TableSource("Word", {"Type", "POS", "Headword", "Rank", "Freq", "Range"}, "", &window);
        new TableSource("Keyword", {"Type", "POS", "Rank", "Freq_Tar", "Freq_Ref"}, "", &window);
        new TableSource("Collocate", {"Collocate", "Rank", "Freq(Scaled)", "FreqLR", "FreqL"}, "", &window);
        auto *tool = new ProbeWordcloud(&window);
        tool->setupInterface();
        WordcloudController *c = tool->controller();
        QStringList sources;
        for (int i = 0; i < c->comboBoxSource->count(); ++i)
            sources << c->comboBoxSource->itemText(i);
        // The list names sources such as KWIC and Cluster although this window has no such tools,
        // so it is not put together from the tools present.
        QCOMPARE(sources,
                 (QStringList{"Scratchpad", "KWIC", "File View", "Cluster", "N-Gram", "Collocate", "Word", "Keyword"}));
        // The scratchpad is the first source and has no table behind it, so it offers one fixed
        // label column, Word, with Freq as value.
        QCOMPARE(c->comboBoxLabel->count(), 1);
        QCOMPARE(c->comboBoxLabel->currentText(), QStringLiteral("Word"));
        QCOMPARE(c->comboBoxValue->currentText(), QStringLiteral("Freq"));

        // The expected choice is not simply the first frequency column: Collocate also has
        // Freq(Scaled) before FreqLR, yet FreqLR is chosen. KWIC gets Word and Freq without a tool
        // to read headers from.
        const struct {
            const char *source, *label, *value;
        } cases[] = {{"Word", "Type", "Freq"},
                     {"Keyword", "Type", "Freq_Tar"},
                     {"Collocate", "Collocate", "FreqLR"},
                     {"KWIC", "Word", "Freq"}};
        for (const auto &k : cases) {
            c->comboBoxSource->setCurrentText(k.source);
            QCOMPARE(c->comboBoxLabel->currentText(), QString(k.label));
            QCOMPARE(c->comboBoxValue->currentText(), QString(k.value));
            // The default is written to the settings as well as shown, so a run started right away
            // uses it.
            QCOMPARE(settings_store().wordcloud.controllers.comboBoxLabel, QString(k.label));
        }
        // Range is not the default for Word, so finding it again after the detour through Keyword
        // proves that the choice was remembered.
        c->comboBoxSource->setCurrentText("Word");
        c->comboBoxValue->setCurrentText("Range");
        c->comboBoxSource->setCurrentText("Keyword");
        c->comboBoxSource->setCurrentText("Word");
        QCOMPARE(c->comboBoxValue->currentText(), QStringLiteral("Range"));
    }

    // Scratchpad 'a b a': weights 2 and 1 (with log scaling too), shown, copied and saved as PNG; Clear empties
    // the figure but Copy and Save keep the cloud.
    void scratchpadRunShowsTheCloud()
    {
        // Set before setupInterface, so that the interface takes the text from the settings when
        // it is built.
        settings_store().wordcloud.controllers.textEditScratchPad = QStringLiteral("a b a");
        ProbeWordcloud tool;
        tool.setupInterface();
        tool.resize(900, 700);
        QSignalSpy times(&tool, &Tool::signalTime);
        tool.findHits();
        QVERIFY(finished(tool));
        QCOMPARE(tool.warnings, QStringList());
        QVERIFY(tool.cloud());
        const auto &words = tool.cloud()->words_();
        QCOMPARE(int(words.size()), 2);
        QCOMPARE(words[0].word, QStringLiteral("a"));
        // Weights are relative to the largest. Plain counts give 1 / 2 = 0.5; with log scaling 2
        // becomes 1 + 1 = 2 and 1 becomes 1 + 0 = 1, so the ratio is the same.
        QCOMPARE(words[1].weight, 0.5);
        // The image keeps the size from the settings and does not follow the widget, which was
        // resized to 900 by 700 above.
        QCOMPARE(tool.cloudImage().size(), QSize(600, 300));
        QVERIFY(!tool.viewer()->isEmpty());
        QVERIFY(!times.isEmpty());
        QCOMPARE(times.last().at(0).toString(), QStringLiteral("Time taken (creating wordcloud)"));
        const ToolContents contents = tool.save_contents();
        QCOMPARE(contents.extension, QStringLiteral(".png"));
        QCOMPARE(contents.image, tool.cloudImage());
        tool.copy_contents();
        QCOMPARE(QApplication::clipboard()->image().size(), QSize(600, 300));
        tool.clear_tool();
        QVERIFY(tool.viewer()->isEmpty());
        // Clearing affects the viewer. The tool still holds the image, so code that saves must not
        // take an empty figure for a missing cloud.
        QCOMPARE(tool.save_contents().image.size(), QSize(600, 300));
        // Runs when the variable is set and saves a picture to the path it holds. The texts are
        // longer there to give the cloud something to show.
        if (qEnvironmentVariableIsSet("LEXORIA_WORDCLOUD_SHOT")) {
            settings_store().wordcloud.controllers.textEditScratchPad =
                QStringLiteral("word cloud layout word cloud tool words weights cloud image colour map masks");
            tool.controller()->setExpanded(2, true);
            tool.findHits();
            QVERIFY(finished(tool));
            QTest::qWait(50);
            tool.show();
            QTest::qWait(100);
            tool.grab().save(qEnvironmentVariable("LEXORIA_WORDCLOUD_SHOT"));
        }
    }

    // A table source: the chosen columns as word and weight; a value that is not a number refuses; an empty
    // source has no data; a missing font falls back to the fixed-pitch family, which becomes the choice.
    void tableSourcesAndTheirRefusals()
    {
        QWidget window;
        new TableSource("Word", {"Type", "Rank", "Freq"}, "cat\t1\t8\ndog\t2\t2\n", &window);
        new TableSource("Keyword", {"Type", "Rank", "Freq_Tar"}, "cat\t1\tmany\n", &window);
        new TableSource("Cluster", {"Cluster", "Rank", "Freq"}, "", &window);
        auto *tool = new ProbeWordcloud(&window);
        tool->setupInterface();
        WordcloudController *c = tool->controller();
        // A family that no system should have, to force the replacement of the font.
        settings_store().wordcloud.controllers.fontComboBox = QStringLiteral("No Such Family 4711");
        c->comboBoxSource->setCurrentText("Word");
        tool->findHits();
        QVERIFY(finished(*tool));
        QCOMPARE(tool->warnings, QStringList());
        QVERIFY(tool->cloud());
        QCOMPARE(tool->cloud()->words_().front().word, QStringLiteral("cat"));
        QCOMPARE(tool->cloud()->words_().back().weight, 2.0 / 4.0); // 1 + log2 of 8 and of 2
        // Checks that the setting changed and not to what, since the replacement depends on the
        // fonts installed.
        QVERIFY(settings_store().wordcloud.controllers.fontComboBox != QStringLiteral("No Such Family 4711"));

        c->comboBoxSource->setCurrentText("Keyword");
        // Keeps the earlier cloud to compare with: a refused run must leave it in place and not
        // clear it. The Keyword value "many" is what causes the refusal.
        const WordCloudPtr before = tool->cloud();
        tool->findHits();
        QVERIFY(finished(*tool));
        QCOMPARE(tool->warnings, QStringList{"The data settings could not be used to create a wordcloud."});
        QCOMPARE(tool->cloud(), before);

        // Starts the list afresh, so the last comparison covers the next two runs alone.
        tool->warnings.clear();
        // Cluster has headings but no rows, and N-Gram has no tool in this window. Both lead to
        // the same message.
        c->comboBoxSource->setCurrentText("Cluster");
        tool->findHits();
        c->comboBoxSource->setCurrentText("N-Gram"); // no such tool here
        tool->findHits();
        QCOMPARE(tool->warnings, (QStringList{"No data is available to plot.", "No data is available to plot."}));
    }

    // A second Start while a cloud is being made is refused; Stop ends the run without a cloud.
    void secondStartIsRefusedAndStopCancels()
    {
        QString text;
        // Word i is repeated 1 + i % 7 times: w0 once, w6 seven times. This gives 3000 different
        // words with varied counts, enough for the layout to be still running when the test acts.
        for (int i = 0; i < 3000; ++i)
            text += QStringLiteral("w%1 ").arg(i).repeated(1 + i % 7);
        settings_store().wordcloud.controllers.textEditScratchPad = text;
        // Raised to the number of words, so that the limit does not cut the work short.
        settings_store().wordcloud.controllers.spinBoxMaxWords = 3000;
        settings_store().wordcloud.controllers.spinBoxWidth = 1500;
        settings_store().wordcloud.controllers.spinBoxHeight = 1500;
        ProbeWordcloud tool;
        tool.setupInterface();
        tool.findHits();
        // The running state and both buttons must have changed by the time findHits returns, since
        // no events are handled in between.
        QVERIFY(tool.isRunning());
        QVERIFY(!tool.controller()->pushButtonStart->isEnabled());
        QVERIFY(tool.controller()->pushButtonStop->isEnabled());
        // Start is disabled by now, so the method is called directly. That tests the guard inside
        // findHits and not just the button.
        tool.findHits();
        QCOMPARE(tool.warnings, QStringList{"Wait for the previous action to finish."});
        tool.controller()->pushButtonStop->click();
        QVERIFY(finished(tool));
        // A short pause for events still waiting when the run ends, before the buttons are looked
        // at.
        QTest::qWait(20);
        QVERIFY(tool.controller()->pushButtonStart->isEnabled());
        QVERIFY(!tool.cloud());
        // The list is the same as before Stop, so cancelling adds no warning of its own.
        QCOMPARE(tool.warnings, QStringList{"Wait for the previous action to finish."});
    }

    // One expander open at a time; the mask list, its search, ticking, adding and deleting; the colour maps
    // offered by the preferences, with their preview icons.
    void appearancePanels()
    {
        ProbeWordcloud tool;
        tool.setupInterface();
        WordcloudController *c = tool.controller();
        // An expander and its section share an index. Clicking number 3 has to uncheck number 1
        // and hide its section.
        c->expanders[1]->click();
        QVERIFY(c->expanders[1]->isChecked());
        c->expanders[3]->click();
        QVERIFY(!c->expanders[1]->isChecked());
        QVERIFY(c->expanders[3]->isChecked());
        QVERIFY(c->sections[1]->isHidden());

        WordcloudMaskPanel *masks = c->maskPanel;
        QStringList names;
        for (int i = 0; i < masks->listWidgetMasks->count(); ++i)
            names << masks->listWidgetMasks->item(i)->text();
        // The position matters below: item 0 is the circle, 1 the cloud, 2 the heart. Each name
        // begins with the mask's subfolder.
        QCOMPARE(names, (QStringList{"default/circle.svg", "default/cloud.svg", "default/heart.svg"}));
        QCOMPARE(masks->labelCurrentMask->text(), QStringLiteral("default/cloud.svg"));
        // The search hides items and does not remove them, so the indices stay valid while it is
        // active.
        masks->lineEditSearch->setText("heart");
        QVERIFY(masks->listWidgetMasks->item(0)->isHidden());
        QVERIFY(!masks->listWidgetMasks->item(2)->isHidden());
        // Ticking acts like a radio button: the heart becomes the stored mask and the cloud,
        // ticked until now, loses its mark even while the search hides it.
        masks->listWidgetMasks->item(2)->setCheckState(Qt::Checked);
        QCOMPARE(settings_store().wordcloud.controllers.comboBoxMaskName, QStringLiteral("default/heart.svg"));
        QCOMPARE(masks->listWidgetMasks->item(1)->checkState(), Qt::Unchecked);

        QTemporaryDir dir;
        gui_test::writeFile(dir.filePath("mine.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
        // One path exists and the other does not. The good file must be copied and the bad one
        // reported, without either stopping the other.
        const QStringList added = gui_test::acceptModalBoxes([&] {
            masks->addMasks({dir.filePath("mine.svg"), dir.filePath("missing.png")});
            QTest::qWait(50);
        });
        // The warning may be picked up inside the helper or be left over afterwards, so both lists
        // are joined before counting.
        const QStringList boxes = added + gui_test::takeMessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].startsWith("Warning: The following masks could not be added to the library."));
        QVERIFY(QFile::exists(m_resources.filePath("masks/custom/mine.svg")));
        // value(0) gives null when nothing was found, where plain indexing would be out of range;
        // the check that follows then ends the test.
        QListWidgetItem *mine = masks->listWidgetMasks->findItems("custom/mine.svg", Qt::MatchExactly).value(0);
        QVERIFY(mine);
        mine->setCheckState(Qt::Checked);
        // Set before deleteMask, which blocks in its confirmation box until this timer answers
        // Yes.
        QTimer::singleShot(50, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->done(QMessageBox::Yes);
        });
        masks->deleteMask();
        QVERIFY(!QFile::exists(m_resources.filePath("masks/custom/mine.svg")));
        QCOMPARE(settings_store().wordcloud.controllers.comboBoxMaskName, QString());
        // No mask is chosen any more, so the second call ends in a warning and needs no timer to
        // answer a question.
        masks->deleteMask();
        QCOMPARE(gui_test::takeMessageBoxes(), QStringList{"Warning: The mask does not exist"});

        QCOMPARE(c->comboBoxColorTheme->count(), 5);
        QCOMPARE(c->comboBoxColorTheme->currentText(), QStringLiteral("cividis"));
        QVERIFY(!c->comboBoxColorTheme->itemIcon(0).isNull());
        // Changing the stored preference is followed by apply_preferences, which fills the list
        // again: 5 maps grow to 17 with the qualitative ones.
        settings_store().wordcloud.preferences.checkBoxShowColorQualitative = true;
        tool.apply_preferences();
        QCOMPARE(c->comboBoxColorTheme->count(), 17);
        // The two ways of colouring exclude each other, so choosing text colours switches the
        // theme list off and the colour button on.
        c->radioButtonUseTextColors->click();
        QVERIFY(!c->comboBoxColorTheme->isEnabled());
        QVERIFY(c->pushButtonTextColor->isEnabled());

        // Made without a parent, so the unique_ptr has to delete it. The check box is found by its
        // object name, which therefore must stay as it is.
        std::unique_ptr<ToolSettingsPage> page(tool.createSettingsPage(nullptr));
        QCOMPARE(page->key(), QStringLiteral("wordcloud"));
        QVERIFY(page->findChild<QCheckBox *>("checkBoxShowMasksSolid"));
    }
};

QTEST_MAIN(TestWordcloudTool)
#include "test_wordcloud_tool.moc"
