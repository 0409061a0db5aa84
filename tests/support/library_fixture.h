// Fixtures of the corpus library tests: corpora that pass the corpus check, a scratch library laid out as an
// installed program's, and file helpers.
#pragma once

#include "db/database.h"
#include "library/corpus_library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace library_fixture {

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes `bytes` to `path`, creating its folder; false when it cannot.
inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// An installed program's library in a scratch folder: the shipped corpora apart from the user's folders.
struct ScratchLibrary {
    QTemporaryDir dir;
    CorpusLibraryFolders folders{dir.filePath("install/corpora"), dir.filePath("home/corpora/user"),
                                 dir.filePath("home/corpora/default")};
};

// A database that passes the corpus check (a raw_files corpus_info row and the format's tables, all but corpus_info
// empty) named `name`, with `padding` bytes of a blob so that transfers take their time.
inline QByteArray corpusBytes(const QString &name, int padding = 0)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.db"));
    {
        auto db = Database::open(path, OpenMode::Create);
        if (!db)
            return {};
        (void)db->exec(
            "CREATE TABLE corpus_info (full_name TEXT, short_name TEXT, file_count INTEGER, "
            "token_count INTEGER, type_count INTEGER, format TEXT, indexer_type TEXT);"
            "CREATE TABLE corpus (id INTEGER); CREATE TABLE docs (doc_id INTEGER);"
            "CREATE TABLE lexicon (type_id INTEGER); CREATE TABLE padding (data BLOB);");
        auto insert = db->prepare("INSERT INTO corpus_info VALUES (?, ?, 0, 0, 0, 'raw_files', 'type')");
        if (insert) {
            insert->bind(1, name).bind(2, name.left(16));
            (void)insert->exec();
        }
        auto pad = db->prepare("INSERT INTO padding VALUES (randomblob(?))");
        if (pad && padding > 0) {
            pad->bind(1, padding);
            (void)pad->exec();
        }
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace library_fixture
