// Groups n-gram occurrences into the rows of the statistics: by the slot values of the fixed slots, with each open
// slot's forms, counts, entropy and type/token ratio.
#pragma once

#include "engines/ngram/ngram_key_table.h"
#include "engines/ngram/ngram_occurrences.h"
#include "engines/ngram/ngram_params.h"

#include <functional>
#include <vector>

class NgramLexicon;

// The n-grams a search keeps: those that any of its query strings matches, a query string matching when every
// slot it restricts holds one of its allowed type ids (component i of the query against slot i).
class NgramRestriction {
public:
    // One query string: for each restricted slot, the type ids its component matches.
    struct Slot {
        int slot = 0;
        std::vector<bool> allowed; // by type id
    };
    // A query string that restricts no slot keeps every n-gram; so does a search without query strings.
    void addQueryString(std::vector<Slot> restricted);
    bool keepsAll() const { return m_all || m_strings.empty(); }
    bool keeps(const qint32 *typeIds) const;

private:
    bool m_all = false;
    std::vector<std::vector<Slot>> m_strings;
};

// The normalized Shannon entropy of the counts of distinct forms: minus the sum of p·ln p over the forms (p a
// form's count over `total`), divided by ln of the number of forms; 0 for a single form.
double ngram_entropy(const std::vector<qint64> &counts, qint64 total);

// Counts one grouping (one choice of open slots) of the occurrences of one read. Memory grows with the distinct
// groups and the distinct forms of their open slots, not with the occurrences.
class NgramCounter final : public NgramSink {
public:
    // `open`: the open slots, ascending inner positions; `restriction` may be null (every n-gram).
    NgramCounter(const NgramLexicon &lexicon, int n, const std::vector<int> &open, const NgramRestriction *restriction);

    void occurrence(const qint32 *typeIds, qint32 doc, bool follows) override;
    void restart() override;
    // The occurrences kept so far, and their distinct groups.
    qint64 occurrences() const { return m_occurrences; }
    qint64 groups() const { return m_groups.size(); }

    // Appends the groups that reach the minimums to `result` as rows, in the order of their first occurrence (row
    // ids following those there), each fixed slot with the type id of the group's first occurrence and each open
    // slot with its forms in the order first met; `round` rounds entropy and ratio. The counts are gone afterwards.
    void takeRows(NgramResult &result, qint64 minFreq, qint64 minRange, const std::function<double(double)> &round);

private:
    // Counts of one group; an n-gram occurs fewer than 2^32 times in any corpus that fits a file.
    struct Group {
        quint32 freq = 0;
        quint32 range = 0;
        qint32 lastDoc = -1;
    };

    const NgramLexicon &m_lexicon;
    int m_n;
    std::vector<int> m_open;
    std::vector<int> m_fixed;
    const NgramRestriction *m_restriction;
    NgramKeyTable m_groups;            // fixed slots' forms -> group
    std::vector<Group> m_counts;       // by group
    std::vector<qint32> m_firstIds;    // by group: the fixed slots' type ids of its first occurrence
    NgramKeyTable m_openForms;         // (group, open slot, form) -> entry, numbered in the order first met
    std::vector<quint32> m_openCounts; // by entry
    std::vector<qint32> m_key;         // scratch
    qint64 m_occurrences = 0;
};

// The number of distinct n-grams of a read: distinct slot values of all n slots together.
class NgramDistinct final : public NgramSink {
public:
    NgramDistinct(const NgramLexicon &lexicon, int n);
    void occurrence(const qint32 *typeIds, qint32 doc, bool follows) override;
    void restart() override;
    qint64 distinct() const { return m_table.size(); }
    qint64 occurrences() const { return m_occurrences; }

private:
    const NgramLexicon &m_lexicon;
    int m_n;
    NgramKeyTable m_table;
    std::vector<qint32> m_key;
    qint64 m_occurrences = 0;
};

// Hands each occurrence to several sinks, in order.
class NgramSinks final : public NgramSink {
public:
    explicit NgramSinks(std::vector<NgramSink *> sinks) : m_sinks(std::move(sinks)) {}
    void occurrence(const qint32 *typeIds, qint32 doc, bool follows) override
    {
        for (NgramSink *sink : m_sinks)
            sink->occurrence(typeIds, doc, follows);
    }
    void restart() override
    {
        for (NgramSink *sink : m_sinks)
            sink->restart();
    }

private:
    std::vector<NgramSink *> m_sinks;
};
