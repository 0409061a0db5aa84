// The statistics table ngram_<n>_stats: its columns, its rows written from a result, and read back into one.
#pragma once

#include "engines/ngram/ngram_params.h"
#include "result.h"

#include <QString>
#include <memory>

class Database;
class NgramLexicon;

// "CREATE TABLE ngram_<n>_stats (freq INTEGER, range INTEGER, S0_type TEXT, S0_type_id TEXT, ...)": with open slots
// each inner slot also has S<x>_types TEXT, S<x>_entropy FLOAT and S<x>_ttratio FLOAT after its two columns.
QString ngram_stats_table_sql(int n, bool openSlots);

// Writes rows [from, result.rows.size()) of `result`, in their order (their row ids follow it), to ngram_<n>_stats: an open slot's type and
// type id and a fixed slot's three open-slot values are NULL.
Status write_ngram_stats(Database &db, const NgramResult &result, size_t from);

// Reads ngram_<n>_stats into `result` (its size set): rows in row id order; the forms are the lexicon's, and a slot
// text the lexicon lacks is added to them.
Status read_ngram_stats(Database &db, const NgramLexicon &lexicon, NgramResult &result);

// Rounds as SQLite's ROUND(x, decimals) does (halves away from zero, in its own decimal conversion), which the
// stored entropy and ratio are: by asking an in-memory connection of its own, once for each distinct value. Used
// on one thread at a time.
class SqliteRound {
public:
    explicit SqliteRound(int decimals);
    ~SqliteRound();
    double operator()(double value);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
