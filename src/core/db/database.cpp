// RAII layer over the sqlite3 C API.
#include "db/database.h"

#include "db/sql_functions.h"

#include <QFileInfo>
#include <QStringList>
#include <sqlite3.h>

// Wraps a sqlite3 connection, its statements and its transactions so that destructors release the
// handles and failures come back as Error values. Database::open() makes the connection and
// prepare() compiles SQL into a Statement, which is bound from index 1, stepped, and read by
// column while a row is current. A Statement remembers a failed step until reset(), so a loop over
// step() must ask hasError() to tell an error from the end of the rows. Transaction groups writes
// on the same connection. Closing with sqlite3_close_v2 lets SQLite keep a connection alive until
// its last statement is finalized.
void SqliteClose::operator()(sqlite3 *p) const { sqlite3_close_v2(p); }
void SqliteFinalize::operator()(sqlite3_stmt *p) const { sqlite3_finalize(p); }

namespace {
// Copies the message at once, because the next sqlite3 call on the connection may overwrite it. An
// rc of 0 is turned into SQLITE_ERROR, so the Error does not carry the success code.
Error sqliteError(sqlite3 *db, int rc)
{
    const char *msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return Error{ErrorCode::Database, QString::fromUtf8(msg), rc == 0 ? SQLITE_ERROR : rc};
}
} // namespace

// ---- Statement ----

Statement &Statement::bind(int index, qint64 value)
{
    sqlite3_bind_int64(m_stmt.get(), index, value);
    return *this;
}

Statement &Statement::bind(int index, double value)
{
    sqlite3_bind_double(m_stmt.get(), index, value);
    return *this;
}

Statement &Statement::bind(int index, const QString &text)
{
    if (text.isNull()) {
        sqlite3_bind_null(m_stmt.get(), index);
    } else {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy; utf8 is gone at the end of this block,
        // long before the statement is stepped.
        sqlite3_bind_text(m_stmt.get(), index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    return *this;
}

Statement &Statement::bind(int index, const QVariant &value)
{
    // Comes before the switch because a typed but null variant would otherwise be bound as 0 or as
    // an empty value instead of NULL.
    if (!value.isValid() || value.isNull())
        return bindNull(index);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long: return bind(index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return bind(index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        sqlite3_bind_blob(m_stmt.get(), index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return *this;
    }
    default: return bind(index, value.toString());
    }
}

Statement &Statement::bindNull(int index)
{
    sqlite3_bind_null(m_stmt.get(), index);
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt.get());
    if (rc == SQLITE_ROW)
        return true;
    // Both the end of the rows and a failure return false. The text is saved now, since later
    // calls on the connection replace it.
    if (rc != SQLITE_DONE) {
        m_hasError = true;
        m_errorCode = rc;
        m_errorText = QString::fromUtf8(sqlite3_errmsg(m_db));
    }
    return false;
}

Status Statement::exec()
{
    while (step()) {}
    if (m_hasError)
        return error();
    return {};
}

Status Statement::reset()
{
    m_hasError = false;
    m_errorText.clear();
    // Rewinds the statement for another run and keeps its bound values. sqlite3_reset repeats the
    // code of a failed last step, so an error here can be the earlier failure and not a new one.
    const int rc = sqlite3_reset(m_stmt.get());
    if (rc != SQLITE_OK)
        return sqliteError(m_db, rc);
    return {};
}

Error Statement::error() const
{
    return Error{ErrorCode::Database, m_errorText, m_errorCode ? m_errorCode : SQLITE_ERROR};
}

int Statement::columnCount() const { return sqlite3_column_count(m_stmt.get()); }

QString Statement::columnName(int col) const { return QString::fromUtf8(sqlite3_column_name(m_stmt.get(), col)); }

bool Statement::isNull(int col) const { return sqlite3_column_type(m_stmt.get(), col) == SQLITE_NULL; }

qint64 Statement::columnInt(int col) const { return sqlite3_column_int64(m_stmt.get(), col); }

double Statement::columnDouble(int col) const { return sqlite3_column_double(m_stmt.get(), col); }

QString Statement::columnText(int col) const
{
    // The text must be fetched before its byte count: this call may convert the value to UTF-8,
    // and the count then refers to the converted form. SQL NULL gives a null QString, which bind()
    // writes back as NULL.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt.get(), col));
    const int bytes = sqlite3_column_bytes(m_stmt.get(), col);
    return text ? QString::fromUtf8(text, bytes) : QString();
}

QVariant Statement::columnValue(int col) const
{
    switch (sqlite3_column_type(m_stmt.get(), col)) {
    case SQLITE_INTEGER: return QVariant(columnInt(col));
    case SQLITE_FLOAT: return QVariant(columnDouble(col));
    case SQLITE_TEXT: return QVariant(columnText(col));
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt.get(), col));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt.get(), col)));
    }
    default: return QVariant();
    }
}

