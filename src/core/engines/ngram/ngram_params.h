// Parameter and result records of the n-gram engine.
#pragma once

#include "query/params.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

// The record of the base table (the n-gram occurrences): what decides whether it can be reused.
struct NgramParams {
    QString corpus_path;                        // the tool's corpus path
    bool only_true_ngrams = false;              // Preferences checkBoxOnlyTrueNgrams: blanks alone between tokens
    int ngram_size = 2;                         // spinBoxNgramSize: n, 1 to 25
    QString list_type = QStringLiteral("type"); // Preferences comboBoxListType, lower-cased
};

// The record of the statistics (the grouped n-grams): the search and the shared fields, plus the n-gram's own.
struct NgramSearchParams : Params {
    bool use_case = false;                    // checkBoxCase again; stored empty and not used
    int open_slots = 0;                       // spinBoxOpenSlotSize: k inner positions left free, 0 to 10
    int float_precision = 3;                  // global spinBoxFloatPrecision: decimals of entropy and ratio
    int min_freq = 1;                         // spinBoxNgramMinFreq; 1 means no limit
    int min_range = 1;                        // spinBoxNgramMinRange; 1 means no limit
    bool invert_order = false;                // checkBoxNgramInvert
    QString sort_by = QStringLiteral("freq"); // comboBoxNgramSortBy as engine key: type, type_end, freq, range,
                                              // or an open-slot column (S1_entropy, S1_ttratio, ...)
};

// The values of one open slot of a row.
struct NgramOpenSlot {
    QString types;      // S<x>_types: each form with its count, "front(12); spite(3)"
    double entropy = 0; // S<x>_entropy, rounded
    double ttratio = 0; // S<x>_ttratio, rounded
};

// One row of `ngram_<n>_stats`. Its slots' texts and type ids are in NgramResult::cells. Kept small: a result can
// hold tens of millions of rows.
struct NgramRow {
    qint64 freq = 0;
    qint32 range = 0;
    qint32 rank = 0;  // competition rank under the sort condition (1, 2, 2, 4)
    qint32 rowid = 0; // of the statistics row
    qint32 cells = 0; // where the row's n cells start in NgramResult::cells, in rows of n
    qint32 open = -1; // where the row's n-2 inner slots start in NgramResult::open_slots; -1 without open slots
};

// What an n-gram run returns (and a worker emits as its result). The rows are kept compact: a slot's text is a
// number in `forms`, so that millions of rows fit.
struct NgramResult {
    int ngram_size = 0;
    std::vector<NgramRow> rows; // in the order of the sort condition
    QStringList forms;          // the slot texts, each once
    // Per row, n cells in slot order: the form's number and the type id stored for the slot (-1 for an open slot).
    std::vector<qint32> cells;
    std::vector<qint32> type_ids;
    // Per row with open slots, n-2 entries for the inner slots 1 .. n-2 (`open` false where the slot is fixed).
    struct Inner {
        bool open = false;
        NgramOpenSlot values;
    };
    std::vector<Inner> open_slots;
    qint64 corpus_type_count = 0;  // distinct n-grams of ngram_<n> (by the slot values of the search's case)
    qint64 corpus_token_count = 0; // rows of ngram_<n>
    qint64 corpus_file_count = 0;  // file_count of corpus_info, 0 without a row
    qint64 search_type_count = 0;  // rows
    qint64 search_token_count = 0; // sum of freq over the rows

    // The text of slot x of row r: its S<x>_type, or the empty text for an open slot.
    QString slotText(size_t row, int slot) const;
    // The n-gram as the tool shows it: the slot texts joined by single blanks, "+" for an open slot.
    QString text(size_t row) const;
    // The open slot x of row r (1 .. n-2), or nullptr where that slot is fixed.
    const NgramOpenSlot *openSlot(size_t row, int slot) const;
    // A cell by column name: rowid, rank, freq, range as integers, S<x>_type and S<x>_types as text (null where
    // empty), S<x>_type_id as text, S<x>_entropy and S<x>_ttratio as reals (invalid where empty or unknown).
    QVariant value(size_t row, const QString &column) const;
};
// The result as a worker hands it to the tool, shared rather than copied (millions of rows).
using NgramResultPtr = std::shared_ptr<const NgramResult>;
Q_DECLARE_METATYPE(NgramResultPtr)

// How long the steps of a run took, in seconds (0 for a step the run did not take), for the benchmark.
struct NgramTimes {
    double occurrences = 0; // the base table: reading the corpus and writing ngram_<n>
    double indexes = 0;     // the slot indexes of ngram_<n>
    double statistics = 0;  // grouping the occurrences and writing ngram_<n>_stats
    double read = 0;        // the corpus counts and the ranked rows
};
