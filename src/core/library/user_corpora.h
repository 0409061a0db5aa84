// Copies corpus databases the user picks into the user part of the library.
#pragma once

#include "library/corpus_library.h"
#include "progress.h"

#include <QStringList>

struct AddCorporaReport {
    QStringList added;           // library names written
    QStringList wrong_extension; // chosen paths whose suffix is not exactly ".db"
    QStringList failed;          // each a path, a line break and why
};

// Copies each file of `paths` whose suffix is exactly ".db" to "user/" + its file name (replacing a file of that
// name); the others are listed in wrong_extension. Each copy goes through a part file, so a failed copy leaves an
// earlier file as it was. Failures name the chosen path.
AddCorporaReport add_corpus_files(const CorpusLibraryFolders &folders, const QStringList &paths,
                                  const Progress &progress);

// Copies every "*.db" file at any depth below `folder` to "user/" + the folder's name + its path below `folder`
// (missing folders created). Failures name the destination.
AddCorporaReport add_corpus_folder(const CorpusLibraryFolders &folders, const QString &folder,
                                   const Progress &progress);
