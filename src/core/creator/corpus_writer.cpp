// Writes the rows of a new raw-file corpus into a temporary database beside the target file.
#include "creator/corpus_writer.h"

#include "creator/corpus_creator_engine.h"
#include "db/corpus_schema.h"
#include "db/part_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

// Binds UTF-8 text that stays valid until the statement has stepped.
inline void bindText(sqlite3_stmt *stmt, int index, std::string_view text)
{
    // An empty view may hold a null pointer, which SQLite would bind as NULL; the "" literal makes
    // it an empty text instead. SQLITE_STATIC means SQLite makes no copy, so the bytes must stay
    // in place.
    sqlite3_bind_text(stmt, index, text.empty() ? "" : text.data(), int(text.size()), SQLITE_STATIC);
}

inline void bindOne(sqlite3_stmt *stmt, int index, qint64 value) { sqlite3_bind_int64(stmt, index, value); }
inline void bindOne(sqlite3_stmt *stmt, int index, std::string_view text) { bindText(stmt, index, text); }

// Binds the values to parameters 1, 2, ... in order.
template<typename... Values>
void bindAll(sqlite3_stmt *stmt, const Values &...values)
{
    // The comma fold runs left to right, so the argument order at each call must match the
    // parameter order of the SQL statement.
    int index = 0;
    (bindOne(stmt, ++index, values), ...);
}

// A non-zero result makes SQLite interrupt the running statement, which then fails like any other
// step.
int cancelHandler(void *progress) { return static_cast<const Progress *>(progress)->cancelled() ? 1 : 0; }

// A block is handed over when it holds this many rows or bytes of text; this many blocks may wait.
constexpr size_t kBlockRows = 16384;
constexpr size_t kBlockBytes = size_t(4) << 20;
// With four blocks queued, one being filled and one being written, at most six exist at a time,
// which bounds the memory used when SQLite is slower than the tokenizer.
constexpr size_t kQueuedBlocks = 4;

} // namespace

// Corpus and document rows copied out of the build's buffers; their texts live in `bytes`.
struct RowBlock {
    // Offsets are stored instead of pointers because `bytes` may move to new memory as it grows.
    struct Text {
        size_t offset = 0, size = 0;
    };
    struct CorpusRow {
        qint64 id, docId, docTokenId, typeId;
        Text type, typeLc, typeWs, pos, headword;
    };
    struct DocRow {
        qint64 docId, typeCount, tokenCount, from, to;
        Text name;
    };
    std::vector<CorpusRow> corpus;
    std::vector<DocRow> docs;
    std::string bytes;

    // If `bytes` already holds 10 bytes, adding "cat" returns offset 10 and size 3.
    Text add(std::string_view text)
    {
        const Text t{bytes.size(), text.size()};
        bytes.append(text);
        return t;
    }
    std::string_view view(Text t) const { return {bytes.data() + t.offset, t.size}; }
    bool empty() const { return corpus.empty() && docs.empty(); }
    // Tested after a row has been added, so a block may exceed the byte limit by that row's texts.
    // Document rows count only through the bytes of their names.
    bool full() const { return corpus.size() >= kBlockRows || bytes.size() >= kBlockBytes; }
    // The vectors keep their capacity, so a recycled block can be refilled without growing them
    // again.
    void clear()
    {
        corpus.clear();
        docs.clear();
        bytes.clear();
    }
};

// Encodes UTF-16 as UTF-8 into the reused buffer, replacing its former content. Each branch writes
// the lead byte and any middle bytes, and the shared last line writes the final one: U+00E9
// becomes C3 A9.
void Utf8Buffer::assign(QStringView text)
{
    m_bytes.clear();
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    for (; p < end; ++p) {
        char32_t c = *p;
        if (c < 0x80) {
            m_bytes.push_back(char(c));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && p + 1 < end && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written
            // as F0 9F 98 80. The extra increment skips the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(p[1]) - 0xDC00);
            ++p;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // a lone surrogate
        }
        if (c < 0x800) {
            m_bytes.push_back(char(0xC0 | (c >> 6)));
        } else if (c < 0x10000) {
            m_bytes.push_back(char(0xE0 | (c >> 12)));
            m_bytes.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        } else {
            m_bytes.push_back(char(0xF0 | (c >> 18)));
            m_bytes.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            m_bytes.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        }
        m_bytes.push_back(char(0x80 | (c & 0x3F)));
    }
}

