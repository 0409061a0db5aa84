// Runs the n-gram search: the base table, the statistics and the ranked rows, each stage with its cache.
#include "engines/ngram/ngram_engine.h"

#include "db/database.h"
#include "engines/database_errors.h"
#include "engines/hits/corpus_words.h"
#include "engines/ngram/create_ngram_list.h"
#include "engines/ngram/ngram_count_behind.h"
#include "engines/ngram/ngram_counter.h"
#include "engines/ngram/ngram_lexicon.h"
#include "engines/ngram/ngram_sort.h"
#include "engines/ngram/ngram_stats_table.h"
#include "query/query_processor.h"

#include <QElapsedTimer>
#include <memory>
#include <optional>

namespace {

// Both limits are checked at the start of search(), before a table name is built from the size and
// before openSlotChoices() lists the combinations.
constexpr int kLargestSize = 25;
constexpr int kMostOpenSlots = 10;

// Every choice of k positions out of the inner positions 1 .. n-2, in lexicographic order; one choice of none when
// k is 0, and no choice when k exceeds n-2.
std::vector<std::vector<int>> openSlotChoices(int n, int k)
{
    // Works like an odometer: start at the smallest choice, then repeatedly raise the rightmost
    // position that still has room. For n = 5 and k = 2 the inner positions are 1 to 3 and the
    // result is {1,2}, {1,3}, {2,3}.
    std::vector<std::vector<int>> out;
    if (k <= 0)
        return {{}};
    // Zero or negative for n of 2 or less, where no slot lies between the first and the last;
    // every k of at least 1 then exceeds it and the empty list is returned.
    const int inner = n - 2;
    if (k > inner)
        return out;
    std::vector<int> choice(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i)
        choice[size_t(i)] = i + 1;
    while (true) {
        out.push_back(choice);
        int i = k - 1;
        // Position i has reached its ceiling when just enough larger values remain for the
        // positions after it. With 4 inner positions and k = 2, the ceilings are 3 and 4, so {1,4}
        // passes over its second position and stops at the first.
        while (i >= 0 && choice[size_t(i)] == inner - (k - 1 - i))
            --i;
        if (i < 0)
            return out;
        ++choice[size_t(i)];
        // The tail restarts directly after the raised position, which keeps the choice ascending
        // and skips nothing: {1,4} becomes {2,3}, not {2,4}.
        for (int j = i + 1; j < k; ++j)
            choice[size_t(j)] = choice[size_t(j - 1)] + 1;
    }
}

// The type ids each component of each query string matches: component i tested against lexicon row LEX<i>, as the
// query language writes its terms, so that component i of the search restricts slot i.
Result<NgramRestriction> searchRestriction(Database &db, const QueryProcessor &processor, const QStringList &strings,
                                           const NgramLexicon &lexicon)
{
    NgramRestriction restriction;
    for (const QString &queryString : strings) {
        const SqlTerms terms = processor.generate_query_where_terms_and_bind_values(queryString, QStringLiteral("LEX"),
                                                                                    QStringLiteral("R"));
        std::vector<NgramRestriction::Slot> restricted;
        const int components = int(QueryProcessor::get_query_components(queryString).size());
        // Declared outside the component loop because the bind values of a query string form one
        // list over all its components. If component 0 uses one value, component 1 has to start at
        // the second.
        qsizetype bind = 0;
        // The terms in component order, each value test with one bind value; the joins to R<i> are left out.
        for (int i = 0; i < components; ++i) {
            // The trailing dot is part of the match: without it, LEX1 would also be found in the
            // terms of LEX10 and take over their tests and values.
            const QString alias = QStringLiteral("LEX%1.").arg(i);
            const QString join = QStringLiteral("LEX%1.type_id = R%1.type_id").arg(i);
            QStringList tests;
            QStringList binds;
            for (const QString &term : terms.terms) {
                // The join term also contains the alias, so it has to be excluded by its full
                // text; R<i> is not in the FROM clause of the statement below.
                if (!term.contains(alias) || term == join)
                    continue;
                tests << term;
                for (qsizetype k = 0; k < term.count(QLatin1Char('?')); ++k)
                    binds << terms.bind_values.value(bind++);
            }
            // A component without a test adds no slot, so its position accepts any type. If this
            // holds for all components, the query string reaches addQueryString() with an empty
            // list and keeps every n-gram.
            if (tests.isEmpty())
                continue;
            auto stmt = db.prepare(QStringLiteral("SELECT LEX%1.type_id FROM lexicon AS LEX%1 WHERE %2")
                                       .arg(i)
                                       .arg(tests.join(QStringLiteral(" AND ")))
                                       .toStdString());
            if (!stmt)
                return stmt.error();
            bind_values(*stmt, 1, binds);
            NgramRestriction::Slot slot;
            slot.slot = i;
            // One flag per type id, so that testing an occurrence later is a plain index lookup
            // with no query to the database.
            slot.allowed.assign(size_t(lexicon.type_id_count()), false);
            while (stmt->step()) {
                const qint64 typeId = stmt->columnInt(0);
                if (typeId >= 0 && typeId < lexicon.type_id_count())
                    slot.allowed[size_t(typeId)] = true;
            }
            // The loop ends on a failed step as well as after the last row, so the error has to be
            // asked for here; otherwise a partial set of ids would pass for the whole set.
            if (stmt->hasError())
                return stmt->error();
            restricted.push_back(std::move(slot));
        }
        restriction.addQueryString(std::move(restricted));
    }
    return restriction;
}

// One n-gram search (see run_ngram). Created per search with copies of the two records.
class SearcherNgram final : public SearchEngine {
public:
    // Both records are copied, so the caller's may change or go away during the run; `times` stays
    // a pointer to the caller's record, may be null, and has to outlive the search.
    SearcherNgram(const NgramParams &base, const NgramSearchParams &search, NgramTimes *times)
        : m_base(base), m_search(search), m_times(times)
    {
        m_base.corpus_path = search.corpus_path.isEmpty() ? base.corpus_path : search.corpus_path;
    }

