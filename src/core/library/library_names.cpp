// Checks outside library names and resolves their files inside a library folder.
#include "library/library_names.h"

#include <QDir>
#include <QFileInfo>

// Turns a library name from outside into a path that can be written below a library folder, and
// clears out folders left empty there. The name check looks at the text alone and reads nothing
// from the disk. The target lookup repeats that check, then goes down from the resolved root one
// part at a time, creating missing folders and refusing links, so each step builds on a parent
// already looked at.
Status check_library_name(const QString &name)
{
    const auto refuse = [&name](const QString &why) {
        return Status(Error{ErrorCode::Failed, QStringLiteral("The name \"%1\" is refused: %2").arg(name, why)});
    };
    if (name.isEmpty())
        return Status(Error{ErrorCode::Failed, QStringLiteral("An empty name is refused.")});
    if (name.startsWith(QLatin1Char('/')))
        return refuse(QStringLiteral("it is an absolute path."));
    if (name.contains(QLatin1Char('\\')))
        return refuse(QStringLiteral("it contains a \"\\\"."));
    if (name.contains(QLatin1Char(':')))
        return refuse(QStringLiteral("it contains a \":\" (a drive or an absolute path)."));
    for (const QChar ch : name) {
        if (ch.category() == QChar::Other_Control || ch.category() == QChar::Other_Format || ch == QChar::LineSeparator
            || ch == QChar::ParagraphSeparator)
            return refuse(QStringLiteral("it contains control characters."));
    }
    // split() keeps empty parts, so "a//b" gives "a", "" and "b" and is refused. Parts are
    // compared whole, so "a..b" passes.
    for (const QString &part : name.split(QLatin1Char('/'))) {
        if (part.isEmpty())
            return refuse(QStringLiteral("it has an empty path part."));
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return refuse(QStringLiteral("it contains \"%1\" and would leave the library folder.").arg(part));
    }
    return Status::ok();
}

Result<QString> library_target(const QString &root, const QString &relative)
{
    if (Status st = check_library_name(relative); !st)
        return st.error();
    if (!QDir().mkpath(root))
        return Error{ErrorCode::FolderFailed,
                     QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(root))};
    // Resolves links in the root itself, so the root may be reached through a link; only the parts
    // below it are tested for links.
    QString path = QFileInfo(root).canonicalFilePath();
    if (path.isEmpty())
        return Error{ErrorCode::FolderFailed,
                     QStringLiteral("The folder %1 could not be opened.").arg(QDir::toNativeSeparators(root))};
    const QStringList parts = relative.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        path += QLatin1Char('/') + parts[i];
        const QFileInfo info(path);
        const bool last = i + 1 == parts.size();
        // Must come before exists(), which follows a link and is false for one whose target is
        // missing.
        if (info.isSymLink())
            return Error{ErrorCode::FileWrite,
                         QStringLiteral("%1 is a link; the library writes no file through a link.")
                             .arg(QDir::toNativeSeparators(path))};
        if (last) {
            if (info.exists() && !info.isFile())
                return Error{ErrorCode::FileWrite,
                             QStringLiteral("%1 is not a file.").arg(QDir::toNativeSeparators(path))};
        } else if (!info.exists()) {
            if (!QDir().mkdir(path))
                return Error{ErrorCode::FolderFailed,
                             QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(path))};
        } else if (!info.isDir()) {
            return Error{ErrorCode::FileWrite,
                         QStringLiteral("%1 is not a folder.").arg(QDir::toNativeSeparators(path))};
        }
    }
    return path;
}

namespace {

// Removes the empty folders below `folder`; true when `folder` is empty afterwards.
bool removeEmptyBelow(const QString &folder, int depth)
{
    // Counts as not empty, so this folder and those above it stay.
    if (depth > 64)
        return false;
    bool empty = true;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &info : entries) {
        // The order matters: the subfolder is emptied first, and rmdir() then removes it only if
        // it is empty. Anything left, be it a file, a link or a folder that would not go, marks
        // this folder as not empty.
        if (info.isDir() && !info.isSymLink() && removeEmptyBelow(info.filePath(), depth + 1)
            && QDir().rmdir(info.filePath()))
            continue;
        empty = false;
    }
    return empty;
}

} // namespace

void remove_empty_folders(const QString &root)
{
    if (QFileInfo(root).isDir())
        (void)removeEmptyBelow(root, 0);
}
