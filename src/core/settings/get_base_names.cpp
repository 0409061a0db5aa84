// Resolves the resource folder of the program and the folders it writes for its user.
#include "settings/get_base_names.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <mutex>

namespace {

// Guards g_root. It is not recursive, so resource_root() and is_installed() lock it themselves,
// and functions built on them must not hold it when calling them.
std::mutex g_mutex;
QString g_root; // empty: the default folder beside the executable

// applicationDirPath() needs the application object; before that exists, the working directory
// stands in for the executable's folder.
QString appDir() { return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath(); }

QString besideExecutable() { return QDir(appDir()).absoluteFilePath(QStringLiteral("app_resources")); }

QString installedRoot() { return QDir(appDir()).absoluteFilePath(QStringLiteral("../share/lexoria/app_resources")); }

// The default root and whether it is an installed one.
std::pair<QString, bool> defaultRoot()
{
    const QString beside = besideExecutable();
    // Tested first, so a folder beside the executable wins even when an installed one exists too.
    if (QFileInfo(beside).isDir())
        return {beside, false};
    const QString installed = installedRoot();
    if (QFileInfo(installed).isDir())
        return {installed, true};
    // With neither folder present the result is still the path beside the executable, which then
    // does not exist, and it counts as not installed.
    return {beside, false};
}

// Folds the ".." of the installed path: /usr/bin/../share/lexoria/app_resources becomes
// /usr/share/lexoria/app_resources.
QString clean(const QString &path) { return QDir::fromNativeSeparators(QDir::cleanPath(path)); }

QString join(const QString &root, const QString &relative)
{
    return relative.isEmpty() ? root : clean(root + QLatin1Char('/') + relative);
}

} // namespace

void GetBaseNames::set_application_identity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tervane"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("tervane.org"));
    QCoreApplication::setApplicationName(QStringLiteral("Lexoria"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LEXORIA_VERSION));
}

QString GetBaseNames::resource_root()
{
    std::lock_guard lock(g_mutex);
    // The default is looked up on disk at each call and not kept, so a folder that appears during
    // the run can change the answer.
    return clean(g_root.isEmpty() ? defaultRoot().first : g_root);
}

bool GetBaseNames::is_installed()
{
    std::lock_guard lock(g_mutex);
    // A root set by set_resource_root() is never an installed one, wherever it points.
    return g_root.isEmpty() && defaultRoot().second;
}

QString GetBaseNames::get_resource_path(const QString &relative) { return join(resource_root(), relative); }

void GetBaseNames::set_resource_root(const QString &path)
{
    std::lock_guard lock(g_mutex);
    // Made absolute now, so a later change of the working directory does not move the root.
    g_root = path.isEmpty() ? QString() : QDir(path).absolutePath();
}

QString GetBaseNames::user_root(UserFolder kind)
{
    if (!is_installed())
        return kind == UserFolder::Cache ? resource_root() + QStringLiteral("/cache") : resource_root();
    // Qt builds these paths from the organisation and application names, so
    // set_application_identity() has to run before the first call for an installed program.
    const QStandardPaths::StandardLocation location = kind == UserFolder::Config  ? QStandardPaths::AppConfigLocation
                                                      : kind == UserFolder::Cache ? QStandardPaths::CacheLocation
                                                                                  : QStandardPaths::AppDataLocation;
    return clean(QStandardPaths::writableLocation(location));
}

QString GetBaseNames::get_user_path(const QString &relative, UserFolder kind)
{
    return join(user_root(kind), relative);
}
