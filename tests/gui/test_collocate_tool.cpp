// The Collocate tab offscreen: a search, its columns and counts, a new sort order by a measure, the double click
// that shows in KWIC exactly the window tokens of one collocate, the span rule, right-to-left spans and headers,
// the guards and warnings, and the settings page.
#include "../support/kwic_fixture.h"
#include "gui_test_support.h"
#include "settings/settings_store.h"
#include "shell/main_window.h"
#include "tools/collocate/collocate.h"
#include "tools/collocate/collocate_settings_viewer.h"
#include "tools/collocate/collocate_viewer.h"
#include "tools/kwic/kwic.h"
#include "tools/kwic/kwic_viewer.h"
#include "tools/search_controller.h"
#include "widgets/table_widget_copy_contents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using gui_test::columnTexts;
using gui_test::search;
using gui_test::shownHeaders;

namespace {

// The word of a KWIC cell: its letters, lower-cased, without the trailing text.
QString wordOf(const QString &cell)
{
    return QRegularExpression(QStringLiteral("^\\p{L}+")).match(cell).captured(0).toLower();
}

} // namespace

class TestCollocateTool : public QObject {
    Q_OBJECT

    QTemporaryDir m_resources;
    QString m_corpus;

private Q_SLOTS:
    void initTestCase()
    {
        gui_test::useResourceFolder(m_resources);
        m_corpus = kwic_fixture::buildCorpus(
            m_resources.path(), "harbour",
            {{"harbour.txt",
              "The harbour was quiet in the early morning. The fishing boats rocked on the grey water, "
              "and the gulls waited on the posts of the old pier. At the end of the pier a man mended "
              "the nets of the boat his father had built."},
             {"market.txt",
              "On market day the square filled before the sun was high. The children ran between the "
              "stalls, and the old women argued about the price of the apples."}});
        QVERIFY(!m_corpus.isEmpty());
    }

    void init()
    {
        settings_store().resetToDefaults();
        settings_store().collocate.preferences.comboBoxProbStatThreshold = QStringLiteral("All values");
    }

