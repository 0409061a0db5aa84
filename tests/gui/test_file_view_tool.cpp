// The File View tool offscreen on a real corpus: searching, the hit counter, stepping, jumps in and out, clearing.
#include "../support/kwic_fixture.h"
#include "settings/settings_store.h"
#include "shell/application_setup.h"
#include "tools/file/file_view.h"
#include "tools/file/file_viewer.h"
#include "tools/search_controller.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

namespace {

const QString kColor = QStringLiteral("#3773ff");
const QString kCurrentStyle = QStringLiteral("background-color: %1; color: white;").arg(kColor);
const QString kOtherStyle = QStringLiteral("style=\"color: %1;").arg(kColor);

// A tool that records its warnings instead of showing them.
class ProbeFile : public File {
public:
    QStringList warnings;
    void showWarning(const QString &message) override { warnings << message; }
};

} // namespace

class TestFileViewTool : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setupApplication(*qApp);
        QVERIFY(m_dir.isValid());
        m_corpus = kwic_fixture::buildCorpus(
            m_dir.path(), "fv", {{"first.txt", "x a b y a b z a <b> & a b.\nEnd"}, {"second.txt", "Other words here"}});
        QVERIFY(!m_corpus.isEmpty());
        settings_store().global.colors.labelMainColor = kColor;
    }

    void init()
    {
        m_tool = new ProbeFile;
        m_tool->setupInterface();
        m_tool->resize(700, 400);
        m_tool->show();
        m_tool->setCorpusPath(m_corpus);
        m_tool->set_format_and_list_types();
        settings_store().global.general.activeCorpusFileID = 0;
    }

    void cleanup()
    {
        QTRY_VERIFY(!m_tool->isSearching());
        delete m_tool;
    }

    // Start with an empty search box shows the chosen document unmarked, without hits and with the counter off.
    void emptySearchShowsTheDocumentUnmarked()
    {
        settings_store().global.general.activeCorpusFileID = 1;
        search(QString());
        QCOMPARE(m_tool->viewer()->hitsText(), QStringLiteral("0"));
        QCOMPARE(m_tool->viewer()->fileNameText(), QStringLiteral("second.txt"));
        QCOMPARE(m_tool->viewer()->tokensText(), QStringLiteral("3"));
        QVERIFY(!m_tool->hitLocation()->isEnabled());
        QCOMPARE(m_tool->save_contents().text, QStringLiteral("Other words here"));
        QCOMPARE(m_tool->save_contents().extension, QStringLiteral(".txt"));
        QVERIFY(m_tool->warnings.isEmpty());
    }

    // A search makes the first hit current; Ctrl+F stops at the last hit, Ctrl+Shift+F down to 0 removes the marks.
    void counterStepsThroughTheHits()
    {
        search(QStringLiteral("a b"));
        QCOMPARE(m_tool->viewer()->hitsText(), QStringLiteral("4"));
        QCOMPARE(m_tool->viewer()->fileNameText(), QStringLiteral("first.txt"));
        QSpinBox *counter = m_tool->hitLocation();
        QVERIFY(counter->isEnabled());
        QCOMPARE(counter->maximum(), 4);
        QCOMPARE(counter->value(), 1);
        QCOMPARE(currentHits(), QList<int>{0});

        for (int expected : {2, 3, 4, 4}) {
            QTest::keyClick(m_tool->viewer()->textBrowser(), Qt::Key_F, Qt::ControlModifier);
            QCOMPARE(counter->value(), expected);
        }
        QCOMPARE(currentHits(), QList<int>{3});
        QCOMPARE(settingValue("spinBoxFileHitLocation"), 4);
        for (int expected : {3, 2, 1, 0, 0}) {
            QTest::keyClick(m_tool->viewer()->textBrowser(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(counter->value(), expected);
        }
        QVERIFY(!m_tool->result()->file_contents.join(QString()).contains(QStringLiteral("<a ")));
        // The markup never changes the text a reader sees.
        QCOMPARE(m_tool->save_contents().text, QStringLiteral("x a b y a b z a <b> & a b.\nEnd"));
    }

    // A jump opens the document with the given hits, the given one current and the others in the colour.
    void showFileMakesTheGivenHitCurrent()
    {
        const QList<QList<qint64>> hits{{2}, {3}, {5}, {6}, {7}};
        m_tool->showFile(0, hits, 2);
        QCOMPARE(m_tool->hitLocation()->value(), 3);
        QCOMPARE(m_tool->viewer()->hitsText(), QStringLiteral("5"));
        QCOMPARE(currentHits(), QList<int>{2});
        const QStringList &tokens = m_tool->result()->file_contents;
        for (int i : {0, 1, 3, 4})
            QVERIFY2(tokens[int(hits[i][0])].contains(kOtherStyle), qPrintable(tokens[int(hits[i][0])]));
        QVERIFY(m_tool->warnings.isEmpty());
    }

    // Double-clicking a marked two-word hit sends its tokens with their trailing texts, joined by a blank;
    // a double click beside the hits sends nothing.
    void doubleClickOnAHitSendsItsWords()
    {
        search(QStringLiteral("a b"));
        QCOMPARE(m_tool->result()->hit_count, 4);
        QSignalSpy sent(m_tool, &Tool::signalJumpToKwic);
        QTextBrowser *browser = m_tool->viewer()->textBrowser();
        QTest::mouseDClick(browser->viewport(), Qt::LeftButton, {}, pointOf(browser, "x"));
        QCOMPARE(sent.count(), 0);
        QTest::mouseDClick(browser->viewport(), Qt::LeftButton, {}, pointOf(browser, "b>"));
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.first().first().toString(), QStringLiteral("a &lt; b&gt; &amp; "));
    }

    void clearToolEmptiesEverything()
    {
        search(QStringLiteral("a"));
        m_tool->clear_tool();
        QCOMPARE(m_tool->viewer()->hitsText(), QStringLiteral("0"));
        QCOMPARE(m_tool->viewer()->typesText(), QStringLiteral("0"));
        QCOMPARE(m_tool->viewer()->fileNameText(), QString());
        QVERIFY(!m_tool->hitLocation()->isEnabled());
        QCOMPARE(m_tool->hitLocation()->value(), 0);
        QVERIFY(!m_tool->result());
        QCOMPARE(m_tool->controller()->comboBoxSearchTerm->currentText(), QString());
        QVERIFY(m_tool->save_contents().text.isEmpty());
    }

    void guards()
    {
        settings_store().global.general.activeCorpusFileID = -1;
        m_tool->findHits();
        QCOMPARE(m_tool->warnings, QStringList{File::kNoFileMessage});
        m_tool->setCorpusPath(QString());
        m_tool->findHits();
        QCOMPARE(m_tool->warnings.last(), QStringLiteral("No corpus has been loaded."));
    }

    // With LEXORIA_SCREENSHOT_DIR set: a picture of the tool with hits, the second one current.
    void screenshot()
    {
        const QString dir = qEnvironmentVariable("LEXORIA_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("LEXORIA_SCREENSHOT_DIR is not set");
        search(QStringLiteral("a"));
        m_tool->nextHit();
        QCoreApplication::processEvents();
        QVERIFY(m_tool->grab().save(QDir(dir).filePath("file_view.png")));
    }

private:
    void search(const QString &query)
    {
        m_tool->controller()->comboBoxSearchTerm->setEditText(query);
        QSignalSpy shown(m_tool, &SearchTool::signalResultShown);
        m_tool->findHits();
        QVERIFY(shown.wait(10000));
        QTRY_VERIFY(!m_tool->isSearching());
        QCoreApplication::processEvents();
    }

    // Indexes of the hits drawn as current.
    QList<int> currentHits() const
    {
        QList<int> out;
        const auto &r = *m_tool->result();
        for (int i = 0; i < r.hit_ids.size(); ++i) {
            if (r.file_contents[int(r.hit_ids[i][0])].contains(kCurrentStyle))
                out << i;
        }
        return out;
    }

    int settingValue(const char *name) const
    {
        const auto v = m_tool->controllers().value(QString::fromLatin1(name));
        return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : -1;
    }

    // The viewport point in the middle of the first occurrence of `text`.
    static QPoint pointOf(QTextBrowser *browser, const QString &text)
    {
        QTextCursor cursor = browser->document()->find(text);
        if (cursor.isNull())
            return {};
        QTextCursor middle(browser->document());
        middle.setPosition(cursor.selectionStart() + 1);
        return browser->cursorRect(middle).center();
    }

    QTemporaryDir m_dir;
    QString m_corpus;
    ProbeFile *m_tool = nullptr;
};

QTEST_MAIN(TestFileViewTool)
#include "test_file_view_tool.moc"
