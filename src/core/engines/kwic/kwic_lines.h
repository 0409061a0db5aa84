// The KWIC result record: every concordance line with its columns, kept compactly in display order.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <memory>
#include <vector>

// One line of the kwic table. The token columns (LS..L1, R0..R(S-1)) are kept as UTF-8 in one buffer:
// first 2·S cumulative end offsets (quint32, relative to the text), then the texts one after another.
struct KwicLine {
    qint64 kwic_id = 0;
    qint64 doc_id = 0;
    qint64 doc_token_id = 0;
    qint64 token_count = 0;
    int hit_size = 0;
    std::array<qint64, 3> scores{}; // S1..S3; 0 means empty (NULL)
    int file = 0;                   // index into KwicLines::file_names
    QByteArray cells;

    // Token column i, 0 = LS ... S−1 = L1, S = R0 ... 2S−1 = R(S−1).
    QByteArrayView cell(int i, int columnCount) const;
};

// Builds the cell buffer of one line.
class KwicCellWriter {
public:
    explicit KwicCellWriter(int columnCount);
    void append(QByteArrayView text); // the next column, left to right
    QByteArray take();                // the finished buffer; the writer starts again
private:
    int m_columns;
    int m_done = 0;
    QByteArray m_buffer;
};

// Every line of a KWIC search, in display order. Columns can be read by the kwic table's column names.
class KwicLines {
public:
    KwicLines() = default;
    explicit KwicLines(int spanSize) : m_span(spanSize) {}

    int span_size() const { return m_span; }
    int token_columns() const { return 2 * m_span; }
    int hit_count() const { return int(lines.size()); }

    // The columns of the kwic table in table order.
    static QStringList column_names(int spanSize);
    QStringList column_names() const { return column_names(m_span); }
    // Token column index of "L<x>" / "R<x>" (see KwicLine::cell), or -1 when the table has no such column.
    static int token_column(const QString &name, int spanSize);

    // The value of a column by name: integers, texts, NULL for empty scores; invalid for unknown names.
    QVariant value(int row, const QString &column) const;
    QString cell_text(int row, int tokenColumn) const;
    QString file_name(int row) const { return file_names.at(lines[size_t(row)].file); }

    // The three texts of a line as stored (each column ends with its trailing text): the S left columns,
    // the hit (R0..R(hit_size−1)) and the rest of the right columns.
    QString left_text(int row) const;
    QString hit_text(int row) const;
    QString right_text(int row) const;

    // Index of a document's file name, added once; find_file gives -1 for a document not added yet.
    int intern_file(qint64 docId, const QString &name);
    int find_file(qint64 docId) const { return m_fileIndex.value(docId, -1); }

    std::vector<KwicLine> lines;
    QStringList file_names;
    std::vector<QByteArray> file_names_utf8; // the same names as UTF-8, for byte-wise comparison

private:
    QString joinCells(int row, int from, int to) const;
    int m_span = 0;
    QHash<qint64, int> m_fileIndex; // doc_id -> file index
};

// The result record a KWIC run hands to the GUI thread: the lines, shared and never changed again.
using KwicLinesPtr = std::shared_ptr<const KwicLines>;
Q_DECLARE_METATYPE(KwicLinesPtr)
