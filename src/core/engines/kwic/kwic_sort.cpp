// Implements the KWIC sort list, the frequency scores and the in-memory display order.
#include "engines/kwic/kwic_sort.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <numeric>
#include <tuple>

namespace {

// SQLite's BINARY collation: memcmp over the shorter length, then the shorter first.
int compareBytes(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    if (n > 0) {
        if (const int c = std::memcmp(a.data(), b.data(), size_t(n)))
            return c;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

inline unsigned char asciiLower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

qint64 integerField(const KwicLine &line, const QString &column)
{
    if (column == QLatin1String("doc_id"))
        return line.doc_id;
    if (column == QLatin1String("doc_token_id"))
        return line.doc_token_id;
    if (column == QLatin1String("token_count"))
        return line.token_count;
    return line.kwic_id;
}

// The rank of every line's value at one level: lines with equal values share a rank, and ranks ascend in
// the level's order (BINARY order; token columns by their ASCII-lower-cased bytes with case off). Sorting by
// ranks touches one small array instead of each line's text, which at a million lines is most of the time.
std::vector<quint32> levelRanks(const KwicLines &lines, const KwicSortLevel &level, bool caseSensitive)
{
    const size_t n = lines.lines.size();
    std::vector<quint32> ranks(n);
    switch (level.kind) {
    case KwicSortLevel::Kind::Integer: {
        std::vector<qint64> values(n);
        for (size_t i = 0; i < n; ++i)
            values[i] = integerField(lines.lines[i], level.column);
        std::vector<qint64> distinct = values;
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        for (size_t i = 0; i < n; ++i)
            ranks[i] = quint32(std::lower_bound(distinct.begin(), distinct.end(), values[i]) - distinct.begin());
        break;
    }
    case KwicSortLevel::Kind::FileName: {
        const std::vector<QByteArray> &names = lines.file_names_utf8;
        std::vector<size_t> order(names.size());
        std::iota(order.begin(), order.end(), size_t(0));
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return compareBytes(names[a], names[b]) < 0; });
        std::vector<quint32> fileRank(names.size());
        quint32 rank = 0;
        for (size_t k = 0; k < order.size(); ++k) {
            if (k > 0 && compareBytes(names[order[k - 1]], names[order[k]]) != 0)
                ++rank;
            fileRank[order[k]] = rank;
        }
        for (size_t i = 0; i < n; ++i)
            ranks[i] = fileRank[size_t(lines.lines[i].file)];
        break;
    }
    case KwicSortLevel::Kind::Token: {
        // Distinct values first (keys point into the lines' buffers, or hold the lower-cased copy), then their order.
        QHash<QByteArray, quint32> ids;
        std::vector<QByteArray> distinct;
        QByteArray lowered;
        for (size_t i = 0; i < n; ++i) {
            const QByteArrayView v = lines.cell(lines.lines[i], level.token);
            QByteArray key;
            if (caseSensitive) {
                key = QByteArray::fromRawData(v.data() ? v.data() : "", v.size());
            } else {
                lowered.resize(v.size());
                for (qsizetype c = 0; c < v.size(); ++c)
                    lowered[c] = char(asciiLower(static_cast<unsigned char>(v[c])));
                key = QByteArray::fromRawData(lowered.constData(), lowered.size());
            }
            auto it = ids.constFind(key);
            if (it == ids.constEnd()) {
                if (!caseSensitive)
                    key = QByteArray(lowered.constData(), lowered.size());
                it = ids.insert(key, quint32(distinct.size()));
                distinct.push_back(key);
            }
            ranks[i] = *it;
        }
        std::vector<quint32> order(distinct.size());
        std::iota(order.begin(), order.end(), quint32(0));
        std::sort(order.begin(), order.end(),
                  [&](quint32 a, quint32 b) { return compareBytes(distinct[a], distinct[b]) < 0; });
        std::vector<quint32> rankOfId(distinct.size());
        for (size_t k = 0; k < order.size(); ++k)
            rankOfId[order[k]] = quint32(k);
        for (quint32 &r : ranks)
            r = rankOfId[r];
        break;
    }
    }
    return ranks;
}

// Sort keys of one line: up to two per level (the negated score when sorting by frequency, then the rank),
// and the line's index last, so that an unstable sort keeps equal lines in their order.
struct LineKey {
    std::array<quint32, 6> keys{};
    quint32 index = 0;
    bool operator<(const LineKey &other) const { return std::tie(keys, index) < std::tie(other.keys, other.index); }
};

void applyOrder(KwicLines &lines, const std::vector<LineKey> &order)
{
    std::vector<KwicLine> sorted;
    sorted.reserve(order.size());
    for (const LineKey &k : order)
        sorted.push_back(std::move(lines.lines[k.index]));
    lines.lines = std::move(sorted);
}

// Lines in kwic_id order, which every order below refines.
void sortByKwicId(KwicLines &lines)
{
    if (!std::is_sorted(lines.lines.begin(), lines.lines.end(),
                        [](const KwicLine &a, const KwicLine &b) { return a.kwic_id < b.kwic_id; }))
        std::stable_sort(lines.lines.begin(), lines.lines.end(),
                         [](const KwicLine &a, const KwicLine &b) { return a.kwic_id < b.kwic_id; });
}

std::vector<std::vector<quint32>> planRanks(const KwicLines &lines, const KwicSortPlan &plan)
{
    std::vector<std::vector<quint32>> ranks;
    for (const KwicSortLevel &level : plan.levels)
        ranks.push_back(levelRanks(lines, level, plan.case_sensitive));
    return ranks;
}

} // namespace

