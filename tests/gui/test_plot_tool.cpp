// The Plot tool offscreen: both views on a real corpus, bar geometry, clicks that jump, saves and guards.
#include "../support/kwic_fixture.h"
#include "engines/plot/plot_engine.h"
#include "settings/settings_store.h"
#include "tools/plot/plot.h"
#include "tools/plot/plot_viewer.h"
#include "tools/search_controller.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The Plot tool with its warnings recorded instead of shown.
class ProbePlot : public Plot {
public:
    void showWarning(const QString &message) override { warnings << message; }
    QStringList warnings;
};

// A document of `tokens` words "w" with "cat" as the word at doc_token_id `at` (the first word is at 1).
QString textWithCatAt(int tokens, int at)
{
    QStringList words;
    for (int i = 1; i <= tokens; ++i)
        words << (i == at ? QStringLiteral("cat") : QStringLiteral("w"));
    return words.join(' ');
}

} // namespace

class TestPlotTool : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString db;

    void search(ProbePlot &tool, const QString &query)
    {
        tool.controller()->comboBoxSearchTerm->setEditText(query);
        tool.findHits();
        // Start comes back in threadFinished, after the result was shown.
        QTRY_VERIFY_WITH_TIMEOUT(!tool.isSearching() && tool.controller()->pushButtonStart->isEnabled(), 60000);
        QCoreApplication::processEvents();
    }

    // Saves a grab of the tool when LEXORIA_SCREENSHOT_DIR is set (for looking at the views), with the search
    // bar sized as the main window sizes it.
    void screenshot(Plot &tool, const QString &name)
    {
        const QString out = qEnvironmentVariable("LEXORIA_SCREENSHOT_DIR");
        if (out.isEmpty())
            return;
        tool.updateSizing();
        QCoreApplication::processEvents();
        tool.grab().save(out + "/" + name + ".png");
    }

