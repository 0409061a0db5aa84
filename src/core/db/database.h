// RAII layer over the sqlite3 C API: Database (one connection), Statement, Transaction.
#pragma once

#include "result.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

struct SqliteClose {
    void operator()(sqlite3 *p) const;
};
struct SqliteFinalize {
    void operator()(sqlite3_stmt *p) const;
};

enum class OpenMode {
    ReadOnly,  // the file must exist
    ReadWrite, // the file must exist
    Create,    // read-write, created when missing
};

class Database;

// One prepared statement. Move-only; finalized by its destructor.
// Bind indexes start at 1, column indexes at 0.
class Statement {
public:
    Statement() = default;
    Statement(Statement &&) noexcept = default;
    Statement &operator=(Statement &&) noexcept = default;

    // Binding: values keep their kind; a null QString binds NULL, an empty one binds ''.
    Statement &bind(int index, qint64 value);
    Statement &bind(int index, int value) { return bind(index, qint64(value)); }
    Statement &bind(int index, double value);
    Statement &bind(int index, const QString &text);
    Statement &bind(int index, const QVariant &value);
    Statement &bindNull(int index);

    // Steps once: true when a row is available, false when done; an error goes to error().
    bool step();
    // Runs to completion, discarding rows.
    Status exec();
    Status reset();

    bool hasError() const { return m_hasError; }
    Error error() const;

    int columnCount() const;
    QString columnName(int col) const;
    bool isNull(int col) const;
    qint64 columnInt(int col) const;
    double columnDouble(int col) const;
    QString columnText(int col) const;
    QVariant columnValue(int col) const; // by SQLite storage class

    sqlite3_stmt *handle() const { return m_stmt.get(); }

private:
    friend class Database;
    Statement(sqlite3 *db, sqlite3_stmt *stmt) : m_db(db), m_stmt(stmt) {}
    sqlite3 *m_db = nullptr;
    std::unique_ptr<sqlite3_stmt, SqliteFinalize> m_stmt;
    bool m_hasError = false;
    int m_errorCode = 0;
    QString m_errorText;
};

// One connection, move-only, used on one thread. A busy timeout is set so that two
// tools writing the same file wait for each other instead of failing; LOWER() is the corpus
// lower-casing on every connection (db/sql_functions.h).
class Database {
public:
    static constexpr int kBusyTimeoutMs = 60000;

    // Opens `path` (":memory:" for a database in memory). A folder is refused with "PATH is a folder, not a
    // database file".
    static Result<Database> open(const QString &path, OpenMode mode);

    Database(Database &&) noexcept = default;
    Database &operator=(Database &&) noexcept = default;

    Result<Statement> prepare(std::string_view sql);
    // Runs one or more statements without bound values.
    Status exec(std::string_view sql);
    // Runs a query that yields one value in its first column (NULL when no row).
    Result<QVariant> scalar(std::string_view sql);

    bool tableExists(const QString &name);
    // The tables of one schema in the order they were made ("main", or "source" for an attached corpus).
    QStringList tableNames(const QString &schema = QStringLiteral("main"));
    QStringList columnNames(const QString &table);

    qint64 lastInsertRowId() const;
    int changes() const;
    QString lastErrorText() const;
    // Stops a running statement; safe to call from another thread while the connection is open.
    void interrupt();

    sqlite3 *handle() const { return m_db.get(); }
    const QString &path() const { return m_path; }
    // The corpus attached as the schema "source" beside a results file (db/result_store.h); empty otherwise.
    const QString &sourcePath() const { return m_source; }
    // The schema that holds the corpus's own tables: "main", or "source" when the corpus is attached.
    QString corpusSchema() const { return m_source.isEmpty() ? QStringLiteral("main") : QStringLiteral("source"); }
    // Attaches the database at `path` as the schema "source": its tables are then named as this one's (SQLite
    // looks a name up in the main file first).
    Status attach_source(const QString &path);

private:
    Database() = default;
    // The first read fails on a hot journal that this (read-only) connection cannot roll back.
    bool readBlockedByHotJournal();
    std::unique_ptr<sqlite3, SqliteClose> m_db;
    QString m_path;
    QString m_source;
};

// Rolls back unless commit() ran. Inside an open transaction it is a savepoint of that transaction, so
// functions that group their writes can be called both on their own and within a caller's transaction.
// A transaction that reads before it writes must begin Immediate: a deferred one would hold a read lock
// while asking for the write lock, which SQLite refuses at once (without the busy timeout) when another
// connection is waiting to commit.
class Transaction {
public:
    enum class Kind { Deferred, Immediate };
    explicit Transaction(Database &db, Kind kind = Kind::Deferred);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    Status begin() const { return m_began; }
    Status commit();

private:
    Database *m_db;
    bool m_nested;
    Status m_began;
    bool m_done = false;
};

// Quotes an identifier for SQL ("name" with inner quotes doubled).
QString quoteIdentifier(const QString &name);
