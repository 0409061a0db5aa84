// Builds a word list from the lexicon's stored counts instead of counting the corpus table.
#pragma once

#include "engines/wordlist/wordlist_list_type.h"
#include "result.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

class Database;

// One row of a word list as it goes into the `wordlist` table.
struct WordListEntry {
    QString type;     // word form or its feature summary; null when the list type has no type part
    QString pos;      // tag or its feature summary; null without a pos part
    QString headword; // headword; null without a headword part
    qint64 freq = 0;
    qint64 range = 0;
};

// The lexicon of one corpus held in memory. Every lexicon row is one (type, pos, headword) triple with
// its frequency, its range and the range of its lower-cased form, so a group of rows has:
//   freq  = the sum of the rows' freq (always exact);
//   range = the row's range when the group is one row, or range_lc when the group holds every row
//           of one lower-cased form. Any other group's range is counted from `corpus` through the
//           type_id index, which build() does only while that touches at most half of the tokens.
// Loaded and used on one thread.
class WordListLexicon {
public:
    static Result<WordListLexicon> load(Database &db);

    // The word list of the given lexicon rows (all rows when typeIds is null), grouped by the list
    // type with the word-form column `type` (searchWithCase) or `type_lc`, without the groups below
    // minFreq or minRange. std::nullopt when exact ranges would need a scan of most of the corpus.
    Result<std::optional<std::vector<WordListEntry>>> build(Database &db, const WordListListType &listType,
                                                            bool searchWithCase, const std::vector<qint64> *typeIds,
                                                            qint64 minFreq, qint64 minRange) const;

    qint64 tokenCount() const { return m_tokenCount; }

private:
    struct Row {
        qint64 typeId = 0;
        QString type, typeLc, pos, headword;
        qint64 freq = 0, range = 0, rangeLc = 0;
    };
    std::vector<Row> m_rows;             // in type_id order
    QHash<qint64, int> m_indexOfTypeId;  // type_id -> index into m_rows
    QHash<QString, int> m_rowsPerTypeLc; // number of rows of each lower-cased form
    qint64 m_tokenCount = 0;
};
