// Reads a delimited list file (comma, tab, semicolon or bar separated) record by record, with its dialect detected.
//
// The fields are cut by libcsv (Debian's libcsv-dev): it parses quoted fields with doubled inner quotes, delimiters
// and line breaks inside quotes, and keeps its state from one block of input to the next, so a file of any size
// streams through it with bounded memory.
#include "creator/list_file.h"

#include "text/encodings.h"

#include <QFileInfo>
#include <algorithm>
#include <csv.h>
#include <map>

namespace {

constexpr qint64 kBlockSize = qint64(1) << 20;
// No field of a list is this long: a longer one is a quote left open, and reading it whole would hold the rest of
// the file in memory.
constexpr size_t kMaxFieldBytes = size_t(1) << 20;
// Nor has a record this many fields (a list or description has a few, the header at most a few hundred).
constexpr size_t kMaxFields = 10000;
constexpr qsizetype kSampleChars = 1024;
// The quote byte of a dialect without quoting: it never occurs in UTF-8 text.
constexpr unsigned char kNoQuote = 0xFF;

// Blanks around an unquoted field are dropped; a tab is a blank only where it is not the delimiter.
int isBlank(unsigned char c) { return c == ' ' || c == '\t'; }

// Length of the longest prefix of [data, data + size) that is valid UTF-8 (complete characters only).
size_t validUtf8Prefix(const unsigned char *data, size_t size)
{
    size_t i = 0;
    while (i < size) {
        const unsigned char c = data[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t n;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F; // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else {
            return i;
        }
        if (i + n >= size)
            return i;
        if (data[i + 1] < lo || data[i + 1] > hi)
            return i;
        for (size_t k = 2; k <= n; ++k) {
            if ((data[i + k] & 0xC0) != 0x80)
                return i;
        }
        i += n + 1;
    }
    return i;
}

// The bytes of a block end that may begin a character whose rest is in the next block.
size_t incompleteTail(const std::string &bytes)
{
    const size_t size = bytes.size();
    for (size_t back = 1; back <= 3 && back <= size; ++back) {
        const unsigned char c = static_cast<unsigned char>(bytes[size - back]);
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: look further back
        const size_t needed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return needed > back ? back : 0;
    }
    return 0;
}

struct FieldCounter {
    int fields = 0;
    bool nonEmpty = false;
    std::vector<int> counts; // fields per record that holds any text
};

void countField(void *, size_t size, void *self)
{
    auto *c = static_cast<FieldCounter *>(self);
    ++c->fields;
    c->nonEmpty = c->nonEmpty || size > 0;
}

void countRecord(int, void *self)
{
    auto *c = static_cast<FieldCounter *>(self);
    if (c->nonEmpty)
        c->counts.push_back(c->fields);
    c->fields = 0;
    c->nonEmpty = false;
}

// The field counts of the sample's records under a delimiter (nothing when the sample does not parse).
std::vector<int> fieldCounts(const QByteArray &sample, char delimiter, bool quoting)
{
    csv_parser p;
    if (csv_init(&p, CSV_STRICT | CSV_STRICT_FINI) != 0)
        return {};
    csv_set_delim(&p, static_cast<unsigned char>(delimiter));
    csv_set_quote(&p, quoting ? CSV_QUOTE : kNoQuote);
    csv_set_space_func(&p, isBlank);
    FieldCounter counter;
    const bool parsed = csv_parse(&p, sample.constData(), size_t(sample.size()), countField, countRecord, &counter)
                        == size_t(sample.size());
    const bool finished = parsed && csv_fini(&p, countField, countRecord, &counter) == 0;
    csv_free(&p);
    return finished ? counter.counts : std::vector<int>();
}

// A field of a tab-separated line that is enclosed in double quotes ("x", at least two characters).
bool showsQuotedField(QStringView lines)
{
    for (QStringView line : lines.split(u'\n')) {
        for (QStringView field : line.split(u'\t')) {
            const QStringView f = field.trimmed();
            if (f.size() >= 2 && f.startsWith(u'"') && f.endsWith(u'"'))
                return true;
        }
    }
    return false;
}

} // namespace

QString ListDialect::describe() const
{
    QString name;
    switch (delimiter) {
    case '\t': name = QStringLiteral("tab-separated"); break;
    case ';': name = QStringLiteral("semicolon-separated"); break;
    case '|': name = QStringLiteral("bar-separated"); break;
    default: name = QStringLiteral("comma-separated"); break;
    }
    return quoting ? name + QStringLiteral(", fields may be in double quotes") : name;
}

