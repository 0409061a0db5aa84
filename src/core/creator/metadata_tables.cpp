// Reads metadata files (CSV or TSV with a header), checks them whole and writes each into a table of its own.
#include "creator/metadata_tables.h"

#include "db/database.h"
#include "text/file_io.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace {

// Turns each metadata file into a database table, parsing and type-checking the file in memory
// before its first write. create_metadata_tables takes the files in order: it checks the table
// name, calls read_metadata_file, then runs CREATE TABLE and one INSERT per row.
// read_metadata_file cuts the text with splitRecords, takes the columns from the header and picks
// their types with wholeNumber and realNumber. A fault in one file is noted and the loop goes on,
// whereas a failing INSERT ends it.
const QString kIncorrect = QStringLiteral(
    "Error: The metadata table is incorrectly formated and cannot be processed.\nSee the error below:\n");

// The tables the tools add to a corpus; a metadata table of such a name would be dropped by the next search.
const QStringList kResultTables = {QStringLiteral("kwic"),
                                   QStringLiteral("kwic_info"),
                                   QStringLiteral("plots"),
                                   QStringLiteral("plots_info"),
                                   QStringLiteral("temp_doc"),
                                   QStringLiteral("clusters"),
                                   QStringLiteral("clusters_info"),
                                   QStringLiteral("collocates"),
                                   QStringLiteral("collocates_info"),
                                   QStringLiteral("wordlist"),
                                   QStringLiteral("wordlist_info"),
                                   QStringLiteral("keywordlist"),
                                   QStringLiteral("keywordlist_info")};

bool sameName(const QString &a, const QString &b)
{
    // SQLite ignores the letter case of ASCII letters only in identifiers.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QChar x = a.at(i), y = b.at(i);
        // Differing characters pass only when both are below 128 and equal in lower case: "Name"
        // matches "name", but "É" and "é" make two names.
        if (x != y && (x.unicode() >= 128 || y.unicode() >= 128 || x.toLower() != y.toLower()))
            return false;
    }
    return true;
}

bool containsName(const QStringList &names, const QString &name)
{
    for (const QString &n : names)
        if (sameName(n, name))
            return true;
    return false;
}

// Letters, digits, blanks, "_", "-" and "." only, with something other than blanks.
bool plainName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[\\p{L}\\p{M}\\p{N}_\\-. ]+$"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    // The pattern alone would accept a name of blanks only, hence the separate trim test.
    return !name.trimmed().isEmpty() && re.match(name).hasMatch();
}

const QString kNameCharacters = QStringLiteral("letters, digits, blanks and the characters _ - .");

// Checks the form first, then the range: " +12 " gives 12 and "1.0" fails the pattern.
// 9223372036854775808 passes the pattern but exceeds 64 bits, so it gives nothing; as the first
// value of a column it then makes the column REAL.
std::optional<qint64> wholeNumber(const QString &value)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+$"));
    const QString v = value.trimmed();
    if (!re.match(v).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<double> realNumber(const QString &value)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString v = value.trimmed();
    if (!re.match(v).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

struct Record {
    QStringList fields;
    int line = 0; // where the record starts, from 1
};

// The records of a delimited text with double-quote quoting: a quote opens a quoted value only at the start of
// a value; "" inside it is one quote; a quoted value may span lines. Blank lines give no record.
Result<std::vector<Record>> splitRecords(const QString &text, QChar delimiter)
{
    std::vector<Record> records;
    Record record;
    record.line = 1;
    QString field;
    bool inQuotes = false;
    bool atFieldStart = true;
    // Tells an empty line from a record whose values are empty: a line of just "" or a single
    // delimiter sets this, an empty line does not.
    bool hasContent = false; // the record holds a delimiter, a character or a quoted value
    int line = 1;
    int quoteLine = 1;
    // The last field of a record has no delimiter after it, so it is added here: "a,b" stores "a"
    // at the comma and "b" at the end, and "a," ends with an empty second field. The state is
    // reset for dropped records too; the new record's line is left for the loop to set.
    const auto endRecord = [&] {
        record.fields << field;
        if (hasContent)
            records.push_back(record);
        record = Record();
        field.clear();
        hasContent = false;
        atFieldStart = true;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    // Steps over the second quote of the pair, which would otherwise be taken as
                    // the closing one.
                    ++i;
                } else {
                    // atFieldStart stays false after the closing quote, so what follows up to the
                    // delimiter joins the value, and a further quote there is an ordinary
                    // character.
                    inQuotes = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && atFieldStart) {
            inQuotes = true;
            quoteLine = line;
            atFieldStart = false;
            hasContent = true;
        } else if (c == delimiter) {
            record.fields << field;
            field.clear();
            atFieldStart = true;
            hasContent = true;
        } else if (c == QLatin1Char('\n')) {
            endRecord();
            record.line = ++line;
        } else {
            field += c;
            atFieldStart = false;
            hasContent = true;
        }
    }
    // An unclosed quote has swallowed the rest of the text, so the report names the line where it
    // opened rather than the last one.
    if (inQuotes)
        return Error{ErrorCode::Failed,
                     kIncorrect + QStringLiteral("Line %1: a value in double quotes is not closed.").arg(quoteLine)};
    // Stores a last record that has no line feed after it. When the text ends with a line feed,
    // hasContent is false and nothing is added.
    endRecord();
    return records;
}

Error incorrect(int line, const QString &what)
{
    return Error{ErrorCode::Failed, kIncorrect + QStringLiteral("Line %1: %2").arg(line).arg(what)};
}

} // namespace