private Q_SLOTS:
    void initTestCase()
    {
        db = kwic_fixture::buildCorpus(dir.path(), "plot",
                                       {{"long.txt", textWithCatAt(1000, 250)},
                                        {"cats.txt", "cat and cat and the big cat sat on the cat mat with a cat"},
                                        {"none.txt", "nothing here"}});
        QVERIFY(!db.isEmpty());
    }

    void init()
    {
        settings_store().plot.controllers.resetToDefaults();
        settings_store().plot.preferences.resetToDefaults();
        settings_store().global.direction.radioButtonRTL = false;
    }

    // Table view: one row per document with hits, the bar drawn in the last cell, normalised positions,
    // mirrored for right-to-left text, totals, progress in tenths.
    void tableViewRowsAndBars()
    {
        ProbePlot tool;
        tool.resize(1250, 560);
        tool.setupInterface();
        tool.setCorpusPath(db);
        settings_store().plot.controllers.comboBoxPlotSortBy = "DocID";
        tool.setupInterface();
        QSignalSpy progress(&tool, &Tool::signalProgress);
        search(tool, "cat");
        QVERIFY2(tool.warnings.isEmpty(), qPrintable(tool.warnings.join('\n')));
        PlotTableView *table = tool.viewer()->tableView();
        QVERIFY(table);
        QCOMPARE(tool.get_headers(),
                 (QStringList{"Row", "FileID", "FilePath", "FileTokens", "Freq", "NormFreq", "Dispersion", "Plot"}));
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("long.txt"));
        QCOMPARE(table->item(0, 5)->text(), QStringLiteral("1000.000"));
        QVERIFY(table->item(0, 2)->textAlignment() & Qt::AlignRight);
        QCOMPARE(table->rowHeight(0), 40);
        QCOMPARE(tool.viewer()->totalHitsLabel()->text(), QStringLiteral("6"));
        QCOMPARE(tool.viewer()->totalFilesLabel()->text(), QStringLiteral("2"));
        QList<int> values;
        for (const QList<QVariant> &args : progress)
            values << args.first().toInt();
        QVERIFY(values.contains(0) && values.contains(100));

        // The hit at token 250 of 1000 on a 300-pixel bar.
        QCOMPARE(table->bar(0)->barWidth(), 300.0);
        QCOMPARE(table->bar(0)->lines().size(), 1);
        QCOMPARE(table->bar(0)->lines()[0].x, 75.0);
        QCOMPARE(table->bar(0)->lines()[0].positions, QList<qint64>{250});
        screenshot(tool, "plot_table_view");

        settings_store().global.direction.radioButtonRTL = true;
        search(tool, "cat");
        QCOMPARE(tool.viewer()->tableView()->bar(0)->lines()[0].x, 225.0);
        settings_store().global.direction.radioButtonRTL = false;

        // Relative width: token count × scalar; zoom widens the Plot column.
        settings_store().plot.preferences.checkBoxNormLength = false;
        settings_store().plot.preferences.doubleSpinBoxRelScalar = 0.5;
        search(tool, "cat");
        table = tool.viewer()->tableView();
        QCOMPARE(table->bar(0)->barWidth(), 500.0);
        QCOMPARE(table->bar(0)->lines()[0].x, 125.0);
        const int before = table->columnWidth(PlotTableView::kPlotColumn);
        tool.doubleSpinBoxZoomSize->setValue(2.0);
        QVERIFY(table->columnWidth(PlotTableView::kPlotColumn) > before + 400);
        QCOMPARE(settings_store().plot.controllers.doubleSpinBoxZoomSize, 2.0);

        // "Show plots" off hides the column and keeps the others.
        settings_store().plot.preferences.checkBoxShowPlots = false;
        search(tool, "cat");
        QVERIFY(tool.viewer()->tableView()->isColumnHidden(PlotTableView::kPlotColumn));
        QVERIFY(!tool.viewer()->tableView()->isColumnHidden(6));

        // Saved as text; the bar cell is empty.
        const ToolContents contents = tool.save_contents();
        QCOMPARE(contents.extension, QStringLiteral(".txt"));
        QVERIFY(contents.text.contains("long.txt"));
    }

    // A click 2 pixels beside a line opens that hit, once; a click far from any line does nothing.
    void clickBesideLineJumps()
    {
        ProbePlot tool;
        tool.resize(1250, 560);
        tool.setupInterface();
        tool.setCorpusPath(db);
        settings_store().plot.controllers.comboBoxPlotSortBy = "DocID";
        tool.setupInterface();
        tool.show();
        search(tool, "cat");
        PlotTableView *table = tool.viewer()->tableView();
        QSignalSpy jumps(&tool, &Plot::clickAction);
        const QRect cell = table->visualRect(table->model()->index(1, PlotTableView::kPlotColumn));
        const PlotLine line = table->bar(1)->lines()[2];
        const QPoint beside = cell.topLeft() + QPoint(int(line.x) + 2, 20);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, beside);
        QCOMPARE(jumps.count(), 1);
        QCOMPARE(jumps[0][0].toLongLong(), 1);
        const auto hits = jumps[0][1].value<QList<QList<qint64>>>();
        QCOMPARE(hits.size(), 5);
        QCOMPARE(hits[2], line.positions);
        QCOMPARE(jumps[0][2].toInt(), 2);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(296, 20));
        QCOMPARE(jumps.count(), 1);
    }

    // Graphic view: all bars on one canvas, image saves and copies, clicks jump, zoom scales both ways.
    void graphicView()
    {
        settings_store().plot.preferences.radioButtonViewStyleTable = false;
        settings_store().plot.preferences.radioButtonViewStyleGraphic = true;
        settings_store().plot.preferences.checkBoxShowHitIDs = true;
        settings_store().plot.preferences.checkBoxShowAll = true;
        ProbePlot tool;
        tool.resize(1250, 560);
        tool.setupInterface();
        tool.setCorpusPath(db);
        tool.show();
        search(tool, "cat");
        QVERIFY(tool.viewer()->isGraphic());
        PlotGraphicView *view = tool.viewer()->graphicView();
        QCOMPARE(tool.get_headers(), QStringList());
        screenshot(tool, "plot_graphic_view");

        const ToolContents contents = tool.save_contents();
        QCOMPARE(contents.extension, QStringLiteral(".png"));
        QVERIFY(contents.image.width() >= 305 && contents.image.height() > 3 * 40);
        tool.copy_contents();
        QVERIFY(!QApplication::clipboard()->image().isNull());

        // Sorted by dispersion: the evenly spread cats.txt first.
        QSignalSpy jumps(&tool, &Plot::clickAction);
        // The first line of the first block, clicked 1 pixel to the right of where it is first found.
        const QPointF origin = view->barOrigin(0);
        bool clicked = false;
        for (int x = 0; x < 310 && !clicked; ++x) {
            const QPoint p = view->mapFromScene(origin + QPointF(x, 20));
            if (view->lineAt(p)) {
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, p + QPoint(1, 0));
                clicked = true;
            }
        }
        QVERIFY(clicked);
        QCOMPARE(jumps.count(), 1);
        QCOMPARE(jumps[0][0].toLongLong(), 1);
        QCOMPARE(jumps[0][2].toInt(), 0);

        tool.doubleSpinBoxZoomSize->setValue(2.0);
        QCOMPARE(view->transform().m11(), 2.0);
        QCOMPARE(view->transform().m22(), 2.0);
        QTest::keyClick(&tool, '=');
        QCOMPARE(tool.doubleSpinBoxZoomSize->value(), 1.0);
        QTest::keyClick(&tool, '+');
        QCOMPARE(tool.doubleSpinBoxZoomSize->value(), 1.01);
    }

    void guardsAndNoHits()
    {
        ProbePlot tool;
        tool.setupInterface();
        tool.setCorpusPath(db);
        tool.controller()->comboBoxSearchTerm->setEditText(QString());
        tool.comboBoxPlotSortBy->setCurrentText("Frequency");
        QCOMPARE(tool.warnings, QStringList{"No search term has been entered."});
        search(tool, "zebra");
        QCOMPARE(tool.warnings.last(), QStringLiteral("No hits found!"));
        tool.setOverlayColor("#ff0000");
        QCOMPARE(settings_store().plot.controllers.colorOverlay, QStringLiteral("#ff0000"));
        QCOMPARE(tool.save_datatables(dir.filePath("plot.zip")).isOk(), true);
    }
};

QTEST_MAIN(TestPlotTool)
#include "test_plot_tool.moc"
