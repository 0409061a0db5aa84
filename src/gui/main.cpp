// Entry point of the desktop application.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Lexoria " LEXORIA_VERSION));
    window.show();
    return app.exec();
}
