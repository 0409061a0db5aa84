// Implements the KWIC sort list, the frequency scores and the in-memory display order.
#include "engines/kwic/kwic_sort.h"

#include <algorithm>
#include <cstring>
#include <numeric>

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

// BINARY order of LOWER(a) and LOWER(b): SQLite's built-in LOWER() folds ASCII letters only.
int compareLowerBytes(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const auto *pa = reinterpret_cast<const unsigned char *>(a.data());
    const auto *pb = reinterpret_cast<const unsigned char *>(b.data());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char ca = asciiLower(pa[i]);
        const unsigned char cb = asciiLower(pb[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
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

// Compares one level's values of two lines.
class LevelCompare {
public:
    LevelCompare(const KwicLines &lines, const KwicSortLevel &level, bool caseSensitive)
        : m_lines(lines), m_level(level), m_case(caseSensitive)
    {
        if (level.kind == KwicSortLevel::Kind::Integer) {
            m_integers.reserve(lines.lines.size());
            for (const KwicLine &line : lines.lines)
                m_integers.push_back(integerField(line, level.column));
        }
    }

    int operator()(size_t a, size_t b) const
    {
        switch (m_level.kind) {
        case KwicSortLevel::Kind::Integer:
            return m_integers[a] < m_integers[b] ? -1 : (m_integers[a] > m_integers[b] ? 1 : 0);
        case KwicSortLevel::Kind::FileName:
            return compareBytes(m_lines.file_names_utf8[size_t(m_lines.lines[a].file)],
                                m_lines.file_names_utf8[size_t(m_lines.lines[b].file)]);
        case KwicSortLevel::Kind::Token: {
            const int columns = m_lines.token_columns();
            const QByteArrayView va = m_lines.lines[a].cell(m_level.token, columns);
            const QByteArrayView vb = m_lines.lines[b].cell(m_level.token, columns);
            return m_case ? compareBytes(va, vb) : compareLowerBytes(va, vb);
        }
        }
        return 0;
    }

private:
    const KwicLines &m_lines;
    KwicSortLevel m_level;
    bool m_case;
    std::vector<qint64> m_integers;
};

void applyOrder(KwicLines &lines, const std::vector<size_t> &order)
{
    std::vector<KwicLine> sorted;
    sorted.reserve(order.size());
    for (size_t i : order)
        sorted.push_back(std::move(lines.lines[i]));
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

std::vector<LevelCompare> levelCompares(const KwicLines &lines, const KwicSortPlan &plan)
{
    std::vector<LevelCompare> compares;
    for (const KwicSortLevel &level : plan.levels)
        compares.emplace_back(lines, level, plan.case_sensitive);
    return compares;
}

std::vector<size_t> identityOrder(const KwicLines &lines)
{
    std::vector<size_t> order(lines.lines.size());
    std::iota(order.begin(), order.end(), size_t(0));
    return order;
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
    const std::vector<LevelCompare> compares = levelCompares(lines, plan);
    std::vector<size_t> order = identityOrder(lines);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        for (const LevelCompare &compare : compares) {
            if (const int c = compare(a, b))
                return c < 0;
        }
        return false;
    });
    // For level j, lines sharing the values of levels 0..j form one run of the order.
    for (size_t j = 0; j < compares.size(); ++j) {
        const size_t scoreSlot = size_t(plan.levels[j].level - 1);
        size_t runStart = 0;
        for (size_t i = 1; i <= order.size(); ++i) {
            bool sameRun = i < order.size();
            for (size_t m = 0; sameRun && m <= j; ++m)
                sameRun = compares[m](order[runStart], order[i]) == 0;
            if (sameRun)
                continue;
            const qint64 count = qint64(i - runStart);
            for (size_t r = runStart; r < i; ++r)
                lines.lines[order[r]].scores[scoreSlot] = count;
            runStart = i;
        }
    }
}

void sort_kwic_lines(KwicLines &lines, const KwicSortPlan &plan)
{
    sortByKwicId(lines);
    if (plan.no_sort || plan.levels.empty())
        return;
    const std::vector<LevelCompare> compares = levelCompares(lines, plan);
    std::vector<size_t> order = identityOrder(lines);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        for (size_t j = 0; j < compares.size(); ++j) {
            if (plan.by_freq) {
                const size_t slot = size_t(plan.levels[j].level - 1);
                const qint64 sa = lines.lines[a].scores[slot];
                const qint64 sb = lines.lines[b].scores[slot];
                if (sa != sb)
                    return sa > sb;
            }
            if (const int c = compares[j](a, b))
                return c < 0;
        }
        return false;
    });
    applyOrder(lines, order);
}
