// Implements the kwic table's CREATE statement, its writing in multi-row INSERTs and its reading back.
#include "engines/kwic/kwic_table.h"

#include "db/database.h"
#include "db/read_beside.h"
#include "engines/large_memory.h"
#include "progress.h"

#include <QDir>
#include <QTemporaryFile>
#include <QThread>
#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <thread>

namespace {

constexpr int kCheckEvery = 4096; // rows between cancellation checks

Error statementError(Database &db) { return Error{ErrorCode::Failed, db.lastErrorText()}; }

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

namespace {

// Writes rows from .. to − 1 (in kwic_id order) of `lines` into `table` on `db`; see kwic_insert_lines.
Status insertRows(Database &db, const KwicLines &lines, const QString &table, const Progress *progress, size_t from,
                  size_t to)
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
        const KwicLineCells cells = lines.cells(line);
        for (int c = 0; c < columns - 9; ++c) {
            const QByteArrayView v = cells[c];
            sqlite3_bind_text(h, first + 9 + c, v.data() ? v.data() : "", int(v.size()), SQLITE_STATIC);
        }
    };
    // Statements of kRowsPerInsert rows, then one for the remaining rows.
    const size_t full = from + (to - from) / kRowsPerInsert * kRowsPerInsert;
    Statement statements[2];
    for (const auto &[index, rows] : {std::pair{0, full > from ? kRowsPerInsert : 0}, std::pair{1, to - full}}) {
        if (rows == 0)
            continue;
        auto prepared = prepareInsert(rows);
        if (!prepared)
            return prepared.error();
        statements[index] = std::move(*prepared);
    }
    for (size_t i = from; i < to;) {
        if (i > from && (i - from) % kCheckEvery == 0 && cancelled(progress))
            return cancelled_error();
        const size_t rows = i < full ? kRowsPerInsert : to - full;
        sqlite3_stmt *h = statements[i < full ? 0 : 1].handle();
        // A wildcard's lines come one run per matching word while their cells lie in corpus order: the cells of
        // a statement's rows are fetched at once.
        std::array<const KwicLine *, kRowsPerInsert> batch;
        for (size_t r = 0; r < rows; ++r)
            batch[r] = &lines.lines[i + r];
        for (size_t r = 0; r < rows; r += KwicLines::kFetchBatch)
            lines.fetch_cells(std::span(batch.data() + r, std::min(KwicLines::kFetchBatch, rows - r)));
        for (size_t r = 0; r < rows; ++r)
            bindLine(h, 1 + int(r) * columns, *batch[r]);
        const int rc = sqlite3_step(h);
        sqlite3_reset(h);
        if (rc != SQLITE_DONE)
            return statementError(db);
        i += rows;
    }
    return {};
}

// Writes rows from .. to − 1 into a kwic table of a new database file at `path`, on a connection of its own.
Status writeSideFile(const QString &path, const KwicLines &lines, const Progress *progress, size_t from, size_t to)
{
    auto side = Database::open(path, OpenMode::Create);
    if (!side)
        return side.error();
    // A scratch file, read once and removed: nothing to recover after a crash. Large pages: fewer reads.
    if (Status st = side->exec("PRAGMA page_size = 65536; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
        !st)
        return st;
    if (Status st = side->exec(kwic_create_table_sql(lines.span_size()).toStdString()); !st)
        return st;
    if (Status st = insertRows(*side, lines, QStringLiteral("kwic"), progress, from, to); !st)
        return st;
    return side->exec("COMMIT");
}

// Appends the rows of the side file's kwic table to `table`: SQLite copies each stored record as it is.
Status appendSideFile(Database &db, const QString &path, const QString &table)
{
    auto attach = db.prepare("ATTACH ?1 AS kwic_side");
    if (!attach)
        return attach.error();
    attach->bind(1, path);
    if (Status st = attach->exec(); !st)
        return st;
    const Status appended = db.exec(
        QStringLiteral("INSERT INTO %1 SELECT * FROM kwic_side.kwic").arg(quoteIdentifier(table)).toStdString());
    // Inside the caller's transaction the side file stays attached (its read lock lasts as long) until the
    // connection closes; removing the file meanwhile is harmless, nothing reads it again.
    (void)db.exec("DETACH kwic_side");
    return appended;
}

} // namespace

Status kwic_insert_lines(Database &db, const KwicLines &lines, const QString &table, const Progress *progress)
{
    const size_t total = lines.lines.size();
    // A large result has its later rows written meanwhile by a second connection on another thread into a side
    // file, whose records SQLite then appends by copying them, at a third of the cost of inserting them. With
    // two cores the search's own connection keeps more of the rows, the other core also writing the lines out.
    constexpr size_t kSplitFrom = 100'000; // rows
    const int cores = QThread::idealThreadCount();
    if (total < kSplitFrom || cores < 2)
        return insertRows(db, lines, table, progress, 0, total);
    const size_t split = cores == 2 ? total * 5 / 8 : total / 2;
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("lexoria-kwic-XXXXXX.db")));
    if (!file.open())
        return insertRows(db, lines, table, progress, 0, total);
    file.close();
    Status written;
    {
        std::jthread writing([&] {
            written =
                without_throwing<Status>([&] { return writeSideFile(file.fileName(), lines, progress, split, total); },
                                         "the side file could not be written");
        });
        if (Status st = insertRows(db, lines, table, progress, 0, split); !st)
            return st;
    }
    if (cancelled(progress))
        return cancelled_error();
    const bool inTransaction = sqlite3_get_autocommit(db.handle()) == 0;
    const Status appended = written ? appendSideFile(db, file.fileName(), table) : written;
    if (appended)
        return {};
    // Should the side file fail, the rows go in here, unless the failure ended the caller's transaction (the rows
    // written so far went with it).
    if (inTransaction && sqlite3_get_autocommit(db.handle()) != 0)
        return appended;
    return insertRows(db, lines, table, progress, split, total);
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
            line.file = lines.intern_file(line.doc_id, QString::fromUtf8(column_bytes(h, 3)));
        line.token_count = sqlite3_column_int64(h, 4);
        line.hit_size = sqlite3_column_int(h, 5);
        for (int k = 0; k < 3; ++k)
            line.scores[size_t(k)] = sqlite3_column_type(h, 6 + k) == SQLITE_NULL ? 0 : sqlite3_column_int64(h, 6 + k);
        for (int c = 0; c < columns; ++c)
            cells[size_t(c)] = column_bytes(h, 9 + c);
        // Neighbouring hits of a document share the rows of their windows, as they did when the lines were made;
        // a row's place is its document and position (columns outside the document hold empty texts).
        const bool placed = line.doc_id >= 0 && line.doc_id < (qint64(1) << 28) && line.doc_token_id >= 0
                            && line.doc_token_id < (qint64(1) << 32);
        if (!placed
            || !lines.share_window_cells(line, cells.data(), 0, columns,
                                         (line.doc_id << 33) + line.doc_token_id - lines.span_size()))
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
            auto db = open_beside(path);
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
    const bool beside = can_read_beside(db);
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
    // The other connection's lines are appended once both are read: their memory is made present meanwhile
    // (fresh pages cost more than the copy).
    const std::jthread populating =
        share ? populate_pages(lines.lines.data() + split, size_t(count - split) * sizeof(KwicLine)) : std::jthread();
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
