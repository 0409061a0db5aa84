// The layout of every tab at the default window size and of every page of both settings dialogs: each visible control
// lies inside its window and inside every scrolling area around it (none sits behind a scroll bar).
#include "../support/kwic_fixture.h"
#include "dialogs/global_settings.h"
#include "dialogs/tool_settings.h"
#include "gui_test_support.h"
#include "settings/settings_store.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

// The controls a user reads or operates: buttons, boxes, fields and labels with text.
bool isControl(const QWidget *w)
{
    if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w))
        return true;
    if (auto *edit = qobject_cast<const QLineEdit *>(w))
        return !qobject_cast<const QComboBox *>(edit->parentWidget())
               && !qobject_cast<const QAbstractSpinBox *>(edit->parentWidget());
    if (auto *label = qobject_cast<const QLabel *>(w))
        return !label->text().isEmpty();
    return false;
}

// Where a visible control of `window` lies outside the window or outside the viewport of a scrolling area around it:
// "<class> '<object name or text>' at <rect> outside <ancestor>".
QStringList misplacedControls(QWidget *window)
{
    QStringList faults;
    const QRect bounds = window->rect();
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || !isControl(w))
            continue;
        // The scroll bars and headers of item views are parts of the view, not controls laid out by a page.
        bool insideView = false;
        for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
            insideView = insideView || qobject_cast<QAbstractItemView *>(p);
        if (insideView)
            continue;
        const QRect rect(w->mapTo(window, QPoint(0, 0)), w->size());
        if (rect.isEmpty()) // a collapsed splitter pane
            continue;
        QString name = w->objectName();
        if (name.isEmpty())
            if (auto *button = qobject_cast<QAbstractButton *>(w))
                name = button->text();
        if (name.isEmpty())
            if (auto *label = qobject_cast<QLabel *>(w))
                name = label->text();
        const QString what = QStringLiteral("%1 '%2' at %3,%4 %5x%6")
                                 .arg(QString::fromLatin1(w->metaObject()->className()), name)
                                 .arg(rect.x())
                                 .arg(rect.y())
                                 .arg(rect.width())
                                 .arg(rect.height());
        if (!bounds.contains(rect)) {
            faults << what + QStringLiteral(" outside the window");
            continue;
        }
        for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
            auto *area = qobject_cast<QAbstractScrollArea *>(p);
            if (!area)
                continue;
            const QRect viewport(area->viewport()->mapTo(window, QPoint(0, 0)), area->viewport()->size());
            if (!viewport.contains(rect))
                faults << what + QStringLiteral(" behind the scroll bars of ") + area->objectName();
        }
    }
    return faults;
}

void saveShot(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("LEXORIA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

QString fileName(QString text) { return text.replace(QLatin1Char(' '), QLatin1Char('_')).replace('/', '_'); }

} // namespace

class TestLayoutGeometry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        gui_test::useResourceFolder(m_resources);
        // A tagged corpus, so that the list-type and sort boxes hold their real entries.
        m_corpus =
            kwic_fixture::buildCorpus(m_resources.path(), QStringLiteral("geometry"),
                                      {{QStringLiteral("a.txt"), QStringLiteral("the_DT_the cat_NN_cat sat_VBD_sit")}},
                                      kSimpleWordPosHeadwordIndexer);
        QVERIFY(!m_corpus.isEmpty());
        m_window = gui_test::startMainWindow();
        QVERIFY(m_window);
        m_window->resize(1344, 756);
        m_window->update_tar_corpus(m_corpus);
        QTest::qWait(50);
    }

    void cleanupTestCase()
    {
        gui_test::takeMessageBoxes();
        delete m_window;
    }

    void everyTabFitsTheDefaultWindow()
    {
        QCOMPARE(m_window->size(), QSize(1344, 756));
        QTabWidget *tabs = m_window->tabWidgetTools();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QTest::qWait(20); // the deferred updateSizing of the tools
            QCoreApplication::processEvents();
            const QStringList faults = misplacedControls(m_window);
            QVERIFY2(faults.isEmpty(), qPrintable(tabs->tabText(i) + QStringLiteral(": ") + faults.join("\n")));
            saveShot(m_window, QStringLiteral("tab_") + fileName(tabs->tabText(i)));
        }
    }

    void everyGlobalSettingsPageFitsTheDialog()
    {
        global_prefs::GlobalSettings dialog(m_window);
        dialog.setStyleSheet(m_window->globalFontStyleSheet());
        dialog.show();
        QCOMPARE(dialog.size(), QSize(800, 600));
        checkPages(&dialog, dialog.listWidgetCategory(), QStringLiteral("global_"));
    }

    void everyToolSettingsPageFitsTheDialog()
    {
        ToolSettings dialog(m_window->tools(), m_window);
        dialog.setStyleSheet(m_window->globalFontStyleSheet());
        dialog.show();
        QCOMPARE(dialog.size(), QSize(800, 600));
        checkPages(&dialog, dialog.listWidgetCategory(), QStringLiteral("tool_"));
    }

private:
    void checkPages(QWidget *dialog, QListWidget *categories, const QString &prefix)
    {
        for (int row = 0; row < categories->count(); ++row) {
            categories->setCurrentRow(row);
            QCoreApplication::processEvents();
            const QString category = categories->item(row)->text();
            const QStringList faults = misplacedControls(dialog);
            QVERIFY2(faults.isEmpty(), qPrintable(category + QStringLiteral(": ") + faults.join("\n")));
            saveShot(dialog, prefix + fileName(category));
        }
    }

    QTemporaryDir m_resources;
    QString m_corpus;
    MainWindow *m_window = nullptr;
};

QTEST_MAIN(TestLayoutGeometry)
#include "test_layout_geometry.moc"
