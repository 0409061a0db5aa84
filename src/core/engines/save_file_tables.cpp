// Implements the zip-of-CSV export of result tables.
#include "engines/save_file_tables.h"

#include "db/database.h"
#include "db/part_file.h"
#include "db/result_store.h"
#include "progress.h"

#include <QRegularExpression>
#include <QDir>
#include <QFileInfo>
#include <charconv>
#include <cmath>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace SaveFileTables {

namespace {

// Turns result tables of a database into CSV text and packs them into one zip. The export opens
// the results database for reading, creates a part file for the target and builds each table's
// whole text in memory before storing it as one zip entry. Within a table, each value goes through
// fieldText for its text form and then appendField for quoting, with the header record written
// first. The zip has to be closed without error before the part file is committed, because the
// commit is what changes the target.
void appendField(QByteArray &out, const QByteArray &field)
{
    // A field such as say "hi", bye leaves as "say ""hi"", bye" with the outer quotes added last,
    // so that they are not doubled themselves.
    if (field.contains(',') || field.contains('"') || field.contains('\r') || field.contains('\n')) {
        QByteArray quoted = field;
        quoted.replace('"', "\"\"");
        out += '"' + quoted + '"';
    } else {
        out += field;
    }
}

QByteArray fieldText(const Statement &stmt, int col)
{
    // The type of the value in this row picks the form, so one column may mix integers, reals and
    // texts. NULL falls to the default and gives an empty field; byte arrays go out unchanged.
    const QVariant v = stmt.columnValue(col);
    switch (v.typeId()) {
    case QMetaType::LongLong: return QByteArray::number(v.toLongLong());
    case QMetaType::Double: return format_real(v.toDouble()).toUtf8();
    case QMetaType::QString: return v.toString().toUtf8();
    case QMetaType::QByteArray: return v.toByteArray();
    default: return {};
    }
}

// The ORDER BY clause recorded in kwic_info, rebuilt from validated parts: every element must be
// "<column> ASC|DESC" or "LOWER(<column>) ASC|DESC" with a column of kwic. Anything else (the row
// is edited by hand or damaged) gives the stored order.
QString kwicOrderBy(Database &db)
{
    if (!db.tableExists(QStringLiteral("kwic_info"))
        || !db.columnNames(QStringLiteral("kwic_info")).contains("sort_values"))
        return {};
    auto stored = db.scalar("SELECT sort_values FROM kwic_info LIMIT 1");
    if (!stored || stored->isNull())
        return {};
    const QString text = stored->toString();
    if (text.isEmpty())
        return {};
    const QStringList columns = db.columnNames(QStringLiteral("kwic"));
    static const QRegularExpression element(
        QStringLiteral("^\\s*(?:(LOWER)\\(\\s*(\\w+)\\s*\\)|(\\w+))\\s+(ASC|DESC)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList terms;
    // No accepted element can contain a comma, so a plain split is enough. One bad element drops
    // the whole clause, not just its own term.
    for (const QString &part : text.split(QLatin1Char(','))) {
        const auto m = element.match(part);
        if (!m.hasMatch())
            return {};
        // For "lower(file) desc" group 1 is set and group 2 holds the column; for "file desc" only
        // group 3 does. The keywords match in any case, but the column must match a kwic column
        // exactly.
        const bool lower = !m.captured(1).isEmpty();
        const QString column = lower ? m.captured(2) : m.captured(3);
        if (!columns.contains(column))
            return {};
        const QString quoted = quoteIdentifier(column);
        terms << (lower ? "LOWER(" + quoted + ")" : quoted) + QLatin1Char(' ') + m.captured(4).toUpper();
    }
    return " ORDER BY " + terms.join(QLatin1Char(','));
}

} // namespace

QString format_real(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // Shortest round-trip digits in scientific form, then laid out fixed for exponents -4..15.
    char buf[64];
    // A double needs at most 24 characters here, as in -2.2250738585072014e-308, so the buffer
    // cannot run out.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string sci(buf, res.ptr);
    const auto ePos = sci.find('e');
    std::string mantissa = sci.substr(0, ePos);
    const int exponent = std::stoi(sci.substr(ePos + 1));
    const bool negative = !mantissa.empty() && mantissa[0] == '-';
    if (negative)
        mantissa.erase(0, 1);
    // The digits without their point, to be placed again by the exponent: 1234.5 arrives as
    // 1.2345e+03 and becomes "12345" with exponent 3.
    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits += c;
    std::string out;
    if (exponent < -4 || exponent >= 16) {
        out = digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        // The exponent gets a sign and at least two digits: 1.5e-7 gives "1.5e-07", and 1e100
        // gives "1e+100".
        char exp[16];
        std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += exp;
    } else if (exponent < 0) {
        // 0.00012 has digits "12" and exponent -4, so three zeros go between the point and the
        // digits.
        out = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    } else {
        // With exponent 3 the integer part has four digits: "12345" becomes "1234.5", while 1500
        // has only "15" and is padded to "1500.0". Zero comes out as "0.0".
        const size_t intLen = size_t(exponent) + 1;
        if (digits.size() <= intLen)
            out = digits + std::string(intLen - digits.size(), '0') + ".0";
        else
            out = digits.substr(0, intLen) + "." + digits.substr(intLen);
    }
    return QString::fromStdString((negative ? "-" : "") + out);
}

Result<QByteArray> table_csv(Database &db, const QString &table, const Progress *progress)
{
    constexpr qint64 kCheckEvery = 4096; // rows between cancellation checks
    if (!db.tableExists(table))
        return Error{ErrorCode::Failed, QStringLiteral("no such table: ") + table};
    QString sql = "SELECT * FROM " + quoteIdentifier(table);
    if (table == QLatin1String("kwic"))
        sql += kwicOrderBy(db);
    auto stmt = db.prepare(sql.toStdString());
    if (!stmt)
        return stmt.error();
    QByteArray out;
    const int columns = stmt->columnCount();
    for (int c = 0; c < columns; ++c) {
        if (c)
            out += ',';
        appendField(out, stmt->columnName(c).toUtf8());
    }
    out += "\r\n";
    for (qint64 row = 1; stmt->step(); ++row) {
        if (row % kCheckEvery == 0 && cancelled(progress))
            return cancelled_error();
        for (int c = 0; c < columns; ++c) {
            if (c)
                out += ',';
            appendField(out, fieldText(*stmt, c));
        }
        out += "\r\n";
    }
    // The loop ends both after the last row and on a failed step; this test keeps a table that
    // broke off midway from passing as complete.
    if (stmt->hasError())
        return stmt->error();
    return out;
}

Status save_datatables(const QString &dbPath, const QStringList &tables, const QString &zipPath,
                       const Progress *progress)
{
    auto db = open_results_reader(dbPath);
    if (!db)
        return db.status();

    // The zip is written beside the target and put in its place once complete (a failed or stopped export leaves an
    // earlier file as it was).
    const Error writeError{ErrorCode::Failed, QStringLiteral("The zip file could not be written: ") + zipPath};
    auto part = PartFile::create(zipPath);
    if (!part)
        return Error{ErrorCode::Failed, part.errorText()};
    {
        QuaZip zip((*part)->path());
        if (!zip.open(QuaZip::mdCreate))
            return writeError;
        for (const QString &table : tables) {
            auto csv = table_csv(*db, table, progress);
            // Tested before the csv error, because a cancelled table_csv also returns an error and
            // would otherwise be skipped like an unreadable table.
            if (cancelled(progress))
                return cancelled_error();
            if (!csv)
                continue;
            QuaZipFile entry(&zip);
            QuaZipNewInfo info(table + QStringLiteral(".csv"));
            info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                | QFileDevice::ReadOther);
            // method 0, level 0: stored without compression
            if (!entry.open(QIODevice::WriteOnly, info, nullptr, 0, 0, 0))
                return writeError;
            const bool written = entry.write(*csv) == csv->size();
            // Closing finishes the entry and can fail itself, so the zip error is read only
            // afterwards, together with the result of the write.
            entry.close();
            if (!written || entry.getZipError() != 0)
                return writeError;
        }
        // Closing writes the zip's central directory, without which the entries cannot be found;
        // an error here must therefore stop the commit.
        zip.close();
        if (zip.getZipError() != 0)
            return writeError;
    }
    if (!(*part)->commit())
        return writeError;
    return Status::ok();
}

} // namespace SaveFileTables
