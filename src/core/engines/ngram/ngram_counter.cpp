// Implements the grouping of n-gram occurrences into statistics rows.
#include "engines/ngram/ngram_counter.h"

#include "engines/ngram/ngram_lexicon.h"

#include <algorithm>
#include <cmath>

// Groups n-gram occurrences by the forms in their fixed slots and turns the groups into result
// rows. Each occurrence passes the restriction, is mapped from type ids to forms and updates its
// group's frequency and range, plus a count for the form in each open slot. takeRows() then
// filters the groups, writes their cells and open-slot statistics and empties the counts, so
// restart() has to come before any further counting. A second, simpler sink collects only the
// distinct n-grams and the number of occurrences.
void NgramRestriction::addQueryString(std::vector<Slot> restricted)
{
    // A string without restricted slots matches every n-gram, and since the strings are
    // alternatives, nothing is filtered out any more.
    if (restricted.empty())
        m_all = true;
    m_strings.push_back(std::move(restricted));
}

bool NgramRestriction::keeps(const qint32 *typeIds) const
{
    if (keepsAll())
        return true;
    // One matching string is enough, but within it every restricted slot must allow its type id;
    // an id that is negative or beyond the slot's table counts as not allowed.
    for (const std::vector<Slot> &restricted : m_strings) {
        const bool matches = std::all_of(restricted.begin(), restricted.end(), [typeIds](const Slot &s) {
            const qint32 id = typeIds[s.slot];
            return id >= 0 && size_t(id) < s.allowed.size() && s.allowed[size_t(id)];
        });
        if (matches)
            return true;
    }
    return false;
}

// Entropy divided by its maximum, the logarithm of the number of counts, so equal counts give 1
// and the base of the logarithm cancels out. Counts 12 and 3 of 15 give 0.500 / 0.693, about 0.72.
// A single count returns early, as log(1) would make the divisor zero. Counts must be positive,
// because p * log(p) is not a number at 0.
double ngram_entropy(const std::vector<qint64> &counts, qint64 total)
{
    if (counts.size() <= 1 || total <= 0)
        return 0;
    double sum = 0;
    for (qint64 count : counts) {
        const double p = double(count) / double(total);
        sum += p * std::log(p);
    }
    return -sum / std::log(double(counts.size()));
}

NgramCounter::NgramCounter(const NgramLexicon &lexicon, int n, const std::vector<int> &open,
                           const NgramRestriction *restriction)
    : m_lexicon(lexicon), m_n(n), m_open(open),
      m_restriction(restriction && !restriction->keepsAll() ? restriction : nullptr),
      m_groups(int(n - open.size()), quint64(std::max<size_t>(lexicon.form_texts().size(), 1))),
      // (group, open slot, form): groups are numbered as they come, so the key cannot be packed ahead of time.
      m_openForms(3, ~quint64(0) >> 1)
{
    for (int x = 0; x < n; ++x)
        if (std::find(open.begin(), open.end(), x) == open.end())
            m_fixed.push_back(x);
    m_key.resize(std::max<size_t>(m_fixed.size(), 3));
}

void NgramCounter::restart()
{
    // Group numbers start again with the new tables, so the vectors indexed by them have to be
    // cleared along with them.
    m_groups = NgramKeyTable(m_groups.width(), quint64(std::max<size_t>(m_lexicon.form_texts().size(), 1)));
    m_openForms = NgramKeyTable(3, ~quint64(0) >> 1);
    m_counts.clear();
    m_firstIds.clear();
    m_openCounts.clear();
    m_occurrences = 0;
}