// ---- Database ----

Result<Database> Database::open(const QString &path, OpenMode mode)
{
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case OpenMode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case OpenMode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case OpenMode::Create: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    }
    // SQLite would say "disk I/O error" or "unable to open database file" for a folder.
    if (const QFileInfo info(path); info.isDir())
        return Error{ErrorCode::FileRead, QStringLiteral("%1 is a folder, not a database file").arg(path)};
    sqlite3 *raw = nullptr;
    const QByteArray utf8 = path.toUtf8();
    const int rc = sqlite3_open_v2(utf8.constData(), &raw, flags, nullptr);
    Database db;
    // SQLite usually hands back a handle even when opening fails. Owning it before rc is checked
    // closes it on the error path, after sqliteError has read its message.
    db.m_db.reset(raw);
    db.m_path = path;
    if (rc != SQLITE_OK)
        return sqliteError(raw, rc);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // Without extended codes a blocked read would report plain SQLITE_READONLY (8), and the
    // comparison with SQLITE_READONLY_ROLLBACK (776) in readBlockedByHotJournal() would not match.
    sqlite3_extended_result_codes(raw, 1);
    if (const int lowerRc = register_lower_function(raw); lowerRc != SQLITE_OK)
        return sqliteError(raw, lowerRc);
    // A process that ended in the middle of a write leaves a hot journal, which only a connection that may write
    // rolls back: until then every read-only reader fails with "attempt to write a readonly database". One
    // read-write connection rolls it back, then the file is opened read-only again.
    if (mode == OpenMode::ReadOnly && db.readBlockedByHotJournal()) {
        db.m_db.reset();
        // The writer's own probe is the read that triggers the rollback. The probe's result
        // matters too, because SQLite opens a write-protected file read-only even when asked for
        // read-write. The inner call is not ReadOnly, so it does not enter this branch again.
        if (auto writer = open(path, OpenMode::ReadWrite); writer && !writer->readBlockedByHotJournal()) {
            writer->m_db.reset();
            return open(path, OpenMode::ReadOnly);
        }
        return Error{ErrorCode::Database,
                     QStringLiteral("%1 was left unfinished by a program that ended while writing it; it is whole "
                                    "again once it is opened once by a program that may write it.")
                         .arg(path),
                     SQLITE_READONLY_ROLLBACK};
    }
    return db;
}

Status Database::attach_source(const QString &path)
{
    auto attach = prepare("ATTACH DATABASE ? AS source");
    if (!attach)
        return attach.error();
    attach->bind(1, path);
    if (Status st = attach->exec(); !st)
        return st;
    // Set only after the attach succeeded, because corpusSchema() answers "source" as soon as this
    // is not empty.
    m_source = path;
    return {};
}

bool Database::readBlockedByHotJournal()
{
    sqlite3_stmt *stmt = nullptr;
    // Reading the schema table forces SQLite to look at the file and its journal, which opening
    // alone does not do. The code may already come from preparing, so stepping happens only after
    // success. Other errors count as not blocked and are left to the caller's own statements.
    int rc = sqlite3_prepare_v2(m_db.get(), "SELECT 1 FROM sqlite_master LIMIT 1", -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_READONLY_ROLLBACK;
}

Result<Statement> Database::prepare(std::string_view sql)
{
    sqlite3_stmt *stmt = nullptr;
    // The length is passed because a string_view need not end in a zero byte. Only the first
    // statement of the text is compiled; exec() is the one that runs several.
    const int rc = sqlite3_prepare_v2(m_db.get(), sql.data(), int(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return sqliteError(m_db.get(), rc);
    }
    return Statement(m_db.get(), stmt);
}

Status Database::exec(std::string_view sql)
{
    // sqlite3_exec needs a zero-terminated string. It stops at the first failing statement, and
    // outside a transaction the earlier ones stay in effect.
    const std::string text(sql);
    char *err = nullptr;
    const int rc = sqlite3_exec(m_db.get(), text.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        Error e{ErrorCode::Database, err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc)), rc};
        sqlite3_free(err);
        return e;
    }
    return {};
}

