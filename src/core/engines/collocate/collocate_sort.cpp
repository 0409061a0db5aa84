// Orders and ranks collocate rows by one of the collocate list's sort keys.
#include "engines/collocate/collocate_sort.h"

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
    {"Type", "type"},           {"TypeEnd", "type_end"}, {"Frequency(LR)", "freq_lr"}, {"Frequency(L)", "freq_l"},
    {"Frequency(R)", "freq_r"}, {"Range", "range"},      {"Likelihood", "likelihood"}, {"Effect", "effect"},
};

// A row's number under a numeric sort key; NaN sorts as SQLite's NULL, below every number.
double numberOf(const CollocateRow &row, const QString &sortBy)
{
    if (sortBy == QLatin1String("freq_s"))
        return double(row.freq_s);
    if (sortBy == QLatin1String("freq_lr"))
        return double(row.freq_lr);
    if (sortBy == QLatin1String("freq_l"))
        return double(row.freq_l);
    if (sortBy == QLatin1String("freq_r"))
        return double(row.freq_r);
    if (sortBy == QLatin1String("range"))
        return double(row.range);
    if (sortBy == QLatin1String("effect"))
        return row.effect;
    return row.likelihood;
}

} // namespace

QStringList collocate_sort_by_options()
{
    QStringList options;
    for (const SortOption &o : kSortOptions)
        options << QLatin1String(o.option);
    return options;
}

QStringList collocate_sort_keys()
{
    QStringList keys;
    for (const SortOption &o : kSortOptions)
        keys << QLatin1String(o.key);
    return keys;
}

QString collocate_sort_key(const QString &option)
{
    for (const SortOption &o : kSortOptions)
        if (option == QLatin1String(o.option))
            return QLatin1String(o.key);
    return QStringLiteral("likelihood");
}

bool is_collocate_sort_key(const QString &key)
{
    return key == QLatin1String("freq_s") || collocate_sort_keys().contains(key);
}

void rank_collocate_rows(std::vector<CollocateRow> &rows, const QString &sortBy, bool invertOrder)
{
    const bool typeEnd = sortBy == QLatin1String("type_end");
    const bool text = typeEnd || sortBy == QLatin1String("type");
    // UTF-8 bytes compare in code point order, as SQLite's BINARY collation does.
    std::vector<QByteArray> texts;
    std::vector<double> numbers;
    if (text) {
        texts.reserve(rows.size());
        for (const CollocateRow &row : rows)
            texts.push_back((typeEnd ? reverse_code_points(row.type) : row.type).toUtf8());
    } else {
        numbers.reserve(rows.size());
        for (const CollocateRow &row : rows)
            numbers.push_back(numberOf(row, sortBy));
    }
    // a before b in ascending order; NaN first, as NULL is.
    const auto less = [&](size_t a, size_t b) {
        if (text)
            return texts[a] < texts[b];
        const bool nanA = std::isnan(numbers[a]), nanB = std::isnan(numbers[b]);
        if (nanA || nanB)
            return nanA && !nanB;
        return numbers[a] < numbers[b];
    };
    const bool ascending = text != invertOrder;
    const auto before = [&](size_t a, size_t b) { return ascending ? less(a, b) : less(b, a); };
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), before);

    std::vector<CollocateRow> ranked;
    ranked.reserve(rows.size());
    for (size_t i = 0; i < order.size(); ++i) {
        CollocateRow &row = rows[order[i]];
        // Equal to the previous key: the same rank; otherwise its position.
        const bool tied = i > 0 && !before(order[i - 1], order[i]);
        row.rank = tied ? ranked.back().rank : qint64(i) + 1;
        ranked.push_back(std::move(row));
    }
    rows = std::move(ranked);
}
