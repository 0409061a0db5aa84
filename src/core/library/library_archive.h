// Exports the corpus library to a zip archive and imports such an archive into the library.
#pragma once

#include "library/corpus_library.h"
#include "progress.h"
#include "result.h"

#include <QStringList>

// Writes every file of the library (the corpora of "default/" and "user/", the list of available corpora, and
// whatever else lies there) to a zip archive at `zip_path`, each under its library name; links, part files and
// SQLite's journals are left out. The archive is written beside `zip_path` and takes its place once complete,
// so a failed or stopped export leaves an earlier file as it was.
Status export_library(const CorpusLibraryFolders &folders, const QString &zip_path, const Progress &progress);

// What an import may unpack. An archive beyond these is refused whole, by the sizes its directory declares,
// before anything is unpacked.
struct LibraryImportLimits {
    int max_entries = 100000;
    // An entry larger than `ratio_floor` bytes may be at most `max_ratio` times its compressed size.
    qint64 ratio_floor = 1LL << 20;
    double max_ratio = 200;
    // Free space an import leaves on the disk of the library.
    qint64 reserve_bytes = 64LL << 20;
};

struct LibraryImportReport {
    QStringList imported; // library names unpacked
    QStringList refused;  // each entry left out: its name, ": " and why
};

// Unpacks a zip archive of library names into the library: "default/..." into the downloads folder, "user/..." into
// the user folder, each file through a part file that takes the target's place only once whole. Refused on their
// own, with the rest unpacked: names that are absolute, contain "..", or lie outside "default/" and "user/";
// links; encrypted entries; entries whose data do not match the sizes and checksum the archive declares; a ".db"
// entry that is not a corpus database of a known format; a list of available corpora (named `list_name` in
// "default/") that is not one. An archive that cannot be read, or that declares more than `limits` or the free
// disk space allow, fails whole and unpacks nothing.
Result<LibraryImportReport> import_library(const CorpusLibraryFolders &folders, const QString &zip_path,
                                           const QString &list_name, bool strict, const Progress &progress,
                                           const LibraryImportLimits &limits = {});
