// Implements the result cache rule and the writing of info tables.
#include "engines/result_cache.h"

#include "db/database.h"

#include <QStringList>
#include <string>

namespace {

// The value as SQLite stores it: bool and integers as qint64, reals as double, text as QString.
// A null QString inside a valid QVariant is text: it is stored and compared as '' (binding it would
// write NULL, which no later search could match).
QVariant storedForm(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool: return QVariant(qint64(value.toBool() ? 1 : 0));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return QVariant(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return QVariant(value.toDouble());
    default: {
        const QString text = value.toString();
        return QVariant(text.isNull() ? QStringLiteral("") : text);
    }
    }
}

bool isNumber(const QVariant &v) { return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double; }

// Equal in SQLite's sense for the kinds an info row holds; numbers compare by value.
bool sameValue(const QVariant &stored, const QVariant &current)
{
    if (stored.isNull() || current.isNull())
        return stored.isNull() && current.isNull();
    if (isNumber(stored) && isNumber(current)) {
        if (stored.typeId() == QMetaType::LongLong && current.typeId() == QMetaType::LongLong)
            return stored.toLongLong() == current.toLongLong();
        return stored.toDouble() == current.toDouble();
    }
    if (stored.typeId() == QMetaType::QString && current.typeId() == QMetaType::QString)
        return stored.toString() == current.toString();
    return false;
}

QString sqlType(const QVariant &stored)
{
    switch (stored.typeId()) {
    case QMetaType::LongLong: return QStringLiteral("INTEGER");
    case QMetaType::Double: return QStringLiteral("REAL");
    default: return QStringLiteral("TEXT");
    }
}

// Drops the tables that exist in the main file (a corpus attached beside its results file is never written). Dropping a table reads every page of it; in a search connection's large page
// cache each of those pages took a buffer of its own, first touched there (a page fault each): a million-line
// kwic table took 0.36 s to drop that way against 0.08 s in SQLite's default cache, which recycles a few
// hundred buffers. So the drops run in the default cache, and the connection's own size comes back after.
Status dropTables(Database &db, const QStringList &tables)
{
    const auto size = db.scalar("PRAGMA cache_size");
    if (!size)
        return size.error();
    if (Status st = db.exec("PRAGMA cache_size = -2000"); !st) // SQLite's default: 2,000 KiB
        return st;
    Status dropped;
    for (const QString &table : tables) {
        dropped = db.exec(("DROP TABLE IF EXISTS main." + quoteIdentifier(table)).toStdString());
        if (!dropped)
            break;
    }
    const Status restored = db.exec("PRAGMA cache_size = " + std::to_string(size->toLongLong()));
    return dropped ? restored : dropped;
}

} // namespace

bool cache_matches(Database &db, const CacheRule &rule)
{
    if (!db.tableExists(rule.resultTable) || rule.excluded)
        return false;
    if (!db.tableExists(rule.infoTable))
        return false;
    auto stmt = db.prepare(("SELECT * FROM " + quoteIdentifier(rule.infoTable) + " LIMIT 1").toStdString());
    if (!stmt || !stmt->step())
        return false;
    for (const InfoField &field : rule.fields) {
        if (!field.compared)
            continue;
        int col = -1;
        for (int i = 0; i < stmt->columnCount(); ++i) {
            if (stmt->columnName(i) == field.column) {
                col = i;
                break;
            }
        }
        if (col < 0 || !sameValue(stmt->columnValue(col), storedForm(field.value)))
            return false;
    }
    return true;
}

QString info_table_sql(const CacheRule &rule)
{
    QStringList columns;
    for (const InfoField &field : rule.fields)
        columns << quoteIdentifier(field.column) + QLatin1Char(' ') + sqlType(storedForm(field.value));
    return "CREATE TABLE " + quoteIdentifier(rule.infoTable) + " (" + columns.join(QStringLiteral(", ")) + ")";
}

Status write_info_table(Database &db, const CacheRule &rule)
{
    // One transaction: one commit (and its syncs) instead of one per statement.
    Transaction transaction(db, Transaction::Kind::Immediate);
    if (Status st = transaction.begin(); !st)
        return st;
    if (Status st = db.exec(("DROP TABLE IF EXISTS main." + quoteIdentifier(rule.infoTable)).toStdString()); !st)
        return st;
    if (Status st = db.exec(info_table_sql(rule).toStdString()); !st)
        return st;
    QStringList marks;
    for (size_t i = 0; i < rule.fields.size(); ++i)
        marks << QStringLiteral("?");
    auto insert =
        db.prepare(("INSERT INTO " + quoteIdentifier(rule.infoTable) + " VALUES (" + marks.join(QLatin1Char(',')) + ")")
                       .toStdString());
    if (!insert)
        return insert.status();
    for (size_t i = 0; i < rule.fields.size(); ++i)
        insert->bind(int(i) + 1, storedForm(rule.fields[i].value));
    if (Status st = insert->exec(); !st)
        return st;
    return transaction.commit();
}

Status recreate_result_table(Database &db, const CacheRule &rule, const QString &createResultSql)
{
    Transaction transaction(db, Transaction::Kind::Immediate);
    if (Status st = transaction.begin(); !st)
        return st;
    if (Status st = dropTables(db, {rule.infoTable, rule.resultTable}); !st)
        return st;
    if (Status st = db.exec(createResultSql.toStdString()); !st)
        return st;
    return transaction.commit();
}

QString json_ascii_string(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\b': out += QStringLiteral("\\b"); break;
        case '\f': out += QStringLiteral("\\f"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() > 0x7f)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}
