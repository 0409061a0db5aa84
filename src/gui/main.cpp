// Entry point of the desktop application: identity, main window, post-show start-up, event loop.
#include "engines/large_memory.h"
#include "shell/application_setup.h"
#include "shell/main_window.h"

#include <QApplication>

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
    return app.exec();
}
