// Implements the counting of clusters in the windows of hits.
#include "engines/cluster/cluster_counter.h"

#include <algorithm>
#include <cstring>

namespace {

const QString kType = QStringLiteral("type");
const QString kTypeWs = QStringLiteral("type_ws");

// Blanks and nothing else, at least one.
bool onlyBlanks(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// A cluster key is each token's text after its length (four bytes), so that no text can run into the next.
void appendLength(std::string &key, quint32 length)
{
    char bytes[sizeof length];
    std::memcpy(bytes, &length, sizeof length);
    key.append(bytes, sizeof length);
}

std::vector<std::string> splitKey(const std::string &key)
{
    std::vector<std::string> texts;
    size_t at = 0;
    while (at + sizeof(quint32) <= key.size()) {
        quint32 length = 0;
        std::memcpy(&length, key.data() + at, sizeof length);
        at += sizeof length;
        texts.emplace_back(key, at, length);
        at += length;
    }
    return texts;
}

} // namespace

QStringList ClusterLayout::columns() const
{
    QStringList out = shown;
    if (!out.contains(kType))
        out << kType;
    if (only_true_clusters && !out.contains(kTypeWs))
        out << kTypeWs;
    return out;
}

int ClusterLayout::first() const { return right ? shortest_query - size : 0; }

int ClusterLayout::width() const
{
    const int last = left ? size - 1 : longest_query - 1;
    return last - first() + 1;
}

ClusterCounter::ClusterCounter(const ClusterLayout &layout) : m_layout(layout), m_first(layout.first())
{
    const QStringList columns = layout.columns();
    for (const QString &column : layout.shown)
        m_shownColumns << int(columns.indexOf(column));
    m_typeColumn = int(columns.indexOf(kType));
    m_wsColumn = int(columns.indexOf(kTypeWs));
}

bool ClusterCounter::clusterKey(const HitWindow &window, int from, Part &part) const
{
    for (int k = 0; k < m_layout.size; ++k) {
        // Rows of another document, filler rows and rows that hold no token make no cluster.
        const WindowRow *row = window.row(from + k);
        if (!row || row->column(m_typeColumn).isEmpty())
            return false;
        if (m_layout.only_true_clusters && k + 1 < m_layout.size && !onlyBlanks(row->column(m_wsColumn)))
            return false;
        const size_t lengthAt = part.key.size();
        appendLength(part.key, 0);
        for (qsizetype f = 0; f < m_shownColumns.size(); ++f) {
            if (f > 0)
                part.key += '_';
            const QByteArrayView text = row->column(m_shownColumns[f]);
            part.key.append(text.data(), size_t(text.size()));
        }
        const auto length = quint32(part.key.size() - lengthAt - sizeof(quint32));
        std::memcpy(part.key.data() + lengthAt, &length, sizeof length);
    }
    return true;
}

void ClusterCounter::window(int partIndex, size_t, const HitWindow &window)
{
    Part &part = m_parts[partIndex];
    const Hit &hit = window.hit();
    for (int position = 0; position < 2; ++position) {
        if (!(position == 0 ? m_layout.left : m_layout.right))
            continue;
        // The offset of the cluster's first token from the hit's.
        const int from = position == 0 ? 0 : m_hitSize - m_layout.size;
        part.key.clear();
        if (!clusterKey(window, from - m_first, part))
            continue;
        const auto [it, added] = part.ids.try_emplace(part.key, quint32(part.keys.size()));
        if (added)
            part.keys.push_back(&it->first);
        part.found[position].push_back({hit.id + from, it->second, qint32(hit.doc_id)});
    }
}

std::vector<CountedCluster> ClusterCounter::clusters(int position, qint64 minFreq, qint64 minRange)
{
    // The second part's clusters join the first part's dictionary.
    Part &all = m_parts[0];
    Part &second = m_parts[1];
    if (!second.keys.empty()) {
        std::vector<quint32> renumbered(second.keys.size());
        for (size_t i = 0; i < second.keys.size(); ++i) {
            const auto [it, added] = all.ids.try_emplace(*second.keys[i], quint32(all.keys.size()));
            if (added)
                all.keys.push_back(&it->first);
            renumbered[i] = it->second;
        }
        for (int p = 0; p < 2; ++p) {
            for (Occurrence o : second.found[p]) {
                o.cluster = renumbered[o.cluster];
                all.found[p].push_back(o);
            }
        }
        second = Part();
    }

    // In corpus order, each run of tokens once: the same first token gives the same tokens. The documents then
    // come in order, so a cluster's range grows whenever its document changes.
    std::vector<Occurrence> &found = all.found[position];
    std::sort(found.begin(), found.end(), [](const Occurrence &a, const Occurrence &b) { return a.first < b.first; });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const Occurrence &a, const Occurrence &b) { return a.first == b.first; }),
                found.end());
    std::vector<qint64> freq(all.keys.size(), 0), range(all.keys.size(), 0);
    std::vector<qint32> lastDoc(all.keys.size(), -1);
    std::vector<quint32> order;
    for (const Occurrence &o : found) {
        if (freq[o.cluster]++ == 0)
            order.push_back(o.cluster);
        if (lastDoc[o.cluster] != o.doc) {
            lastDoc[o.cluster] = o.doc;
            ++range[o.cluster];
        }
    }
    std::vector<Occurrence>().swap(found);

    std::vector<CountedCluster> out;
    for (quint32 c : order) {
        if (freq[c] < minFreq || range[c] < minRange)
            continue;
        out.push_back({splitKey(*all.keys[c]), freq[c], range[c]});
    }
    return out;
}
