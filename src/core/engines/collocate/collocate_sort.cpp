// Orders and ranks collocate rows by one of the collocate list's sort keys.
#include "engines/collocate/collocate_sort.h"

#include "engines/result_sort.h"

namespace {

// The order of the entries is the order of the option texts and of the keys. freq_s has no entry,
// so numberOf and collocate_engine_sort_keys name it themselves.
constexpr SortOption kSortOptions[] = {
    {"Type", "type"},           {"TypeEnd", "type_end"}, {"Frequency(LR)", "freq_lr"}, {"Frequency(L)", "freq_l"},
    {"Frequency(R)", "freq_r"}, {"Range", "range"},      {"Likelihood", "likelihood"}, {"Effect", "effect"},
};

// A row's number under a numeric sort key.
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
    // Serves "likelihood" and also every key not matched above, the same fallback that
    // collocate_sort_key uses for an unknown entry.
    return row.likelihood;
}

} // namespace

QStringList collocate_sort_by_options() { return sort_option_texts(kSortOptions); }

QStringList collocate_sort_keys() { return sort_option_keys(kSortOptions); }

QString collocate_sort_key(const QString &option)
{
    return sort_option_key(kSortOptions, option, QStringLiteral("likelihood"));
}

QStringList collocate_engine_sort_keys() { return collocate_sort_keys() << QStringLiteral("freq_s"); }

void rank_collocate_rows(std::vector<CollocateRow> &rows, const QString &sortBy, bool invertOrder)
{
    // The explicit return type hands out the row's own string; without it the lambda would return
    // a copy at each call. The second lambda holds sortBy by reference, so the key must stay alive
    // while the rows are ranked.
    rank_rows(
        rows, sortBy, invertOrder, [](const CollocateRow &row) -> const QString & { return row.type; },
        [&](const CollocateRow &row) { return numberOf(row, sortBy); });
}