CorpusWriter::CorpusWriter(QString target, const Progress &progress) : m_target(std::move(target)), m_progress(progress)
{
}

// The thread uses this object's members, so it must be joined before they are destroyed. Blocks
// still queued are dropped.
CorpusWriter::~CorpusWriter() { stopWriterThread(); }

// Prepares everything on the calling thread and starts the writer thread last, so an early error
// return has no thread to stop. SQLite keeps the address of `progress`, which must therefore
// outlive the writer.
Result<std::unique_ptr<CorpusWriter>> CorpusWriter::create(const QString &target, const InfoRecord &info,
                                                           const Progress &progress)
{
    std::unique_ptr<CorpusWriter> w(new CorpusWriter(target, progress));
    // A part file beside the target: the corpus appears only when the build is whole.
    auto part = PartFile::create(target);
    if (!part)
        return part.error();
    w->m_part = std::move(*part);
    auto db = Database::open(w->m_part->path(), OpenMode::ReadWrite);
    if (!db)
        return db.error();
    w->m_db.emplace(std::move(db).value());
    Database &d = *w->m_db;
    // The file is private until it is renamed over the target after a successful commit, so
    // neither a journal nor syncing per transaction is needed. Rows are appended in rowid order,
    // which touches only the right edge of each b-tree: a small page cache suffices and keeps the
    // build's memory independent of the corpus size.
    if (Status st = d.exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA locking_mode = EXCLUSIVE;"
                           "PRAGMA cache_size = -8192; PRAGMA threads = 2; BEGIN");
        !st)
        return st.error();
    // SQLite calls the handler about every 100000 virtual machine instructions, so a cancel also
    // reaches long statements such as index creation.
    sqlite3_progress_handler(d.handle(), 100000, cancelHandler, const_cast<Progress *>(&progress));

    QStringList keys;
    for (const InfoEntry &e : info)
        keys << e.key;
    if (Status st = corpus_schema::create_raw_corpus_tables(d, keys); !st)
        return st.error();

    // One placeholder per column of the table: three columns give "?, ?, ?". insertInfoRow() has
    // to supply its values in the same order.
    QStringList marks;
    for (qsizetype i = 0; i < corpus_schema::corpus_info_columns(keys).size(); ++i)
        marks << QStringLiteral("?");
    const std::string infoSql =
        "INSERT INTO corpus_info VALUES (" + marks.join(QStringLiteral(", ")).toStdString() + ")";
    auto corpus = d.prepare(corpus_schema::kInsertCorpusRowSql);
    auto docs = d.prepare(corpus_schema::kInsertDocRowSql);
    auto lexicon = d.prepare(corpus_schema::kInsertLexiconRowSql);
    auto infoRow = d.prepare(infoSql);
    for (auto *s : {&corpus, &docs, &lexicon, &infoRow}) {
        if (!*s)
            return s->error();
    }
    w->m_corpusInsert = std::move(corpus).value();
    w->m_docInsert = std::move(docs).value();
    w->m_lexiconInsert = std::move(lexicon).value();
    w->m_infoInsert = std::move(infoRow).value();
    w->m_block = std::make_unique<RowBlock>();
    // The raw pointer stays valid when the unique_ptr is returned, since only the pointer moves
    // and not the object.
    w->m_thread = std::thread([raw = w.get()] { raw->writeBlocks(); });
    return w;
}

// Keeps SQLite's message for finish() and returns false so that callers can return the result
// directly.
bool CorpusWriter::fail(int rc)
{
    m_error = QString::fromUtf8(sqlite3_errmsg(m_db->handle()));
    if (m_error.isEmpty())
        m_error = QString::fromUtf8(sqlite3_errstr(rc));
    return false;
}

