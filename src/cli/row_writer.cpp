// Implements the row writer and the TSV escaping rule.
#include "row_writer.h"

#include "cli_command.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <array>
#include <bit>
#include <charconv>
#include <cstdio>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace cli {

namespace {

// Stands for the rows inside the document until they are written.
const QString kRowsPlaceholder = QStringLiteral("<rows>");
// The indentation of a row object in the document.
const QString kRowIndent = QStringLiteral("        ");

// The indented form uses four spaces a level and ends with a line feed. A row object lies two
// levels deep, in the document and then in the array, which makes the eight spaces of kRowIndent.
QString indentedJson(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

} // namespace

// For TSV the header line is only put in the buffer, and goes out with the first flush. For JSON
// the text around the rows is prepared here, so that rows can later be written without building
// the whole document.
RowWriter::RowWriter(OutputFormat format, QStringList columns, const QString &rowsKey, const QJsonObject &head)
    : m_format(format), m_columns(std::move(columns))
{
    if (m_format == OutputFormat::Tsv) {
        for (const QString &column : m_columns) {
            m_tsv.field();
            m_tsv.append(QByteArrayView(column.toUtf8()));
        }
        m_tsv.endRow();
        return;
    }
    // The document with one placeholder row, cut around it: the rows go in between.
    QJsonObject withPlaceholder = head;
    withPlaceholder.insert(rowsKey, QJsonArray{kRowsPlaceholder});
    const QString document = indentedJson(withPlaceholder);
    // The key is found first and the placeholder searched for from there, so the same text in a
    // member that comes before the rows is not taken for it.
    const qsizetype rows = document.indexOf(QStringLiteral("\"%1\": [").arg(rowsKey));
    const qsizetype at = document.indexOf(QLatin1Char('"') + kRowsPlaceholder + QLatin1Char('"'), rows);
    m_jsonStart = document.left(at);
    // Skips the placeholder and its two quotation marks: 6 + 2 = 8 characters from the opening
    // quote at `at`.
    m_jsonEnd = document.mid(at + kRowsPlaceholder.size() + 2);
    QJsonObject empty = head;
    empty.insert(rowsKey, QJsonArray());
    // An empty array is laid out differently from one with rows, so it gets a document of its own
    // instead of the two halves joined.
    m_jsonEmpty = indentedJson(empty);
}

void RowWriter::writeRows(size_t count, const std::function<QVariant(size_t, const QString &)> &value,
                          const QStringList &measures, int precision)
{
    QList<Cell> cells;
    for (size_t row = 0; row < count; ++row) {
        cells.clear();
        for (const QString &column : m_columns) {
            // An invalid value in a measure column becomes NaN, which Cell::measure turns into
            // null in JSON. In other columns the value is passed on as it is.
            const QVariant v = value(row, column);
            if (measures.contains(column))
                cells << Cell::measure(v.isValid() ? v.toDouble() : std::numeric_limits<double>::quiet_NaN(),
                                       precision);
            else
                cells << Cell(v);
        }
        write(cells);
    }
}

namespace {

// The bytes that are escaped: tab, CR, LF, backslash and NUL.
constexpr auto kEscaped = [] {
    std::array<bool, 256> escaped{};
    // The table is indexed by unsigned char, because a plain char may be negative for bytes from
    // 0x80 up.
    for (const unsigned char c : {'\t', '\r', '\n', '\\', '\0'})
        escaped[c] = true;
    return escaped;
}();

// Where the run of bytes from p on that needs no escaping ends (at `end` at most). Sixteen bytes at a time where
// the processor compares them at once.
const char *plainRunEnd(const char *p, const char *end)
{
#ifdef __SSE2__
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i nul = _mm_setzero_si128();
    // Each step compares 16 bytes with the five escaped ones, and the mask gets one bit per byte,
    // the lowest for the first. With "ab", a tab and 13 letters the mask is 4, it has two trailing
    // zeros, and the result is p + 2. The loop stops with fewer than 16 bytes left, so it never
    // reads past `end`.
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i found = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, cr)),
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, backslash)), _mm_cmpeq_epi8(v, nul)));
        if (const int mask = _mm_movemask_epi8(found))
            return p + std::countr_zero(unsigned(mask));
    }
