// Implements the compact KWIC line record and its by-name column access.
#include "engines/kwic/kwic_lines.h"

#include "engines/large_memory.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

// Blocks grow from small (a search with a few hits stays small) to large (few blocks for a million lines).
constexpr size_t kFirstCellBlockBytes = size_t(64) << 10;
// Doubling from 64 KiB reaches this after eight further blocks. It caps only the doubling: a
// request for more bytes than this still gets a block large enough for it.
constexpr size_t kLargestCellBlockBytes = size_t(16) << 20;

} // namespace

KwicLines::CellBlock &KwicLines::blockWithRoom(size_t rows, size_t bytes)
{
    if (!m_cellBlocks.empty()) {
        CellBlock &last = m_cellBlocks.back();
        if (last.ends.capacity() - last.ends.size() >= rows && last.text.capacity() - last.text.size() >= bytes)
            return last;
    }
    // A line's place holds the block index in 16 bits; blocks grow to 16 MiB, so that is never near.
    if (m_cellBlocks.size() > std::numeric_limits<quint16>::max())
        throw std::length_error("too many blocks of KWIC cells");
    const size_t grown = m_cellBlocks.empty()
                             ? kFirstCellBlockBytes
                             : std::min(m_cellBlocks.back().text.capacity() * 2, kLargestCellBlockBytes);
    // The run's row number counts within the last block, which is about to be a different one.
    m_inRun = false;
    CellBlock &block = m_cellBlocks.emplace_back();
    // Room for rows of four bytes on average; what is not used is never touched.
    reserve_large(block.text, std::max(bytes, grown));
    // For the first block of 64 KiB that is 16384 rows. The larger of the two counts is taken so
    // that the requested rows fit even when their texts are short or empty.
    reserve_large(block.ends, std::max(rows, block.text.capacity() / 4));
    return block;
}

// Each end is an offset into the whole block, so a row's start is the end of the row before it.
// With 10 bytes already in the block, the texts "ab", "" and "c" add the ends 12, 12 and 13.
void KwicLines::appendRows(CellBlock &block, const QByteArrayView *texts, size_t count, size_t bytes)
{
    // Within the reserved room: neither vector moves.
    size_t at = block.text.size();
    const size_t row = block.ends.size();
    block.text.resize(at + bytes);
    block.ends.resize(row + count);
    for (size_t i = 0; i < count; ++i) {
        // An empty view may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!texts[i].isEmpty())
            std::memcpy(block.text.data() + at, texts[i].data(), size_t(texts[i].size()));
        at += size_t(texts[i].size());
        block.ends[row + i] = quint32(at);
    }
}

void KwicLines::set_cells(KwicLine &line, const QByteArrayView *cells)
{
    const int columns = token_columns();
    size_t bytes = 0;
    for (int c = 0; c < columns; ++c)
        bytes += size_t(cells[c].size());
    CellBlock &block = blockWithRoom(size_t(columns), bytes);
    // These rows land after the run's, so the run no longer ends the block and cannot be extended.
    m_inRun = false;
    line.cells_block = quint16(m_cellBlocks.size() - 1);
    // Taken before appendRows adds to the block, so it is the index the line's first row is about
    // to get.
    line.cells_offset = quint32(block.ends.size());
    line.cells_from = 0;
    line.cells_to = quint8(columns);
    appendRows(block, cells, size_t(columns), bytes);
}

void KwicLines::set_window_cells(KwicLine &line, const QByteArrayView *cells, int from, int to, qint64 firstKey)
{
    (void)storeWindow(line, cells, from, to, firstKey, false);
}

bool KwicLines::share_window_cells(KwicLine &line, const QByteArrayView *cells, int from, int to, qint64 firstKey)
{
    return storeWindow(line, cells, from, to, firstKey, true);
}

