// Implements the context window reader: the ring of rows, the rowid and id statements and the helper
// connection that reads the later half of a large list of hits.
#include "engines/hits/context_window.h"

#include "db/database.h"
#include "db/read_beside.h"
#include "engines/result_sort.h"
#include "progress.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <optional>
#include <thread>

namespace {

constexpr int kCheckEvery = 4096; // hits between cancellation checks

Error statementError(Database &db) { return Error{ErrorCode::Failed, db.lastErrorText()}; }

} // namespace

struct ContextWindowReader::Impl {
    // Result columns of the window statements: key, id, doc_id, doc_token_id, then the asked columns.
    static constexpr int kFirstColumn = 4;

    Database *db = nullptr;
    Statement byRowid;
    Statement byId;
    Statement hitRow;    // id, doc_id, doc_token_id of one rowid, for rowid_only hits read by id
    QStringList columns; // the asked columns
    int first = 0;       // offset of the window's first row from the hit's first token
    int width = 0;
    bool idMode = false;
    bool running = false; // the window statement has rows up to lastKey stepped
    bool onRow = false;   // ... and stands on the row of lastKey, not yet stored
    qint64 lastKey = 0;
    std::vector<WindowRow> ring;
    qint64 bufLo = 0;
    qint64 bufHi = -1; // empty buffer when bufHi < bufLo

    // A second reader on a read-only connection of its own to the same file, which reads the later half of
    // a large list of hits on another thread (helperDb first, so that it outlives the helper's statements).
    // Opened on the preparing thread while the search connection runs its first hit statement; see
    // readyHelper().
    std::unique_ptr<Database> helperDb;
    std::unique_ptr<Impl> helper;
    std::jthread preparing; // last: joined before the rest goes

    // Prepares the window statements on `db`.
    static Result<std::unique_ptr<Impl>> make(Database &db, const QStringList &columns, int first, int width)
    {
        auto impl = std::make_unique<Impl>();
        impl->db = &db;
        impl->first = first;
        impl->width = std::max(width, 0);
        // A power of two at least as large as the window: a row's slot is then its key's low bits.
        impl->ring.resize(std::bit_ceil(size_t(std::max(impl->width, 1))));
        for (WindowRow &row : impl->ring)
            row.ends.resize(size_t(columns.size()));
        impl->columns = columns;
        // Only the asked columns are read.
        const QString asked = columns.join(QLatin1Char(',')) + QStringLiteral(" FROM corpus");
        auto byRowid =
            db.prepare(("SELECT rowid, id, doc_id, doc_token_id, " + asked + " WHERE rowid >= ?1").toStdString());
        if (!byRowid)
            return byRowid.error();
        auto byId =
            db.prepare(("SELECT id, id, doc_id, doc_token_id, " + asked + " WHERE id >= ?1 ORDER BY id").toStdString());
        if (!byId)
            return byId.error();
        auto hitRow = db.prepare("SELECT id, doc_id, doc_token_id FROM corpus WHERE rowid = ?1");
        if (!hitRow)
            return hitRow.error();
        impl->byRowid = std::move(*byRowid);
        impl->byId = std::move(*byId);
        impl->hitRow = std::move(*hitRow);
        return impl;
    }

    WindowRow &slot(qint64 key) { return ring[size_t(key) & (ring.size() - 1)]; }

    // Reads rows with keys lo..hi (rowids, or ids in id mode) into the ring. The statement runs on from its
    // last row when lo lies a few rows ahead of it (neighbouring hits of a frequent word), which costs less
    // than seeking from the root of the tree again.
    Status fetch(qint64 lo, qint64 hi)
    {
        constexpr qint64 kLongestStep = 16; // rows stepped over rather than sought past
        sqlite3_stmt *h = (idMode ? byId : byRowid).handle();
        // The statement can still give every key from nextKey on.
        const qint64 nextKey = onRow ? lastKey : lastKey + 1;
        if (!(running && lo >= nextKey && lo - nextKey < kLongestStep)) {
            sqlite3_reset(h);
            sqlite3_bind_int64(h, 1, lo);
            running = true;
            onRow = false;
        }
        const int columnCount = int(columns.size());
        while (true) {
            if (!onRow) {
                const int rc = sqlite3_step(h);
                if (rc == SQLITE_DONE) {
                    stop();
                    return {};
                }
                if (rc != SQLITE_ROW) {
                    stop();
                    return statementError(*db);
                }
                onRow = true;
                lastKey = sqlite3_column_int64(h, 0);
            }
            if (lastKey > hi)
                return {}; // the row stays for the next window
            onRow = false;
            if (lastKey < lo)
                continue;
            WindowRow &s = slot(lastKey);
            s.key = lastKey;
            s.id = sqlite3_column_int64(h, 1);
            s.doc_id = sqlite3_column_int64(h, 2);
            s.doc_token_id = sqlite3_column_int64(h, 3);
            s.texts.clear();
            for (int c = 0; c < columnCount; ++c) {
                const QByteArrayView v = column_bytes(h, kFirstColumn + c);
                s.texts.append(v.data(), size_t(v.size()));
                s.ends[size_t(c)] = quint32(s.texts.size());
            }
        }
    }

