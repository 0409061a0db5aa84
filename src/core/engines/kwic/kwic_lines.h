// The KWIC result record: every concordance line with its columns, kept compactly in display order.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <utility>
#include <vector>

// The token columns of one line as they lie in the cell store: columns from .. to − 1 are rows of a block, whose
// texts lie back to back, the first beginning at `start` and each ending where ends[i] says; the columns outside
// are empty. Valid while the KwicLines that holds them lives.
class KwicLineCells {
public:
    KwicLineCells() = default;
    KwicLineCells(const char *text, const quint32 *ends, quint32 start, int from, int to)
        : m_text(text), m_ends(ends), m_start(start), m_from(from), m_to(to)
    {
    }
    // Column i, or the empty text outside the stored columns.
    QByteArrayView operator[](int i) const { return span(i, i + 1); }
    // Columns from .. to − 1 back to back, as one text.
    QByteArrayView span(int from, int to) const
    {
        from = std::max(from, m_from);
        to = std::min(to, m_to);
        if (from >= to)
            return {};
        const quint32 begin = from == m_from ? m_start : m_ends[from - m_from - 1];
        return QByteArrayView(m_text + begin, qsizetype(m_ends[to - m_from - 1] - begin));
    }
    // The memory the stored columns lie in: their ends, then their texts.
    std::pair<QByteArrayView, QByteArrayView> stored() const
    {
        if (m_from >= m_to)
            return {};
        return {QByteArrayView(reinterpret_cast<const char *>(m_ends), qsizetype((m_to - m_from) * sizeof(quint32))),
                span(m_from, m_to)};
    }

private:
    const char *m_text = nullptr;
    const quint32 *m_ends = nullptr;
    quint32 m_start = 0;
    int m_from = 0;
    int m_to = 0;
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
    // Where the line's token columns lie in the cell store: columns cells_from .. cells_to − 1 are the rows from
    // row cells_offset of block cells_block on; the others are empty.
    quint16 cells_block = 0;
    quint8 cells_from = 0;
    quint8 cells_to = 0;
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
    KwicLineCells cells(const KwicLine &line) const { return cells_at(cells_place(line), cells_bounds(line)); }
    QByteArrayView cell(int row, int i) const { return cell(lines[size_t(row)], i); }
    // Where a line's cells lie in the cell store, as one number: lines ordered by it have their cells read in
    // the order they lie in memory.
    static quint64 cells_place(const KwicLine &line) { return quint64(line.cells_block) << 32 | line.cells_offset; }
    // Which of a line's columns are stored (the others are empty), as one number.
    static quint16 cells_bounds(const KwicLine &line) { return quint16(line.cells_from | line.cells_to << 8); }
    // The token columns of the line whose cells lie at `place` with `bounds` (none for a place outside the store).
    KwicLineCells cells_at(quint64 place, quint16 bounds) const
    {
        const size_t block = size_t(place >> 32);
        if (block >= m_cellBlocks.size())
            return {};
        const CellBlock &b = m_cellBlocks[block];
        const quint32 row = quint32(place);
        return KwicLineCells(b.text.data(), b.ends.data() + row, row == 0 ? 0 : b.ends[row - 1], bounds & 0xff,
                             bounds >> 8);
    }
    // Per block of the cell store the row it would start at were the blocks back to back, then the row count.
    std::vector<quint64> cell_block_starts() const
    {
        std::vector<quint64> starts{0};
        for (const CellBlock &block : m_cellBlocks)
            starts.push_back(starts.back() + block.ends.size());
        return starts;
    }
    // How many lines fetch_cells takes at most.
    static constexpr size_t kFetchBatch = 16;
    // Reads the cells of up to kFetchBatch lines from memory at once, for lines visited out of memory order: their
    // loads then overlap, where using the lines one by one waits for each line's in turn (prefetching a line's
    // cells ahead of its use barely helped, and on some machines slowed the loop down).
    void fetch_cells(std::span<const KwicLine *const> batch) const;
    // Stores a line's token columns: `cells` holds token_columns() texts, left to right, stored as rows of their
    // own.
    void set_cells(KwicLine &line, const QByteArrayView *cells);
    // Stores the token columns of a line whose window holds corpus rows: columns from .. to − 1 (cells[from .. to
    // − 1]) are the rows of keys firstKey, firstKey + 1, ...; the others are empty. The rows that the previous
    // such line's window holds as well are not stored again, so that windows handed in in corpus order share
    // what they have in common (a frequent word's windows overlap several times over).
    void set_window_cells(KwicLine &line, const QByteArrayView *cells, int from, int to, qint64 firstKey);
    // The same for columns that are said to be corpus rows but may not be (read back from a stored table): the
    // rows it would share with the previous line's must hold the same texts. False, and nothing stored, where one
    // does not.
    bool share_window_cells(KwicLine &line, const QByteArrayView *cells, int from, int to, qint64 firstKey);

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
    // A block of the cell store: rows, each a text; the texts lie back to back. Its vectors are reserved when it is
    // made and never grow beyond, so that what is written never moves.
    struct CellBlock {
        std::vector<quint32> ends; // per row, where its text ends in `text`
        std::vector<char> text;
    };
    // The last block, with room for `rows` more rows of `bytes` more bytes (a new one if it has not).
    CellBlock &blockWithRoom(size_t rows, size_t bytes);
    // Appends `count` rows of `bytes` bytes in all to a block with room for them.
    static void appendRows(CellBlock &block, const QByteArrayView *texts, size_t count, size_t bytes);
    // set_window_cells, with `check` share_window_cells.
    bool storeWindow(KwicLine &line, const QByteArrayView *cells, int from, int to, qint64 firstKey, bool check);

    int m_span = 0;
    // The rows of all lines, packed into large blocks.
    std::vector<CellBlock> m_cellBlocks;
    // The run of consecutive corpus rows at the end of the last block (set_window_cells): the row of key m_runKey
    // is row m_runRow of the last block, and the rows up to key m_runEnd − 1 follow it. None while !m_inRun.
    bool m_inRun = false;
    qint64 m_runKey = 0;
    qint64 m_runEnd = 0;
    quint32 m_runRow = 0;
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
