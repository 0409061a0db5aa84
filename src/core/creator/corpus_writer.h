// Writes the rows of a new raw-file corpus into a temporary database beside the target file.
#pragma once

#include "creator/corpus_creator_params.h"
#include "db/database.h"
#include "db/part_file.h"
#include "progress.h"

#include <QVariant>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// A reusable UTF-8 conversion buffer (no allocation once it has grown).
class Utf8Buffer {
public:
    void assign(QStringView text);
    std::string_view view() const { return m_bytes; }

private:
    std::string m_bytes;
};

struct RowBlock;

// Owns the temporary database file and the one write transaction of a build. Called from the
// build's thread only. Corpus and document rows are written behind: they are copied into blocks
// that a writer thread of its own inserts while the build reads and tokenizes the next text, so
// the two overlap on separate cores; at most a few blocks wait, so memory stays bounded. A refused
// row shows as a false return of a later insert (at the latest of the next lexicon or information
// row, or of finish()). Until finish() succeeds the target file is not touched; destroying an
// unfinished writer deletes the temporary file. The temporary file stays locked while the writer lives,
// so that a build whose process was killed leaves one that the next build of the target removes.
class CorpusWriter {
public:
    // Removes the temporary files that earlier builds of `target` left when their process died, creates the
    // temporary file beside `target`, opens it, sets the bulk-load pragmas, begins the
    // transaction and creates the base tables for the information record's keys.
    static Result<std::unique_ptr<CorpusWriter>> create(const QString &target, const InfoRecord &info,
                                                        const Progress &progress);
    ~CorpusWriter();
    CorpusWriter(const CorpusWriter &) = delete;
    CorpusWriter &operator=(const CorpusWriter &) = delete;

    // Each insert returns false when SQLite refused it or an earlier row; errorText() then says why.
    bool insertCorpusRow(qint64 id, qint64 docId, qint64 docTokenId, qint64 typeId, std::string_view type,
                         std::string_view typeLc, std::string_view typeWs, std::string_view pos,
                         std::string_view headword);
    bool insertDoc(qint64 docId, const QString &name, qint64 typeCount, qint64 tokenCount, qint64 from, qint64 to);
    bool insertLexiconRow(qint64 typeId, std::string_view type, std::string_view typeLc, std::string_view pos,
                          std::string_view headword, qint64 freq, qint64 range, qint64 rangeLc);
    bool insertInfoRow(const QVariantList &values);
    QString errorText() const { return m_error; }
    // The build's connection inside its transaction, once every row handed over has been written, for the
    // writes the build's thread makes itself (the metadata tables); nullptr when writing failed.
    Database *drainedDatabase();

    // Creates the indexes, commits, closes the connection, flushes the file to disk and renames
    // it over the target. A cancellation during index creation gives ErrorCode::Cancelled.
    Status finish();

private:
    CorpusWriter(QString target, const Progress &progress);
    bool fail(int rc);
    // Steps and resets a bound insert; false (with the error kept) unless SQLite finished it.
    bool step(sqlite3_stmt *statement);
    // Writer thread: inserts the blocks handed over until told to stop.
    void writeBlocks();
    bool writeBlock(const RowBlock &block);
    // Hands the current block over, waiting while the queue is full; false once writing failed.
    bool submit();
    // Hands the current block over and waits until every block has been written.
    bool drain();
    void stopWriterThread();

    QString m_target;
    const Progress &m_progress;
    std::unique_ptr<PartFile> m_part; // destroyed last: removes the file unless finished
    std::optional<Database> m_db;
    Statement m_corpusInsert, m_docInsert, m_lexiconInsert, m_infoInsert;
    QString m_error;

    std::unique_ptr<RowBlock> m_block; // being filled by the build's thread
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<RowBlock>> m_queue, m_spare;
    bool m_busy = false; // the writer thread holds a block
    bool m_stop = false;
    std::atomic_bool m_failed{false}; // m_error is set before this becomes true
    std::thread m_thread;
};
