// Implements the KWIC statements, the context reading around hits and the kwic table's writing and reading.
#include "engines/kwic/kwic_sql.h"

#include "db/database.h"
#include "engines/large_memory.h"
#include "progress.h"
#include "query/query_processor.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <thread>

namespace {

constexpr int kCheckEvery = 4096; // hits or rows between cancellation checks

QByteArrayView columnBytes(sqlite3_stmt *stmt, int col)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, col));
    if (!text)
        return QByteArrayView("", 0);
    return QByteArrayView(text, sqlite3_column_bytes(stmt, col));
}

Error statementError(Database &db) { return Error{ErrorCode::Failed, db.lastErrorText()}; }

// Whether a second connection may read beside `db` on another thread: a file on disk, no transaction open on
// `db` (its locks could keep the second connection waiting while `db` waits for it) and a second core.
bool canReadBeside(Database &db)
{
    const QString &path = db.path();
    return !path.isEmpty() && path != QStringLiteral(":memory:") && sqlite3_get_autocommit(db.handle()) != 0
           && std::thread::hardware_concurrency() > 1;
}

// A read-only connection to the file at `path` that fails rather than waits where another connection holds a
// lock (its busy timeout is 0).
Result<Database> openBeside(const QString &path)
{
    auto opened = Database::open(path, OpenMode::ReadOnly);
    if (opened)
        sqlite3_busy_timeout(opened->handle(), 0);
    return opened;
}

} // namespace

QString kwic_create_table_sql(int spanSize, const QString &table)
{
    QStringList columns{QStringLiteral("kwic_id INTEGER PRIMARY KEY AUTOINCREMENT"),
                        QStringLiteral("doc_id INTEGER NOT NULL"),
                        QStringLiteral("doc_token_id INTEGER NOT NULL"),
                        QStringLiteral("doc_file_name TEXT NOT NULL"),
                        QStringLiteral("token_count INTEGER NOT NULL"),
                        QStringLiteral("hit_size INTEGER NOT NULL"),
                        QStringLiteral("S1 INTEGER"),
                        QStringLiteral("S2 INTEGER"),
                        QStringLiteral("S3 INTEGER")};
    for (int x = spanSize; x >= 1; --x)
        columns << QStringLiteral("L%1 TEXT NOT NULL").arg(x);
    for (int x = 0; x < spanSize; ++x)
        columns << QStringLiteral("R%1 TEXT NOT NULL").arg(x);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdentifier(table), columns.join(QStringLiteral(", ")));
}

QStringList kwic_display_fields(const QString &listType)
{
    static const QStringList known{QStringLiteral("type"), QStringLiteral("pos"), QStringLiteral("headword")};
    QStringList parts = listType.split(QLatin1Char('+'));
    for (const QString &part : parts) {
        if (!known.contains(part))
            return {QStringLiteral("type")};
    }
    return parts;
}

QString kwic_display_expression(const QString &listType, const QString &alias)
{
    QStringList pieces;
    for (const QString &field : kwic_display_fields(listType))
        pieces << alias + QLatin1Char('.') + field;
    return pieces.join(QStringLiteral("||'_'||")) + QStringLiteral("||") + alias + QStringLiteral(".type_ws");
}

Result<KwicConditions> kwic_search_conditions(Database &db, const Params &params, const ContextParams &context,
                                              const SQLParams &sql)
{
    KwicConditions conditions;
    if (params.use_sql) {
        auto meta = QueryProcessor(sql).create_kwic_sql_meta_elements(db);
        if (!meta)
            return meta.error();
        conditions.meta_from = meta->from_items;
        conditions.meta_where = meta->where_terms;
        conditions.meta_binds = meta->bind_values;
    }
    if (params.use_context) {
        auto condition = QueryProcessor(context).create_sql_context_where_and_bind_values();
        if (!condition)
            return condition.error();
        conditions.context_term = condition->term;
        conditions.context_binds = condition->bind_values;
    }
    return conditions;
}