    QString corpusPath() const override { return m_base.corpus_path; }
    bool searchWithCase() const override { return m_search.search_with_case; }
    QString timeLabel() const override { return NgramTexts::kTimeLabel; }
    // Moves the rows out instead of copying them, so it is meant to be called once, after the
    // search has ended.
    QVariant takeResult() override
    {
        return QVariant::fromValue(NgramResultPtr(std::make_shared<const NgramResult>(std::move(m_result))));
    }
    NgramResult &result() { return m_result; }

    void search(Database &db, RunContext &ctx) override;

private:
    CacheRule statsRule() const;
    // Writes the statistics table and its info row: the rows of the first open-slot choice when `firstCounted`
    // (the rebuild counted them), those of every other choice counted from ngram_<n>; `distinct` (when given)
    // counts the corpus's n-grams on the first read.
    bool countStoredAndWrite(Database &db, RunContext &ctx, bool firstCounted, NgramDistinct *distinct);
    // Corpus counts the rebuild did not make.
    bool countCorpus(Database &db, RunContext &ctx);
    // The first counter's groups are the distinct n-grams, and its occurrences all of them.
    bool countsEveryNgram() const { return m_restriction->keepsAll() && m_search.open_slots == 0; }
    // ... and so are the rows.
    bool unrestricted() const { return countsEveryNgram() && m_search.min_freq <= 1 && m_search.min_range <= 1; }
    // Reports a failure and drops whatever rows and counts were gathered so far, so that a partial
    // result is not shown as a complete one; only the n-gram size survives. The caller still has
    // to return by itself.
    void fail(RunContext &ctx, const QString &message)
    {
        ctx.warn(DatabaseErrors::kQuery, message);
        const int n = m_result.ngram_size;
        m_result = NgramResult();
        m_result.ngram_size = n;
    }

