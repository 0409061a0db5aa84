// Implements the KWIC sort list, the frequency scores and the in-memory display order.
#include "engines/kwic/kwic_sort.h"

#include "engines/large_memory.h"
#include "engines/result_sort.h"
#include "tokens/lower_case.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <utility>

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

// Gives every distinct byte string an id, in the order first seen. Open addressing over a flat array keeps
// a million lookups to a few cache lines each.
class ByteInterner {
public:
    quint32 intern(QByteArrayView key)
    {
        if ((m_entries.size() + 1) * 2 > m_slots.size())
            grow();
        const size_t hash = qHash(key, 0);
        const size_t mask = m_slots.size() - 1;
        for (size_t s = hash & mask;; s = (s + 1) & mask) {
            const quint32 slot = m_slots[s];
            if (slot == 0) {
                m_entries.push_back({hash, m_bytes.size(), size_t(key.size())});
                m_bytes.append(key.data(), size_t(key.size()));
                m_slots[s] = quint32(m_entries.size());
                return quint32(m_entries.size() - 1);
            }
            const Entry &e = m_entries[slot - 1];
            if (e.hash == hash && this->key(slot - 1) == key)
                return slot - 1;
        }
    }
    QByteArrayView key(quint32 id) const
    {
        const Entry &e = m_entries[id];
        return QByteArrayView(m_bytes.data() + e.offset, qsizetype(e.size));
    }
    size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        size_t hash;
        size_t offset; // into m_bytes
        size_t size;
    };
    void grow()
    {
        m_slots.assign(std::max<size_t>(m_slots.size() * 2, 1024), 0);
        const size_t mask = m_slots.size() - 1;
        for (size_t id = 0; id < m_entries.size(); ++id) {
            size_t s = m_entries[id].hash & mask;
            while (m_slots[s] != 0)
                s = (s + 1) & mask;
            m_slots[s] = quint32(id + 1);
        }
    }
    std::vector<quint32> m_slots; // entry index + 1; 0 is free
    std::vector<Entry> m_entries;
    std::string m_bytes;
};

// The order to read the lines' cells in: by where they lie in memory. The cells are stored as the context is read, in
// corpus order, while the lines stay in the hit statement's order, which for a wildcard is one run per matching word:
// reading line by line would then miss the cache at every line.
struct CellOrder {
    std::vector<quint64> places; // per line, KwicLines::cells_place
    std::vector<quint16> bounds; // per line, KwicLines::cells_bounds
    std::vector<quint32> order;  // the line indexes by place; empty when the lines are in that order already
};