KwicHitStatement kwic_hit_statement(const QString &queryString, const QStringList &terms, const QStringList &binds,
                                    const KwicConditions &conditions, int resultsSet, KwicHitColumns columns)
{
    const QStringList components = QueryProcessor::get_query_components(queryString);
    const int n = int(components.size());
    KwicHitStatement out;
    out.hit_size = n;
    if (columns == KwicHitColumns::RowidWhereCovered && n == 1 && components.at(0) != QLatin1String("+")
        && conditions.meta_from.isEmpty() && conditions.meta_where.isEmpty() && conditions.context_term.isEmpty()
        && resultsSet <= 0) {
        out.rowid_only = true;
        out.sql = QStringLiteral("SELECT R0.rowid FROM lexicon AS LEX0,corpus AS R0 WHERE ")
                  + terms.join(QStringLiteral(" AND "));
        for (const QString &b : binds)
            out.binds << b;
        return out;
    }

    // The aliases R<i> that the statement holds: every component that is not "+", R0 always and, for the
    // document check, the last one.
    std::vector<bool> present(size_t(std::max(n, 1)), false);
    QStringList from;
    for (int i = 0; i < n; ++i) {
        if (components.at(i) != QLatin1String("+")) {
            from << QStringLiteral("lexicon AS LEX%1").arg(i) << QStringLiteral("corpus AS R%1").arg(i);
            present[size_t(i)] = true;
        }
    }
    for (int i : {0, n - 1}) {
        if (i >= 0 && !present[size_t(i)]) {
            from << QStringLiteral("corpus AS R%1").arg(i);
            present[size_t(i)] = true;
        }
    }
    // Ties are written from the first searched component, so that the database can reach every other
    // token through the id index from it (the same rows as tying each token to R0).
    int anchor = 0;
    while (anchor < n && components.at(anchor) == QLatin1String("+"))
        ++anchor;
    if (anchor >= n)
        anchor = 0;

    QStringList where = terms;
    for (int i = 0; i < n; ++i) {
        if (i != anchor && present[size_t(i)])
            where << QStringLiteral("R%1.id = R%2.id + %3").arg(i).arg(anchor).arg(i - anchor);
    }
    if (n > 1)
        where << QStringLiteral("R%1.doc_id = R0.doc_id").arg(n - 1);
    where << QStringLiteral("R0.doc_id >= 0");
    where << conditions.meta_where;
    if (!conditions.context_term.isEmpty())
        where << conditions.context_term;
    from << conditions.meta_from;

    out.sql = QStringLiteral("SELECT R0.rowid, R0.id, R0.doc_id, R0.doc_token_id FROM ") + from.join(QLatin1Char(','))
              + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (resultsSet > 0)
        out.sql += QStringLiteral(" ORDER BY random() LIMIT %1").arg(resultsSet);
    for (const QString &b : binds)
        out.binds << b;
    out.binds << conditions.meta_binds;
    for (const QString &b : conditions.context_binds)
        out.binds << b;
    return out;
}

KwicHitStatement kwic_id_hit_statement(const QList<qint64> &ids, int resultsSet)
{
    QStringList numbers;
    numbers.reserve(ids.size());
    for (qint64 id : ids)
        numbers << QString::number(id);
    KwicHitStatement out;
    out.hit_size = 1;
    out.sql = QStringLiteral(
                  "SELECT R0.rowid, R0.id, R0.doc_id, R0.doc_token_id FROM corpus AS R0 WHERE R0.id IN (%1)"
                  " AND R0.doc_id >= 0")
                  .arg(numbers.join(QLatin1Char(',')));
    if (resultsSet > 0)
        out.sql += QStringLiteral(" ORDER BY random() LIMIT %1").arg(resultsSet);
    return out;
}

Result<std::vector<KwicHit>> kwic_read_hits(Database &db, const KwicHitStatement &statement, const Progress *progress)
{
    auto stmt = db.prepare(statement.sql.toStdString());
    if (!stmt)
        return stmt.error();
    for (int i = 0; i < statement.binds.size(); ++i)
        stmt->bind(i + 1, statement.binds.at(i));
    std::vector<KwicHit> hits;
    sqlite3_stmt *h = stmt->handle();
    int rc;
    while ((rc = sqlite3_step(h)) == SQLITE_ROW) {
        if (statement.rowid_only)
            hits.push_back({sqlite3_column_int64(h, 0), 0, 0, 0});
        else
            hits.push_back({sqlite3_column_int64(h, 0), sqlite3_column_int64(h, 1), sqlite3_column_int64(h, 2),
                            sqlite3_column_int64(h, 3)});
        if (hits.size() % kCheckEvery == 0 && cancelled(progress))
            return cancelled_error();
    }
    if (rc != SQLITE_DONE)
        return statementError(db);
    return hits;
}

