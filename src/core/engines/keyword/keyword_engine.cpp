// Runs the two word lists, the keyword list builder and the ranking of its rows.
#include "engines/keyword/keyword_engine.h"

#include "db/database.h"
#include "engines/database_errors.h"
#include "engines/keyword/keyword_corpora.h"
#include "engines/keyword/create_keyword_list.h"
#include "engines/keyword/keyword_sort.h"
#include "engines/wordlist/wordlist_engine.h"
#include "engines/wordlist/wordlist_list_type.h"

#include <cmath>

namespace {

const QString kRawFiles = QStringLiteral("raw_files");

// The warning of a corpus that cannot be read: the fixed sentence, then the file and what is wrong.
QString corpusWarning(const QString &path, const QString &problem)
{
    return DatabaseErrors::warning(DatabaseErrors::kSelect, path + QStringLiteral(": ") + problem);
}

// One keyword search (see run_keywordlist). Created per search with copies of the parameter records.
class SearcherKeywordList final : public SearchEngine {
public:
    SearcherKeywordList(const KeywordListParams &params, const ContextParams &context, const SQLParams &sql)
        : m_params(params), m_context(context), m_sql(sql)
    {
    }

    QString corpusPath() const override { return m_params.corpus_path; }
    bool searchWithCase() const override { return m_params.search_with_case; }
    QString timeLabel() const override { return KeywordTexts::kTimeLabel; }
    void search(Database &db, RunContext &ctx) override;
    // The KeywordListResult of a run that wrote its tables; an invalid QVariant otherwise.
    QVariant takeResult() override
    {
        return m_hasResult ? QVariant::fromValue(m_result) : QVariant(); // copies: Qt 6.4 has no fromValue(T &&)
    }

    bool hasResult() const { return m_hasResult; }
    KeywordListResult &result() { return m_result; }

private:
    KeywordListParams m_params;
    ContextParams m_context;
    SQLParams m_sql;
    KeywordListResult m_result;
    bool m_hasResult = false;
};

void SearcherKeywordList::search(Database &db, RunContext &ctx)
{
    ctx.status(KeywordTexts::kStatus);
    if (auto listType = WordListListType::parse(m_params.list_type); !listType) {
        ctx.warn(listType.errorText());
        return;
    }

    // Both corpora are checked before the word lists write to either.
    auto target = read_keyword_corpus(db);
    if (!target) {
        ctx.warn(corpusWarning(m_params.corpus_path, target.errorText()));
        return;
    }
    Result<KeywordCorpus> reference = Error{};
    if (auto refDb = Database::open(m_params.ref_corpus_path, OpenMode::ReadOnly))
        reference = read_keyword_corpus(*refDb);
    else
        reference = refDb.error();
    if (!reference) {
        ctx.warn(corpusWarning(m_params.ref_corpus_path, reference.errorText()));
        return;
    }

    // Each list in the order its rows were written, which decides the join of repeated keys. The word list
    // engine reports to nobody but its warnings: a failing list statement is passed on and ends the run.
    auto wordList = [&](const QString &path, const QString &format) -> std::optional<WordListResult> {
        RunContext inner;
        inner.progress.cancel = ctx.progress.cancel;
        bool failed = false;
        inner.onWarning = [&](const QString &text) {
            failed = true;
            ctx.warn(text);
        };
        WordListResult list;
        if (format == kRawFiles) {
            WordListParams params;
            static_cast<Params &>(params) = m_params;
            params.corpus_path = path;
            params.min_freq = m_params.min_freq;
            params.min_range = m_params.min_range;
            params.sort_by = kWordListStoredOrder;
            params.corpus_format = format;
            list = run_wordlist(params, m_context, m_sql, inner, ctx.control);
        } else {
            list = run_wordlist_ref({path}, {kWordListStoredOrder, false, m_params.list_type}, inner, ctx.control);
        }
        if (failed || ctx.cancelled())
            return std::nullopt;
        return list;
    };
    std::optional<WordListResult> tarList = wordList(m_params.corpus_path, target->format);
    if (tarList)
        ctx.progress.report(25);
    std::optional<WordListResult> refList =
        tarList ? wordList(m_params.ref_corpus_path, reference->format) : std::nullopt;
    if (!refList) {
        if (ctx.cancelled())
            return;
        if (Status st = clear_keyword_tables(db); !st)
            ctx.warn(DatabaseErrors::kCreateTable, st.errorText());
        return;
    }
    ctx.progress.report(50);

    const CreateKeywordList builder(m_params, *tarList, *refList);
    std::vector<KeywordListRow> rows = builder.rows();
    ctx.progress.report(75);
    if (ctx.cancelled() || !builder.write(db, rows, ctx))
        return;
    // The rows in memory are the stored table's; they are ranked here instead of read back.
    rank_keyword_rows(rows, m_params.sort_by, m_params.invert_order);
    m_result.rows = std::move(rows);
    m_result.hit_type_count = qint64(m_result.rows.size());
    for (const KeywordListRow &row : m_result.rows)
        m_result.hit_token_count += row.freq_tar;
    builder.copyCounts(m_result);
    m_hasResult = true;
}

} // namespace

const QStringList &KeywordListResult::columns()
{
    static const QStringList names = {"type",     "pos",       "headword",  "rank",       "freq_tar",
                                      "freq_ref", "range_tar", "range_ref", "likelihood", "effect"};
    return names;
}

QVariant KeywordListResult::value(size_t row, const QString &column) const
{
    if (row >= rows.size())
        return {};
    const KeywordListRow &r = rows[row];
    const auto real = [](double v) { return std::isnan(v) ? QVariant() : QVariant(v); };
    switch (columns().indexOf(column)) {
    case 0: return r.type;
    case 1: return r.pos;
    case 2: return r.headword;
    case 3: return r.rank;
    case 4: return r.freq_tar;
    case 5: return r.freq_ref;
    case 6: return r.range_tar;
    case 7: return r.range_ref;
    case 8: return real(r.likelihood);
    case 9: return real(r.effect);
    default: return {};
    }
}

std::optional<KeywordListResult> run_keywordlist(const KeywordListParams &params, const ContextParams &context,
                                                 const SQLParams &sql, RunContext &ctx, RunControl *control)
{
    SearcherKeywordList engine(params, context, sql);
    if (run_search(engine, ctx, control) == RunOutcome::Cancelled || !engine.hasResult())
        return std::nullopt;
    return std::move(engine.result());
}

std::unique_ptr<SearchEngine> make_keywordlist_search(const KeywordListParams &params, const ContextParams &context,
                                                      const SQLParams &sql)
{
    return std::make_unique<SearcherKeywordList>(params, context, sql);
}