void NgramCounter::occurrence(const qint32 *typeIds, qint32 doc, bool)
{
    if (m_restriction && !m_restriction->keeps(typeIds))
        return;
    // A type id the lexicon lacks has no slot value (the builder reports such a corpus).
    for (int x = 0; x < m_n; ++x)
        if (m_lexicon.form(typeIds[x]) < 0)
            return;
    ++m_occurrences;
    // The key holds forms, not type ids, so occurrences whose type ids differ but share their
    // forms fall into one group.
    for (size_t f = 0; f < m_fixed.size(); ++f)
        m_key[f] = m_lexicon.form(typeIds[m_fixed[f]]);
    bool added = false;
    const quint32 group = m_groups.insert(m_key.data(), &added);
    // m_counts gets one element and m_firstIds one type id per fixed slot for each new group,
    // which keeps both indexable by group number. The ids kept are those of the group's first
    // occurrence.
    if (added) {
        m_counts.emplace_back();
        for (int x : m_fixed)
            m_firstIds.push_back(typeIds[x]);
    }
    Group &g = m_counts[group];
    ++g.freq;
    // Only the last document is remembered, so a document's occurrences must arrive together:
    // documents 1, 1, 2 raise the range twice, but 1, 2, 1 would raise it three times.
    if (g.lastDoc != doc) {
        g.lastDoc = doc;
        ++g.range;
    }
    for (size_t j = 0; j < m_open.size(); ++j) {
        // The middle value is the position in m_open, not the slot number; takeRows() compares
        // against the same position.
        const qint32 entry[3] = {qint32(group), qint32(j), m_lexicon.form(typeIds[m_open[j]])};
        const quint32 number = m_openForms.insert(entry, &added);
        if (added)
            m_openCounts.push_back(0);
        ++m_openCounts[number];
    }
}

