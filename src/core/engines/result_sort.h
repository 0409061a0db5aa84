// The sort orders of the frequency results: "Sort by" entries with their keys, and the order and competition
// ranks of result rows as SQLite ranks a stored table.
#pragma once

#include "db/sql_functions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

// A "Sort by" entry and the engine key it stands for.
struct SortOption {
    const char *option; // "Frequency(LR)"
    const char *key;    // "freq_lr"
};
// The entries, or their keys, in table order.
QStringList sort_option_texts(std::span<const SortOption> table);
QStringList sort_option_keys(std::span<const SortOption> table);
// The key of an entry; `fallback` for an entry the table lacks.
QString sort_option_key(std::span<const SortOption> table, const QString &option, const QString &fallback);

// The indexes 0 .. keys.size() − 1 in the order of their keys, each below `range`; equal keys keep their index
// order. A least-significant-digit radix sort: a few linear passes instead of a comparison sort, for a million
// keys and more (at most 2^32).
std::vector<quint32> radix_order(const std::vector<quint64> &keys, quint64 range);

// One row's sort key: a text as UTF-8 (whose byte order is code point order) or a number; `null` (a null text, a
// NaN) is smaller than every other key, as NULL is in SQLite.
struct RankKey {
    bool null = false;
    QByteArray text;
    double number = 0;
};

// The rows in order of their keys and the rank of each position.
struct RankedOrder {
    std::vector<size_t> order; // position -> row index
    std::vector<qint64> ranks; // position -> competition rank (equal keys share a rank, the next skips: 1, 1, 3)
};

// Orders rows by their keys (all texts when `text`, else all numbers), ascending or descending; rows with equal
// keys keep their order. This is the order and rank SQLite gives `RANK () OVER (ORDER BY key)` over a stored table
// (BINARY collation, NULL smallest).
RankedOrder rank_order(const std::vector<RankKey> &keys, bool text, bool ascending);

// Puts `rows` in the order of a sort key and sets each row's `rank`: "type" ascends by typeOf(row) and
// "type_end" by it read backwards (code points reversed), a null text first; any other key descends by
// numberOf(row) with NaN last; invert reverses the direction.
template<typename Row, typename TypeOf, typename NumberOf>
void rank_rows(std::vector<Row> &rows, const QString &sortBy, bool invertOrder, TypeOf typeOf, NumberOf numberOf)
{
    const bool typeEnd = sortBy == QLatin1String("type_end");
    const bool text = typeEnd || sortBy == QLatin1String("type");
    std::vector<RankKey> keys(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        RankKey &key = keys[i];
        if (text) {
            const QString &type = typeOf(rows[i]);
            key.null = type.isNull();
            key.text = (typeEnd ? reverse_code_points(type) : type).toUtf8();
        } else {
            key.number = numberOf(rows[i]);
            key.null = std::isnan(key.number);
        }
    }
    const RankedOrder ranked = rank_order(keys, text, text != invertOrder);
    std::vector<Row> out;
    out.reserve(rows.size());
    for (size_t i = 0; i < ranked.order.size(); ++i) {
        Row &row = rows[ranked.order[i]];
        row.rank = ranked.ranks[i];
        out.push_back(std::move(row));
    }
    rows = std::move(out);
}