    // A search, its columns and counts; "Sort by" a measure searches again and ranks by it; a double click on a
    // collocate shows in KWIC the lines of exactly its window tokens, each with the node within the span.
    void searchSortAndDoubleClickShowTheWindowTokensInKwic()
    {
        std::unique_ptr<MainWindow> window(gui_test::startMainWindowOn(m_corpus));
        QVERIFY(window);
        auto *tool = qobject_cast<Collocate *>(window->tool(QStringLiteral("Collocate")));
        QVERIFY(tool);
        window->tabWidgetTools()->setCurrentWidget(tool);
        tool->controller()->comboBoxSearchTerm->setEditText(QStringLiteral("the"));

        QSignalSpy shown(tool, &SearchTool::signalResultShown);
        QVERIFY(search(*tool));
        QCOMPARE(shown.count(), 1);
        CollocateViewer *viewer = tool->viewer();
        QCOMPARE(tool->get_headers(), CollocateViewer::headers());
        QCOMPARE(shownHeaders(viewer),
                 QStringList({"Collocate", "Rank", "Freq(Scaled)", "FreqL", "FreqR", "Range", "Likelihood", "Effect"}));
        const QStringList likelihood = columnTexts(viewer, "Likelihood");
        QVERIFY(!likelihood.isEmpty());
        QVERIFY(likelihood.first().contains(QRegularExpression("^[0-9]+\\.[0-9]{3}$")));
        for (qsizetype i = 1; i < likelihood.size(); ++i)
            QVERIFY(likelihood[i - 1].toDouble() >= likelihood[i].toDouble());
        qint64 tokens = 0;
        for (const QString &freq : columnTexts(viewer, "FreqLR"))
            tokens += freq.toLongLong();
        QCOMPARE(viewer->labelTypes->text(), QString::number(viewer->table()->rowCount()));
        QCOMPARE(viewer->labelTokens->text(), QString::number(tokens));
        QCOMPARE(viewer->table()->item(0, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(viewer->table()->item(0, 0)->textAlignment() & Qt::AlignRight, 0);

        // Sort by the effect size: the search runs again and ranks by it, largest first.
        tool->comboBoxCollocateSortBy->setCurrentText(QStringLiteral("Effect"));
        QVERIFY(QTest::qWaitFor([&] { return shown.count() == 2 && !tool->isSearching(); }, 30000));
        const QStringList effect = columnTexts(viewer, "Effect");
        for (qsizetype i = 1; i < effect.size(); ++i)
            QVERIFY(effect[i - 1].toDouble() >= effect[i].toDouble());
        QCOMPARE(columnTexts(viewer, "Rank").first(), QStringLiteral("1"));
        // Start comes back once the bar has seen the search end.
        QTRY_VERIFY(tool->controller()->pushButtonStart->isEnabled());
        QVERIFY(!tool->controller()->pushButtonStop->isEnabled());

        window->resize(1200, 700);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        if (const QString shots = qEnvironmentVariable("LEXORIA_SCREENSHOT_DIR"); !shots.isEmpty())
            QVERIFY(window->grab().save(QDir(shots).filePath(QStringLiteral("collocate_tab.png"))));

        // The row of "of": a double click on its Range cell does nothing, one on the collocate jumps.
        const int row = int(columnTexts(viewer, "Collocate").indexOf(QStringLiteral("of")));
        QVERIFY(row >= 0);
        const QString ids = viewer->table()->item(row, 0)->data(Qt::UserRole).toString();
        QVERIFY(!ids.isEmpty());
        const qsizetype idCount = ids.split(',').size();
        gui_test::doubleClickCell(viewer->table(), row, 6);
        QCOMPARE(window->currentTool(), static_cast<Tool *>(tool));
        Kwic *kwic = gui_test::searchInKwicByDoubleClick(*window, viewer->table(), row, 0);
        QVERIFY(kwic);
        if (const QString shots = qEnvironmentVariable("LEXORIA_SCREENSHOT_DIR"); !shots.isEmpty())
            QVERIFY(window->grab().save(QDir(shots).filePath(QStringLiteral("collocate_kwic_view.png"))));
        const KwicLinesPtr lines = kwic->viewer()->lines();
        QVERIFY(lines);
        QCOMPARE(qsizetype(lines->hit_count()), idCount);
        const int span = lines->span_size();
        QVERIFY(span >= 5);
        for (int i = 0; i < lines->hit_count(); ++i) {
            QCOMPARE(wordOf(lines->cell_text(i, span)), QStringLiteral("of"));
            bool nodeNear = false;
            for (int k = 1; k <= 5; ++k)
                nodeNear = nodeNear || wordOf(lines->cell_text(i, span - k)) == QLatin1String("the")
                           || wordOf(lines->cell_text(i, span + k)) == QLatin1String("the");
            QVERIFY2(nodeNear, qPrintable(lines->left_text(i) + "|" + lines->hit_text(i) + "|" + lines->right_text(i)));
        }
        QCOMPARE(gui_test::takeMessageBoxes(), QStringList());
    }

    // Both spans at 0 open the other box one token; right-to-left text swaps the spans for the engine and the
    // FreqL and FreqR headers, while the columns keep their values.
    void spanRuleAndRightToLeftSpansAndHeaders()
    {
        Collocate tool;
        tool.setupInterface();
        tool.spinBoxCollocateSpanTo->setValue(0);
        QCOMPARE(tool.spinBoxCollocateSpanFrom->value(), 5);
        tool.spinBoxCollocateSpanFrom->setValue(0);
        QCOMPARE(tool.spinBoxCollocateSpanTo->value(), 1);
        QCOMPARE(settings_store().collocate.controllers.spinBoxCollocateSpanTo, 1);
        tool.spinBoxCollocateSpanTo->setValue(0);
        QCOMPARE(tool.spinBoxCollocateSpanFrom->value(), 1);

        // 1 L and 0 R reach the engine as 0 left and 1 right.
        settings_store().global.direction.radioButtonRTL = true;
        tool.setCorpusPath(m_corpus);
        tool.set_format_and_list_types();
        tool.controller()->comboBoxSearchTerm->setEditText(QStringLiteral("the"));
        QVERIFY(search(tool));
        CollocateViewer *viewer = tool.viewer();
        QCOMPARE(tool.get_headers(), QStringList({"Collocate", "Rank", "Freq(Scaled)", "FreqLR", "FreqR", "FreqL",
                                                  "Range", "Likelihood", "Effect"}));
        QVERIFY(viewer->table()->rowCount() > 0);
        // The fifth column, headed "FreqR", holds freq_l; the sixth, headed "FreqL", freq_r.
        for (const QString &left : columnTexts(viewer, "FreqR"))
            QCOMPARE(left, QStringLiteral("0"));
        QVERIFY(columnTexts(viewer, "FreqL").first().toInt() > 0);
    }

    // A page is filtered by the global filter words on the collocate key, and shows the measures with the global
    // precision of the moment it is drawn.
    void pagesFilterTheKeysAndDrawThePrecisionOfTheMoment()
    {
        Collocate tool;
        tool.setupInterface();
        tool.setCorpusPath(m_corpus);
        tool.set_format_and_list_types();
        tool.controller()->comboBoxSearchTerm->setEditText(QStringLiteral("the"));
        QVERIFY(search(tool));
        CollocateViewer *viewer = tool.viewer();
        const int all = viewer->table()->rowCount();
        QVERIFY(columnTexts(viewer, "Collocate").contains("of"));
        FiltersSettings &filters = settings_store().global.filters;
        filters.groupBoxUseFilterWords = true;
        filters.radioButtonHideFilterWords = true;
        filters.radioButtonUseFilterWords = false;
        filters.filterWords = {"of", "pier"};
        settings_store().global.statistics.spinBoxFloatPrecision = 1;
        viewer->updateResultsWindow();
        QCOMPARE(viewer->table()->rowCount(), all - 2);
        QVERIFY(!columnTexts(viewer, "Collocate").contains("of"));
        QVERIFY(columnTexts(viewer, "Effect").first().contains(QRegularExpression("^-?[0-9]+\\.[0-9]$")));
    }

    void guardsAndWarnings()
    {
        Collocate tool;
        tool.setupInterface();
        const auto boxesOfStart = [&] {
            QStringList boxes = gui_test::acceptModalBoxes([&] {
                tool.findHits();
                QVERIFY(QTest::qWaitFor([&] { return !tool.isSearching(); }, 30000));
            });
            return boxes;
        };
        QCOMPARE(boxesOfStart(), QStringList({"Warning: No corpus has been loaded."}));
        tool.setCorpusPath(m_corpus);
        tool.set_format_and_list_types();
        tool.controller()->comboBoxSearchTerm->setEditText(QStringLiteral("  "));
        QCOMPARE(boxesOfStart(), QStringList({"Warning: No search term has been entered."}));
        tool.controller()->comboBoxSearchTerm->setEditText(QStringLiteral("zebra"));
        QCOMPARE(boxesOfStart(), QStringList({"Warning: No hits found!"}));
        // A query that cannot run: its warning, and no "No hits found!" after it.
        tool.controller()->checkBoxRegex->click();
        tool.controller()->comboBoxSearchTerm->setEditText(QStringLiteral("("));
        const QStringList failed = boxesOfStart();
        QCOMPARE(failed.size(), 1);
        QVERIFY2(failed[0].startsWith("Warning: Error creating the database entries. Check that your search query is "
                                      "valid. See the error below:\n\n"),
                 qPrintable(failed[0]));
    }

    void settingsPageListsTheMeasuresAndThresholds()
    {
        settings_store().collocate.preferences.comboBoxListTypes = {"type", "type+pos"};
        settings_store().collocate.preferences.comboBoxListType = QStringLiteral("type");
        CollocateSettingsViewer page(settings_store().collocate.preferences);
        QSignalSpy applied(&page, &CollocateSettingsViewer::updateSettings);
        page.setupInterface();
        QStringList groups;
        for (QGroupBox *g : page.findChildren<QGroupBox *>())
            groups << g->title();
        QCOMPARE(groups, QStringList({"Display Type", "Likelihood Measure", "Effect Size Measure"}));
        QCOMPARE(page.windowTitle(), QStringLiteral("Collocate Settings"));
        QCOMPARE(page.comboBoxProbStat->count(), 1);
        QCOMPARE(page.comboBoxProbStat->currentText(), QStringLiteral("Log-Likelihood"));
        QCOMPARE(page.comboBoxProbStatThreshold->count(), 9);
        QCOMPARE(page.comboBoxEffectStat->currentText(), QStringLiteral("MI"));
        QCOMPARE(page.comboBoxEffectStatThreshold->count(), 7);
        page.comboBoxEffectStat->setCurrentText(QStringLiteral("T-Score"));
        QCOMPARE(settings_store().collocate.preferences.comboBoxEffectStat, QStringLiteral("T-Score"));
        page.pushButtonReset->click();
        QCOMPARE(settings_store().collocate.preferences.comboBoxEffectStat, QStringLiteral("MI"));
        page.pushButtonApply->click();
        QCOMPARE(applied.count(), 1);
        QCOMPARE(applied[0][0].toString(), QStringLiteral("collocate"));
    }
};

QTEST_MAIN(TestCollocateTool)
#include "test_collocate_tool.moc"
