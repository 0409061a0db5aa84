// KWIC and File View offscreen on a Chinese and Japanese corpus built with dictionary word breaks: the lines and
// marks fall on the dictionary words, the source text is shown as written, and the fonts draw its glyphs.
#include "../support/kwic_fixture.h"
#include "settings/settings_store.h"
#include "shell/application_setup.h"
#include "tools/file/file_view.h"
#include "tools/file/file_viewer.h"
#include "tools/kwic/kwic.h"
#include "tools/kwic/kwic_display.h"
#include "tools/kwic/kwic_viewer.h"
#include "tools/search_controller.h"
#include "tokens/word_breaks.h"
#include "widgets/table_widget_copy_contents.h"

#include <QComboBox>
#include <QGlyphRun>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextLayout>
#include <QtTest>

namespace {

const QString kChinese = QStringLiteral("我们是中国的学生。北京是中国的首都。\n臺灣的天氣很熱。");
const QString kJapanese = QStringLiteral("私の名前は田中です。カタカナのテストです。");

class KwicUnderTest : public Kwic {
public:
    void showWarning(const QString &message) override { warnings << message; }
    QStringList warnings;
};

class FileUnderTest : public File {
public:
    void showWarning(const QString &message) override { warnings << message; }
    QStringList warnings;
};

// The characters of `text` that `font` (with the fallbacks the font system adds) draws as the missing-glyph box.
QString missingGlyphs(const QFont &font, const QString &text)
{
    QString missing;
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        QTextLayout layout(QString(c), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun &run : layout.glyphRuns()) {
            if (run.glyphIndexes().contains(0u))
                missing += c;
        }
    }
    return missing;
}

} // namespace

class TestDictionaryCorpus : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_db;

private Q_SLOTS:
    void initTestCase()
    {
        setupApplication(*qApp);
        QVERIFY(m_dir.isValid());
        QStringList files;
        for (const auto &[name, text] : {std::pair{"zh.txt", kChinese}, std::pair{"ja.txt", kJapanese}}) {
            QFile f(m_dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text.toUtf8());
            files << f.fileName();
        }
        const CorpusManagerInfo info = CorpusManagerInfo::forCorpus(
            QStringLiteral("zh"), kSimpleWordIndexer, QStringLiteral("utf_8_sig"), kDefaultTokenDefinition, true);
        Progress progress;
        auto report = run_corpus_creator(CorpusCreatorParams::corpusManager(info, files, m_dir.path()), progress);
        QVERIFY2(report, qPrintable(report.errorText()));
        m_db = report->db_path;
    }

    // The two-character word is found as a word, its lines read as the text was written, and the table's font
    // draws every character of them.
    void kwicShowsTheWordsInTheSourceText()
    {
        settings_store().kwic.preferences = KwicPreferences();
        settings_store().kwic.controllers = KwicControllers();
        settings_store().kwic.controllers.spinBoxContextSize = 5;
        KwicUnderTest tool;
        tool.setCorpusPath(m_db);
        tool.set_format_and_list_types();
        tool.setupInterface();
        tool.resize(1100, 400);
        tool.show();
        tool.controller()->comboBoxSearchTerm->setEditText(QStringLiteral("中国"));
        tool.findHits();
        QTRY_VERIFY_WITH_TIMEOUT(!tool.isSearching() && tool.controller()->pushButtonStart->isEnabled(), 30000);
        QVERIFY2(tool.warnings.isEmpty(), qPrintable(tool.warnings.join('\n')));
        const TableWidgetCopyContents *table = tool.viewer()->table();
        QCOMPARE(table->rowCount(), 2);
        QStringList lines;
        for (int r = 0; r < table->rowCount(); ++r)
            lines << kwic_plain_text(table->item(r, 1)->text()) + "[" + kwic_plain_text(table->item(r, 2)->text()) + "]"
                         + kwic_plain_text(table->item(r, 3)->text());
        lines.sort();
        // Five words each side (the hit counts on the right), the line break shown as a blank.
        QCOMPARE(lines, QStringList({"中国的学生。北京是[中国]的首都。 臺灣的", "我们是[中国]的学生。北京是"}));
        QCOMPARE(missingGlyphs(table->font(), kChinese + kJapanese), QString());
        // LEXORIA_SCREENSHOT_DIR=folder saves the tool with its lines.
        if (const QString dir = qEnvironmentVariable("LEXORIA_SCREENSHOT_DIR"); !dir.isEmpty()) {
            QTest::qWait(200);
            QVERIFY(tool.grab().save(dir + "/kwic_chinese.png"));
        }
    }

    // A phrase typed as one term marks its dictionary words in the document, which reads as written.
    void fileViewMarksTheWordsOfAPhrase()
    {
        settings_store().global.general.activeCorpusFileID = 0;
        FileUnderTest tool;
        tool.setupInterface();
        tool.resize(800, 400);
        tool.show();
        tool.setCorpusPath(m_db);
        tool.set_format_and_list_types();
        tool.controller()->comboBoxSearchTerm->setEditText(QStringLiteral("中国的学生"));
        tool.findHits();
        QTRY_VERIFY_WITH_TIMEOUT(!tool.isSearching() && tool.controller()->pushButtonStart->isEnabled(), 30000);
        QVERIFY2(tool.warnings.isEmpty(), qPrintable(tool.warnings.join('\n')));
        QCOMPARE(tool.viewer()->hitsText(), QStringLiteral("1"));
        QCOMPARE(tool.result()->hit_ids, (QList<QList<qint64>>{{3, 4, 5}}));
        QCOMPARE(tool.save_contents().text, kChinese);
        QCOMPARE(missingGlyphs(tool.viewer()->textBrowser()->font(), kChinese + kJapanese), QString());
        if (const QString dir = qEnvironmentVariable("LEXORIA_SCREENSHOT_DIR"); !dir.isEmpty()) {
            QTest::qWait(200);
            QVERIFY(tool.grab().save(dir + "/file_view_chinese.png"));
            settings_store().global.general.activeCorpusFileID = 1;
            tool.controller()->comboBoxSearchTerm->setEditText(QStringLiteral("学生||テスト"));
            tool.findHits();
            QTRY_VERIFY_WITH_TIMEOUT(!tool.isSearching(), 30000);
            QTest::qWait(200);
            QVERIFY(tool.grab().save(dir + "/file_view_japanese.png"));
        }
    }
};

QTEST_MAIN(TestDictionaryCorpus)
#include "test_dictionary_corpus.moc"
