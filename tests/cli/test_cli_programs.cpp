// lexoria-cli runs the commands that read a corpus itself, without the libraries of the document readers, the
// network, zip files and fonts, and hands the commands that need them to lexoria-cli-full.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

TEST(CliPrograms, ReadingCommandsStartWithoutTheLibrariesOfTheDelegatedCommands)
{
    const QString ldd = QStandardPaths::findExecutable(QStringLiteral("ldd"));
    if (ldd.isEmpty())
        GTEST_SKIP() << "no ldd on this system";
    QProcess process;
    process.start(ldd, {QStringLiteral(LEXORIA_CLI_PATH)});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString libraries = QString::fromLocal8Bit(process.readAllStandardOutput());
    ASSERT_TRUE(libraries.contains(QLatin1String("libQt6Core"))) << libraries.toStdString();
    for (const char *heavy :
         {"libQt6Gui", "libQt6Network", "libpoppler", "libxml2", "libcurl", "libquazip", "libfontconfig", "libQt6Svg"})
        EXPECT_FALSE(libraries.contains(QLatin1String(heavy))) << heavy;
    EXPECT_TRUE(
        QFileInfo(QFileInfo(QStringLiteral(LEXORIA_CLI_PATH)).dir().filePath(QStringLiteral("lexoria-cli-full")))
            .isExecutable());
}

} // namespace