// ---------------------------------------------------------------------------------------------------------------
// Context rows

struct KwicContextReader::Impl {
    struct Slot {
        qint64 key = std::numeric_limits<qint64>::min();
        qint64 id = 0;
        qint64 doc_id = -1;
        qint64 doc_token_id = 0;
        std::string text;
    };
    struct Doc {
        QString name;
        qint64 token_count = 0;
    };
    // Result columns of the context statements: key, id, doc_id, doc_token_id, the list type's fields, type_ws.
    static constexpr int kFirstField = 4;

    using Docs = QHash<qint64, Doc>;

    Database *db = nullptr;
    Statement byRowid;
    Statement byId;
    Statement hitRow;   // id, doc_id, doc_token_id of one rowid, for rowid_only hits read by id
    QStringList fields; // the list type's fields, which the context statements select before type_ws
    int span = 0;
    int width = 0; // 2·S rows per hit
    bool idMode = false;
    bool running = false; // the context statement has rows up to lastKey stepped
    bool onRow = false;   // ... and stands on the row of lastKey, not yet stored
    qint64 lastKey = 0;
    std::vector<Slot> ring;
    qint64 bufLo = 0;
    qint64 bufHi = -1; // empty buffer when bufHi < bufLo
    std::shared_ptr<const Docs> docs;

    // A second reader on a read-only connection of its own to the same file, which reads the later half of
    // a large statement's hits on another thread (helperDb first, so that it outlives the helper's
    // statements). Opened on the preparing thread while the search connection runs its first hit
    // statement; see readyHelper().
    std::unique_ptr<Database> helperDb;
    std::unique_ptr<Impl> helper;
    std::jthread preparing; // last: joined before the rest goes