// The rank of every line's value at one level: lines with equal values share a rank, and ranks ascend in
// the level's order (BINARY order; token columns by the bytes of their lower-cased forms with case off). Sorting by
// ranks touches one small array instead of each line's text, which at a million lines is most of the time.
std::vector<quint32> levelRanks(const KwicLines &lines, const KwicSortLevel &level, bool caseSensitive,
                                const CellOrder *visit)
{
    const size_t n = lines.lines.size();
    std::vector<quint32> ranks = large_vector<quint32>(n);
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
        // Distinct values first, then (with case off) their lower-cased forms, each computed once, then the
        // order of those.
        ByteInterner stored;
        if (visit->order.empty()) {
            for (size_t i = 0; i < n; ++i)
                ranks[i] = stored.intern(lines.cells_at(visit->places[i], visit->bounds[i])[level.token]);
        } else {
            for (const quint32 i : visit->order)
                ranks[i] = stored.intern(lines.cells_at(visit->places[i], visit->bounds[i])[level.token]);
        }
        ByteInterner lowered;
        ByteInterner &distinct = caseSensitive ? stored : lowered;
        if (!caseSensitive) {
            std::vector<quint32> loweredId(stored.size());
            for (quint32 id = 0; id < stored.size(); ++id)
                loweredId[id] = lowered.intern(lower_case_utf8(stored.key(id)));
            for (quint32 &r : ranks)
                r = loweredId[r];
        }
        std::vector<quint32> order(distinct.size());
        std::iota(order.begin(), order.end(), quint32(0));
        std::sort(order.begin(), order.end(),
                  [&](quint32 a, quint32 b) { return compareBytes(distinct.key(a), distinct.key(b)) < 0; });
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

CellOrder cellOrder(const KwicLines &lines)
{
    const size_t n = lines.lines.size();
    CellOrder visit;
    visit.places = large_vector<quint64>(n);
    visit.bounds = large_vector<quint16>(n);
    bool inOrder = true;
    for (size_t i = 0; i < n; ++i) {
        visit.places[i] = KwicLines::cells_place(lines.lines[i]);
        visit.bounds[i] = KwicLines::cells_bounds(lines.lines[i]);
        inOrder = inOrder && (i == 0 || visit.places[i - 1] <= visit.places[i]);
    }
    if (!inOrder) {
        // Sorted by their row in the store as if its blocks lay back to back: a key of 32 bits for a store of up
        // to 4 billion rows, which halves what the sort passes go through.
        const std::vector<quint64> starts = lines.cell_block_starts();
        std::vector<quint64> keys = large_vector<quint64>(n);
        for (size_t i = 0; i < n; ++i)
            keys[i] = starts[size_t(visit.places[i] >> 32)] + quint32(visit.places[i]);
        visit.order = radix_order(keys, starts.back() + 1);
    }
    return visit;
}

bool hasTokenLevel(const KwicSortPlan &plan)
{
    return std::any_of(plan.levels.begin(), plan.levels.end(),
                       [](const KwicSortLevel &level) { return level.kind == KwicSortLevel::Kind::Token; });
}

// Puts the line indexes of `input` (0 .. keys.size() − 1 without one) in order of keys[index], those with equal keys
// in the order they had: a counting sort of keys below `range`, `starts` its scratch.
void countingSort(const std::vector<quint32> &keys, quint64 range, const std::vector<quint32> *input,
                  std::vector<quint32> &output, std::vector<quint32> &starts)
{
    starts.assign(size_t(range) + 1, 0);
    for (const quint32 key : keys)
        ++starts[size_t(key) + 1];
    for (size_t b = 1; b < starts.size(); ++b)
        starts[b] += starts[b - 1];
    if (input) {
        for (const quint32 i : *input)
            output[starts[keys[i]]++] = i;
    } else {
        for (size_t i = 0; i < keys.size(); ++i)
            output[starts[keys[i]]++] = quint32(i);
    }
}

// The groups of lines that share the values of every level added so far, as ids 0 .. count − 1 in the order of
// those values, with each group's size. A level is added by two stable counting passes, by the level's value and
// then by the group so far, which put the lines in order of (group, value); a new group starts wherever that pair
// changes. Its arrays are reused level by level.
class LineGroups {
public:
    explicit LineGroups(size_t lines)
        : m_ids(large_vector<quint32>(lines)), m_byValue(large_vector<quint32>(lines)),
          m_byGroup(large_vector<quint32>(lines))
    {
        reserve_large(m_sizes, lines);
    }

    // Adds a level: every value lies in 0 .. range − 1.
    void add(const std::vector<quint32> &values, quint64 range)
    {
        const size_t n = m_ids.size();
        countingSort(values, range, nullptr, m_byValue, m_starts);
        const std::vector<quint32> *ordered = &m_byValue;
        if (m_sizes.size() > 1) {
            countingSort(m_ids, m_sizes.size(), &m_byValue, m_byGroup, m_starts);
            ordered = &m_byGroup;
        }
        // Along that order the ids are given anew (a line's old id is read before it is replaced).
        m_sizes.clear();
        quint32 previousId = 0;
        quint32 previousValue = 0;
        for (size_t j = 0; j < n; ++j) {
            const quint32 i = (*ordered)[j];
            const quint32 id = m_ids[i];
            const quint32 value = values[i];
            if (j == 0 || id != previousId || value != previousValue)
                m_sizes.push_back(0);
            previousId = id;
            previousValue = value;
            m_ids[i] = quint32(m_sizes.size() - 1);
            ++m_sizes.back();
        }
    }

    // The number of lines in line i's group.
    quint32 size_of(size_t i) const { return m_sizes[m_ids[i]]; }

private:
    std::vector<quint32> m_ids;   // per line, its group
    std::vector<quint32> m_sizes; // per group, its lines; none before the first level (every line in group 0)
    std::vector<quint32> m_byValue, m_byGroup, m_starts;
};

quint64 rangeOf(const std::vector<quint32> &values)
{
    return values.empty() ? 1 : quint64(*std::max_element(values.begin(), values.end())) + 1;
}

// Lines in kwic_id order, which every order below refines. True when they were in that order already.
bool sortByKwicId(KwicLines &lines)
{
    const auto byId = [](const KwicLine &a, const KwicLine &b) { return a.kwic_id < b.kwic_id; };
    if (std::is_sorted(lines.lines.begin(), lines.lines.end(), byId))
        return true;
    std::stable_sort(lines.lines.begin(), lines.lines.end(), byId);
    return false;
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

void calculate_kwic_scores(KwicLines &lines, const KwicSortPlan &plan, KwicLevelRanks *ranksOut)
{
    for (KwicLine &line : lines.lines)
        line.scores = {};
    if (ranksOut)
        ranksOut->clear();
    if (plan.levels.empty() || lines.lines.empty())
        return;
    // After level j a line's score is the size of its group: the lines that share the values of levels 0..j.
    LineGroups groups(lines.lines.size());
    const CellOrder visit = hasTokenLevel(plan) ? cellOrder(lines) : CellOrder();
    // The levels' ranks at once, the later levels' on threads of their own for a large result (should one
    // fail, here after).
    std::vector<std::optional<std::vector<quint32>>> levels(plan.levels.size());
    {
        constexpr size_t kThreadsFrom = 100'000; // lines
        std::vector<std::jthread> ranking;
        if (lines.lines.size() >= kThreadsFrom && std::thread::hardware_concurrency() > 1)
            for (size_t k = 1; k < plan.levels.size(); ++k)
                ranking.emplace_back([&, k]() noexcept {
                    try {
                        levels[k] = levelRanks(lines, plan.levels[k], plan.case_sensitive, &visit);
                    } catch (...) {
                        levels[k].reset();
                    }
                });
        levels[0] = levelRanks(lines, plan.levels[0], plan.case_sensitive, &visit);
    }
    for (size_t k = 0; k < plan.levels.size(); ++k) {
        const KwicSortLevel &level = plan.levels[k];
        std::vector<quint32> ranks =
            levels[k] ? std::move(*levels[k]) : levelRanks(lines, level, plan.case_sensitive, &visit);
        levels[k].reset();
        groups.add(ranks, rangeOf(ranks));
        if (ranksOut)
            ranksOut->push_back(std::move(ranks));
        const size_t scoreSlot = size_t(level.level - 1);
        for (size_t i = 0; i < lines.lines.size(); ++i)
            lines.lines[i].scores[scoreSlot] = groups.size_of(i);
    }
}

std::vector<quint32> kwic_display_order(const KwicLines &lines, const KwicSortPlan &plan, const KwicLevelRanks *known)
{
    const size_t n = lines.lines.size();
    if (known && (known->size() != plan.levels.size() || std::any_of(known->begin(), known->end(), [&](const auto &r) {
                      return r.size() != n;
                  })))
        known = nullptr;
    if (plan.no_sort || plan.levels.empty() || lines.lines.empty()) {
        std::vector<quint32> order(n);
        std::iota(order.begin(), order.end(), quint32(0));
        return order;
    }
    // Stable counting passes from the last key to the first (the levels in reverse, each level's values before its
    // scores) leave the lines in the order of every key, lines equal on all of them in kwic_id order.
    std::vector<quint32> order = large_vector<quint32>(n);
    std::iota(order.begin(), order.end(), quint32(0));
    std::vector<quint32> sorted = large_vector<quint32>(n);
    std::vector<quint32> starts;
    const auto pass = [&](const std::vector<quint32> &keys, quint64 range) {
        countingSort(keys, range, &order, sorted, starts);
        order.swap(sorted);
    };
    std::vector<quint32> values = plan.by_freq ? large_vector<quint32>(n) : std::vector<quint32>(); // the scores' keys
    const CellOrder visit = !known && hasTokenLevel(plan) ? cellOrder(lines) : CellOrder();
    for (size_t k = plan.levels.size(); k-- > 0;) {
        const KwicSortLevel &level = plan.levels[k];
        if (known) {
            pass((*known)[k], rangeOf((*known)[k]));
        } else {
            const std::vector<quint32> ranks = levelRanks(lines, level, plan.case_sensitive, &visit);
            pass(ranks, rangeOf(ranks));
        }
        if (plan.by_freq) {
            // Higher scores first; an empty score (0) after every other.
            const size_t slot = size_t(level.level - 1);
            qint64 top = 0;
            for (const KwicLine &line : lines.lines)
                top = std::max(top, line.scores[slot]);
            for (size_t i = 0; i < n; ++i) {
                const qint64 score = lines.lines[i].scores[slot];
                values[i] = quint32(score > 0 ? top - score : top);
            }
            pass(values, quint64(top) + 1);
        }
    }
    return order;
}

void sort_kwic_lines(KwicLines &lines, const KwicSortPlan &plan, const KwicLevelRanks *known)
{
    // The ranks were counted line by line in kwic_id order.
    const bool inKwicIdOrder = sortByKwicId(lines);
    if (plan.no_sort || plan.levels.empty() || lines.lines.empty())
        return;
    // The lines are gathered in display order into a new array whose memory another thread makes present while
    // the order is worked out. (Moved in place along the order's cycles, each move waited for the one before
    // it: ten million lines took 1.2 s instead of 0.05 s for a million.) The array is read in order, so ordinary
    // pages serve.
    const size_t n = lines.lines.size();
    std::vector<KwicLine> sorted;
    sorted.reserve(n);
    std::jthread populating = populate_pages(sorted.data(), n * sizeof(KwicLine));
    const std::vector<quint32> order = kwic_display_order(lines, plan, inKwicIdOrder ? known : nullptr);
    if (populating.joinable())
        populating.join();
    for (const quint32 i : order)
        sorted.push_back(lines.lines[i]);
    lines.lines = std::move(sorted);
}
