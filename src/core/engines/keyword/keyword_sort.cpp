// Orders and ranks keyword rows by one of the keyword list's sort keys.
#include "engines/keyword/keyword_sort.h"

#include "engines/result_sort.h"

namespace {

// Pairs each entry's text with its engine key, and the option list, the key list and the key
// lookup all draw on this one table. Ranking hands the chosen key on with two accessors, one for
// the form and one for a number. A numeric key added here also needs a branch in numberOf, or its
// rows are valued by likelihood.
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
    // Reached for "likelihood" and for every key without a branch above, "type" and "type_end"
    // included.
    return row.likelihood;
}

} // namespace

QStringList keyword_sort_by_options() { return sort_option_texts(kSortOptions); }

QStringList keyword_sort_keys() { return sort_option_keys(kSortOptions); }

QString keyword_sort_key(const QString &option)
{
    return sort_option_key(kSortOptions, option, QStringLiteral("likelihood"));
}

void rank_keyword_rows(std::vector<KeywordListRow> &rows, const QString &sortBy, bool invertOrder)
{
    // The explicit reference return type avoids copying the form's text at each call.
    rank_rows(
        rows, sortBy, invertOrder, [](const KeywordListRow &row) -> const QString & { return row.type; },
        [&](const KeywordListRow &row) { return numberOf(row, sortBy); });
}
