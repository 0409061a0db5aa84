// Scans the corpus library folder, formats corpus sizes, orders paths naturally and checks corpus names.
#include "library/corpus_library.h"

#include "settings/get_base_names.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Finds the ".db" files below a folder, orders and checks names, and maps library names such as
// "user/a.db" to files in three folders and back. The scans and lists share one natural order,
// built on the collator here, which is created on first use and then kept. CorpusLibraryFolders
// does the mapping by prefix: "user/" and "default/" pick a folder, and any other name falls to
// `shipped`. Its scan merges the folders under the same names that its path lookup accepts.
const QCollator &naturalCollator()
{
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::English)};
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

// True when `path` (canonical) is `root` (canonical) or lies below it.
bool isInside(const QString &path, const QString &root)
{
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

// Adds the corpora below `folder` to `out` by recursion. `root` has to be canonical and stay the
// same throughout, because link targets are compared with it and the relative paths are taken from
// it.
void scanFolder(const QString &folder, const QString &root, QList<InstalledCorpus> &out, int depth)
{
    // Bounds the recursion: the root is depth 0, so folders down to depth 64 are read and deeper
    // ones are passed over silently.
    if (depth > 64)
        return;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &info : entries) {
        if (info.isSymLink()) {
            // The canonical path is empty for a dangling link, which is skipped like a link that
            // leads outside. A link to a file inside the library goes on and is listed under its
            // own name.
            const QString target = info.canonicalFilePath();
            if (target.isEmpty() || !isInside(target, root))
                continue;
            // A link to a folder inside the library would list its corpora twice (or loop).
            if (info.isDir())
                continue;
        }
        if (info.isDir()) {
            scanFolder(info.filePath(), root, out, depth + 1);
        } else if (info.isFile() && info.fileName().endsWith(QLatin1String(".db"))) {
            const QString rel = QDir(root).relativeFilePath(info.absoluteFilePath());
            out.append({QDir::fromNativeSeparators(rel), info.size()});
        }
    }
}

} // namespace

QList<InstalledCorpus> scan_installed_corpora(const QString &library_folder)
{
    QList<InstalledCorpus> out;
    // Resolving the root first lets the library folder itself be a link; otherwise the canonical
    // targets of links inside it would not start with the root's path.
    const QString root = QFileInfo(library_folder).canonicalFilePath();
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return out;
    scanFolder(root, root, out, 0);
    std::stable_sort(out.begin(), out.end(), [](const InstalledCorpus &a, const InstalledCorpus &b) {
        return natural_less(a.relative_path, b.relative_path);
    });
    return out;
}

// Picks the unit with a fractional comparison but prints a whole-number division, which rounds
// down: 2621440 bytes are 2.5 MB and give "2 MB". The comparison is strict, so exactly 1024 bytes
// stay "1024 B".
QString corpus_size_text(qint64 bytes)
{
    if (double(bytes) / 1048576.0 > 1.0)
        return QString::number(bytes / 1048576) + QStringLiteral(" MB");
    if (double(bytes) / 1024.0 > 1.0)
        return QString::number(bytes / 1024) + QStringLiteral(" KB");
    return QString::number(bytes) + QStringLiteral(" B");
}

// Numeric mode puts "text2" before "text10". "A.db" and "a.db" collate as equal, so the plain
// comparison decides and puts "A.db" first; without it their order would depend on the input.
bool natural_less(const QString &a, const QString &b)
{
    const int c = naturalCollator().compare(a, b);
    if (c != 0)
        return c < 0;
    return a < b; // a total order for texts that collate equal
}

void natural_sort(QStringList &texts) { std::stable_sort(texts.begin(), texts.end(), natural_less); }

// Runs the tests in a fixed order and reports the first one that fails, so a name with several
// problems shows one reason at a time. A name of blanks alone gets the plain prompt instead of the
// long refusal.
Status validate_corpus_name(const QString &name)
{
    const auto refuse = [&name](const QString &why) {
        return Status(
            Error{ErrorCode::Failed, QStringLiteral("The corpus name \"%1\" cannot be used: %2\n\n"
                                                    "Choose a name without path separators, control characters "
                                                    "or the characters < > : \" | ? *.")
                                         .arg(name, why)});
    };
    if (name.trimmed().isEmpty())
        return Status(Error{ErrorCode::Failed, QStringLiteral("Enter a name for the corpus.")});
    // The last test also refuses two dots in the middle of a name, such as "a..b".
    if (name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1String("..")))
        return refuse(QStringLiteral("it may not contain \"..\"."));
    for (const QChar ch : name) {
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\'))
            return refuse(QStringLiteral("it may not contain a path separator."));
        // Format characters are invisible, so two names could look alike and still differ; they
        // are refused along with the control characters.
        if (ch.category() == QChar::Other_Control || ch.category() == QChar::Other_Format || ch == QChar::LineSeparator
            || ch == QChar::ParagraphSeparator)
            return refuse(QStringLiteral("it may not contain control characters."));
        if (QStringLiteral("<>:\"|?*").contains(ch))
            return refuse(QStringLiteral("it may not contain the character %1.").arg(ch));
    }
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')) || name.startsWith(QLatin1Char(' ')))
        return refuse(QStringLiteral("it may not begin or end with a blank or end with a dot."));
    // After the device name only a dot or the end may follow, so "con" and "Con.old" match but
    // "console" does not.
    static const QRegularExpression reserved(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (reserved.match(name).hasMatch())
        return refuse(QStringLiteral("it is a reserved device name."));
    return Status::ok();
}

