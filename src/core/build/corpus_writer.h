// Writes the rows of a new raw-file corpus into a temporary database beside the target file.
#pragma once

#include "build/corpus_creator_params.h"
#include "db/database.h"
#include "progress.h"

#include <QTemporaryFile>
#include <QVariant>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A reusable UTF-8 conversion buffer (no allocation once it has grown).
class Utf8Buffer {
public:
    void assign(QStringView text);
    std::string_view view() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Owns the temporary database file and the one write transaction of a build. Used on the
// build's thread only. Until finish() succeeds the target file is not touched; destroying an
// unfinished writer deletes the temporary file.
class CorpusWriter {
public:
    // Creates the temporary file beside `target`, opens it, sets the bulk-load pragmas, begins the
    // transaction and creates the base tables for the information record's keys.
    static Result<std::unique_ptr<CorpusWriter>> create(const QString &target, const InfoRecord &info,
                                                        const Progress &progress);
    ~CorpusWriter();
    CorpusWriter(const CorpusWriter &) = delete;
    CorpusWriter &operator=(const CorpusWriter &) = delete;

    // Each insert returns false when SQLite refused it; errorText() then says why.
    bool insertCorpusRow(qint64 id, qint64 docId, qint64 docTokenId, qint64 typeId, std::string_view type,
                         std::string_view typeLc, std::string_view typeWs, std::string_view pos,
                         std::string_view headword);
    bool insertDoc(qint64 docId, const QString &name, qint64 typeCount, qint64 tokenCount, qint64 from, qint64 to);
    bool insertLexiconRow(qint64 typeId, std::string_view type, std::string_view typeLc, std::string_view pos,
                          std::string_view headword, qint64 freq, qint64 range, qint64 rangeLc);
    bool insertInfoRow(const QVariantList &values);
    QString errorText() const { return m_error; }

    // Creates the indexes, commits, closes the connection, flushes the file to disk and renames
    // it over the target. A cancellation during index creation gives kCorpusCancelled.
    Status finish();

private:
    CorpusWriter(QString target, const Progress &progress);
    bool fail(int rc);

    QString m_target;
    const Progress &m_progress;
    QTemporaryFile m_file;              // destroyed last: removes the file unless finished
    std::optional<Database> m_db;
    Statement m_corpusInsert, m_docInsert, m_lexiconInsert, m_infoInsert;
    QString m_error;
};
