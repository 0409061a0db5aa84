// Implements the part file of a writer: creation with its lock, stale part files, sync and rename.
#include "db/part_file.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <system_error>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString partFileTemplate(const QFileInfo &target)
{
    return target.dir().filePath(QLatin1Char('.') + target.fileName() + QStringLiteral(".XXXXXX.part"));
}

// Removes a part file unless an unfinished writer holds it: a writer keeps an exclusive lock on its file while
// it writes. (A writer takes the lock as it creates the file; in the moment between the two a writer of the same
// target starting at once could remove it, and the first writer's commit then fails to rename it, leaving the
// target as it was.) True when the file is held.
bool removeUnlessHeld(const QString &path)
{
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return true;
    struct stat opened = {};
    struct stat named = {};
    bool held = ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!held) {
        held = ::lstat(native.constData(), &named) != 0 || named.st_ino != opened.st_ino
               || named.st_dev != opened.st_dev || ::unlink(native.constData()) != 0;
    }
    ::close(fd);
    return held;
#else
    // Elsewhere a file that its writer has open cannot be removed.
    return !QFile::remove(path);
#endif
}

} // namespace

void remove_stale_part_files(const QString &target)
{
    const QFileInfo info(target);
    const QString prefix = QLatin1Char('.') + info.fileName() + QLatin1Char('.');
    const QString suffix = QStringLiteral(".part");
    const QDir dir = info.dir();
    const QStringList names = dir.entryList({prefix + QStringLiteral("*") + suffix}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        if (name.size() == prefix.size() + 6 + suffix.size())
            (void)removeUnlessHeld(dir.filePath(name));
    }
    // The journal SQLite kept beside a part file it was writing, once that part file is gone.
    const QString journal = suffix + QStringLiteral("-journal");
    for (const QString &name : dir.entryList({prefix + QStringLiteral("*") + journal}, QDir::Files | QDir::Hidden)) {
        if (name.size() == prefix.size() + 6 + journal.size() && !dir.exists(name.chopped(8)))
            (void)QFile::remove(dir.filePath(name));
    }
}

Result<std::unique_ptr<PartFile>> PartFile::create(const QString &target)
{
    std::unique_ptr<PartFile> part(new PartFile(target));
    const QFileInfo targetInfo(target);
    remove_stale_part_files(target);
    part->m_file.setFileTemplate(partFileTemplate(targetInfo));
    if (!part->m_file.open())
        return Error{ErrorCode::FileWrite, part->m_file.errorString()};
#ifdef Q_OS_UNIX
    // Held until this object goes (after whatever wrote the file has closed it, so that closing this descriptor
    // cannot drop SQLite's own locks): tells the next writer that this file is being written.
    (void)::flock(part->m_file.handle(), LOCK_EX | LOCK_NB);
#endif
    part->m_file.setPermissions(targetInfo.exists() ? targetInfo.permissions()
                                                    : QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return part;
}

Status PartFile::commit()
{
    const QString tmp = m_file.fileName();
#ifdef Q_OS_UNIX
    {
        QFile file(tmp);
        if (!file.open(QIODevice::ReadWrite) || ::fsync(file.handle()) != 0)
            return Error{ErrorCode::FileWrite, QStringLiteral("The file could not be written to disk: %1").arg(tmp)};
    }
#endif
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(tmp).toStdString()),
                            std::filesystem::path(QFile::encodeName(m_target).toStdString()), ec);
    if (ec)
        return Error{ErrorCode::FileWrite,
                     QStringLiteral("The file %1 could not be replaced: %2")
                         .arg(QDir::toNativeSeparators(m_target), QString::fromStdString(ec.message()))};
    m_file.setAutoRemove(false);
#ifdef Q_OS_UNIX
    // The rename itself reaches the disk with the folder.
    const QByteArray folder = QFile::encodeName(QFileInfo(m_target).absolutePath());
    if (const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
#endif
    return {};
}
