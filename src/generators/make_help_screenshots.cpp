// Takes the screenshots of the user guide from the real program: the main window with a concordance and a word list
// of the sample corpus, the corpus manager and both settings dialogs.
//
// Usage: make_help_screenshots RESOURCE_FOLDER OUTPUT_FOLDER. Runs on the offscreen platform unless another is
// asked for; works on a scratch copy of the resource folder's icons and sample corpus, so that the searches' result
// tables never reach the shipped corpus. Exits 1 when a screen could not be taken.
#include "corpus_manager/widget_manager.h"
#include "dialogs/global_settings.h"
#include "dialogs/tool_settings.h"
#include "settings/get_base_names.h"
#include "shell/application_setup.h"
#include "shell/main_window.h"
#include "tools/search_controller.h"
#include "tools/search_tool.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>

namespace {

void fail(const QString &message)
{
    std::fprintf(stderr, "make_help_screenshots: %s\n", qPrintable(message));
    std::exit(1);
}

// Lets the event loop run for `ms` milliseconds.
void settle(int ms = 100)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

void save(QWidget *widget, const QString &folder, const QString &name)
{
    settle();
    if (!widget->grab().save(QDir(folder).filePath(name)))
        fail(QStringLiteral("could not write ") + name);
}

// Runs the tool's search for `query` and waits for its end (at most a minute).
void search(MainWindow &window, const QString &label, const QString &query)
{
    auto *tool = qobject_cast<SearchTool *>(window.tool(label));
    if (!tool)
        fail(QStringLiteral("no tool ") + label);
    window.tabWidgetTools()->setCurrentWidget(tool);
    tool->controller()->comboBoxSearchTerm->setEditText(query);
    tool->findHits();
    QElapsedTimer timer;
    timer.start();
    while (tool->isSearching() || !tool->controller()->pushButtonStart->isEnabled()) {
        if (timer.elapsed() > 60000)
            fail(QStringLiteral("the search of ") + label + QStringLiteral(" did not end"));
        settle(20);
    }
}

bool copyFile(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    return QFile::copy(from, to);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setupApplication(app);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        fail(QStringLiteral("usage: make_help_screenshots RESOURCE_FOLDER OUTPUT_FOLDER"));
    const QDir resources(args[1]);
    const QString output = args[2];
    QDir().mkpath(output);

    QTemporaryDir scratch;
    if (!scratch.isValid())
        fail(QStringLiteral("no scratch folder"));
    const QDir root(scratch.path());
    root.mkpath(QStringLiteral("corpora/user"));
    for (const QString &icon : QDir(resources.filePath(QStringLiteral("icons"))).entryList(QDir::Files))
        copyFile(resources.filePath(QStringLiteral("icons/") + icon), root.filePath(QStringLiteral("icons/") + icon));
    const QString corpus = root.filePath(QStringLiteral("corpora/default/kjv_sample.db"));
    if (!copyFile(resources.filePath(QStringLiteral("corpora/default/kjv_sample.db")), corpus))
        fail(QStringLiteral("the sample corpus is missing from ") + resources.path());
    GetBaseNames::set_resource_root(scratch.path());

    MainWindow window;
    window.setWindowTitle(QApplication::applicationName());
    window.show();
    if (!window.showPostViewActions())
        fail(QStringLiteral("the start-up failed"));
    window.resize(1344, 756);
    settle();
    window.update_tar_corpus(corpus);

    search(window, QStringLiteral("KWIC"), QStringLiteral("vanity"));
    save(&window, output, QStringLiteral("main_window.png"));
    search(window, QStringLiteral("Word"), QString());
    save(&window, output, QStringLiteral("word_list.png"));

    if (WidgetManager *manager = window.corpusManager()) {
        manager->setStyleSheet(window.globalFontStyleSheet());
        manager->resize(1248, 702);
        manager->show();
        save(manager, output, QStringLiteral("corpus_manager.png"));
        manager->hide();
    }
    {
        global_prefs::GlobalSettings dialog(&window);
        dialog.setStyleSheet(window.globalFontStyleSheet());
        dialog.show();
        dialog.listWidgetCategory()->setCurrentRow(2); // "Fonts"
        save(&dialog, output, QStringLiteral("global_settings.png"));
    }
    {
        ToolSettings dialog(window.tools(), &window);
        dialog.setStyleSheet(window.globalFontStyleSheet());
        dialog.show();
        dialog.listWidgetCategory()->setCurrentRow(0); // "KWIC"
        save(&dialog, output, QStringLiteral("tool_settings.png"));
    }
    return 0;
}
