// Scans the corpus library folder, formats corpus sizes, orders paths naturally and checks corpus names.
#pragma once

#include "result.h"

#include <QList>
#include <QString>
#include <QStringList>

// One installed corpus database.
struct InstalledCorpus {
    QString relative_path; // below the library folder, "/" separators (user/my_corpus.db)
    qint64 size = 0;       // bytes
    bool operator==(const InstalledCorpus &) const = default;
};

// Every "*.db" file at any depth below `library_folder`, keyed by its path relative to the
// folder, in natural order. Symbolic links are never followed out of the library folder: a
// link (to a file or a folder) whose target lies outside it is skipped. A missing folder gives
// an empty list.
QList<InstalledCorpus> scan_installed_corpora(const QString &library_folder);

// The folders of the corpus library. A corpus is named by its path below the library folder with "/" separators:
// "default/..." for the corpora of the library server (shipped with the program or downloaded), "user/..." for the
// user's own. The shipped corpora lie below `shipped` (the resource folder's "corpora"), the downloaded ones below
// `downloaded` (the user folder's "corpora/default"), the user's below `user` (the user folder's "corpora/user").
// Everything the library writes (downloads, the list of available corpora, imports, the user's corpora) goes to
// `downloaded` or `user`, never to `shipped`. Run from the build tree the user folder is the resource folder, so
// `downloaded` is `shipped` + "/default", `user` is `shipped` + "/user" and the names are today's paths.
struct CorpusLibraryFolders {
    QString shipped;
    QString user;
    QString downloaded;

    // The library of this program: GetBaseNames' resource folder and user folder.
    static CorpusLibraryFolders standard();
    // The file of a library name: "user/..." in `user`; "default/..." in `downloaded` when it is there (a
    // downloaded corpus takes the place of a shipped one of the same name), else below `shipped`; the empty text
    // for the empty name.
    QString absolute_path(const QString &relative_path) const;
    // Where the library writes the file of a name ("user/..." in `user`, "default/..." in `downloaded`); the empty
    // text for any other name.
    QString writable_path(const QString &relative_path) const;
    // The library name of a file inside one of the folders; the empty text for a file outside them.
    QString relative_path(const QString &absolute_path) const;
    // Every corpus of the folders (scan_installed_corpora of each), in natural order, a downloaded corpus in place
    // of a shipped one of the same name.
    QList<InstalledCorpus> scan() const;
    // The list of available corpora named `name` that the library reads: the downloaded one, else the shipped one.
    QString available_list(const QString &name) const;
};

// The size text of a corpus: whole megabytes when bytes / 1048576 > 1 ("3 MB"), else whole
// kilobytes when bytes / 1024 > 1 ("2 KB", 1048576 bytes is "1024 KB"), else "500 B".
QString corpus_size_text(qint64 bytes);

// Natural order as file browsers use it: runs of digits compare as numbers, other runs
// case-insensitively (English collation, independent of the process locale).
bool natural_less(const QString &a, const QString &b);
void natural_sort(QStringList &texts);

// Checks a corpus name typed by the user before it becomes "<name>.db" in the user folder.
// Refused: the empty name, path separators, "." and "..", control characters, characters that
// file systems reject (<>:"|?*), names ending in a dot or blank, and reserved device names
// (CON, PRN, AUX, NUL, COM1-9, LPT1-9, also with an extension).
Status validate_corpus_name(const QString &name);