    // Prepares the context statements on `db` for the list type's fields.
    static Result<std::unique_ptr<Impl>> make(Database &db, const QStringList &fields, int spanSize)
    {
        auto impl = std::make_unique<Impl>();
        impl->db = &db;
        impl->span = std::max(spanSize, 0);
        impl->width = 2 * impl->span;
        impl->ring.resize(size_t(std::max(impl->width, 1)));
        impl->fields = fields;
        // Only the columns the list type shows are read.
        const QString shown = fields.join(QLatin1Char(',')) + QStringLiteral(",type_ws FROM corpus");
        auto byRowid =
            db.prepare(("SELECT rowid, id, doc_id, doc_token_id, " + shown + " WHERE rowid >= ?1").toStdString());
        if (!byRowid)
            return byRowid.error();
        auto byId =
            db.prepare(("SELECT id, id, doc_id, doc_token_id, " + shown + " WHERE id >= ?1 ORDER BY id").toStdString());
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

    Slot &slot(qint64 key) { return ring[size_t(((key % width) + width) % width)]; }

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
            Slot &s = slot(lastKey);
            s.key = lastKey;
            s.id = sqlite3_column_int64(h, 1);
            s.doc_id = sqlite3_column_int64(h, 2);
            s.doc_token_id = sqlite3_column_int64(h, 3);
            s.text.clear();
            const int fieldCount = int(fields.size());
            for (int f = 0; f < fieldCount; ++f) {
                if (f > 0)
                    s.text += '_';
                const QByteArrayView v = columnBytes(h, kFirstField + f);
                s.text.append(v.data(), size_t(v.size()));
            }
            const QByteArrayView ws = columnBytes(h, kFirstField + fieldCount);
            s.text.append(ws.data(), size_t(ws.size()));
        }
    }

    // Ends the running context statement, so that it holds no read lock past the caller's transaction.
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
            const Slot &s = slot(key);
            if (s.key != key || s.id != hitId + (key - hitKey))
                return false;
        }
        return true;
    }

    void switchToIdMode()
    {
        stop();
        idMode = true;
        for (Slot &s : ring)
            s.key = std::numeric_limits<qint64>::min();
        bufLo = 0;
        bufHi = -1;
    }

    // Fills in id, doc_id and doc_token_id of a rowid_only hit from its row; false when the row is gone.
    Result<bool> readHitRow(KwicHit &hit)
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

    // Reads the window around one hit into `cells` (empty text for rows of another document). A rowid_only
    // hit gets its id, doc_id and doc_token_id from its own row. False when such a hit's row is gone.
    Result<bool> readContext(KwicHit &hit, bool rowidOnly, std::vector<QByteArrayView> &cells)
    {
        if (width == 0 || idMode) {
            if (rowidOnly) {
                auto found = readHitRow(hit);
                if (!found || !*found)
                    return found;
            }
            if (width == 0)
                return true;
        }
        qint64 key = idMode ? hit.id : hit.rowid;
        if (Status st = window(key - span); !st)
            return st.error();
        if (!idMode) {
            if (rowidOnly) {
                const Slot &own = slot(key);
                if (own.key != key)
                    return false;
                hit.id = own.id;
                hit.doc_id = own.doc_id;
                hit.doc_token_id = own.doc_token_id;
            }
            if (!windowMatches(key - span, key, hit.id)) {
                switchToIdMode();
                key = hit.id;
                if (Status st = window(key - span); !st)
                    return st.error();
            }
        }
        for (qint64 c = key - span; c < key + span; ++c) {
            const Slot &s = slot(c);
            cells[size_t(c - (key - span))] = s.key == c && s.doc_id == hit.doc_id
                                                  ? QByteArrayView(s.text.data(), qsizetype(s.text.size()))
                                                  : QByteArrayView();
        }
        return true;
    }

    // The documents' file names and token counts.
    static Result<std::shared_ptr<const Docs>> readDocs(Database &db)
    {
        auto stmt = db.prepare("SELECT doc_id, doc_file_name, token_count FROM docs");
        if (!stmt)
            return stmt.error();
        auto docs = std::make_shared<Docs>();
        while (stmt->step())
            docs->insert(stmt->columnInt(0), Doc{stmt->columnText(1), stmt->columnInt(2)});
        if (stmt->hasError())
            return stmt->error();
        return std::shared_ptr<const Docs>(std::move(docs));
    }

    // Runs on the preparing thread: opens the helper. Without one the search connection reads every hit.
    // Preparing reads the schema; where another connection holds the file locked the search goes on without
    // the helper rather than have it wait.
    void prepareHelper(const QString &path) noexcept
    {
        try {
            auto opened = openBeside(path);
            if (!opened)
                return;
            auto own = std::make_unique<Database>(std::move(*opened));
            auto made = make(*own, fields, span);
            if (!made)
                return;
            sqlite3_busy_timeout(own->handle(), Database::kBusyTimeoutMs);
            helperDb = std::move(own);
            helper = std::move(*made);
            helper->docs = docs;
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

    // Reads the context of the hits order[from..to) (indexes of the new lines, whose hits are
    // hits[hitOf[k]]) into the lines at `lines` (the new lines) with their cells in `store`. A rowid_only
    // hit's line gets its document and position from its row here; dropped[k] marks a filler row or a row of
    // a document not in docs. Reads in batches of kCheckEvery hits, each under one read transaction:
    // outside a transaction SQLite takes and drops its read lock (a file-lock call, a stat and a header read)
    // for every window. Between batches other connections can commit.
    Status readRange(const std::vector<KwicHit> &hits, const std::vector<quint32> &hitOf, const quint32 *from,
                     const quint32 *to, bool rowidOnly, KwicLine *lines, KwicLines &store, char *dropped,
                     const Progress *progress)
    {
        std::vector<QByteArrayView> cells(static_cast<size_t>(width));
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
            KwicHit hit = hits[hitOf[*k]];
            KwicLine &line = lines[*k];
            auto read = readContext(hit, rowidOnly, cells);
            if (!read) {
                stop();
                return read.error();
            }
            if (rowidOnly) {
                if (!*read || hit.doc_id < 0 || !docs->contains(hit.doc_id)) {
                    dropped[*k] = 1;
                    continue;
                }
                line.doc_id = hit.doc_id;
                line.doc_token_id = hit.doc_token_id;
            }
            store.set_cells(line, cells.data());
        }
        stop();
        return {};
    }
};

Result<std::unique_ptr<KwicContextReader>> KwicContextReader::create(Database &db, const QString &listType,
                                                                     int spanSize)
{
    auto impl = Impl::make(db, kwic_display_fields(listType), spanSize);
    if (!impl)
        return impl.error();
    Impl *prepared = impl->get();
    auto docs = Impl::readDocs(db);
    if (!docs)
        return docs.error();
    prepared->docs = std::move(*docs);
    if (canReadBeside(db))
        prepared->preparing = std::jthread([prepared, path = db.path()] { prepared->prepareHelper(path); });
    std::unique_ptr<KwicContextReader> reader(new KwicContextReader);
    reader->d = std::move(*impl);
    return reader;
}

