// Reads the list of corpora that the library server offers ("available_corpora.json").
#pragma once

#include "result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One corpus of the list: its path below the server's corpus folder ("books/novel.db") and its size in bytes.
struct OfferedCorpus {
    QString key;
    qint64 size = 0;
    bool operator==(const OfferedCorpus &) const = default;
};

struct AvailableCorpora {
    QList<OfferedCorpus> corpora; // in natural order of their keys
    QStringList refused;          // the entries left out, each as its key, ": " and why
};

// The longest list the library reads from the server or an archive.
inline constexpr qint64 kMaxAvailableListBytes = 16LL * 1024 * 1024;

// The list's text: UTF-8 (a byte-order mark is tolerated; undecodable bytes fail when `strict`, else are dropped)
// holding one JSON object whose keys are corpus paths and whose values are sizes in bytes. An entry whose key is not
// a safe library name (check_library_name) ending in ".db", or whose value is not a size, is left out and listed
// in `refused`. A text that is not such an object fails.
Result<AvailableCorpora> parse_available_corpora(const QByteArray &bytes, bool strict);

// The list in the file `path`; a missing file is an empty list.
Result<AvailableCorpora> read_available_corpora(const QString &path, bool strict);
