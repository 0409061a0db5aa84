// Test entry point: a QGuiApplication on the offscreen platform, then every GoogleTest.
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Prepares the environment, creates the application object and hands over to GoogleTest. Variables
// already set are kept, and the order matters because QGuiApplication picks its platform while
// being constructed.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        QDir().mkpath(QStringLiteral("/tmp/lexoria-xdg"));
        // The runtime directory is meant to be accessible to its owner only.
        QFile::setPermissions(QStringLiteral("/tmp/lexoria-xdg"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", "/tmp/lexoria-xdg");
    }
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
