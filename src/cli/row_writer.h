// The one writer of result rows on stdout: TSV with one escaping rule, or one JSON document.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cmath>
#include <functional>
#include <cstddef>
#include <limits>
#include <string>

namespace cli {

enum class OutputFormat { Tsv, Json };

// The lines of --help that describe the two output formats of the commands that print rows.
inline constexpr const char *kTsvHelp =
    "TSV: a header line with the column names, then one line per row; inside a field a tab, carriage\n"
    "return, line feed, backslash and NUL are written as \\t, \\r, \\n, \\\\ and \\0.\n";
inline constexpr const char *kJsonHelp = "JSON: one document that holds every text exactly as it is.\n";

// One value of a row: the value of its JSON member and the text of its TSV field (before escaping).
struct Cell {
    Cell(const QString &text) : json(text), text(text) {}
    Cell(qint64 number) : json(number), text(QString::number(number)) {}
    // A real number has no one TSV form: give it with its text.
    Cell(double) = delete;
    // A stored value: text, number or null (an empty field).
    Cell(const QVariant &value) : json(QJsonValue::fromVariant(value)), text(value.toString()) {}
    Cell(QJsonValue json, QString text) : json(std::move(json)), text(std::move(text)) {}
    // A measure (keyness, likelihood, effect size): its text with `precision` decimals; null in JSON unless finite.
    static Cell measure(double value, int precision)
    {
        return {std::isfinite(value) ? QJsonValue(value) : QJsonValue(), QString::number(value, 'f', precision)};
    }

    QJsonValue json;
    QString text;
};

// TSV rows made in memory field by field from UTF-8 texts, without a cell per value (results of a million rows),
// for a RowWriter to write; rows can be made on any thread. Each field starts with field() (the tab before it is
// added unless it is the row's first) and is made of the pieces appended after it, escaped as one text (tab, CR,
// LF, backslash and NUL written as \t, \r, \n, \\ and \0, the text format of database dumps; every other byte as
// it is); endRow() ends the line.
class TsvRows {
public:
    void field()
    {
        if (!m_rowStart)
            m_bytes += '\t';
        m_rowStart = false;
    }
    void append(QByteArrayView utf8);
    void append(qint64 number);
    void endRow()
    {
        m_bytes += '\n';
        m_rowStart = true;
    }
    // Empties it, keeping its memory.
    void clear()
    {
        m_bytes.clear();
        m_rowStart = true;
    }

private:
    friend class RowWriter;
    std::string m_bytes; // UTF-8
    bool m_rowStart = true;
};

// Writes rows to stdout as they come, in pieces of about a megabyte. Lives on the calling thread.
//
// TSV: a header line of the column names, then one line per row, fields in column order. JSON: QJsonDocument's
// indented form of one object that holds the members of `head` and, under `rowsKey`, the array of rows, each
// an object of the row's cells by column name; written a row at a time, so that a large result is never held
// twice. A failed write to stdout is not reported.
class RowWriter {
public:
    RowWriter(OutputFormat format, QStringList columns, const QString &rowsKey = QStringLiteral("rows"),
              const QJsonObject &head = {});
    RowWriter(const RowWriter &) = delete;
    RowWriter &operator=(const RowWriter &) = delete;

    // One cell per column.
    void write(const QList<Cell> &row);
    // Rows 0 .. count − 1, each with the cell of every column: value(row, column) as it is, except in the columns of
    // `measures`, whose value (invalid for an undefined one) is written as Cell::measure with `precision` decimals.
    void writeRows(size_t count, const std::function<QVariant(size_t, const QString &)> &value,
                   const QStringList &measures, int precision);
    // Ends the document and writes what is left.
    void finish();

    // TSV only: writes the rows made in `rows` (after what came before them) and empties it, keeping its memory.
    void write(TsvRows &rows);

private:
    static constexpr size_t kFlushAbove = size_t(1) << 20; // bytes of TSV kept before they are written
    void flushBytes(size_t above);

    OutputFormat m_format;
    QStringList m_columns;
    TsvRows m_tsv;        // TSV: what is not yet written
    QString m_text;       // JSON: what is not yet written
    QString m_jsonStart;  // JSON: the document before the first row
    QString m_jsonEnd;    // JSON: the document after the last row
    QString m_jsonEmpty;  // JSON: the whole document when there is no row
    qsizetype m_rows = 0; // JSON: rows written
};

} // namespace cli