    // Ends the running window statement, so that it holds no read lock past the caller's transaction.
    void stop()
    {
        sqlite3_reset(byRowid.handle());
        sqlite3_reset(byId.handle());
        running = false;
        onRow = false;
    }

    // Makes the window of keys lo..lo+width−1 available, reading only what the buffer lacks.
    Status window(qint64 lo)
    {
        const qint64 hi = lo + width - 1;
        Status st;
        if (bufHi >= bufLo && lo >= bufLo && lo <= bufHi + 1 && hi >= bufHi) {
            if (hi > bufHi)
                st = fetch(bufHi + 1, hi);
        } else {
            st = fetch(lo, hi);
        }
        bufLo = lo;
        bufHi = hi;
        return st;
    }

    // True when every row of the window is there and has the id the hit's offset predicts.
    bool windowMatches(qint64 lo, qint64 hitKey, qint64 hitId)
    {
        for (qint64 key = lo; key < lo + width; ++key) {
            const WindowRow &s = slot(key);
            if (s.key != key || s.id != hitId + (key - hitKey))
                return false;
        }
        return true;
    }

    void switchToIdMode()
    {
        stop();
        idMode = true;
        for (WindowRow &s : ring)
            s.key = std::numeric_limits<qint64>::min();
        bufLo = 0;
        bufHi = -1;
    }

    // Fills in id, doc_id and doc_token_id of a rowid_only hit from its row; false when the row is gone.
    Result<bool> readHitRow(Hit &hit)
    {
        sqlite3_stmt *h = hitRow.handle();
        sqlite3_reset(h);
        sqlite3_bind_int64(h, 1, hit.rowid);
        const int rc = sqlite3_step(h);
        if (rc == SQLITE_ROW) {
            hit.id = sqlite3_column_int64(h, 0);
            hit.doc_id = sqlite3_column_int64(h, 1);
            hit.doc_token_id = sqlite3_column_int64(h, 2);
        }
        sqlite3_reset(h);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return statementError(*db);
        return rc == SQLITE_ROW;
    }

    // Reads the window around one hit; *firstKey is then the key of its first row. A rowid_only hit gets its
    // id, doc_id and doc_token_id from its own row. False when such a hit's row is gone.
    Result<bool> readWindow(Hit &hit, bool rowidOnly, qint64 *firstKey)
    {
        const bool ownInWindow = first <= 0 && first + width > 0;
        if (rowidOnly && (idMode || !ownInWindow)) {
            auto found = readHitRow(hit);
            if (!found || !*found)
                return found;
        }
        if (width == 0)
            return true;
        qint64 key = idMode ? hit.id : hit.rowid;
        if (Status st = window(key + first); !st)
            return st.error();
        if (!idMode) {
            if (rowidOnly && ownInWindow) {
                const WindowRow &own = slot(key);
                if (own.key != key)
                    return false;
                hit.id = own.id;
                hit.doc_id = own.doc_id;
                hit.doc_token_id = own.doc_token_id;
            }
            if (!windowMatches(key + first, key, hit.id)) {
                switchToIdMode();
                key = hit.id;
                if (Status st = window(key + first); !st)
                    return st.error();
            }
        }
        *firstKey = key + first;
        return true;
    }

    // Runs on the preparing thread: opens the helper. Without one the search connection reads every hit.
    // Preparing reads the schema; where another connection holds the file locked the search goes on without
    // the helper rather than have it wait.
    void prepareHelper(const QString &path) noexcept
    {
        try {
            auto opened = open_beside(path);
            if (!opened)
                return;
            auto own = std::make_unique<Database>(std::move(*opened));
            auto made = make(*own, columns, first, width);
            if (!made)
                return;
            sqlite3_busy_timeout(own->handle(), Database::kBusyTimeoutMs);
            helperDb = std::move(own);
            helper = std::move(*made);
        } catch (...) {
            helper.reset();
            helperDb.reset();
        }
    }

