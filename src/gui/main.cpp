// Entry point of the desktop application: identity, main window, post-show start-up, event loop.
#include "engines/large_memory.h"
#include "shell/application_setup.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

int main(int argc, char **argv)
{
    keep_freed_heap_memory();
#ifdef Q_OS_MACOS
    qputenv("QT_MAC_WANTS_LAYER", "1");
#endif
    QApplication app(argc, argv);
    setupApplication(app);

    MainWindow window;
    // The form is titled with name and version; the shown window with the name alone.
    window.setWindowTitle(QApplication::applicationName());
    window.show();
    if (!window.showPostViewActions())
        return 1;
    // A corpus file given to the program (a file manager's "Open with") becomes the target corpus, after the
    // start-up's own first event (the restore of the previous settings).
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (!args.isEmpty() && args.first().endsWith(QLatin1String(".db"), Qt::CaseInsensitive)
        && QFileInfo(args.first()).isFile()) {
        const QString path = QFileInfo(args.first()).absoluteFilePath();
        QTimer::singleShot(0, &window, [&window, path] { window.update_tar_corpus(path); });
    }
    return app.exec();
}
