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
#include <cstring>
#include <memory>
#include <span>
#include <vector>

// The token columns of one line as they lie in the cell store: per column the end of its text (quint32,
// cumulative), then the texts back to back. Valid while the KwicLines that holds them lives.
class KwicLineCells {
public:
    KwicLineCells() = default;
    KwicLineCells(const char *stored, int columns)
        : m_ends(stored), m_text(stored + size_t(columns) * sizeof(quint32)), m_columns(columns)
    {
    }
    // Column i, or the empty text outside 0 .. columns − 1.
    QByteArrayView operator[](int i) const { return span(i, i + 1); }
    // Columns from .. to − 1 back to back, as one text.
    QByteArrayView span(int from, int to) const
    {
        if (from < 0 || to > m_columns || from >= to)
            return {};
        const quint32 begin = from == 0 ? 0 : endAt(from - 1);
        return QByteArrayView(m_text + begin, qsizetype(endAt(to - 1) - begin));
    }

    // The stored record (the ends, then the texts) as one run of bytes.
    QByteArrayView stored() const
    {
        return m_columns > 0 ? QByteArrayView(m_ends, qsizetype(m_text - m_ends) + qsizetype(endAt(m_columns - 1)))
                             : QByteArrayView();
    }

private:
    quint32 endAt(int i) const
    {
        quint32 v;
        std::memcpy(&v, m_ends + size_t(i) * sizeof(quint32), sizeof(quint32));
        return v;
    }
    const char *m_ends = nullptr;
    const char *m_text = nullptr;
    int m_columns = 0;
};

// One line of the kwic table. Its token columns (LS..L1, R0..R(S-1)) live in the cell store of the
// KwicLines that holds the line (see KwicLines::cell), so that a line is a small record without its own
// allocation and a million of them sort and move cheaply.
struct KwicLine {
    qint64 kwic_id = 0;
    qint64 doc_id = 0;
    qint64 doc_token_id = 0;
    qint64 token_count = 0;
    int hit_size = 0;
    int file = 0;                   // index into KwicLines::file_names
    std::array<qint64, 3> scores{}; // S1..S3; 0 means empty (NULL)
    quint32 cells_block = 0;        // where the line's cell buffer starts in the cell store
    quint32 cells_offset = 0;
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

    // Token column i of a line (0 = LS ... S−1 = L1, S = R0 ... 2S−1 = R(S−1)), as UTF-8.
    QByteArrayView cell(const KwicLine &line, int i) const { return cells(line)[i]; }
    // Every token column of a line; for the columns of a million lines, where looking each up costs.
    KwicLineCells cells(const KwicLine &line) const { return cells_at(cells_place(line)); }
    QByteArrayView cell(int row, int i) const { return cell(lines[size_t(row)], i); }
    // Where a line's cells lie in the cell store, as one number: lines ordered by it have their cells read in
    // the order they lie in memory.
    static quint64 cells_place(const KwicLine &line) { return quint64(line.cells_block) << 32 | line.cells_offset; }
    // The token columns of the line whose cells lie at `place` (none for a place outside the store).
    KwicLineCells cells_at(quint64 place) const
    {
        const size_t block = size_t(place >> 32);
        return block < m_cellBlocks.size() ? KwicLineCells(m_cellBlocks[block].data() + quint32(place), token_columns())
                                           : KwicLineCells();
    }
    QByteArrayView cell_at(quint64 place, int i) const { return cells_at(place)[i]; }
    // Per block of the cell store where it would start were the blocks back to back, then the total size.
    std::vector<quint64> cell_block_starts() const
    {
        std::vector<quint64> starts{0};
        for (const std::vector<char> &block : m_cellBlocks)
            starts.push_back(starts.back() + block.size());
        return starts;
    }
    // How many lines fetch_cells takes at most.
    static constexpr size_t kFetchBatch = 16;
    // Reads the cells of up to kFetchBatch lines from memory at once, for lines visited out of memory order: their
    // loads then overlap, where using the lines one by one waits for each line's in turn (prefetching a line's
    // cells ahead of its use barely helped, and on some machines slowed the loop down).
    void fetch_cells(std::span<const KwicLine *const> batch) const;
    // Stores a line's token columns: `cells` holds token_columns() texts, left to right. The store keeps
    // per line first 2·S cumulative end offsets (quint32, relative to the texts), then the texts.
    void set_cells(KwicLine &line, const QByteArrayView *cells);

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

    // Moves the cell store of `part`, whose lines were built apart (on another thread), into this one and
    // returns the block index its first block gets: such a line's cells_block is then that much higher.
    quint32 adopt_cells(KwicLines &&part);
    // Appends the lines of `part` (of the same span), taking over its cell store and file names.
    void append(KwicLines &&part);

    std::vector<KwicLine> lines;
    QStringList file_names;
    std::vector<QByteArray> file_names_utf8; // the same names as UTF-8, for byte-wise comparison

private:
    QString joinCells(int row, int from, int to) const;
    int m_span = 0;
    // The cell buffers of all lines, packed into large blocks that never move once written.
    std::vector<std::vector<char>> m_cellBlocks;
    QHash<qint64, int> m_fileIndex; // doc_id -> file index
};

// The lines of a search in display order without moving them: row k of the display is
// lines->lines[(*order)[k]]. What a KWIC run hands out while it stores the lines (RunContext::onResultBeforeStored),
// valid only during that call.
struct KwicLinesView {
    const KwicLines *lines = nullptr;
    const std::vector<quint32> *order = nullptr;
};
Q_DECLARE_METATYPE(KwicLinesView)

// The result record a KWIC run hands to the GUI thread: the lines, shared and never changed again.
using KwicLinesPtr = std::shared_ptr<const KwicLines>;
Q_DECLARE_METATYPE(KwicLinesPtr)