// Copies the texts into the current block, so the caller may reuse its buffers at once. True means
// only that the row was accepted; an SQL error on the writer thread shows up in a later call.
bool CorpusWriter::insertCorpusRow(qint64 id, qint64 docId, qint64 docTokenId, qint64 typeId, std::string_view type,
                                   std::string_view typeLc, std::string_view typeWs, std::string_view pos,
                                   std::string_view headword)
{
    if (m_failed.load(std::memory_order_acquire))
        return false;
    RowBlock &b = *m_block;
    b.corpus.push_back(
        {id, docId, docTokenId, typeId, b.add(type), b.add(typeLc), b.add(typeWs), b.add(pos), b.add(headword)});
    // submit() replaces `m_block`, so `b` must not be used after it.
    return !b.full() || submit();
}

bool CorpusWriter::insertDoc(qint64 docId, const QString &name, qint64 typeCount, qint64 tokenCount, qint64 from,
                             qint64 to)
{
    if (m_failed.load(std::memory_order_acquire))
        return false;
    RowBlock &b = *m_block;
    const QByteArray utf8 = name.toUtf8();
    // The name is copied into the block here, so the temporary UTF-8 array need not outlive this
    // call.
    b.docs.push_back({docId, typeCount, tokenCount, from, to, b.add({utf8.constData(), size_t(utf8.size())})});
    return !b.full() || submit();
}

bool CorpusWriter::step(sqlite3_stmt *statement)
{
    const int rc = sqlite3_step(statement);
    // Resetting at once readies the statement for the next row, on success and on failure alike.
    sqlite3_reset(statement);
    return rc == SQLITE_DONE || fail(rc);
}

// Runs on the writer thread. The bound views point into the block's `bytes`, so the block must not
// change until its last row has been stepped.
bool CorpusWriter::writeBlock(const RowBlock &block)
{
    sqlite3_stmt *s = m_corpusInsert.handle();
    for (const RowBlock::CorpusRow &r : block.corpus) {
        bindAll(s, r.id, r.docId, r.docTokenId, r.typeId, block.view(r.type), block.view(r.typeLc),
                block.view(r.typeWs), block.view(r.pos), block.view(r.headword));
        if (!step(s))
            return false;
    }
    s = m_docInsert.handle();
    for (const RowBlock::DocRow &r : block.docs) {
        bindAll(s, r.docId, block.view(r.name), r.typeCount, r.tokenCount, r.from, r.to);
        if (!step(s))
            return false;
    }
    return true;
}

// The writer thread's loop: take a block under the lock, write it with the lock released so that
// the build can go on filling, then return the emptied block to `m_spare`.
void CorpusWriter::writeBlocks()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        // Stop is tested before the queue, so waiting blocks are not written; finish() therefore
        // drains first.
        if (m_stop)
            return;
        std::unique_ptr<RowBlock> block = std::move(m_queue.front());
        m_queue.pop_front();
        // Set under the same lock as the pop, so drain() cannot see an empty queue while a block
        // is still being written.
        m_busy = true;
        lock.unlock();
        m_changed.notify_all();
        bool ok = false;
        try {
            // After a failure, later blocks are taken and emptied without touching the database.
            ok = m_failed.load(std::memory_order_acquire) || writeBlock(*block);
            block->clear();
        } catch (...) { // nothing may leave the thread: a failed allocation fails the build
            m_error = QStringLiteral("out of memory");
            ok = false;
        }
        lock.lock();
        m_spare.push_back(std::move(block));
        m_busy = false;
        if (!ok)
            m_failed.store(true, std::memory_order_release);
        // Wakes a submit() waiting for room and a drain() waiting for idleness; both also test
        // `m_failed`, so neither hangs after an error.
        m_changed.notify_all();
    }
}

// Hands the current block to the writer thread and waits while four are already queued. On failure
// `m_block` stays in place, so it is never left null.
bool CorpusWriter::submit()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.size() < kQueuedBlocks || m_failed.load(); });
    if (m_failed.load())
        return false;
    m_queue.push_back(std::move(m_block));
    if (m_spare.empty()) {
        m_block = std::make_unique<RowBlock>();
    } else {
        m_block = std::move(m_spare.back());
        m_spare.pop_back();
    }
    lock.unlock();
    m_changed.notify_all();
    return true;
}

