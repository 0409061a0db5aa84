// The temporary file a corpus is built in, beside its target, and its move over the target.
#include "creator/part_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// Prepares a hidden temporary file in the target's own directory and later renames it over the
// target, which keeps its old content until then. The same QTemporaryFile goes through both
// functions, create_part_file first. Sharing a directory matters because a rename cannot cross
// file systems.
Status create_part_file(QTemporaryFile &file, const QString &target)
{
    const QFileInfo targetInfo(target);
    file.setFileTemplate(
        targetInfo.dir().filePath(QLatin1Char('.') + targetInfo.fileName() + QStringLiteral(".XXXXXX.part")));
    if (!file.open())
        return Error{ErrorCode::FileWrite, file.errorString()};
    file.close();
    // A corpus file is readable as any new file would be (the temporary one starts private).
    file.setPermissions(targetInfo.exists() ? targetInfo.permissions()
                                            : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                  | QFileDevice::ReadOther);
    return {};
}

Status replace_target_with_part_file(QTemporaryFile &file, const QString &target)
{
    const QString tmp = file.fileName();
#ifdef Q_OS_UNIX
    {
        QFile written(tmp);
        // The data must reach the disk before the rename; otherwise a crash could leave the
        // target's name on an incomplete file.
        if (!written.open(QIODevice::ReadWrite) || ::fsync(written.handle()) != 0)
            return Error{ErrorCode::FileWrite,
                         QStringLiteral("The corpus file could not be written to disk: %1").arg(tmp)};
    }
#endif
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(tmp).toStdString()),
                            std::filesystem::path(QFile::encodeName(target).toStdString()), ec);
    if (ec) {
        return Error{ErrorCode::FileWrite,
                     QStringLiteral("The corpus file %1 could not be replaced: %2")
                         .arg(QDir::toNativeSeparators(target), QString::fromStdString(ec.message()))};
    }
    // Done only after the rename has succeeded; on the error returns above, the QTemporaryFile
    // keeps its removal setting and still answers for the part file.
    file.setAutoRemove(false);
    return {};
}
