// Groups lexicon rows into word-list rows with exact frequencies and ranges.
#include "engines/wordlist/wordlist_lexicon.h"

#include "db/database.h"

#include <algorithm>

namespace {

// The part of a lexicon row that a list type names.
struct Group {
    QStringList keyValues; // values of the key parts, in list-type order
    qint64 freq = 0;
    std::vector<int> rows; // indexes of the member rows
    // Turns false as soon as a member has a different type_lc; range_lc describes one lower-cased
    // form and cannot serve a mixed group.
    bool oneTypeLc = true;
    // Per summary part: the values in order of first appearance and their summed counts.
    std::vector<std::pair<QStringList, QHash<QString, qint64>>> summaries;
};

} // namespace

// Besides the rows, this builds two lookups for build: from type_id to row index, and from type_lc
// to the number of rows sharing it.
Result<WordListLexicon> WordListLexicon::load(Database &db)
{
    auto stmt = db.prepare(
        "SELECT type_id, type, type_lc, pos, headword, freq, \"range\", range_lc FROM lexicon ORDER BY type_id");
    if (!stmt)
        return stmt.error();
    WordListLexicon lex;
    while (stmt->step()) {
        Row row;
        row.typeId = stmt->columnInt(0);
        row.type = stmt->columnText(1);
        row.typeLc = stmt->columnText(2);
        row.pos = stmt->columnText(3);
        row.headword = stmt->columnText(4);
        row.freq = stmt->columnInt(5);
        row.range = stmt->columnInt(6);
        row.rangeLc = stmt->columnInt(7);
        // Taken before the row is appended, so the current size is the index the row will get.
        lex.m_indexOfTypeId.insert(row.typeId, int(lex.m_rows.size()));
        ++lex.m_rowsPerTypeLc[row.typeLc];
        lex.m_tokenCount += row.freq;
        lex.m_rows.push_back(std::move(row));
    }
    if (stmt->hasError())
        return stmt->error();
    return lex;
}