KwicContextReader::~KwicContextReader() = default;

Status KwicContextReader::append_lines(const std::vector<KwicHit> &hits, const KwicHitStatement &statement,
                                       KwicLines &lines, const Progress *progress)
{
    Impl &impl = *d;
    const bool rowidOnly = statement.rowid_only;
    // The lines in statement order first. A hit's document and position are set here when the statement
    // returned them (hits whose document is not in docs are left out), else from its row with the context.
    const size_t base = lines.lines.size();
    reserve_large(lines.lines, base + hits.size());
    std::vector<quint32> hitOf; // per new line, its hit
    hitOf.reserve(hits.size());
    const auto setDocument = [&](KwicLine &line, qint64 docId) {
        const auto doc = impl.docs->constFind(docId);
        if (doc == impl.docs->constEnd() || docId < 0)
            return false;
        line.token_count = doc->token_count;
        line.file = lines.find_file(docId);
        if (line.file < 0)
            line.file = lines.intern_file(docId, doc->name);
        return true;
    };
    for (size_t i = 0; i < hits.size(); ++i) {
        KwicLine line;
        line.hit_size = statement.hit_size;
        if (!rowidOnly) {
            if (!setDocument(line, hits[i].doc_id))
                continue;
            line.doc_id = hits[i].doc_id;
            line.doc_token_id = hits[i].doc_token_id;
        }
        lines.lines.push_back(line);
        hitOf.push_back(quint32(i));
    }
    // Then their context, read in corpus order: a statement gives its hits in several runs (a wildcard one
    // per matching word), and sweeping the corpus once reads each page once instead of once per run.
    std::vector<quint32> order(hitOf.size());
    std::iota(order.begin(), order.end(), quint32(0));
    const auto byRowid = [&](quint32 a, quint32 b) { return hits[hitOf[a]].rowid < hits[hitOf[b]].rowid; };
    if (!std::is_sorted(order.begin(), order.end(), byRowid))
        std::stable_sort(order.begin(), order.end(), byRowid);
    std::vector<char> dropped(hitOf.size(), 0);
    KwicLine *newLines = lines.lines.data() + base;
    // A statement whose context cannot be read keeps none of its lines.
    const auto fail = [&](const Error &error) {
        lines.lines.resize(base);
        return Status(error);
    };
    // A large statement has the later half of its hits read by the helper on another thread meanwhile,
    // into a store of its own (the two never write the same line).
    constexpr size_t kHelpFrom = 256; // hits; below that starting the helper's thread costs more than it saves
    const quint32 *begin = order.data();
    const quint32 *end = order.data() + order.size();
    const quint32 *split = end;
    KwicLines part(lines.span_size());
    Status helped; // the helper's outcome
    {
        std::jthread helping;
        Impl *helper = order.size() >= kHelpFrom && canReadBeside(*impl.db) ? impl.readyHelper() : nullptr;
        if (helper) {
            split = begin + order.size() / 2;
            helping = std::jthread([&] {
                helped = without_throwing<Status>(
                    [&] {
                        return helper->readRange(hits, hitOf, split, end, rowidOnly, newLines, part, dropped.data(),
                                                 progress);
                    },
                    "the context could not be read");
            });
        }
        const Status own =
            impl.readRange(hits, hitOf, begin, split, rowidOnly, newLines, lines, dropped.data(), progress);
        if (helping.joinable())
            helping.join();
        if (!own)
            return fail(own.error());
    }
    if (split != end) {
        if (!helped)
            return fail(helped.error());
        const quint32 first = lines.adopt_cells(std::move(part));
        for (const quint32 *k = split; k != end; ++k)
            newLines[*k].cells_block += first;
    }
    // Filler rows and hits of unknown documents leave the statement's lines; the rest keep its order.
    if (rowidOnly) {
        size_t kept = base;
        for (size_t k = 0; k < dropped.size(); ++k) {
            if (dropped[k])
                continue;
            KwicLine &line = lines.lines[kept++];
            line = lines.lines[base + k];
            setDocument(line, line.doc_id);
        }
        lines.lines.resize(kept);
    }
    qint64 nextId = base == 0 ? 1 : lines.lines[base - 1].kwic_id + 1;
    for (size_t i = base; i < lines.lines.size(); ++i)
        lines.lines[i].kwic_id = nextId++;
    return {};
}