KwicSortPlan KwicSortPlan::make(const QString &sort1, const QString &sort2, const QString &sort3,
                                const QString &sortStyle, const QString &sortOption, bool caseSensitive, int spanSize)
{
    KwicSortPlan plan;
    plan.no_sort = sortOption == QLatin1String("No sort");
    plan.by_freq = sortStyle == QLatin1String("freq");
    plan.case_sensitive = caseSensitive;
    plan.span_size = spanSize;
    const QString columns[3] = {sort1, sort2, sort3};
    for (int k = 0; k < 3; ++k) {
        KwicSortLevel level;
        level.level = k + 1;
        level.column = columns[k];
        if (columns[k] == QLatin1String("doc_file_name")) {
            level.kind = KwicSortLevel::Kind::FileName;
        } else if (columns[k] == QLatin1String("doc_id") || columns[k] == QLatin1String("doc_token_id")
                   || columns[k] == QLatin1String("kwic_id") || columns[k] == QLatin1String("token_count")) {
            level.kind = KwicSortLevel::Kind::Integer;
        } else {
            level.token = KwicLines::token_column(columns[k], spanSize);
            if (level.token < 0)
                continue;
            level.kind = KwicSortLevel::Kind::Token;
        }
        plan.levels.push_back(level);
    }
    return plan;
}

QString KwicSortPlan::sort_values() const
{
    if (no_sort)
        return {};
    QStringList parts;
    for (const KwicSortLevel &level : levels) {
        if (by_freq)
            parts << QStringLiteral("S%1 DESC").arg(level.level);
        if (level.kind == KwicSortLevel::Kind::Token && !case_sensitive)
            parts << QStringLiteral("LOWER(%1) ASC").arg(level.column);
        else
            parts << level.column + QStringLiteral(" ASC");
    }
    return parts.join(QLatin1Char(','));
}

void calculate_kwic_scores(KwicLines &lines, const KwicSortPlan &plan)
{
    for (KwicLine &line : lines.lines)
        line.scores = {};
    if (plan.levels.empty() || lines.lines.empty())
        return;
    const std::vector<std::vector<quint32>> ranks = planRanks(lines, plan);
    std::vector<LineKey> order(lines.lines.size());
    for (size_t i = 0; i < order.size(); ++i) {
        for (size_t j = 0; j < ranks.size(); ++j)
            order[i].keys[j] = ranks[j][i];
        order[i].index = quint32(i);
    }
    std::sort(order.begin(), order.end());
    // For level j, lines sharing the values of levels 0..j form one run of the order.
    for (size_t j = 0; j < ranks.size(); ++j) {
        const size_t scoreSlot = size_t(plan.levels[j].level - 1);
        const auto sameRun = [&](const LineKey &a, const LineKey &b) {
            return std::equal(a.keys.begin(), a.keys.begin() + qsizetype(j + 1), b.keys.begin());
        };
        size_t runStart = 0;
        for (size_t i = 1; i <= order.size(); ++i) {
            if (i < order.size() && sameRun(order[runStart], order[i]))
                continue;
            const qint64 count = qint64(i - runStart);
            for (size_t r = runStart; r < i; ++r)
                lines.lines[order[r].index].scores[scoreSlot] = count;
            runStart = i;
        }
    }
}

void sort_kwic_lines(KwicLines &lines, const KwicSortPlan &plan)
{
    sortByKwicId(lines);
    if (plan.no_sort || plan.levels.empty())
        return;
    const std::vector<std::vector<quint32>> ranks = planRanks(lines, plan);
    std::vector<LineKey> order(lines.lines.size());
    for (size_t i = 0; i < order.size(); ++i) {
        LineKey &key = order[i];
        size_t k = 0;
        for (size_t j = 0; j < ranks.size(); ++j) {
            if (plan.by_freq) {
                // Higher scores first; an empty score (0) after every other.
                const qint64 score = lines.lines[i].scores[size_t(plan.levels[j].level - 1)];
                key.keys[k++] = score > 0 ? quint32(std::numeric_limits<quint32>::max() - quint64(score))
                                          : std::numeric_limits<quint32>::max();
            }
            key.keys[k++] = ranks[j][i];
        }
        key.index = quint32(i);
    }
    std::sort(order.begin(), order.end());
    applyOrder(lines, order);
}