Result<std::optional<std::vector<WordListEntry>>> WordListLexicon::build(Database &db, const WordListListType &listType,
                                                                         bool searchWithCase,
                                                                         const std::vector<qint64> *typeIds,
                                                                         qint64 minFreq, qint64 minRange) const
{
    // The explicit return type keeps this a reference into the row; a deduced one would copy each
    // string.
    auto partValue = [&](const Row &row, const QString &part) -> const QString & {
        if (part == QLatin1String("pos"))
            return row.pos;
        if (part == QLatin1String("headword"))
            return row.headword;
        return searchWithCase ? row.type : row.typeLc;
    };

    std::vector<int> members;
    if (typeIds) {
        members.reserve(typeIds->size());
        for (qint64 id : *typeIds)
            if (auto it = m_indexOfTypeId.constFind(id); it != m_indexOfTypeId.constEnd())
                members.push_back(*it);
        // Rows were loaded by type_id, so sorting the indexes restores that order. Dropping
        // duplicates keeps a form from being added twice when an id is listed twice.
        std::sort(members.begin(), members.end());
        members.erase(std::unique(members.begin(), members.end()), members.end());
    } else {
        members.resize(m_rows.size());
        for (size_t i = 0; i < members.size(); ++i)
            members[i] = int(i);
    }

    // Group the rows in type_id order, so summaries list values in order of first occurrence.
    std::vector<Group> groups;
    // Holds positions instead of pointers, because groups moves its elements when it grows.
    QHash<QString, int> groupOfKey;
    const QChar separator(0x1f);
    for (int index : members) {
        const Row &row = m_rows[size_t(index)];
        QStringList keyValues;
        for (const QString &part : listType.keys)
            keyValues << partValue(row, part);
        // The separator keeps the parts apart; without it, "ab" + "c" and "a" + "bc" would share a
        // key.
        const QString key = keyValues.join(separator);
        auto it = groupOfKey.find(key);
        if (it == groupOfKey.end()) {
            it = groupOfKey.insert(key, int(groups.size()));
            Group g;
            g.keyValues = keyValues;
            g.summaries.resize(size_t(listType.summaries.size()));
            groups.push_back(std::move(g));
        }
        Group &g = groups[size_t(*it)];
        if (!g.rows.empty() && m_rows[size_t(g.rows.front())].typeLc != row.typeLc)
            g.oneTypeLc = false;
        g.rows.push_back(index);
        g.freq += row.freq;
        // order remembers the first appearance, which a QHash does not. Values N with 3, V with 2
        // and N with 4 give the order N, V and the counts 7 and 2.
        for (qsizetype s = 0; s < listType.summaries.size(); ++s) {
            auto &[order, counts] = g.summaries[size_t(s)];
            const QString &value = partValue(row, listType.summaries[s]);
            auto c = counts.find(value);
            if (c == counts.end()) {
                order << value;
                counts.insert(value, row.freq);
            } else {
                *c += row.freq;
            }
        }
    }

    // Ranges: exact from the lexicon where the group is one row or one whole lower-cased form.
    std::vector<qint64> ranges(groups.size(), -1);
    // Groups whose range must be counted in `corpus`: adding the ranges of their rows would count
    // a document once per form it contains.
    std::vector<size_t> open;
    qint64 openTokens = 0, allTokens = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        const Group &g = groups[i];
        allTokens += g.freq;
        // Such a group keeps the range -1 and costs no lookup; the same test drops it when the
        // entries are made.
        if (g.freq < minFreq)
            continue;
        const Row &first = m_rows[size_t(g.rows.front())];
        if (g.rows.size() == 1) {
            // range_lc covers all rows of a lower-cased form, so it fits only a group that holds
            // them all. With "The" and "the" in the lexicon, the group needs both rows; with one
            // of them missing, documents containing only that one would be counted too.
            ranges[i] = first.range;
        } else if (g.oneTypeLc && int(g.rows.size()) == m_rowsPerTypeLc.value(first.typeLc)) {
            ranges[i] = first.rangeLc;
        } else {
            open.push_back(i);
            openTokens += g.freq;
        }
    }
    // Declines when more than half of the tokens would need lookups. Of 100 tokens, 51 open ones
    // are refused and 50 are still looked up. allTokens also includes the groups below the minimum
    // frequency.
    if (openTokens * 2 > allTokens)
        return std::optional<std::vector<WordListEntry>>();
    if (!open.empty()) {
        auto docs = db.prepare("SELECT doc_id FROM corpus WHERE type_id = ?");
        if (!docs)
            return docs.error();
        std::vector<qint64> docIds;
        for (size_t i : open) {
            // Cleared for each group but not for each row, so the documents of all its forms are
            // pooled before duplicates are removed.
            docIds.clear();
            for (int index : groups[i].rows) {
                docs->bind(1, m_rows[size_t(index)].typeId);
                while (docs->step())
                    docIds.push_back(docs->columnInt(0));
                if (docs->hasError())
                    return docs->error();
                if (Status st = docs->reset(); !st)
                    return st.error();
            }
            // unique only drops neighbouring repeats, hence the sort. Documents 7, 3, 3 become 3,
            // 7 and give a range of 2.
            std::sort(docIds.begin(), docIds.end());
            ranges[i] = qint64(std::unique(docIds.begin(), docIds.end()) - docIds.begin());
        }
    }

    std::vector<WordListEntry> entries;
    for (size_t i = 0; i < groups.size(); ++i) {
        const Group &g = groups[i];
        if (g.freq < minFreq || ranges[i] < minRange)
            continue;
        WordListEntry e;
        // The conditional selects a field of e to assign to. Parts that the list type does not
        // name keep their default value.
        for (qsizetype k = 0; k < listType.keys.size(); ++k) {
            const QString &part = listType.keys[k];
            (part == QLatin1String("type")  ? e.type
             : part == QLatin1String("pos") ? e.pos
                                            : e.headword) = g.keyValues[k];
        }
        for (qsizetype s = 0; s < listType.summaries.size(); ++s) {
            const QString &part = listType.summaries[s];
            const auto &[order, counts] = g.summaries[size_t(s)];
            (part == QLatin1String("type")  ? e.type
             : part == QLatin1String("pos") ? e.pos
                                            : e.headword) = feature_summary(order, counts);
        }
        e.freq = g.freq;
        e.range = ranges[i];
        entries.push_back(std::move(e));
    }
    // Even without entries this is an optional that holds a vector, which the caller can tell from
    // the refusal above.
    return std::optional<std::vector<WordListEntry>>(std::move(entries));
}