// ---------------------------------------------------------------------------------------------------------------
// Writing and reading the table

Status kwic_insert_lines(Database &db, const KwicLines &lines, const QString &table, const Progress *progress)
{
    const int columns = 9 + lines.token_columns();
    // Rows go in by statements of kRowsPerInsert rows: with kwic_id AUTOINCREMENT every statement reads and
    // updates sqlite_sequence once, which one row per statement paid for every row.
    constexpr size_t kRowsPerInsert = 32;
    static_assert(kCheckEvery % kRowsPerInsert == 0);
    const auto prepareInsert = [&](size_t rows) {
        QStringList marks;
        for (int i = 0; i < columns; ++i)
            marks << QStringLiteral("?");
        const QString row = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        QStringList values;
        for (size_t r = 0; r < rows; ++r)
            values << row;
        return db.prepare(QStringLiteral("INSERT INTO %1 VALUES %2")
                              .arg(quoteIdentifier(table), values.join(QLatin1Char(',')))
                              .toStdString());
    };
    const auto bindLine = [&](sqlite3_stmt *h, int first, const KwicLine &line) {
        sqlite3_bind_int64(h, first, line.kwic_id);
        sqlite3_bind_int64(h, first + 1, line.doc_id);
        sqlite3_bind_int64(h, first + 2, line.doc_token_id);
        const QByteArray &file = lines.file_names_utf8[size_t(line.file)];
        sqlite3_bind_text(h, first + 3, file.constData(), int(file.size()), SQLITE_STATIC);
        sqlite3_bind_int64(h, first + 4, line.token_count);
        sqlite3_bind_int64(h, first + 5, line.hit_size);
        for (int k = 0; k < 3; ++k) {
            if (line.scores[size_t(k)])
                sqlite3_bind_int64(h, first + 6 + k, line.scores[size_t(k)]);
            else
                sqlite3_bind_null(h, first + 6 + k);
        }
        for (int c = 0; c < columns - 9; ++c) {
            const QByteArrayView v = lines.cell(line, c);
            sqlite3_bind_text(h, first + 9 + c, v.data() ? v.data() : "", int(v.size()), SQLITE_STATIC);
        }
    };
    // Statements of kRowsPerInsert rows, then one for the remaining rows.
    const size_t total = lines.lines.size();
    const size_t full = total / kRowsPerInsert * kRowsPerInsert;
    Statement statements[2];
    for (const auto &[index, rows] : {std::pair{0, full > 0 ? kRowsPerInsert : 0}, std::pair{1, total - full}}) {
        if (rows == 0)
            continue;
        auto prepared = prepareInsert(rows);
        if (!prepared)
            return prepared.error();
        statements[index] = std::move(*prepared);
    }
    for (size_t i = 0; i < total;) {
        if (i > 0 && i % kCheckEvery == 0 && cancelled(progress))
            return cancelled_error();
        const size_t rows = i < full ? kRowsPerInsert : total - full;
        sqlite3_stmt *h = statements[i < full ? 0 : 1].handle();
        for (size_t r = 0; r < rows; ++r)
            bindLine(h, 1 + int(r) * columns, lines.lines[i + r]);
        const int rc = sqlite3_step(h);
        sqlite3_reset(h);
        if (rc != SQLITE_DONE)
            return statementError(db);
        i += rows;
    }
    return {};
}