ListDialect detect_list_dialect(QStringView sample, const QString &path)
{
    QString text = sample.left(kSampleChars).toString();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // Only complete lines count, unless the sample is all of the file's first line.
    if (sample.size() > kSampleChars) {
        const qsizetype lastBreak = text.lastIndexOf(u'\n');
        if (lastBreak > 0)
            text.truncate(lastBreak + 1);
    }
    const QByteArray bytes = text.toUtf8();
    const bool csv = QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
    const std::vector<char> order =
        csv ? std::vector<char>{',', '\t', ';', '|'} : std::vector<char>{'\t', ',', ';', '|'};

    ListDialect best{order.front(), order.front() != '\t' || showsQuotedField(text)};
    double bestShare = -1;
    for (const char delimiter : order) {
        const bool quoting = delimiter != '\t' || showsQuotedField(text);
        const std::vector<int> counts = fieldCounts(bytes, delimiter, quoting);
        if (counts.empty())
            continue;
        // The most frequent number of fields, and the share of records that have it.
        std::map<int, int> tally;
        for (int n : counts)
            ++tally[n];
        const auto modal = std::max_element(tally.begin(), tally.end(),
                                            [](const auto &a, const auto &b) { return a.second < b.second; });
        if (modal->first < 2)
            continue;
        const double share = double(modal->second) / double(counts.size());
        if (share > bestShare) {
            bestShare = share;
            best = {delimiter, quoting};
        }
    }
    return best;
}

Result<std::unique_ptr<ListFileReader>> ListFileReader::open(const QString &path, bool strictDecoding)
{
    std::unique_ptr<ListFileReader> reader(new ListFileReader);
    reader->m_path = path;
    reader->m_strict = strictDecoding;
    reader->m_file.setFileName(path);
    if (!QFileInfo(path).isFile())
        return Error{ErrorCode::FileRead, QStringLiteral("No such file: %1").arg(path)};
    if (!reader->m_file.open(QIODevice::ReadOnly))
        return Error{ErrorCode::FileRead, reader->m_file.errorString()};
    reader->m_size = reader->m_file.size();

    // The sample: the first characters, undecodable bytes left out (they are reported when read).
    const QByteArray head = reader->m_file.peek(4 * kSampleChars);
    Result<QString> sample = decodeText(head, QStringLiteral("utf_8_sig"), DecodeErrors::Ignore);
    reader->m_dialect = detect_list_dialect(sample ? sample.value() : QString(), path);

    reader->m_parser = std::make_unique<csv_parser>();
    if (csv_init(reader->m_parser.get(), CSV_STRICT | CSV_STRICT_FINI) != 0) {
        reader->m_parser.reset();
        return Error{ErrorCode::Failed, QStringLiteral("out of memory")};
    }
    csv_set_delim(reader->m_parser.get(), static_cast<unsigned char>(reader->m_dialect.delimiter));
    csv_set_quote(reader->m_parser.get(), reader->m_dialect.quoting ? CSV_QUOTE : kNoQuote);
    csv_set_space_func(reader->m_parser.get(), isBlank);
    return reader;
}

ListFileReader::~ListFileReader()
{
    if (m_parser)
        csv_free(m_parser.get());
}

double ListFileReader::fraction() const { return m_size > 0 ? double(m_read) / double(m_size) : 1.0; }

void ListFileReader::onField(void *data, size_t size, void *self)
{
    auto *r = static_cast<ListFileReader *>(self);
    if (r->m_fields.size() < kMaxFields)
        r->m_fields.emplace_back(static_cast<const char *>(data), size);
    else
        r->m_tooManyFields = true;
}

void ListFileReader::onRecord(int, void *self)
{
    auto *r = static_cast<ListFileReader *>(self);
    const bool hasText =
        std::any_of(r->m_fields.cbegin(), r->m_fields.cend(), [](const std::string &f) { return !f.empty(); });
    if (hasText)
        r->m_ready.push_back({std::move(r->m_fields), r->m_recordLine});
    r->m_fields.clear();
    r->m_recordOpen = false;
}

