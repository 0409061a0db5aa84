// Loads the rank tables of the chat models' byte-pair encodings and cuts texts into their tokens.
#include "chat/byte_pair_encoding.h"

#include <QFile>
#include <algorithm>
#include <climits>
#include <mutex>
#include <queue>

// The rank tables are built into the library as Qt resources; a static library needs their initialiser called.
static void initChatTokenizerResources() { Q_INIT_RESOURCE(chat_tokenizers); }

namespace {

constexpr int kNoRank = INT_MAX;

// The pieces the chat service's encodings cut a text into before merging.
const char *const kCl100kPattern =
    R"((?i:'s|'t|'re|'ve|'m|'ll|'d)|[^\r\n\p{L}\p{N}]?\p{L}+|\p{N}{1,3}| ?[^\s\p{L}\p{N}]+[\r\n]*|\s*[\r\n]+|\s+(?!\S)|\s+)";
const char *const kO200kPattern =
    R"([^\r\n\p{L}\p{N}]?[\p{Lu}\p{Lt}\p{Lm}\p{Lo}\p{M}]*[\p{Ll}\p{Lm}\p{Lo}\p{M}]+(?i:'s|'t|'re|'ve|'m|'ll|'d)?)"
    R"(|[^\r\n\p{L}\p{N}]?[\p{Lu}\p{Lt}\p{Lm}\p{Lo}\p{M}]+[\p{Ll}\p{Lm}\p{Lo}\p{M}]*(?i:'s|'t|'re|'ve|'m|'ll|'d)?)"
    R"(|\p{N}{1,3}| ?[^\s\p{L}\p{N}]+[\r\n/]*|\s*[\r\n]+|\s+(?!\S)|\s+)";

std::unique_ptr<BytePairEncoding> load(const QString &name, const char *pattern)
{
    initChatTokenizerResources();
    QFile file(QStringLiteral(":/chat/%1.ranks").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return std::make_unique<BytePairEncoding>(name, QString::fromLatin1(pattern), file.readAll());
}

} // namespace

const BytePairEncoding *BytePairEncoding::named(const QString &name)
{
    static std::once_flag cl100kOnce, o200kOnce;
    static std::unique_ptr<BytePairEncoding> cl100k, o200k;
    if (name == QLatin1String("cl100k_base")) {
        std::call_once(cl100kOnce, [] { cl100k = load(QStringLiteral("cl100k_base"), kCl100kPattern); });
        return cl100k.get();
    }
    if (name == QLatin1String("o200k_base")) {
        std::call_once(o200kOnce, [] { o200k = load(QStringLiteral("o200k_base"), kO200kPattern); });
        return o200k.get();
    }
    return nullptr;
}

BytePairEncoding::BytePairEncoding(const QString &name, const QString &pattern, const QByteArray &rankTable)
    : m_name(name), m_split(pattern, QRegularExpression::UseUnicodePropertiesOption)
{
    m_split.optimize();
    // Each line: the first token, the rank of the first token, then the tokens of consecutive ranks, in base64.
    for (const QByteArray &line : rankTable.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 2)
            continue;
        int next = fields[1].toInt();
        for (qsizetype i = 2; i < fields.size(); ++i) {
            const QByteArray bytes = QByteArray::fromBase64(fields[i]);
            m_ranks.emplace(std::string(bytes.constData(), size_t(bytes.size())), next++);
        }
    }
}

int BytePairEncoding::rank(std::string_view bytes) const
{
    const auto it = m_ranks.find(bytes);
    return it == m_ranks.end() ? kNoRank : it->second;
}

template<typename F>
void BytePairEncoding::forEachPiece(const QString &text, F &&piece) const
{
    // Lone surrogates are no text the pattern can read; the UTF-8 round trip writes them as U+FFFD.
    const QString clean = QString::fromUtf8(text.toUtf8());
    QRegularExpressionMatchIterator it = m_split.globalMatch(clean);
    while (it.hasNext()) {
        const QByteArray bytes = it.next().capturedView().toUtf8();
        piece(std::string_view(bytes.constData(), size_t(bytes.size())));
    }
}

void BytePairEncoding::encodePiece(std::string_view piece, std::vector<int> &out) const
{
    if (const int whole = rank(piece); whole != kNoRank) {
        out.push_back(whole);
        return;
    }
    // The parts are identified by their first byte; next[i] is the first byte of the part after part i (n at the
    // end). The pair at i is part i with the part after it; its rank is that of their bytes together.
    const size_t n = piece.size();
    std::vector<size_t> next(n), prev(n);
    std::vector<bool> alive(n, true);
    for (size_t i = 0; i < n; ++i) {
        next[i] = i + 1;
        prev[i] = i == 0 ? n : i - 1;
    }
    auto pairRank = [&](size_t i) {
        if (i >= n || next[i] >= n)
            return kNoRank;
        const size_t end = next[next[i]];
        return rank(piece.substr(i, end - i));
    };
    // The lowest rank first, the leftmost among equal ranks. An entry is stale when its pair has changed since:
    // the same rank means the same bytes at the same start, so a pair whose rank still matches is the same pair.
    using Entry = std::pair<int, size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> heap;
    for (size_t i = 0; i + 1 < n; ++i)
        if (const int r = pairRank(i); r != kNoRank)
            heap.emplace(r, i);
    while (!heap.empty()) {
        const auto [r, i] = heap.top();
        heap.pop();
        if (!alive[i] || pairRank(i) != r)
            continue;
        const size_t j = next[i];
        alive[j] = false;
        next[i] = next[j];
        if (next[j] < n)
            prev[next[j]] = i;
        if (const int merged = pairRank(i); merged != kNoRank)
            heap.emplace(merged, i);
        if (prev[i] < n)
            if (const int before = pairRank(prev[i]); before != kNoRank)
                heap.emplace(before, prev[i]);
    }
    for (size_t i = 0; i < n; i = next[i])
        out.push_back(rank(piece.substr(i, next[i] - i)));
}

std::vector<int> BytePairEncoding::encode(const QString &text) const
{
    std::vector<int> out;
    forEachPiece(text, [&](std::string_view piece) { encodePiece(piece, out); });
    return out;
}

qsizetype BytePairEncoding::count(const QString &text) const
{
    qsizetype total = 0;
    std::vector<int> tokens;
    forEachPiece(text, [&](std::string_view piece) {
        tokens.clear();
        encodePiece(piece, tokens);
        total += qsizetype(tokens.size());
    });
    return total;
}