CorpusLibraryFolders CorpusLibraryFolders::standard()
{
    return {GetBaseNames::get_resource_path(QStringLiteral("corpora")),
            GetBaseNames::get_user_path(QStringLiteral("corpora/user")),
            GetBaseNames::get_user_path(QStringLiteral("corpora/default"))};
}

namespace {

const QString kUserPrefix = QStringLiteral("user/");
const QString kDefaultPrefix = QStringLiteral("default/");

// A path that does not exist has no canonical form, so the cleaned text stands in for it. This
// lets folders that have not been created yet be compared, though links in such a path stay
// unresolved.
QString canonical(const QString &path)
{
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(QDir::fromNativeSeparators(path)) : c;
}

// The path below `folder` of a file inside it, or the empty text.
QString below(const QString &folder, const QString &file)
{
    const QString root = canonical(folder);
    // The added "/" keeps "corpora2/a.db" from counting as inside "corpora". The folder itself
    // gives the empty text as well.
    return file.startsWith(root + QLatin1Char('/')) ? file.mid(root.size() + 1) : QString();
}

QString joined(const QString &folder, const QString &relative)
{
    return QDir::cleanPath(folder + QLatin1Char('/') + relative);
}

bool sameFolder(const QString &a, const QString &b) { return canonical(a) == canonical(b); }

} // namespace

QString CorpusLibraryFolders::absolute_path(const QString &relative_path) const
{
    if (relative_path.isEmpty())
        return {};
    if (relative_path.startsWith(kUserPrefix))
        return joined(user, relative_path.mid(kUserPrefix.size()));
    if (relative_path.startsWith(kDefaultPrefix)) {
        const QString downloadedFile = joined(downloaded, relative_path.mid(kDefaultPrefix.size()));
        // The shipped side keeps the "default/" prefix because that folder is part of its layout,
        // while `downloaded` already is the folder: "default/books/a.db" is "books/a.db" there.
        const QString shippedFile = joined(shipped, relative_path);
        // The shipped file is chosen only when it exists and the downloaded one does not. When
        // neither exists the result is the place a download would go to.
        return QFileInfo::exists(downloadedFile) || !QFileInfo::exists(shippedFile) ? downloadedFile : shippedFile;
    }
    return joined(shipped, relative_path);
}

// Unlike absolute_path it never looks at the disk and never answers with a path built on
// `shipped`, so callers have to treat the empty text as "not writable".
QString CorpusLibraryFolders::writable_path(const QString &relative_path) const
{
    if (relative_path.startsWith(kUserPrefix))
        return joined(user, relative_path.mid(kUserPrefix.size()));
    if (relative_path.startsWith(kDefaultPrefix))
        return joined(downloaded, relative_path.mid(kDefaultPrefix.size()));
    return {};
}

// Tries the two narrower folders before `shipped`. When they are its "user" and "default"
// subfolders, either way gives the same name; when they lie elsewhere, only their own test can
// match.
QString CorpusLibraryFolders::relative_path(const QString &absolute_path) const
{
    const QString file = canonical(absolute_path);
    if (const QString inUser = below(user, file); !inUser.isEmpty())
        return kUserPrefix + inUser;
    if (const QString inDownloads = below(downloaded, file); !inDownloads.isEmpty())
        return kDefaultPrefix + inDownloads;
    return below(shipped, file);
}

// Merges up to three scans in a map keyed by library name, where a later insert replaces an
// earlier one. If `shipped` holds "default/a.db" with 100 bytes and `downloaded` holds "a.db" with
// 120, one entry "default/a.db" of 120 bytes remains, matching the file absolute_path picks.
QList<InstalledCorpus> CorpusLibraryFolders::scan() const
{
    const bool userInside = sameFolder(user, shipped + QStringLiteral("/user"));
    const bool downloadsInside = sameFolder(downloaded, shipped + QStringLiteral("/default"));
    QMap<QString, qint64> all;
    // With a separate user folder, "user/" files found below `shipped` are left out, since
    // absolute_path would look for those names in `user`.
    for (const InstalledCorpus &c : scan_installed_corpora(shipped))
        if (userInside || !c.relative_path.startsWith(kUserPrefix))
            all.insert(c.relative_path, c.size);
    if (!userInside)
        for (const InstalledCorpus &c : scan_installed_corpora(user))
            all.insert(kUserPrefix + c.relative_path, c.size);
    if (!downloadsInside)
        for (const InstalledCorpus &c : scan_installed_corpora(downloaded))
            all.insert(kDefaultPrefix + c.relative_path, c.size);
    QList<InstalledCorpus> out;
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        out.append({it.key(), it.value()});
    // The map iterates in plain text order, so "a10" comes before "a2" until this sort. Its keys
    // are unique and natural_less leaves no ties, so a stable sort is not needed.
    std::sort(out.begin(), out.end(), [](const InstalledCorpus &a, const InstalledCorpus &b) {
        return natural_less(a.relative_path, b.relative_path);
    });
    return out;
}

// Follows the same preference as absolute_path. When neither file exists it returns the downloaded
// path, which read_available_corpora reads as an empty list.
QString CorpusLibraryFolders::available_list(const QString &name) const
{
    const QString downloadedList = joined(downloaded, name);
    const QString shippedList = joined(shipped, kDefaultPrefix + name);
    return QFileInfo::exists(downloadedList) || !QFileInfo::exists(shippedList) ? downloadedList : shippedList;
}