    NgramParams m_base;
    NgramSearchParams m_search;
    NgramTimes *m_times;
    // Filled by search() before any counter exists: the counters keep a reference to this lexicon
    // and a pointer to the restriction below, so neither may be replaced while one is alive.
    std::optional<NgramLexicon> m_lexicon;
    std::optional<NgramRestriction> m_restriction;
    // The open-slot choices of this search; empty when more open slots are asked for than there
    // are inner positions, in which case there are no rows.
    std::vector<std::vector<int>> m_choices;
    // Set once the corpus's type and token counts are in m_result, which spares countCorpus()
    // another read of the base table.
    bool m_countsKnown = false;
    NgramResult m_result;
};

// Names what the stored statistics depend on. Sort order and direction are left out, so a search
// that differs only in these reuses the table and is merely ranked again. The list type is not
// needed either: a base table that no longer matches it is rebuilt, and that branch of search()
// rewrites the statistics without asking the cache.
CacheRule SearcherNgram::statsRule() const
{
    const int n = m_base.ngram_size;
    CacheRule rule;
    rule.resultTable = QStringLiteral("ngram_%1_stats").arg(n);
    rule.infoTable = rule.resultTable + QStringLiteral("_info");
    rule.fields = {
        {QStringLiteral("use_case"), QVariant(), false},
        {QStringLiteral("only_true_ngrams"), m_base.only_true_ngrams},
        {QStringLiteral("ngram_size"), n},
        {QStringLiteral("open_slots"), m_search.open_slots},
        {QStringLiteral("float_precision"), m_search.float_precision},
        {QStringLiteral("min_freq"), m_search.min_freq},
        {QStringLiteral("min_range"), m_search.min_range},
        {QStringLiteral("search_query"), m_search.search_query},
        {QStringLiteral("search_with_words"), m_search.search_with_words},
        {QStringLiteral("search_with_case"), m_search.search_with_case},
        {QStringLiteral("search_with_regex"), m_search.search_with_regex},
    };
    return rule;
}

void SearcherNgram::search(Database &db, RunContext &ctx)
{
    const int n = m_base.ngram_size;
    m_result.ngram_size = n;
    if (n < 1 || n > kLargestSize) {
        ctx.warn(QStringLiteral("The n-gram size must be a whole number from 1 to %1.").arg(kLargestSize));
        return;
    }
    if (m_search.open_slots < 0 || m_search.open_slots > kMostOpenSlots) {
        ctx.warn(QStringLiteral("The open slots must be a whole number from 0 to %1.").arg(kMostOpenSlots));
        return;
    }
    // The cutting works on a copy, so m_search keeps the query as it was given and statsRule()
    // stores and compares that form.
    Params cut = m_search;
    cut_search_as_corpus(db, cut);
    const QueryProcessor processor(cut);
    // Component i restricts slot i, so a query with more components than n would name slots the
    // n-gram does not have.
    for (int length : processor.get_query_lengths()) {
        if (length > n) {
            ctx.warn(NgramTexts::kSizeWarning);
            return;
        }
    }
    auto strings = processor.get_query_strings();
    if (!strings) {
        fail(ctx, strings.errorText());
        return;
    }
    auto lexicon = NgramLexicon::load(db, m_base.list_type, m_search.search_with_case);
    if (!lexicon) {
        fail(ctx, lexicon.errorText());
        return;
    }
    m_lexicon.emplace(std::move(*lexicon));
    auto restriction = searchRestriction(db, processor, *strings, *m_lexicon);
    if (!restriction) {
        fail(ctx, restriction.errorText());
        return;
    }
    m_restriction.emplace(std::move(*restriction));
    m_choices = openSlotChoices(n, m_search.open_slots);

    CreateNGramList builder(m_base);
    QElapsedTimer timer;
    bool ranked = false; // the rebuild put the rows in order already
    if (!builder.check_for_matching_ngram_list(db)) {
        ctx.status(QString());
        // While the base table is written, the first open-slot choice is counted on a thread of its own, which
        // then makes its rows (and ranks them when they are all the rows) while the slot indexes are made.
        std::unique_ptr<NgramCounter> first;
        if (!m_choices.empty())
            first = std::make_unique<NgramCounter>(*m_lexicon, n, m_choices.front(), &*m_restriction);
        std::unique_ptr<NgramDistinct> distinct;
        // The first counter can supply the corpus counts only if it sees every n-gram and groups
        // by all slots. A restriction drops occurrences and an open slot merges different n-grams,
        // so either one calls for a separate count in the same pass.
        if (!first || !countsEveryNgram())
            distinct = std::make_unique<NgramDistinct>(*m_lexicon, n);
        std::vector<NgramSink *> sinks;
        if (first)
            sinks.push_back(first.get());
        if (distinct)
            sinks.push_back(distinct.get());
        NgramSinks both(sinks);
        // Handed to the counting thread as its last job. The corpus counts are read first because
        // takeRows() leaves the counter empty, and the distinct table is released before the rows
        // are built, so that the two need not share memory.
        const auto rowsOfFirst = [&]() -> Status {
            m_result.corpus_type_count = distinct ? distinct->distinct() : first->groups();
            m_result.corpus_token_count = distinct ? distinct->occurrences() : first->occurrences();
            distinct.reset();
            if (!first)
                return {};
            SqliteRound round(m_search.float_precision);
            first->takeRows(m_result, m_search.min_freq, m_search.min_range, [&round](double v) { return round(v); });
            // The only choice's rows are all the rows: ranked here, they are written in display order, so that the
            // row ids follow it.
            if (m_choices.size() == 1) {
                rank_ngram_rows(m_result, m_search.sort_by, m_search.invert_order);
                // takeRows() numbered the rows by first occurrence; after ranking they are
                // numbered again from 1, so the row at index 0 is stored with id 1. With several
                // choices this is not possible here, since later rows are still to come.
                for (size_t i = 0; i < m_result.rows.size(); ++i)
                    m_result.rows[i].rowid = qint32(i + 1);
                ranked = true;
            }
            return {};
        };
        NgramCountBehind behind(n, both);
        // One transaction spans the base table and the statistics, and the write lock is taken at
        // the start. Each early return below leaves without a commit, so the old tables stay in
        // place.
        Transaction rebuild(db, Transaction::Kind::Immediate);
        if (Status st = rebuild.begin(); !st) {
            fail(ctx, st.errorText());
            return;
        }
        const Status built =
            builder.start(db, *m_lexicon, behind, &ctx.progress, m_times, [&] { behind.then(rowsOfFirst); });
        // Waits even if the build failed: the counting thread works on `first`, `distinct` and
        // m_result, and fail() and the code below touch m_result too.
        const Status counted = behind.wait();
        if (!built.isOk() || !counted.isOk()) {
            fail(ctx, !built.isOk() ? built.errorText() : counted.errorText());
            return;
        }
        m_countsKnown = true;
        // No distinct counter is passed, as rowsOfFirst has already set the corpus counts during
        // the rebuild.
        if (!countStoredAndWrite(db, ctx, first != nullptr, nullptr))
            return;
        if (Status st = rebuild.commit(); !st) {
            fail(ctx, st.errorText());
            return;
        }
    } else {
        ctx.status(NgramTexts::kUsingListCache);
        // Only the rows come from the statistics table. m_countsKnown stays false on this path, so
        // countCorpus() has to work out the corpus totals afterwards.
        if (cache_matches(db, statsRule())) {
            ctx.status(NgramTexts::kUsingStatsCache);
            timer.start();
            if (Status st = read_ngram_stats(db, *m_lexicon, m_result); !st) {
                fail(ctx, st.errorText());
                return;
            }
            if (m_times)
                m_times->statistics = double(timer.nsecsElapsed()) / 1e9;
        } else {
            ctx.status(QString());
            Transaction rebuild(db, Transaction::Kind::Immediate);
            if (Status st = rebuild.begin(); !st) {
                fail(ctx, st.errorText());
                return;
            }
            std::unique_ptr<NgramDistinct> distinct;
            if (!countsEveryNgram() || m_choices.empty())
                distinct = std::make_unique<NgramDistinct>(*m_lexicon, n);
            if (!countStoredAndWrite(db, ctx, false, distinct.get()))
                return;
            if (Status st = rebuild.commit(); !st) {
                fail(ctx, st.errorText());
                return;
            }
        }
    }
    if (ctx.cancelled())
        return;

    timer.start();
    if (!countCorpus(db, ctx))
        return;
    // Adds up the rows of all choices, so with open slots an occurrence can count once per choice:
    // for n = 4 with one open slot there are two choices, and one n-gram may add 2.
    for (const NgramRow &row : m_result.rows)
        m_result.search_token_count += row.freq;
    m_result.search_type_count = qint64(m_result.rows.size());
    if (!ranked)
        rank_ngram_rows(m_result, m_search.sort_by, m_search.invert_order);
    if (m_times)
        m_times->read = double(timer.nsecsElapsed()) / 1e9;
}

// Returns false after a failure, already reported, or after a cancel; the caller must then return
// without committing. Choices are handled one after another, so the groups of only one counter
// made here are in memory at a time.
bool SearcherNgram::countStoredAndWrite(Database &db, RunContext &ctx, bool firstCounted, NgramDistinct *distinct)
{
    QElapsedTimer timer;
    timer.start();
    const int n = m_base.ngram_size;
    const CacheRule rule = statsRule();
    const bool openSlots = m_search.open_slots > 0;
    if (Status st = recreate_result_table(db, rule, ngram_stats_table_sql(n, openSlots)); !st) {
        fail(ctx, st.errorText());
        return false;
    }
    SqliteRound round(m_search.float_precision);
    const auto rounded = [&round](double value) { return round(value); };
    for (size_t c = 0; c < m_choices.size(); ++c) {
        // Index of the first row belonging to this choice, taken before takeRows() appends. If the
        // first choice gave 100 rows and the second adds 40, the second write starts at 100 and
        // does not store the first 100 again. Rows made by the rebuild are already there, hence 0.
        const size_t from = c == 0 && firstCounted ? 0 : m_result.rows.size();
        if (c > 0 || !firstCounted) {
            NgramCounter counter(*m_lexicon, n, m_choices[c], &*m_restriction);
            std::vector<NgramSink *> sinks{&counter};
            // Joins the first read only; a second pass over the same table would double its
            // occurrence count.
            if (distinct && c == 0)
                sinks.push_back(distinct);
            NgramSinks both(sinks);
            if (Status st = read_stored_ngrams(db, n, both, &ctx.progress); !st) {
                fail(ctx, st.errorText());
                return false;
            }
            if (c == 0) {
                // Has to come before takeRows(), which empties the counter. With no choices at all
                // this is not reached, and countCorpus() makes the counts instead.
                m_result.corpus_type_count = distinct ? distinct->distinct() : counter.groups();
                m_result.corpus_token_count = distinct ? distinct->occurrences() : counter.occurrences();
                m_countsKnown = true;
            }
            counter.takeRows(m_result, m_search.min_freq, m_search.min_range, rounded);
        }
        if (Status st = write_ngram_stats(db, m_result, from); !st) {
            fail(ctx, st.errorText());
            return false;
        }
        if (ctx.cancelled())
            return false;
        // Moves from 70 to 95 over the choices; three of them report 78, 86 and 95.
        ctx.progress.report(70 + int(25 * (c + 1) / m_choices.size()));
    }
    // Written after the rows of all choices, because this row is what lets a later search take the
    // table as complete.
    if (Status st = write_info_table(db, rule); !st) {
        ctx.warn(DatabaseErrors::kInsertInfo, st.errorText());
        return false;
    }
    if (m_times)
        m_times->statistics = double(timer.nsecsElapsed()) / 1e9;
    return true;
}

bool SearcherNgram::countCorpus(Database &db, RunContext &ctx)
{
    auto files = db.scalar("SELECT file_count FROM corpus_info LIMIT 1");
    m_result.corpus_file_count = files && !files->isNull() ? files->toLongLong() : 0;
    if (m_countsKnown)
        return true;
    const int n = m_base.ngram_size;
    // Taken when the rows came from the statistics cache and nothing was filtered out or merged:
    // the totals then follow from the rows, without reading the base table.
    if (unrestricted()) {
        // Every distinct n-gram is one row.
        m_result.corpus_type_count = qint64(m_result.rows.size());
        qint64 tokens = 0;
        for (const NgramRow &row : m_result.rows)
            tokens += row.freq;
        m_result.corpus_token_count = tokens;
        return true;
    }
    // The stored rows cover only part of the corpus or merge its n-grams, so the totals need a
    // full read of the base table, even though the statistics were cached.
    NgramDistinct distinct(*m_lexicon, n);
    if (Status st = read_stored_ngrams(db, n, distinct, &ctx.progress); !st) {
        fail(ctx, st.errorText());
        return false;
    }
    m_result.corpus_type_count = distinct.distinct();
    m_result.corpus_token_count = distinct.occurrences();
    return true;
}

} // namespace

NgramResult run_ngram(const NgramParams &base, const NgramSearchParams &search, RunContext &ctx, RunControl *control,
                      NgramTimes *times)
{
    SearcherNgram engine(base, search, times);
    run_search(engine, ctx, control);
    // The engine is local to this call, so its rows are moved out rather than copied.
    return std::move(engine.result());
}

std::unique_ptr<SearchEngine> make_ngram_search(const NgramParams &base, const NgramSearchParams &search)
{
    // Passes no time record, so the steps that store seconds are skipped.
    return std::make_unique<SearcherNgram>(base, search, nullptr);
}