void ListFileReader::feed(const char *data, size_t size)
{
    // One line at a time, so that each record learns the line it starts on.
    size_t pos = 0;
    while (pos < size && m_error.isEmpty()) {
        size_t end = pos;
        while (end < size && data[end] != '\n' && data[end] != '\r')
            ++end;
        const bool lfAfterCr = end < size && data[end] == '\n' && (end > pos ? false : m_lastWasCr);
        if (end < size)
            ++end; // the line break belongs to its line
        const char *line = data + pos;
        size_t length = end - pos;

        std::string cleaned;
        const auto *bytes = reinterpret_cast<const unsigned char *>(line);
        size_t valid = validUtf8Prefix(bytes, length);
        if (valid < length) {
            if (m_strict) {
                m_error = QStringLiteral("line %1: the text is not UTF-8 (it holds the byte 0x%2).")
                              .arg(m_line)
                              .arg(bytes[valid], 2, 16, QLatin1Char('0'));
                return;
            }
            // Undecodable bytes are dropped one by one.
            size_t at = 0;
            while (true) {
                cleaned.append(line + at, valid);
                at += valid;
                if (at >= length)
                    break;
                ++at;
                valid = validUtf8Prefix(bytes + at, length - at);
            }
            line = cleaned.data();
            length = cleaned.size();
        }
        // A record begins on the first line with text after the last record ended.
        if (!m_recordOpen && std::any_of(line, line + length, [](char c) {
                return c != ' ' && c != '\t' && c != '\r' && c != '\n';
            })) {
            m_recordOpen = true;
            m_recordLine = m_line;
        }
        if (length > 0 && csv_parse(m_parser.get(), line, length, onField, onRecord, this) != length) {
            m_error = QStringLiteral(
                          "line %1: a double quote is out of place: a field that holds double quotes "
                          "must be enclosed in them, each inner one doubled.")
                          .arg(m_line);
            return;
        }
        if (m_tooManyFields) {
            m_error = QStringLiteral("line %1 has more than %2 fields.").arg(m_recordLine).arg(kMaxFields);
            return;
        }
        if (m_parser->entry_pos > kMaxFieldBytes) {
            m_error = QStringLiteral("line %1: a field is longer than 1 MiB (is a double quote left open?).")
                          .arg(m_recordLine);
            return;
        }
        // Line count: LF, CR LF and CR each end one line.
        const char last = end > pos ? data[end - 1] : '\0';
        if (last == '\r') {
            ++m_line;
            m_lastWasCr = true;
        } else if (last == '\n') {
            if (!lfAfterCr)
                ++m_line;
            m_lastWasCr = false;
        } else if (end > pos) {
            m_lastWasCr = false;
        }
        pos = end;
    }
}

void ListFileReader::finishParse()
{
    m_ended = true;
    if (csv_fini(m_parser.get(), onField, onRecord, this) != 0)
        m_error = QStringLiteral("line %1: a field's opening double quote is never closed.").arg(m_recordLine);
}

bool ListFileReader::readBlock()
{
    if (m_ended || !m_error.isEmpty() || (m_readLimit > 0 && m_read >= m_readLimit))
        return false;
    const QByteArray block = m_file.read(kBlockSize);
    if (block.isEmpty() && m_file.error() != QFileDevice::NoError) {
        m_error = m_file.errorString();
        return false;
    }
    m_read += block.size();
    std::string bytes = std::move(m_carry);
    m_carry.clear();
    bytes.append(block.constData(), size_t(block.size()));
    if (m_atStart && bytes.size() < 3 && !block.isEmpty()) {
        m_carry = std::move(bytes); // too short to tell a byte-order mark yet
        return true;
    }
    if (m_atStart) {
        m_atStart = false;
        if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
            bytes.erase(0, 3);
    }
    const bool atEnd = block.isEmpty() || m_file.atEnd();
    if (!atEnd) {
        if (const size_t tail = incompleteTail(bytes); tail > 0) {
            m_carry = bytes.substr(bytes.size() - tail);
            bytes.erase(bytes.size() - tail);
        }
    }
    feed(bytes.data(), bytes.size());
    if (atEnd && m_error.isEmpty())
        finishParse();
    return m_error.isEmpty();
}

bool ListFileReader::next(ListRecord &record)
{
    while (m_ready.empty()) {
        if (!readBlock() && m_ready.empty())
            return false;
        if (m_ended && m_ready.empty())
            return false;
    }
    record = std::move(m_ready.front());
    m_ready.pop_front();
    return true;
}