Result<QVariant> Database::scalar(std::string_view sql)
{
    auto stmt = prepare(sql);
    if (!stmt)
        return stmt.error();
    if (stmt->step())
        return stmt->columnValue(0);
    // No row and a failed step look alike until here; no row gives an invalid QVariant, the same
    // as a stored NULL.
    if (stmt->hasError())
        return stmt->error();
    return QVariant();
}

// Views and virtual tables do not count, as their type is not 'table'. A failed lookup also
// answers false.
bool Database::tableExists(const QString &name)
{
    // Every schema but the connection's temporary one: the main file and an attached corpus.
    auto stmt = prepare("SELECT 1 FROM pragma_table_list WHERE type = 'table' AND schema <> 'temp' AND name = ?");
    if (!stmt)
        return false;
    stmt->bind(1, name);
    return stmt->step();
}

QStringList Database::tableNames(const QString &schema)
{
    QStringList names;
    // A schema name cannot be bound as a value and goes into the SQL text, so only these three
    // fixed names are let through; others give an empty list.
    if (schema != QLatin1String("main") && schema != QLatin1String("source") && schema != QLatin1String("temp"))
        return names;
    auto stmt =
        prepare(("SELECT name FROM " + schema + ".sqlite_master WHERE type = 'table' ORDER BY rowid").toStdString());
    if (!stmt)
        return names;
    while (stmt->step())
        names << stmt->columnText(0);
    return names;
}

QStringList Database::columnNames(const QString &table)
{
    QStringList names;
    auto stmt = prepare("SELECT name FROM pragma_table_info(?) ORDER BY cid");
    if (!stmt)
        return names;
    stmt->bind(1, table);
    while (stmt->step())
        names << stmt->columnText(0);
    return names;
}

qint64 Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(m_db.get()); }

int Database::changes() const { return sqlite3_changes(m_db.get()); }

QString Database::lastErrorText() const { return QString::fromUtf8(sqlite3_errmsg(m_db.get())); }

void Database::interrupt()
{
    // A moved-from Database has no handle. The interrupted statement fails in step(), so its
    // caller sees hasError() and not a normal end.
    if (m_db)
        sqlite3_interrupt(m_db.get());
}

// ---- Transaction ----

Transaction::Transaction(Database &db, Kind kind)
    : m_db(&db), m_nested(sqlite3_get_autocommit(db.handle()) == 0),
      m_began(db.exec(m_nested                  ? "SAVEPOINT nested_transaction"
                      : kind == Kind::Immediate ? "BEGIN IMMEDIATE"
                                                : "BEGIN"))
{
}

// If beginning failed, there is nothing of this object's to undo, and a rollback could hit someone
// else's transaction. ROLLBACK TO undoes the nested writes but leaves the savepoint open, hence
// the RELEASE after it. Nested levels share one name, which SQLite resolves to the innermost, so
// they must end in reverse order of their start.
Transaction::~Transaction()
{
    if (!m_done && m_began.isOk())
        (void)m_db->exec(m_nested ? "ROLLBACK TO nested_transaction; RELEASE nested_transaction" : "ROLLBACK");
}

Status Transaction::commit()
{
    if (!m_began.isOk())
        return m_began;
    // Releasing a savepoint only hands its writes to the outer transaction, which can still roll
    // them back. When this fails, m_done stays false and the destructor rolls back.
    Status st = m_db->exec(m_nested ? "RELEASE nested_transaction" : "COMMIT");
    if (st.isOk())
        m_done = true;
    return st;
}

QString quoteIdentifier(const QString &name)
{
    // For example, a"b becomes "a""b".
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
