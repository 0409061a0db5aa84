// Resolves paths inside the resource folder "app_resources" that ships beside the program.
#include "settings/get_base_names.h"

#include <QCoreApplication>
#include <QDir>
#include <mutex>

namespace {

std::mutex g_mutex;
QString g_root; // empty: the default folder beside the executable

QString defaultRoot()
{
    const QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(appDir).absoluteFilePath(QStringLiteral("app_resources"));
}

} // namespace

QString GetBaseNames::resource_root()
{
    std::lock_guard lock(g_mutex);
    return QDir::fromNativeSeparators(QDir::cleanPath(g_root.isEmpty() ? defaultRoot() : g_root));
}

QString GetBaseNames::get_resource_path(const QString &relative)
{
    QString root = resource_root();
    if (relative.isEmpty())
        return root;
    return QDir::fromNativeSeparators(QDir::cleanPath(root + QLatin1Char('/') + relative));
}

void GetBaseNames::set_resource_root(const QString &path)
{
    std::lock_guard lock(g_mutex);
    g_root = path.isEmpty() ? QString() : QDir(path).absolutePath();
}