// Sends the partly filled block and waits until the thread is idle. After a true result the
// calling thread may use the connection and the statements itself, until it submits more rows.
bool CorpusWriter::drain()
{
    if (!m_thread.joinable())
        return !m_failed.load();
    if (!m_block->empty() && !submit())
        return false;
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return (m_queue.empty() && !m_busy) || m_failed.load(); });
    return !m_failed.load();
}

// Does nothing once the thread has been joined, so finish() and the destructor may both call it.
void CorpusWriter::stopWriterThread()
{
    if (!m_thread.joinable())
        return;
    {
        // Changing `m_stop` under the mutex keeps the thread from missing the wake-up between
        // testing its condition and going to sleep.
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        m_queue.clear();
    }
    m_changed.notify_all();
    m_thread.join();
}

// Writes directly on the calling thread, so the texts need no copy. The drain is cheap after the
// first lexicon row, because the block and the queue are then empty.
bool CorpusWriter::insertLexiconRow(qint64 typeId, std::string_view type, std::string_view typeLc, std::string_view pos,
                                    std::string_view headword, qint64 freq, qint64 range, qint64 rangeLc)
{
    if (!drain())
        return false;
    sqlite3_stmt *s = m_lexiconInsert.handle();
    bindAll(s, typeId, type, typeLc, pos, headword, freq, range, rangeLc);
    return step(s);
}

bool CorpusWriter::insertInfoRow(const QVariantList &values)
{
    if (!drain())
        return false;
    // SQLite numbers parameters from 1, so value 0 goes to parameter 1.
    for (qsizetype i = 0; i < values.size(); ++i)
        m_infoInsert.bind(int(i) + 1, values[i]);
    return step(m_infoInsert.handle());
}

// Lets the caller write further tables inside the same open transaction. The pointer is null after
// a failed write and becomes invalid once finish() closes the database.
Database *CorpusWriter::drainedDatabase() { return drain() ? &*m_db : nullptr; }

// Completes the build in a fixed order: remaining rows, indexes, commit, close, rename. Any
// earlier return leaves the target file untouched.
Status CorpusWriter::finish()
{
    Database &d = *m_db;
    // A cancel reaches SQLite as an interrupted statement, so a failure seen while the cancel flag
    // is set is reported as Cancelled instead of as a database error.
    const auto stopped = [this](const Status &st) -> Status {
        if (m_progress.cancelled())
            return Error{ErrorCode::Cancelled, QStringLiteral("The corpus build has been cancelled.")};
        return st;
    };
    const bool written = drain();
    // Joined before `m_error` is read, so the thread can no longer change the text.
    stopWriterThread();
    if (!written)
        return stopped(Error{ErrorCode::Failed, m_error});
    // SQLite sorts index keys in runs as large as the page cache; runs that fit the CPU caches
    // sort several times faster than cache-sized ones, and the merge of the runs streams from
    // temporary files. The index b-trees are written in key order, so a small cache suffices.
    if (Status st = d.exec("PRAGMA cache_size = -1024; PRAGMA threads = 0"); !st)
        return stopped(st);
    if (Status st = corpus_schema::create_raw_corpus_indexes(d); !st)
        return stopped(st);
    // Catches a cancel that came after the progress handler last ran. The empty status is only a
    // placeholder that `stopped` replaces.
    if (m_progress.cancelled())
        return stopped(Status());
    if (Status st = d.exec("COMMIT"); !st)
        return st;
    // The statements belong to the connection and must be finalized before it closes.
    m_corpusInsert = Statement();
    m_docInsert = Statement();
    m_lexiconInsert = Statement();
    m_infoInsert = Statement();
    // The connection is closed before the rename, since some platforms refuse to rename an open
    // file.
    m_db.reset();

    if (Status st = m_part->commit(); !st)
        return Error{ErrorCode::Failed, QStringLiteral("The corpus file %1 could not be written: %2")
                                            .arg(QDir::toNativeSeparators(m_target), st.errorText())};
    return {};
}