void NgramCounter::takeRows(NgramResult &result, qint64 minFreq, qint64 minRange,
                            const std::function<double(double)> &round)
{
    const int n = m_n;
    m_groups.dropIndex();
    m_openForms.dropIndex();

    // The open slots' entries of each group, in the order first met: a counting sort by group.
    const quint32 groups = m_groups.size();
    std::vector<quint32> firstEntry;
    std::vector<quint32> entries(m_openCounts.size());
    qint32 entry[3];
    if (!m_open.empty()) {
        // Counts are stored one place further on, so that the running sum turns them into start
        // positions. Entries 0, 1, 2 of groups 0, 1, 0 give 0, 2, 1, then 0, 2, 3: group 0 owns
        // places 0 and 1, group 1 place 2.
        firstEntry.assign(size_t(groups) + 1, 0);
        for (quint32 e = 0; e < m_openForms.size(); ++e) {
            m_openForms.key(e, entry);
            ++firstEntry[size_t(entry[0]) + 1];
        }
        for (size_t g = 0; g < groups; ++g)
            firstEntry[g + 1] += firstEntry[g];
        // A separate copy serves as write positions, since firstEntry is still needed below as
        // each group's bounds.
        std::vector<quint32> next(firstEntry.begin(), firstEntry.end() - 1);
        for (quint32 e = 0; e < m_openForms.size(); ++e) {
            m_openForms.key(e, entry);
            entries[next[size_t(entry[0])]++] = e;
        }
    }

    // Room for the rows kept, at once: growing vectors of tens of millions of rows would hold two copies a while.
    size_t kept = 0;
    // This test must stay the same as the one in the row loop: takeIds relies on kept == groups
    // meaning that no group is skipped there.
    for (const Group &c : m_counts)
        kept += qint64(c.freq) >= minFreq && qint64(c.range) >= minRange;
    result.rows.reserve(result.rows.size() + kept);
    result.cells.reserve(result.cells.size() + kept * size_t(n));
    // Every group a row of its own, all slots fixed, the first rows of the result: the groups' type ids are the
    // rows' as they stand.
    const bool takeIds = m_open.empty() && result.rows.empty() && kept == groups;
    if (takeIds)
        result.type_ids = std::move(m_firstIds);
    else
        result.type_ids.reserve(result.type_ids.size() + kept * size_t(n));
    // Only inner slots can be open, hence n - 2 entries per row; slot s is stored at s - 1.
    if (!m_open.empty())
        result.open_slots.reserve(result.open_slots.size() + kept * size_t(n - 2));

    const std::vector<std::string> &texts = m_lexicon.form_texts();
    // The lexicon's forms are the result's when it has none yet (a fresh run).
    if (result.forms.isEmpty())
        for (const std::string &text : texts)
            result.forms << QString::fromUtf8(text.data(), qsizetype(text.size()));
    std::vector<qint32> key(m_fixed.size());
    std::vector<qint64> counts;
    for (quint32 g = 0; g < groups; ++g) {
        const Group &c = m_counts[g];
        if (qint64(c.freq) < minFreq || qint64(c.range) < minRange)
            continue;
        NgramRow row;
        row.rowid = qint32(result.rows.size()) + 1;
        row.freq = c.freq;
        row.range = qint32(c.range);
        m_groups.key(g, key.data());
        const size_t cellsAt = result.cells.size();
        row.cells = qint32(cellsAt / size_t(n));
        // Open slots keep the -1, as only the fixed slots are filled in below.
        result.cells.resize(cellsAt + size_t(n), -1);
        // type_ids runs parallel to cells, so the same offset serves both.
        if (!takeIds)
            result.type_ids.resize(cellsAt + size_t(n), -1);
        for (size_t f = 0; f < m_fixed.size(); ++f) {
            result.cells[cellsAt + size_t(m_fixed[f])] = key[f];
            if (!takeIds)
                result.type_ids[cellsAt + size_t(m_fixed[f])] = m_firstIds[size_t(g) * m_fixed.size() + f];
        }
        if (!m_open.empty()) {
            row.open = qint32(result.open_slots.size());
            result.open_slots.resize(result.open_slots.size() + size_t(n - 2));
            for (size_t j = 0; j < m_open.size(); ++j) {
                // Each form with its count, "front(12); spite(3)"; the entropy of the counts; types / tokens.
                NgramResult::Inner &inner = result.open_slots[size_t(row.open) + size_t(m_open[j] - 1)];
                inner.open = true;
                QString &types = inner.values.types;
                counts.clear();
                qint64 total = 0;
                // The group's entries cover all its open slots mixed together, so each slot goes
                // through them and picks out its own.
                for (quint32 k = firstEntry[g]; k < firstEntry[g + 1]; ++k) {
                    m_openForms.key(entries[k], entry);
                    if (entry[1] != qint32(j))
                        continue;
                    const qint64 count = m_openCounts[entries[k]];
                    const std::string &form = texts[size_t(entry[2])];
                    if (!counts.empty())
                        types += QStringLiteral("; ");
                    types += QString::fromUtf8(form.data(), qsizetype(form.size())) + QLatin1Char('(')
                             + QString::number(count) + QLatin1Char(')');
                    counts.push_back(count);
                    total += count;
                }
                inner.values.entropy = round(ngram_entropy(counts, total));
                // Distinct forms over occurrences: "front(12); spite(3)" gives 2 / 15, about 0.13.
                inner.values.ttratio = round(total > 0 ? double(counts.size()) / double(total) : 0);
            }
        }
        result.rows.push_back(row);
    }
    // Assigning empty vectors releases the memory, which clear() would not do.
    m_counts = {};
    m_firstIds = {};
    m_openCounts = {};
}

NgramDistinct::NgramDistinct(const NgramLexicon &lexicon, int n)
    : m_lexicon(lexicon), m_n(n), m_table(n, quint64(std::max<size_t>(lexicon.form_texts().size(), 1))),
      m_key(size_t(n))
{
}

void NgramDistinct::restart()
{
    m_table = NgramKeyTable(m_n, quint64(std::max<size_t>(m_lexicon.form_texts().size(), 1)));
    m_occurrences = 0;
}

// An n-gram with a type id the lexicon lacks is left before anything is counted; the partly
// written key does no harm, as the next call overwrites it.
void NgramDistinct::occurrence(const qint32 *typeIds, qint32, bool)
{
    for (int x = 0; x < m_n; ++x) {
        m_key[size_t(x)] = m_lexicon.form(typeIds[x]);
        if (m_key[size_t(x)] < 0)
            return;
    }
    ++m_occurrences;
    bool added = false;
    // Inserting a key that is already present adds nothing, so the table holds each n-gram of
    // forms once, while m_occurrences counts the repeats too.
    m_table.insert(m_key.data(), &added);
}
