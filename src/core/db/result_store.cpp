// Implements the choice between a corpus file and its results file, and the connections over them.
#include "db/result_store.h"

#include "settings/get_base_names.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Chooses where a corpus's result tables live and opens the connections that follow from the
// choice. open_search_database and open_results_reader make the same two calls,
// corpus_file_writable and results_file_for, so they reach the same results file while the corpus
// keeps its identity. The search side creates that file; the reader creates nothing and falls back
// to the corpus alone. open_like skips the choice and takes both paths from its caller.
bool writableByMode(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isWritable())
        return false;
#ifdef Q_OS_UNIX
    // Write permission granted to nobody: the administrator could still write, but the owner has protected it.
    struct stat st = {};
    // 0222 masks the write bits of owner, group and others: 0444 & 0222 is 0 and counts as
    // protected, 0644 leaves 0200 and passes.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || (st.st_mode & 0222) == 0)
        return false;
#endif
    return true;
}

bool insideInstalledResources(const QString &path)
{
    if (!GetBaseNames::is_installed())
        return false;
    const QString root = QFileInfo(GetBaseNames::resource_root()).canonicalFilePath();
    const QString file = QFileInfo(path).canonicalFilePath();
    // An empty root would leave the prefix "/", which every absolute Unix path has. The added
    // slash keeps "/opt/app2/x.db" from matching the root "/opt/app".
    return !root.isEmpty() && file.startsWith(root + QLatin1Char('/'));
}

} // namespace

bool corpus_file_writable(const QString &path)
{
    // The folder counts too, because SQLite creates its journal beside the database file.
    return writableByMode(path) && writableByMode(QFileInfo(path).absolutePath()) && !insideInstalledResources(path);
}

QString results_file_for(const QString &corpus_path)
{
    const QFileInfo info(corpus_path);
    // The canonical path gives one results file to a corpus reached through different links.
    QByteArray identity = QFile::encodeName(info.canonicalFilePath());
    identity +=
        '\n' + QByteArray::number(info.size()) + '\n' + QByteArray::number(info.lastModified().toMSecsSinceEpoch());
#ifdef Q_OS_UNIX
    struct stat st = {};
    if (::stat(QFile::encodeName(corpus_path).constData(), &st) == 0)
        identity += '\n' + QByteArray::number(qulonglong(st.st_ino)) + '\n' + QByteArray::number(qulonglong(st.st_dev));
#endif
    const QByteArray key = QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(32);
    // Both texts go into one arg call, so a "%2" inside a corpus name is not taken for a
    // placeholder.
    return GetBaseNames::get_user_path(
        QStringLiteral("results/%1 %2.db").arg(info.completeBaseName(), QString::fromLatin1(key)),
        GetBaseNames::UserFolder::Cache);
}

Result<Database> open_like(const QString &main_path, const QString &source_path)
{
    auto db = Database::open(main_path, OpenMode::ReadOnly);
    if (!db || source_path.isEmpty())
        return db;
    if (Status st = db->attach_source(source_path); !st)
        return st.error();
    return db;
}

Result<Database> open_search_database(const QString &corpus_path)
{
    // A path that is no file goes to the plain open, so no results file is made for it.
    if (!QFileInfo(corpus_path).isFile() || corpus_file_writable(corpus_path))
        return Database::open(corpus_path, OpenMode::ReadWrite);
    const QString results = results_file_for(corpus_path);
    if (!QDir().mkpath(QFileInfo(results).absolutePath()))
        return Error{ErrorCode::FileWrite,
                     QStringLiteral("The folder for the results of the read-only corpus %1 could not be created: %2")
                         .arg(corpus_path, QFileInfo(results).absolutePath())};
    auto db = Database::open(results, OpenMode::Create);
    if (!db)
        return db;
    if (Status st = db->attach_source(corpus_path); !st)
        return st.error();
    return db;
}

Result<Database> open_results_reader(const QString &corpus_path)
{
    if (corpus_file_writable(corpus_path) || !QFileInfo(corpus_path).isFile())
        return Database::open(corpus_path, OpenMode::ReadOnly);
    const QString results = results_file_for(corpus_path);
    // Without a results file there is nothing to attach to, and the corpus is read alone.
    if (!QFileInfo(results).isFile())
        return Database::open(corpus_path, OpenMode::ReadOnly);
    return open_like(results, corpus_path);
}