namespace {

// Reads the rows of a kwic table with kwic_id from..to into `lines` (appended in kwic_id order).
Status readTableRows(Database &db, const QString &table, qint64 from, qint64 to, KwicLines &lines,
                     const Progress *progress)
{
    const QStringList names = KwicLines::column_names(lines.span_size());
    auto stmt = db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE kwic_id BETWEEN ?1 AND ?2 ORDER BY kwic_id")
                               .arg(names.join(QLatin1Char(',')), quoteIdentifier(table))
                               .toStdString());
    if (!stmt)
        return stmt.error();
    sqlite3_stmt *h = stmt->handle();
    sqlite3_bind_int64(h, 1, from);
    sqlite3_bind_int64(h, 2, to);
    const int columns = lines.token_columns();
    std::vector<QByteArrayView> cells(static_cast<size_t>(columns));
    int rc;
    while ((rc = sqlite3_step(h)) == SQLITE_ROW) {
        KwicLine line;
        line.kwic_id = sqlite3_column_int64(h, 0);
        line.doc_id = sqlite3_column_int64(h, 1);
        line.doc_token_id = sqlite3_column_int64(h, 2);
        line.file = lines.find_file(line.doc_id);
        if (line.file < 0)
            line.file = lines.intern_file(line.doc_id, QString::fromUtf8(columnBytes(h, 3)));
        line.token_count = sqlite3_column_int64(h, 4);
        line.hit_size = sqlite3_column_int(h, 5);
        for (int k = 0; k < 3; ++k)
            line.scores[size_t(k)] = sqlite3_column_type(h, 6 + k) == SQLITE_NULL ? 0 : sqlite3_column_int64(h, 6 + k);
        for (int c = 0; c < columns; ++c)
            cells[size_t(c)] = columnBytes(h, 9 + c);
        lines.set_cells(line, cells.data());
        lines.lines.push_back(std::move(line));
        if (lines.lines.size() % kCheckEvery == 0 && cancelled(progress))
            return cancelled_error();
    }
    if (rc != SQLITE_DONE)
        return statementError(db);
    return {};
}

// Reads the rows from..to of a kwic table on a read-only connection of its own, on another thread, while the
// caller's connection holds its read lock, so that both see the same table. Where a read lock cannot be had at
// once (a writer is waiting to commit) it fails rather than wait: the writer would commit as soon as the
// caller's connection is done, and this one would then read another table.
Result<KwicLines> readTableRowsBeside(const QString &path, const QString &table, int spanSize, qint64 from, qint64 to,
                                      const Progress *progress)
{
    return without_throwing<Result<KwicLines>>(
        [&]() -> Result<KwicLines> {
            auto db = openBeside(path);
            if (!db)
                return db.error();
            KwicLines part(spanSize);
            reserve_large(part.lines, size_t(std::max<qint64>(to - from + 1, 0)));
            Transaction snapshot(*db);
            if (Status st = snapshot.begin(); !st)
                return st.error();
            if (Status st = readTableRows(*db, table, from, to, part, progress); !st)
                return st.error();
            return part;
        },
        "the table could not be read");
}

} // namespace

Result<KwicLines> kwic_read_table(Database &db, int spanSize, const QString &table, const Progress *progress)
{
    KwicLines lines(spanSize);
    // One read transaction: while it holds its read lock no other connection can commit (in a rollback
    // journal mode; WAL lets them), so a second connection that gets its own read lock meanwhile sees the same
    // table.
    const bool beside = canReadBeside(db);
    Transaction snapshot(db);
    if (Status st = snapshot.begin(); !st)
        return st.error();
    // kwic_id counts from 1 without gaps, so its largest value is the line count, read from the index alone.
    qint64 count = 0;
    if (auto last = db.prepare(QStringLiteral("SELECT max(kwic_id) FROM %1").arg(quoteIdentifier(table)).toStdString());
        last && last->step())
        count = std::clamp<qint64>(last->columnInt(0), 0, qint64(1) << 28);
    reserve_large(lines.lines, size_t(count));
    // A large table has its later half read by a second connection on another thread meanwhile (not for a
    // database in memory or in WAL mode, inside a caller's transaction or on a single core). Should that fail,
    // the caller's connection reads that half too.
    constexpr qint64 kShareFrom = 20000; // lines
    const auto notWal = [&] {
        const auto mode = db.scalar("PRAGMA journal_mode");
        return mode && mode->toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0;
    };
    const bool share = count >= kShareFrom && beside && notWal();
    const qint64 split = share ? count / 2 : std::numeric_limits<qint64>::max();
    std::optional<Result<KwicLines>> other;
    {
        std::jthread reading;
        if (share)
            reading = std::jthread([&, path = db.path()] {
                other = readTableRowsBeside(path, table, spanSize, split + 1, count, progress);
            });
        const Status own = readTableRows(db, table, std::numeric_limits<qint64>::min(), split, lines, progress);
        if (reading.joinable())
            reading.join();
        if (!own)
            return own.error();
    }
    if (share) {
        if (other && *other)
            lines.append(std::move(**other));
        else if (Status st = readTableRows(db, table, split + 1, std::numeric_limits<qint64>::max(), lines, progress);
                 !st)
            return st.error();
    }
    return lines;
}

// ---------------------------------------------------------------------------------------------------------------
// The self-join form