// Traced for a run holding keys 100 to 119 and a 21-column window with firstKey 105: endKey is
// 126, the first 15 rows are shared, keys 120 to 125 are appended, and the line's offset is
// m_runRow + 5. With `check` off the result is true in every case, which is why set_window_cells
// can drop it.
bool KwicLines::storeWindow(KwicLine &line, const QByteArrayView *cells, int from, int to, qint64 firstKey, bool check)
{
    // Written before the comparison, so a false result leaves these two fields changed but the
    // block and offset as they were. set_cells overwrites all four.
    line.cells_from = quint8(from);
    line.cells_to = quint8(std::max(from, to));
    // The run is left as it is, so the next window can still continue it.
    if (from >= to) { // nothing stored: every column is empty
        line.cells_block = 0;
        line.cells_offset = 0;
        return true;
    }
    const qint64 endKey = firstKey + (to - from);
    // Where the window continues the run, only the rows after it are added; those before must, when checked,
    // be the line's texts.
    const bool continues = m_inRun && firstKey >= m_runKey && firstKey <= m_runEnd;
    // A window that starts exactly at m_runEnd continues the run with no shared rows to compare;
    // one that starts beyond it leaves a gap in the keys and needs a new run.
    if (continues && check) {
        const int shared = int(std::min(endKey, m_runEnd) - firstKey);
        const quint64 place = quint64(m_cellBlocks.size() - 1) << 32 | (m_runRow + quint32(firstKey - m_runKey));
        // The bounds say columns 0 to shared − 1, so held[c] is the stored row of key firstKey +
        // c, whose counterpart is cells[from + c].
        const KwicLineCells held = cells_at(place, quint16(shared << 8));
        for (int c = 0; c < shared; ++c) {
            if (held[c] != cells[from + c])
                return false;
        }
    }
    const auto bytesFrom = [&](qint64 key) {
        size_t bytes = 0;
        for (qint64 k = key; k < endKey; ++k)
            bytes += size_t(cells[from + (k - firstKey)].size());
        return bytes;
    };
    qint64 newFrom = continues ? std::max(firstKey, m_runEnd) : firstKey;
    size_t bytes = bytesFrom(newFrom);
    const CellBlock *last = continues ? &m_cellBlocks.back() : nullptr;
    if (!last || last->ends.capacity() - last->ends.size() < size_t(endKey - newFrom)
        || last->text.capacity() - last->text.size() < bytes) {
        // A new run, in a new block where the run's has no room for the rows after it.
        if (newFrom != firstKey) {
            // A line names a single block, so its window cannot be split between two: the rows it
            // would have shared are stored again with the rest.
            newFrom = firstKey;
            bytes = bytesFrom(firstKey);
        }
        const CellBlock &block = blockWithRoom(size_t(to - from), bytes);
        // Set only after blockWithRoom, which clears the flag when it opens a block.
        m_inRun = true;
        m_runKey = firstKey;
        m_runEnd = firstKey;
        m_runRow = quint32(block.ends.size());
    }
    if (newFrom < endKey)
        appendRows(m_cellBlocks.back(), cells + from + (newFrom - firstKey), size_t(endKey - newFrom), bytes);
    m_runEnd = std::max(m_runEnd, endKey);
    line.cells_block = quint16(m_cellBlocks.size() - 1);
    line.cells_offset = m_runRow + quint32(firstKey - m_runKey);
    return true;
}

namespace {
// One per thread, so that threads fetching at the same time do not write to the same variable.
thread_local volatile unsigned fetchedBytes;
} // namespace

void KwicLines::fetch_cells(std::span<const KwicLine *const> batch) const
{
    // First every line's place, then a byte of each cache line its ends and texts cover: each round's loads are
    // independent of one another.
    std::array<KwicLineCells, kFetchBatch> cells;
    // Lines past the first kFetchBatch are ignored, so a caller with more must pass them in
    // batches.
    const size_t n = std::min(batch.size(), kFetchBatch);
    for (size_t k = 0; k < n; ++k)
        cells[k] = this->cells(*batch[k]);
    unsigned seen = 0;
    for (size_t k = 0; k < n; ++k) {
        const auto [ends, text] = cells[k].stored();
        for (const QByteArrayView part : {ends, text}) {
            // Steps of 64 bytes can miss the last cache line when the part does not start on a
            // boundary. A part of 100 bytes starting 60 bytes into a line covers three lines:
            // offsets 0 and 64 reach the first two, and the read of the last byte reaches the
            // third.
            for (qsizetype at = 0; at < part.size(); at += 64)
                seen += static_cast<unsigned char>(part[at]);
            if (!part.isEmpty())
                seen += static_cast<unsigned char>(part.back());
        }
    }
    fetchedBytes = seen; // keeps the compiler from leaving the loads out
}

QStringList KwicLines::column_names(int spanSize)
{
    QStringList names{QStringLiteral("kwic_id"),
                      QStringLiteral("doc_id"),
                      QStringLiteral("doc_token_id"),
                      QStringLiteral("doc_file_name"),
                      QStringLiteral("token_count"),
                      QStringLiteral("hit_size"),
                      QStringLiteral("S1"),
                      QStringLiteral("S2"),
                      QStringLiteral("S3")};
    // Token column i stands at position 9 + i of the list, matching token_column: for a span of 2
    // the names end in L2, L1, R0, R1.
    for (int x = spanSize; x >= 1; --x)
        names << QStringLiteral("L%1").arg(x);
    for (int x = 0; x < spanSize; ++x)
        names << QStringLiteral("R%1").arg(x);
    return names;
}

