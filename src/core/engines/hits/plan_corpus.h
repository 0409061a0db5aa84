// What the hit planner reads of a corpus: how its rows lie (documents, rows without a token) and, for each
// component of a search, the word forms it finds and where they are. Internal to the hits layer (hit_plan.cpp).
#pragma once

#include "db/database.h"
#include "engines/hits/hit_statement.h"
#include "query/query_processor.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace hit_plan {

// A one-token gap "+".
inline bool is_gap(const QString &component) { return component == QLatin1String("+"); }

// A bit per rowid (or per type id).
class Bits {
public:
    explicit Bits(qint64 size = 0) : m_words(size_t(std::max<qint64>(size, 0) / 64 + 1), 0) {}
    void set(qint64 i)
    {
        if (i >= 0 && size_t(i >> 6) < m_words.size())
            m_words[size_t(i >> 6)] |= quint64(1) << (i & 63);
    }
    bool test(qint64 i) const
    {
        return i >= 0 && size_t(i >> 6) < m_words.size() && ((m_words[size_t(i >> 6)] >> (i & 63)) & 1) != 0;
    }

private:
    std::vector<quint64> m_words;
};

// A document's rows searched, as rowids, and the rowid of its first row (its position 0).
struct Doc {
    qint64 from = 0;
    qint64 to = -1;
    qint64 doc_id = 0;
    qint64 base = 0;
};

// What the planner needs to know of the corpus, read per search.
struct CorpusFacts {
    qint64 offset = 0; // rowid − id, the same for every row
    qint64 rows = 0;   // corpus rows
    qint64 maxRowid = 0;
    std::vector<Doc> docs; // by first row
    Bits empty;            // rows without a token (type_id −1: fillers, a document's empty first row)

    // The document holding a row, or null.
    const Doc *docOf(qint64 rowid) const
    {
        auto it = std::upper_bound(docs.begin(), docs.end(), rowid, [](qint64 r, const Doc &d) { return r < d.from; });
        if (it == docs.begin())
            return nullptr;
        --it;
        return rowid <= it->to ? &*it : nullptr;
    }
};

// The corpus facts of a search (inside the shape's document only, when it names one); nullopt where rowids do
// not follow ids (checked at both ends) or the corpus has no rows.
std::optional<Result<CorpusFacts>> read_corpus_facts(Database &db, const HitShape &shape);

// One distinct component of the search: the word forms it finds and where they are.
struct Element {
    QString component;
    bool resolved = false;      // its lexicon rows were read (a failing pattern test leaves it unresolved)
    bool any = false;           // "+": any token
    std::vector<qint64> types;  // type ids
    qint64 count = 0;           // tokens of those types (the lexicon's freq)
    Bits typeBits;              // the type ids, for rows looked up one by one
    std::optional<Bits> places; // the rows holding them, once read
};

// The rows of an element's types, by type (rowids ascending within a type), inside the shape's document.
class PlaceReader {
public:
    static Result<PlaceReader> create(Database &db, const CorpusFacts &facts, const HitShape &shape);
    // Calls `place(rowid)` for every row of the types; stops when `place` returns false. A Stop gives the
    // Cancelled error.
    Status forEach(const std::vector<qint64> &types, const std::function<bool(qint64)> &place);

private:
    Statement m_stmt;
    qint64 m_from = 0, m_to = -1;
    bool m_ranged = false;
};

// Reads an element's word forms (its lexicon rows) into `e`. A failing test (the pattern engine giving up on a
// word form) leaves it unresolved and returns its error.
Status resolve_element(Database &db, const QueryProcessor &processor, Element &e, qint64 typeLimit);

// Reads the word forms of the unresolved elements that are one value test each in one pass over the lexicon: the
// rows that pass any of the tests (the patterns on a column joined into one alternation, the values into one IN
// list), each row then tested against every element. Patterns the user wrote (Regex mode) may refer to their
// own groups and are never joined: such elements are left alone. False, with nothing resolved, when the pass
// fails (the elements are then resolved one by one); the interrupted error is returned.
Result<bool> resolve_elements_together(Database &db, const QueryProcessor &processor, std::vector<Element> &elements,
                                       bool regexMode, qint64 typeLimit);

} // namespace hit_plan
