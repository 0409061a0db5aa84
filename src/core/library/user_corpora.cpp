// Copies chosen corpus databases into the user folder of the library.
#include "library/user_corpora.h"

#include "db/part_file.h"
#include "library/library_names.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// Copies `source` over `relative` below the user folder; the destination's path, or the error.
Result<QString> copyIntoUser(const CorpusLibraryFolders &folders, const QString &source, const QString &relative,
                             const Progress &progress)
{
    // The destination is settled before anything is opened, so a refused name costs no reading and
    // creates no part file.
    const auto target = library_target(folders.user, relative);
    if (!target)
        return target.error();
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Error{ErrorCode::FileRead, in.errorString()};
    // Created only after the source has opened, so an unreadable source ends the call before there
    // is a part file. The returns below that come before commit() leave an earlier corpus at the
    // target as it was.
    auto part = PartFile::create(*target);
    if (!part)
        return part.error();
    QFile out((*part)->path());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Error{ErrorCode::FileWrite, out.errorString()};
    // Copies in blocks of 1 MiB and looks at the cancel flag before each, so stopping a large
    // corpus waits for one block at most.
    for (;;) {
        if (progress.cancelled())
            return cancelled_error();
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty())
            break;
        if (out.write(chunk) != chunk.size())
            return Error{ErrorCode::FileWrite, out.errorString()};
    }
    // An empty chunk means either the end of the file or a read error. Without this check a source
    // that broke off halfway would be committed as a whole corpus.
    if (in.error() != QFileDevice::NoError)
        return Error{ErrorCode::FileRead, in.errorString()};
    // Written bytes may still sit in the buffer until close() flushes them, so the error is read
    // after closing and before commit() puts the file in place.
    out.close();
    if (out.error() != QFileDevice::NoError)
        return Error{ErrorCode::FileWrite, out.errorString()};
    if (Status st = (*part)->commit(); !st)
        return st.error();
    return *target;
}

// Whole percent, rounded down: 1 of 3 gives 33, 3 of 3 gives 100. A total of 0 gives 100 instead
// of a division by zero.
void reportProgress(const Progress &progress, qsizetype done, qsizetype total)
{
    progress.report(total > 0 ? int(done * 100 / total) : 100);
}

} // namespace

// A file that fails is noted and the loop goes on. A cancel during a copy puts that file into
// `failed` with the cancelled error, and the loop condition then ends the run; files already
// copied stay.
AddCorporaReport add_corpus_files(const CorpusLibraryFolders &folders, const QStringList &paths,
                                  const Progress &progress)
{
    AddCorporaReport report;
    for (qsizetype i = 0; i < paths.size() && !progress.cancelled(); ++i) {
        const QString &path = paths[i];
        const QString name = QFileInfo(path).fileName();
        if (!name.endsWith(QLatin1String(".db"))) {
            report.wrong_extension << path;
            continue;
        }
        progress.status(QStringLiteral("Adding ") + path);
        if (const auto copied = copyIntoUser(folders, path, name, progress); copied)
            report.added << QStringLiteral("user/") + name;
        else
            report.failed << QDir::toNativeSeparators(path) + QLatin1Char('\n') + copied.errorText();
        reportProgress(progress, i + 1, paths.size());
    }
    return report;
}

AddCorporaReport add_corpus_folder(const CorpusLibraryFolders &folders, const QString &folder, const Progress &progress)
{
    AddCorporaReport report;
    const QDir root(folder);
    // Listed whole first: the folder may lie inside the user folder the copies go to.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(".db")))
            files << path;
    }
    // Directory iteration has no fixed order; sorting makes the copies and the report follow the
    // same order on each run.
    files.sort();
    // cleanPath drops a trailing slash, after which fileName() would be empty. For the folder
    // "/data/news/" the name is "news", and "/data/news/2001/a.db" is reported as
    // "user/news/2001/a.db".
    const QString name = QFileInfo(QDir::cleanPath(root.absolutePath())).fileName();
    for (qsizetype i = 0; i < files.size() && !progress.cancelled(); ++i) {
        const QString relative = name + QLatin1Char('/') + QDir::fromNativeSeparators(root.relativeFilePath(files[i]));
        progress.status(QStringLiteral("Adding ") + files[i]);
        if (const auto copied = copyIntoUser(folders, files[i], relative, progress); copied)
            report.added << QStringLiteral("user/") + relative;
        else
            report.failed << QDir::toNativeSeparators(QDir::cleanPath(folders.user + QLatin1Char('/') + relative))
                                 + QLatin1Char('\n') + copied.errorText();
        reportProgress(progress, i + 1, files.size());
    }
    return report;
}
