// Counts the tokens around the hits of the node per collocate key, side, document and corpus id.
#include "engines/collocate/collocate_windows.h"

#include "db/database.h"
#include "engines/hits/context_window.h"
#include "engines/hits/hit_spans.h"
#include "engines/hits/hit_statement.h"
#include "engines/search_run.h"
#include "engines/wordlist/wordlist_params.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace {

void warnQuery(RunContext &ctx, const QString &message)
{
    // A blank line between the sentence and the message.
    ctx.warn(CollocateTexts::kQueryError + QStringLiteral("\n\n") + message);
}

// A type_id column's text as a number; -1 for a row without token (type_id -1) or an unreadable text.
qint64 parseTypeId(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 18)
        return -1;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

void sortUnique(std::vector<qint64> &values)
{
    if (!std::is_sorted(values.begin(), values.end()))
        std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

// What one part of the window reader (one thread) counted. A key gets a slot when first met, so that a search
// touching few keys of a large lexicon allocates for those only.
class PartCounts {
public:
    explicit PartCounts(size_t keyCount) : m_keyCount(keyCount) {}

    struct Slot {
        qint32 key = 0;
        qint64 left = 0;
        qint64 right = 0;
        qint64 lastDoc = -1;
        std::vector<qint64> docs; // a document each time the key is met in another one than before
        std::vector<qint64> ids;  // distinct within this part
    };

    void count(qint32 key, bool left, qint64 id, qint64 doc)
    {
        if (m_slotOf.empty())
            m_slotOf.assign(m_keyCount, -1);
        qint32 &at = m_slotOf[size_t(key)];
        if (at < 0) {
            at = qint32(m_slots.size());
            m_slots.push_back({key, 0, 0, -1, {}, {}});
        }
        Slot &slot = m_slots[size_t(at)];
        ++(left ? slot.left : slot.right);
        if (slot.lastDoc != doc) {
            slot.lastDoc = doc;
            slot.docs.push_back(doc);
        }
        if (firstTime(id))
            slot.ids.push_back(id);
    }

    std::vector<Slot> &keySlots() { return m_slots; }

private:
    // Records an id; false when it was recorded before (a token in the windows of two hits).
    bool firstTime(qint64 id)
    {
        if (id < 0)
            return true;
        const size_t word = size_t(id) >> 6;
        if (word >= m_seen.size())
            m_seen.resize(std::max(word + 1, m_seen.size() * 2), 0);
        const quint64 bit = quint64(1) << (id & 63);
        if (m_seen[word] & bit)
            return false;
        m_seen[word] |= bit;
        return true;
    }

    size_t m_keyCount;
    std::vector<qint32> m_slotOf; // key index -> slot, -1 before the key is met
    std::vector<Slot> m_slots;
    std::vector<quint64> m_seen; // a bit per corpus id
};

// Counts the windows of one hit size: offsets `first` .. first + width − 1 from the hit's first token, of which
// 0 .. hitSize − 1 are the hit's own tokens. Parts 0 and 1 may be called from two threads at once.
class WindowCounter final : public WindowSink {
public:
    WindowCounter(const WordListForms &forms, PartCounts *parts) : m_forms(forms), m_parts(parts) {}

    void setShape(int first, int hitSize)
    {
        m_first = first;
        m_hitSize = hitSize;
    }

    void window(int part, size_t, const HitWindow &window) override
    {
        PartCounts &counts = m_parts[part];
        const std::vector<qint32> &ofTypeId = m_forms.form_of_type_id;
        const qint64 doc = window.hit().doc_id;
        for (int i = 0; i < window.size(); ++i) {
            const int offset = m_first + i;
            if (offset >= 0 && offset < m_hitSize)
                continue;
            // No row: another document, a filler row or beyond the corpus.
            const WindowRow *row = window.row(i);
            if (!row)
                continue;
            const qint64 typeId = parseTypeId(row->column(0));
            if (typeId < 0 || typeId >= qint64(ofTypeId.size()) || ofTypeId[size_t(typeId)] < 0)
                continue;
            counts.count(ofTypeId[size_t(typeId)], offset < 0, row->id, doc);
        }
    }

private:
    const WordListForms &m_forms;
    PartCounts *m_parts;
    int m_first = 0;
    int m_hitSize = 0;
};

// The counts of both parts, one per key met, in key order.
CollocateWindows merge(PartCounts *parts)
{
    std::vector<PartCounts::Slot *> met;
    for (int p = 0; p < 2; ++p)
        for (PartCounts::Slot &slot : parts[p].keySlots())
            met.push_back(&slot);
    std::stable_sort(met.begin(), met.end(),
                     [](const PartCounts::Slot *a, const PartCounts::Slot *b) { return a->key < b->key; });
    CollocateWindows out;
    std::vector<qint64> docs;
    for (size_t i = 0; i < met.size();) {
        CollocateCount count;
        count.key = met[i]->key;
        docs.clear();
        for (; i < met.size() && met[i]->key == count.key; ++i) {
            PartCounts::Slot &slot = *met[i];
            count.left += slot.left;
            count.right += slot.right;
            docs.insert(docs.end(), slot.docs.begin(), slot.docs.end());
            if (count.ids.empty())
                count.ids = std::move(slot.ids);
            else
                count.ids.insert(count.ids.end(), slot.ids.begin(), slot.ids.end());
            slot = {};
        }
        sortUnique(docs);
        count.range = qint64(docs.size());
        sortUnique(count.ids);
        out.window_tokens += count.left + count.right;
        out.counts.push_back(std::move(count));
    }
    return out;
}

} // namespace

CollocateWindows count_collocate_windows(Database &db, const CollocateParams &params, const ContextParams &context,
                                         const SQLParams &sql, const WordListForms &forms, RunContext &ctx)
{
    auto statements =
        hit_statements(db, params, context, sql, HitShape{HitColumns::RowidWhereCovered, -1, std::nullopt});
    if (!statements) {
        warnQuery(ctx, statements.errorText());
        return {};
    }
    PartCounts parts[2] = {PartCounts(size_t(forms.size())), PartCounts(size_t(forms.size()))};
    WindowCounter counter(forms, parts);
    std::optional<HitSpans> spans; // only one statement: each of its hits is its own span
    if (statements->size() > 1)
        spans.emplace();
    std::map<int, std::unique_ptr<ContextWindowReader>> readers; // by hit size
    const int first = -params.span_left;
    for (const HitStatement &statement : *statements) {
        if (ctx.cancelled())
            return {};
        auto hits = read_hits(db, statement, &ctx.progress);
        if (!hits) {
            warnQuery(ctx, hits.errorText());
            continue;
        }
        if (spans)
            spans->keep_new(*hits, statement.hit_size);
        std::unique_ptr<ContextWindowReader> &reader = readers[statement.hit_size];
        if (!reader) {
            auto made = ContextWindowReader::create(db, {QStringLiteral("type_id")}, first,
                                                    params.span_left + statement.hit_size + params.span_right);
            if (!made) {
                warnQuery(ctx, made.errorText());
                continue;
            }
            reader = std::move(*made);
        }
        counter.setShape(first, statement.hit_size);
        if (Status st = reader->read(*hits, statement.rowid_only, counter, &ctx.progress); !st)
            warnQuery(ctx, st.errorText());
    }
    if (ctx.cancelled())
        return {};
    return merge(parts);
}