#endif
    // Handles the last bytes, up to 15 after the loop above, or the whole text where SSE2 is not
    // available.
    while (p < end && !kEscaped[static_cast<unsigned char>(*p)])
        ++p;
    return p;
}

} // namespace

// Copies plain runs whole and replaces the byte that ended each. For "a", a tab and "b" it appends
// "a", then a backslash and "t", then "b". Bytes of multi-byte UTF-8 characters are all 0x80 or
// higher, so none is mistaken for an escaped one.
void TsvRows::append(QByteArrayView utf8)
{
    const char *p = utf8.data();
    const char *end = p + utf8.size();
    while (p < end) {
        const char *plain = p;
        p = plainRunEnd(p, end);
        m_bytes.append(plain, size_t(p - plain));
        if (p == end)
            break;
        switch (*p++) {
        case '\t': m_bytes += "\\t"; break;
        case '\r': m_bytes += "\\r"; break;
        case '\n': m_bytes += "\\n"; break;
        case '\\': m_bytes += "\\\\"; break;
        // Only NUL gets here: plainRunEnd() stops before `end` at the five escaped bytes alone,
        // and the other four have their cases.
        default: m_bytes += "\\0"; break;
        }
    }
}

void TsvRows::append(qint64 number)
{
    // The longest value, -9223372036854775808, takes 20 characters. Digits and a minus sign need
    // no escaping, so they go straight into the buffer.
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    m_bytes.append(digits, size_t(written.ptr - digits));
}

void RowWriter::flushBytes(size_t above)
{
    // With 0 anything waiting is written; with kFlushAbove a buffer of exactly that size still
    // waits for more.
    if (m_tsv.m_bytes.size() <= above)
        return;
    std::fwrite(m_tsv.m_bytes.data(), 1, m_tsv.m_bytes.size(), stdout);
    std::fflush(stdout);
    m_tsv.m_bytes.clear(); // keeps the buffer for the next piece
}

void RowWriter::write(TsvRows &rows)
{
    // The header and any rows given as cells may still be waiting in m_tsv, and must be written
    // before these rows to keep the order.
    flushBytes(0);
    std::fwrite(rows.m_bytes.data(), 1, rows.m_bytes.size(), stdout);
    std::fflush(stdout);
    rows.clear();
}

void RowWriter::write(const QList<Cell> &row)
{
    if (m_format == OutputFormat::Tsv) {
        for (const Cell &cell : row) {
            m_tsv.field();
            m_tsv.append(QByteArrayView(cell.text.toUtf8()));
        }
        m_tsv.endRow();
        flushBytes(kFlushAbove);
        return;
    }
    QJsonObject object;
    // Stops at the shorter of the two lists, so a cell without a column name is not written.
    for (qsizetype i = 0; i < row.size() && i < m_columns.size(); ++i)
        object.insert(m_columns[i], row[i].json);
    QString text = indentedJson(object).trimmed();
    // Only layout line feeds are changed, since those inside texts are already escaped by the JSON
    // writer. A member line with four spaces ends up with twelve.
    text.replace(QLatin1Char('\n'), QLatin1Char('\n') + kRowIndent);
    // The separator goes before each row but the first, so no comma is left after the last. The
    // opening part already ends with the first row's indentation.
    if (m_rows == 0)
        m_text += m_jsonStart;
    else
        m_text += QLatin1String(",\n") + kRowIndent;
    m_text += text;
    ++m_rows;
    if (m_text.size() > (1 << 20)) {
        out(m_text);
        m_text.clear();
    }
}

void RowWriter::finish()
{
    if (m_format == OutputFormat::Tsv) {
        flushBytes(0);
        return;
    }
    // Without rows the opening part was never added, so the complete empty document is written;
    // otherwise only the closing part is missing.
    m_text += m_rows == 0 ? m_jsonEmpty : m_jsonEnd;
    out(m_text);
    m_text.clear();
}

} // namespace cli
