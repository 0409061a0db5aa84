// Runs the collocate list builder and ranks its rows for the result record.
#include "engines/collocate/collocate_engine.h"

#include "engines/collocate/collocate_sort.h"
#include "engines/collocate/create_collocate_list.h"

#include <cmath>

namespace {

// One collocate search (see run_collocate). Created per search with copies of the parameter records.
class SearcherCollocate final : public SearchEngine {
public:
    SearcherCollocate(const CollocateParams &params, const ContextParams &context, const SQLParams &sql)
        : m_params(params), m_context(context), m_sql(sql)
    {
    }

    QString corpusPath() const override { return m_params.corpus_path; }
    bool searchWithCase() const override { return m_params.search_with_case; }
    QString timeLabel() const override { return CollocateTexts::kTimeLabel; }
    void search(Database &db, RunContext &ctx) override
    {
        // An empty optional means no list was written. Returning here leaves m_hasResult false,
        // which is how takeResult and run_collocate learn that there is nothing to hand out.
        std::optional<std::vector<CollocateRow>> rows = CreateCollocateList(m_params, m_context, m_sql).start(db, ctx);
        if (!rows)
            return;
        // The rows in memory are the stored table's; they are ranked here instead of read back.
        rank_collocate_rows(*rows, m_params.sort_by, m_params.invert_order);
        // The move leaves the local vector without its rows, so both totals below are taken from
        // m_result.rows.
        m_result.rows = std::move(*rows);
        m_result.type_count = qint64(m_result.rows.size());
        // The sum is added to the field's initial 0, so an engine object serves one search; a
        // second would add to the first total. Two rows with freq_lr 4 and 3 give token_count 7
        // and type_count 2.
        for (const CollocateRow &row : m_result.rows)
            m_result.token_count += row.freq_lr;
        m_hasResult = true;
    }
    // The CollocateResult of a run that wrote its tables; an invalid QVariant otherwise.
    QVariant takeResult() override
    {
        return m_hasResult ? QVariant::fromValue(m_result) : QVariant(); // copies: Qt 6.4 has no fromValue(T &&)
    }

    // With result(), lets run_collocate move the record out directly instead of copying it through
    // a QVariant.
    bool hasResult() const { return m_hasResult; }
    CollocateResult &result() { return m_result; }

private:
    CollocateParams m_params;
    ContextParams m_context;
    SQLParams m_sql;
    CollocateResult m_result;
    bool m_hasResult = false;
};

} // namespace

const QStringList &CollocateResult::columns()
{
    // The position of a name here is its case number in value(), so a column added, removed or
    // moved must change both places.
    static const QStringList names = {"type",   "rank",  "freq_s",     "freq_lr", "freq_l",
                                      "freq_r", "range", "likelihood", "effect",  "ids"};
    return names;
}

QVariant CollocateResult::value(size_t row, const QString &column) const
{
    if (row >= rows.size())
        return {};
    const CollocateRow &r = rows[row];
    // NaN marks an undefined measure and becomes an invalid QVariant, so a reader can tell it from
    // a real 0.
    const auto real = [](double v) { return std::isnan(v) ? QVariant() : QVariant(v); };
    // indexOf gives -1 for an unknown name, which falls to the default case. The match is
    // case-sensitive.
    switch (columns().indexOf(column)) {
    case 0: return r.type;
    case 1: return r.rank;
    case 2: return r.freq_s;
    case 3: return r.freq_lr;
    case 4: return r.freq_l;
    case 5: return r.freq_r;
    case 6: return r.range;
    case 7: return real(r.likelihood);
    case 8: return real(r.effect);
    case 9: return QString::fromLatin1(r.ids);
    default: return {};
    }
}

std::optional<CollocateResult> run_collocate(const CollocateParams &params, const ContextParams &context,
                                             const SQLParams &sql, RunContext &ctx, RunControl *control)
{
    SearcherCollocate engine(params, context, sql);
    // A cancelled run returns nothing even if the engine already holds a result.
    if (run_search(engine, ctx, control) == RunOutcome::Cancelled || !engine.hasResult())
        return std::nullopt;
    return std::move(engine.result());
}

std::unique_ptr<SearchEngine> make_collocate_search(const CollocateParams &params, const ContextParams &context,
                                                    const SQLParams &sql)
{
    return std::make_unique<SearcherCollocate>(params, context, sql);
}