    // The helper once the preparing thread is done with it, or null.
    Impl *readyHelper()
    {
        if (preparing.joinable())
            preparing.join();
        return helper.get();
    }

    // Hands the windows of the hits hits[*from] .. hits[*(to − 1)] to the sink as `part`. Reads in batches of
    // kCheckEvery hits, each under one read transaction: outside a transaction SQLite takes and drops its read
    // lock (a file-lock call, a stat and a header read) for every window. Between batches other connections
    // can commit.
    Status readRange(const std::vector<Hit> &hits, const quint32 *from, const quint32 *to, bool rowidOnly,
                     WindowSink &sink, int part, const Progress *progress)
    {
        std::optional<Transaction> batch;
        size_t done = 0;
        for (const quint32 *k = from; k != to; ++k) {
            if (done++ % kCheckEvery == 0) {
                if (cancelled(progress)) {
                    stop();
                    return cancelled_error();
                }
                stop();
                batch.reset();
                batch.emplace(*db);
            }
            Hit hit = hits[*k];
            qint64 firstKey = 0;
            auto read = readWindow(hit, rowidOnly, &firstKey);
            if (!read) {
                stop();
                return read.error();
            }
            if (rowidOnly && (!*read || hit.doc_id < 0))
                continue;
            sink.window(part, *k, HitWindow(hit, ring.data(), ring.size(), width, firstKey));
        }
        stop();
        return {};
    }
};

Result<std::unique_ptr<ContextWindowReader>> ContextWindowReader::create(Database &db, const QStringList &columns,
                                                                         int first, int width)
{
    auto impl = Impl::make(db, columns, first, width);
    if (!impl)
        return impl.error();
    Impl *prepared = impl->get();
    if (can_read_beside(db))
        // The helper reads the corpus file itself, also where the search connection has it attached.
        prepared->preparing = std::jthread([prepared, path = db.sourcePath().isEmpty() ? db.path() : db.sourcePath()] {
            prepared->prepareHelper(path);
        });
    std::unique_ptr<ContextWindowReader> reader(new ContextWindowReader);
    reader->d = std::move(*impl);
    return reader;
}

ContextWindowReader::~ContextWindowReader() = default;

Status ContextWindowReader::read(const std::vector<Hit> &hits, bool rowidOnly, WindowSink &sink,
                                 const Progress *progress)
{
    Impl &impl = *d;
    // In corpus order: a statement gives its hits in several runs (a wildcard one per matching word), and
    // sweeping the corpus once reads each page once instead of once per run.
    std::vector<quint32> order;
    const auto byRowid = [](const Hit &a, const Hit &b) { return a.rowid < b.rowid; };
    if (std::is_sorted(hits.begin(), hits.end(), byRowid)) {
        order.resize(hits.size());
        std::iota(order.begin(), order.end(), quint32(0));
    } else {
        const qint64 lowest = std::min_element(hits.begin(), hits.end(), byRowid)->rowid;
        std::vector<quint64> keys(hits.size());
        quint64 range = 1;
        for (size_t i = 0; i < hits.size(); ++i) {
            keys[i] = quint64(hits[i].rowid - lowest);
            range = std::max(range, keys[i] + 1);
        }
        order = radix_order(keys, range);
    }
    // A large list has the later half of its hits read by the helper on another thread meanwhile.
    constexpr size_t kHelpFrom = 256; // hits; below that starting the helper's thread costs more than it saves
    const quint32 *begin = order.data();
    const quint32 *end = order.data() + order.size();
    const quint32 *split = end;
    Status helped; // the helper's outcome
    std::jthread helping;
    Impl *helper = order.size() >= kHelpFrom && can_read_beside(*impl.db) ? impl.readyHelper() : nullptr;
    if (helper) {
        split = begin + order.size() / 2;
        helping = std::jthread([&] {
            helped = without_throwing<Status>(
                [&] { return helper->readRange(hits, split, end, rowidOnly, sink, 1, progress); },
                "the context could not be read");
        });
    }
    const Status own = impl.readRange(hits, begin, split, rowidOnly, sink, 0, progress);
    if (helping.joinable())
        helping.join();
    if (!own)
        return own;
    return helped;
}