Result<MetadataTable> read_metadata_file(const QString &path, bool strictDecoding)
{
    auto handle = FileIO::getFileHandle(path, strictDecoding ? DecodeErrors::Strict : DecodeErrors::Ignore);
    if (!handle)
        return Error{ErrorCode::Failed, QStringLiteral("Error: ") + handle.errorText()};
    if (!handle->error().isEmpty()) {
        const int line = int(handle->text().count(QLatin1Char('\n'))) + 1;
        return Error{ErrorCode::Failed,
                     QStringLiteral("Error: Line %1 cannot be read as UTF-8: %2").arg(line).arg(handle->error())};
    }
    const bool csv = QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
    auto records = splitRecords(handle->text(), csv ? QLatin1Char(',') : QLatin1Char('\t'));
    if (!records)
        return records.error();
    if (records->empty())
        return Error{ErrorCode::Failed, kIncorrect + QStringLiteral("The file has no header row.")};
    if (records->size() == 1)
        return Error{ErrorCode::Failed, kIncorrect + QStringLiteral("The file has a header but no data rows.")};

    MetadataTable table;
    table.name = QFileInfo(path).completeBaseName();
    const Record &header = records->front();
    for (qsizetype c = 0; c < header.fields.size(); ++c) {
        const QString name = header.fields.at(c).trimmed();
        if (name.isEmpty())
            return incorrect(header.line, QStringLiteral("column %1 of the header has no name.").arg(c + 1));
        if (!plainName(name))
            return incorrect(header.line,
                             QStringLiteral("the column name \"%1\" may hold only %2").arg(name, kNameCharacters));
        // Compares the trimmed name with the columns accepted so far, so "Id" followed by " id" is
        // refused.
        if (containsName(table.columns, name))
            return incorrect(header.line,
                             QStringLiteral("the column name \"%1\" is given twice (letter case aside).").arg(name));
        table.columns << name;
    }
    const qsizetype width = table.columns.size();

    const Record &first = records->at(1);
    for (qsizetype c = 0; c < width; ++c) {
        const QString value = c < first.fields.size() ? first.fields.at(c) : QString();
        // The whole-number test must come first, because realNumber accepts "7" too. The optionals
        // are tested for holding a value, so "0" still gives INTEGER. A value that is empty or
        // absent in the first data row makes its column TEXT.
        table.types << (wholeNumber(value)  ? QStringLiteral("INTEGER")
                        : realNumber(value) ? QStringLiteral("REAL")
                                            : QStringLiteral("TEXT"));
    }

    table.rows.reserve(records->size() - 1);
    // Starts at 1 to pass over the header; the first data row is converted like the others.
    for (size_t r = 1; r < records->size(); ++r) {
        const Record &record = records->at(r);
        // Surplus values have no column to go to. Shorter rows are padded below, so each stored
        // row has exactly `width` entries, as the INSERT's parameters require.
        if (record.fields.size() > width)
            return incorrect(record.line, QStringLiteral("the row has %1 values, but the header names %2 columns.")
                                              .arg(record.fields.size())
                                              .arg(width));
        QVariantList row;
        row.reserve(width);
        for (qsizetype c = 0; c < width; ++c) {
            const QString value = c < record.fields.size() ? record.fields.at(c) : QString();
            // A value of blanks only is NULL in a number column, but in a TEXT column it is kept
            // as text.
            if (value.trimmed().isEmpty() && table.types.at(c) != QLatin1String("TEXT")) {
                row << QVariant();
            } else if (value.isEmpty()) {
                row << QVariant();
            } else if (table.types.at(c) == QLatin1String("INTEGER")) {
                const auto n = wholeNumber(value);
                if (!n)
                    return incorrect(record.line, QStringLiteral("the value \"%1\" of the column \"%2\" is not a whole "
                                                                 "number, but the first data row made the column "
                                                                 "INTEGER.")
                                                      .arg(value, table.columns.at(c)));
                row << QVariant(*n);
            } else if (table.types.at(c) == QLatin1String("REAL")) {
                // A whole number is fine in a REAL column: "3" is stored as 3.0. The reverse,
                // "2.5" in an INTEGER column, fails the file.
                const auto d = realNumber(value);
                if (!d)
                    return incorrect(record.line, QStringLiteral("the value \"%1\" of the column \"%2\" is not a "
                                                                 "number, but the first data row made the column "
                                                                 "REAL.")
                                                      .arg(value, table.columns.at(c)));
                row << QVariant(*d);
            } else {
                // Text goes in untrimmed; the blanks around it are part of the value.
                row << QVariant(value);
            }
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

QString metadata_table_name_problem(const QString &name, const QStringList &tables)
{
    // Tested before the table list, so that these two names get their own message even when
    // `tables` contains them.
    if (sameName(name, QStringLiteral("corpus")) || sameName(name, QStringLiteral("docs")))
        return QStringLiteral("Error: The metadata table cannot be called \"corpus\" or \"docs\"");
    static const QRegularExpression ngram(QStringLiteral("^ngram_[0-9]+(_info|_stats|_stats_info)?$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // The fixed names are refused even if the corpus does not hold such a table yet.
    // "ngram_3_info" matches the pattern, "ngram_x" does not.
    if (containsName(tables, name) || containsName(kResultTables, name) || ngram.match(name).hasMatch()
        || name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        return QStringLiteral(
                   "Error: The metadata table cannot be called \"%1\": the corpus keeps a table of "
                   "that name.")
            .arg(name);
    if (!plainName(name))
        return QStringLiteral("Error: The metadata table cannot be called \"%1\": its name may hold only %2")
            .arg(name, kNameCharacters);
    return {};
}

MetadataReport create_metadata_tables(Database &db, const QStringList &files, bool strictDecoding,
                                      const Progress &progress)
{
    MetadataReport report;
    for (const QString &path : files) {
        if (progress.cancelled()) {
            // Cancelling is reported as a failure, not as a problem of a file; tables already
            // created are not removed here.
            report.failure = Error{ErrorCode::Cancelled, QStringLiteral("The corpus build has been cancelled.")};
            return report;
        }
        const QString name = QFileInfo(path).completeBaseName();
        // The table names are asked for anew for each file, so after "a.csv" has been stored,
        // "a.tsv" is refused. Checking before reading also spares parsing a file that could not be
        // stored.
        if (const QString problem = metadata_table_name_problem(name, db.tableNames()); !problem.isEmpty()) {
            report.problems.append({path, problem});
            continue;
        }
        auto table = read_metadata_file(path, strictDecoding);
        if (!table) {
            report.problems.append({path, table.errorText()});
            continue;
        }
        QStringList columns, marks;
        for (qsizetype c = 0; c < table->columns.size(); ++c) {
            // Names may hold blanks, "-" and ".", which SQL would misread unquoted. Cell values
            // reach the statement only through the "?" marks.
            columns << quoteIdentifier(table->columns.at(c)) + QLatin1Char(' ') + table->types.at(c);
            marks << QStringLiteral("?");
        }
        const QString quotedName = QStringLiteral("main.") + quoteIdentifier(table->name);
        // A refused CREATE writes nothing: the file is left out and the next one processed.
        const QString create =
            QStringLiteral("CREATE TABLE %1 (%2)").arg(quotedName, columns.join(QStringLiteral(", ")));
        if (Status st = db.exec(create.toStdString()); !st) {
            report.problems.append({path, kIncorrect + st.errorText()});
            continue;
        }
        auto insert = db.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                     .arg(quotedName, marks.join(QStringLiteral(", ")))
                                     .toStdString());
        if (!insert) {
            report.failure = insert.error();
            return report;
        }
        for (const QVariantList &row : table->rows) {
            // SQLite numbers parameters from 1. Bindings outlast a reset, so each row has to set
            // every one, nulls included.
            for (qsizetype c = 0; c < row.size(); ++c)
                insert->bind(int(c) + 1, row.at(c));
            if (Status st = insert->exec(); !st) {
                report.failure = st.error();
                return report;
            }
            // A statement that has run must be reset before SQLite accepts new bindings for the
            // next row.
            if (Status st = insert->reset(); !st) {
                report.failure = st.error();
                return report;
            }
        }
    }
    return report;
}

// Any count other than one, zero included, gets the plural wording.
QString metadata_errors_message(const QList<CorpusFileError> &problems)
{
    return problems.size() == 1
               ? QStringLiteral("The following metadata file could not be read.\nSee the error report below.")
               : QStringLiteral("The following metadata files could not be read.\nSee the error report below.");
}
