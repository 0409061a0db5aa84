// Exports result tables of a corpus database as a zip of CSV files, one per table.
#pragma once

#include "result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

class Database;
struct Progress;

namespace SaveFileTables {

// Writes a zip at zipPath (replacing any file there once the zip is complete) holding "<table>.csv" for
// each named table that exists and can be read, in the given order; other tables are skipped without a
// message. Entries are stored without compression and without folder part. The kwic table is read in
// the order its kwic_info row records. Fails only when the database cannot be opened or the zip cannot
// be written, or when `progress` is cancelled (cancelled_error()); the file at zipPath is then left as it was.
Status save_datatables(const QString &dbPath, const QStringList &tables, const QString &zipPath,
                       const Progress *progress = nullptr);

// One table as CSV bytes: UTF-8 without BOM, comma separator, quotes only when a field holds a comma,
// a double quote, CR or LF (inner quotes doubled), CRLF after every record, the column names first,
// NULL as an empty field, reals in shortest exact form. Error when the table cannot be read or `progress`
// is cancelled.
Result<QByteArray> table_csv(Database &db, const QString &table, const Progress *progress = nullptr);

// A real in the shortest text that reads back to the same double, always with a decimal point or an
// exponent ("2.0", "0.1", "1e+16", "1e-05").
QString format_real(double value);

} // namespace SaveFileTables