QString kwic_selfjoin_sql(const QString &queryString, const QStringList &terms, const KwicConditions &conditions,
                          const QString &listType, int spanSize, int resultsSet)
{
    const QStringList components = QueryProcessor::get_query_components(queryString);
    const int n = int(components.size());
    QStringList tokenColumns;
    for (int x = spanSize; x >= 1; --x)
        tokenColumns << QStringLiteral("L%1").arg(x);
    for (int x = 0; x < spanSize; ++x)
        tokenColumns << QStringLiteral("R%1").arg(x);

    QStringList select{QStringLiteral("R0.doc_id AS doc_id"), QStringLiteral("R0.doc_token_id AS doc_token_id"),
                       QStringLiteral("D.doc_file_name AS doc_file_name"),
                       QStringLiteral("D.token_count AS token_count"), QStringLiteral("%1 AS hit_size").arg(n)};
    for (const QString &x : tokenColumns)
        select << QStringLiteral("%1.doc_id AS %1_doc_id").arg(x)
               << kwic_display_expression(listType, x) + QStringLiteral(" AS ") + x;

    QStringList from;
    QStringList aliases;
    for (int i = 0; i < n; ++i) {
        if (components.at(i) != QLatin1String("+")) {
            from << QStringLiteral("lexicon AS LEX%1").arg(i) << QStringLiteral("corpus AS R%1").arg(i);
            aliases << QStringLiteral("R%1").arg(i);
        }
    }
    for (int x = spanSize; x >= 1; --x)
        from << QStringLiteral("corpus AS L%1").arg(x);
    for (int x = 0; x < spanSize; ++x) {
        if (!aliases.contains(QStringLiteral("R%1").arg(x)))
            from << QStringLiteral("corpus AS R%1").arg(x);
    }
    from << QStringLiteral("docs AS D");

    QStringList where = terms;
    for (int x = spanSize; x >= 1; --x)
        where << QStringLiteral("L%1.id = R0.id - %1").arg(x);
    for (int x = 1; x < spanSize; ++x)
        where << QStringLiteral("R%1.id = R0.id + %1").arg(x);
    where << QStringLiteral("D.doc_id = R0.doc_id");
    if (n > 1)
        where << QStringLiteral("R%1.doc_id = R0.doc_id").arg(n - 1);
    from << conditions.meta_from;
    where << conditions.meta_where;
    if (!conditions.context_term.isEmpty())
        where << conditions.context_term;

    QString sql = QStringLiteral("SELECT ") + select.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
                  + from.join(QLatin1Char(',')) + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (resultsSet > 0)
        sql += QStringLiteral(" ORDER BY random() LIMIT %1").arg(resultsSet);
    return sql;
}

Status kwic_selfjoin_lines(Database &db, const QString &sql, const QVariantList &binds, KwicLines &lines)
{
    auto stmt = db.prepare(sql.toStdString());
    if (!stmt)
        return stmt.error();
    for (int i = 0; i < binds.size(); ++i)
        stmt->bind(i + 1, binds.at(i));
    const int columns = lines.token_columns();
    std::vector<QByteArrayView> cells(static_cast<size_t>(columns));
    qint64 nextId = lines.lines.empty() ? 1 : lines.lines.back().kwic_id + 1;
    sqlite3_stmt *h = stmt->handle();
    int rc;
    while ((rc = sqlite3_step(h)) == SQLITE_ROW) {
        KwicLine line;
        line.kwic_id = nextId++;
        line.doc_id = sqlite3_column_int64(h, 0);
        line.doc_token_id = sqlite3_column_int64(h, 1);
        line.file = lines.find_file(line.doc_id);
        if (line.file < 0)
            line.file = lines.intern_file(line.doc_id, QString::fromUtf8(columnBytes(h, 2)));
        line.token_count = sqlite3_column_int64(h, 3);
        line.hit_size = sqlite3_column_int(h, 4);
        for (int c = 0; c < columns; ++c) {
            const bool sameDoc = sqlite3_column_int64(h, 5 + 2 * c) == line.doc_id;
            cells[size_t(c)] = sameDoc ? columnBytes(h, 6 + 2 * c) : QByteArrayView();
        }
        lines.set_cells(line, cells.data());
        lines.lines.push_back(std::move(line));
    }
    if (rc != SQLITE_DONE)
        return statementError(db);
    return {};
}