int KwicLines::token_column(const QString &name, int spanSize)
{
    if (name.size() < 2 || (name.at(0) != QLatin1Char('L') && name.at(0) != QLatin1Char('R')))
        return -1;
    bool ok = false;
    const int x = name.mid(1).toInt(&ok);
    // Converting the number back rejects other spellings of it, so "L01" is no column although it
    // parses as 1.
    if (!ok || name.mid(1) != QString::number(x))
        return -1;
    // With a span of 10, L10 is 0, L1 is 9, R0 is 10 and R9 is 19; L0 and R10 give -1.
    if (name.at(0) == QLatin1Char('L'))
        return x >= 1 && x <= spanSize ? spanSize - x : -1;
    return x >= 0 && x < spanSize ? spanSize + x : -1;
}

QVariant KwicLines::value(int row, const QString &column) const
{
    if (row < 0 || row >= hit_count())
        return {};
    const KwicLine &line = lines[size_t(row)];
    if (column == QLatin1String("kwic_id"))
        return line.kwic_id;
    if (column == QLatin1String("doc_id"))
        return line.doc_id;
    if (column == QLatin1String("doc_token_id"))
        return line.doc_token_id;
    if (column == QLatin1String("doc_file_name"))
        return file_names.at(line.file);
    if (column == QLatin1String("token_count"))
        return line.token_count;
    if (column == QLatin1String("hit_size"))
        return line.hit_size;
    // An empty score is a null of integer type, which a caller can tell from the invalid value
    // given for an unknown column.
    for (int k = 0; k < 3; ++k) {
        if (column == QStringLiteral("S%1").arg(k + 1))
            return line.scores[size_t(k)] ? QVariant(line.scores[size_t(k)]) : QVariant(QMetaType(QMetaType::LongLong));
    }
    const int token = token_column(column, m_span);
    if (token < 0)
        return {};
    return cell_text(row, token);
}

QString KwicLines::cell_text(int row, int tokenColumn) const { return QString::fromUtf8(cell(row, tokenColumn)); }

// The bytes are joined before decoding, so the text is converted once and a character split
// between two cells still comes out whole.
QString KwicLines::joinCells(int row, int from, int to) const
{
    QByteArray bytes;
    for (int i = from; i < to; ++i)
        bytes += cell(row, i);
    return QString::fromUtf8(bytes);
}

QString KwicLines::left_text(int row) const { return joinCells(row, 0, m_span); }

QString KwicLines::hit_text(int row) const
{
    // A hit longer than the span has only its first S tokens in the columns. With a span of 10 and
    // a hit_size of 12, this is all of R0 to R9 and right_text is empty.
    const int hit = std::clamp(lines[size_t(row)].hit_size, 0, m_span);
    return joinCells(row, m_span, m_span + hit);
}

QString KwicLines::right_text(int row) const
{
    // Must be clamped as in hit_text, so that the two texts meet without a gap or an overlap.
    const int hit = std::clamp(lines[size_t(row)].hit_size, 0, m_span);
    return joinCells(row, m_span + hit, 2 * m_span);
}

// Files are keyed by document, not by name: two documents with the same name get an entry each,
// and a different name for a known document is ignored. The two name lists grow together, so one
// index serves both.
int KwicLines::intern_file(qint64 docId, const QString &name)
{
    const auto it = m_fileIndex.constFind(docId);
    if (it != m_fileIndex.constEnd())
        return it.value();
    const int index = int(file_names.size());
    file_names << name;
    file_names_utf8.push_back(name.toUtf8());
    m_fileIndex.insert(docId, index);
    return index;
}

quint32 KwicLines::adopt_cells(KwicLines &&part)
{
    // The limit is tested before any block moves, so a throw leaves both stores as they were.
    const auto first = quint32(m_cellBlocks.size());
    if (first + part.m_cellBlocks.size() > size_t(std::numeric_limits<quint16>::max()) + 1)
        throw std::length_error("too many blocks of KWIC cells");
    // A block's rows stay where they are when the vector holding the block moves it.
    for (CellBlock &block : part.m_cellBlocks)
        m_cellBlocks.push_back(std::move(block));
    part.m_cellBlocks.clear();
    m_inRun = false; // the last block is another
    return first;
}

void KwicLines::append(KwicLines &&part)
{
    // Maps the part's file indexes to this object's. A document known to both keeps the index it
    // has here.
    std::vector<int> files(size_t(part.file_names.size()));
    for (auto it = part.m_fileIndex.constBegin(); it != part.m_fileIndex.constEnd(); ++it)
        files[size_t(it.value())] = intern_file(it.key(), part.file_names.at(it.value()));
    std::vector<KwicLine> added = std::move(part.lines);
    const quint32 first = adopt_cells(std::move(part));
    for (KwicLine &line : added) {
        // If this store held 3 blocks, the part's block 0 is now block 3. Row offsets count within
        // a block and stay the same.
        line.cells_block = quint16(line.cells_block + first);
        line.file = files[size_t(line.file)];
    }
    reserve_large(lines, lines.size() + added.size());
    lines.insert(lines.end(), added.begin(), added.end());
}
