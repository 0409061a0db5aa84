// Orders and ranks keyword rows by one of the keyword list's sort keys.
#include "engines/keyword/keyword_sort.h"

#include "db/sql_functions.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

struct SortOption {
    const char *option;
    const char *key;
};
constexpr SortOption kSortOptions[] = {
    {"Type", "type"},
    {"TypeEnd", "type_end"},
    {"Frequency(Tar)", "freq_tar"},
    {"Range(Tar)", "range_tar"},
    {"Frequency(Ref)", "freq_ref"},
    {"Range(Ref)", "range_ref"},
    {"Likelihood", "likelihood"},
    {"Effect", "effect"},
};

// One row's sort key: a form as UTF-8 (whose byte order is code point order) or a number; null or NaN
// is smaller than every other key, as NULL is in SQLite.
struct Key {
    bool null = false;
    QByteArray text;
    double number = 0;
};

bool less(const Key &a, const Key &b, bool text)
{
    if (a.null || b.null)
        return a.null && !b.null;
    return text ? a.text < b.text : a.number < b.number;
}

double numberOf(const KeywordListRow &row, const QString &sortBy)
{
    if (sortBy == QLatin1String("freq_tar"))
        return double(row.freq_tar);
    if (sortBy == QLatin1String("range_tar"))
        return double(row.range_tar);
    if (sortBy == QLatin1String("freq_ref"))
        return double(row.freq_ref);
    if (sortBy == QLatin1String("range_ref"))
        return double(row.range_ref);
    if (sortBy == QLatin1String("effect"))
        return row.effect;
    return row.likelihood;
}

} // namespace

QStringList keyword_sort_by_options()
{
    QStringList options;
    for (const SortOption &o : kSortOptions)
        options << QLatin1String(o.option);
    return options;
}

QStringList keyword_sort_keys()
{
    QStringList keys;
    for (const SortOption &o : kSortOptions)
        keys << QLatin1String(o.key);
    return keys;
}

QString keyword_sort_key(const QString &option)
{
    for (const SortOption &o : kSortOptions)
        if (option == QLatin1String(o.option))
            return QLatin1String(o.key);
    return QStringLiteral("likelihood");
}

void rank_keyword_rows(std::vector<KeywordListRow> &rows, const QString &sortBy, bool invertOrder)
{
    const bool typeEnd = sortBy == QLatin1String("type_end");
    const bool text = typeEnd || sortBy == QLatin1String("type");
    const bool ascending = text != invertOrder;
    std::vector<Key> keys(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const KeywordListRow &row = rows[i];
        Key &key = keys[i];
        if (text) {
            key.null = row.type.isNull();
            key.text = (typeEnd ? reverse_code_points(row.type) : row.type).toUtf8();
        } else {
            key.number = numberOf(row, sortBy);
            key.null = std::isnan(key.number);
        }
    }
    const auto before = [&](size_t a, size_t b) {
        return ascending ? less(keys[a], keys[b], text) : less(keys[b], keys[a], text);
    };
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), before);

    std::vector<KeywordListRow> ranked;
    ranked.reserve(rows.size());
    for (size_t i = 0; i < order.size(); ++i) {
        KeywordListRow &row = rows[order[i]];
        // Equal to the previous key: the same rank; otherwise its position.
        const bool tied = i > 0 && !before(order[i - 1], order[i]);
        row.rank = tied ? ranked.back().rank : qint64(i) + 1;
        ranked.push_back(std::move(row));
    }
    rows = std::move(ranked);
}
