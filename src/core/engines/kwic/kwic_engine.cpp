// Implements the KWIC search, the collocate view and the hits of one document.
#include "engines/kwic/kwic_engine.h"

#include "db/database.h"
#include "db/result_store.h"
#include "engines/database_errors.h"
#include "engines/hits/corpus_words.h"
#include "engines/hits/hit_spans.h"
#include "engines/hits/hit_statement.h"
#include "engines/kwic/kwic_line_builder.h"
#include "engines/kwic/kwic_sort.h"
#include "engines/kwic/kwic_table.h"
#include "engines/run_control.h"
#include "query/query_processor.h"

#include <map>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <thread>

namespace {

KwicSortPlan planFor(const KwicParams &p)
{
    return KwicSortPlan::make(p.sort_1, p.sort_2, p.sort_3, p.sort_style, p.sort_option, p.search_with_case,
                              p.span_size);
}

// Runs the hit statements in order and renders their lines, one line per span however many statements find it;
// a failing statement gives the query warning and ends the collection with the lines before it. Returns false
// when that happened (or the run was cancelled).
// The lines a search in stored order hands out before the rest are made: the largest page of the paging bar.
constexpr size_t kFirstLines = 5000;

// With `firstLines`, the lines of the first kFirstLines hits of the first statement are built first and handed
// to it (a copy: the lines go on growing) when that statement has more hits; in stored order ("No sort") they
// are the result's first lines.
bool collectLines(Database &db, RunContext &ctx, const QList<HitStatement> &statements, const QString &listType,
                  KwicLines &lines, const std::function<void(const KwicLines &)> &firstLines = nullptr)
{
    auto builder = KwicLineBuilder::create(db, listType, lines.span_size());
    if (!builder) {
        ctx.warn(DatabaseErrors::kQuery, builder.errorText());
        return false;
    }
    std::optional<HitSpans> spans; // only one statement: each of its hits is its own span
    if (statements.size() > 1)
        spans.emplace();
    for (const HitStatement &statement : statements) {
        if (ctx.cancelled())
            return false;
        auto hits = read_hits(db, statement, &ctx.progress);
        if (!hits) {
            ctx.warn(DatabaseErrors::kQuery, hits.errorText());
            return false;
        }
        if (spans)
            spans->keep_new(*hits, statement.hit_size);
        if (firstLines && lines.lines.empty() && hits->size() > kFirstLines) {
            const std::vector<Hit> first(hits->begin(), hits->begin() + kFirstLines);
            hits->erase(hits->begin(), hits->begin() + kFirstLines);
            if (Status st = (*builder)->append_lines(first, statement, lines, &ctx.progress); !st) {
                ctx.warn(DatabaseErrors::kQuery, st.errorText());
                return false;
            }
            firstLines(lines);
        }
        if (Status st = (*builder)->append_lines(*hits, statement, lines, &ctx.progress); !st) {
            ctx.warn(DatabaseErrors::kQuery, st.errorText());
            return false;
        }
    }
    return true;
}

// Counts the scores and writes the lines to kwic (inside the caller's transaction). False when the lines are
// not in the table.
bool storeLines(Database &db, RunContext &ctx, KwicLines &lines, const KwicSortPlan &plan, KwicLevelRanks &ranks)
{
    ranks.clear();
    if (plan.needs_scores())
        calculate_kwic_scores(lines, plan, &ranks);
    if (Status st = kwic_insert_lines(db, lines, QStringLiteral("kwic"), &ctx.progress); !st) {
        ctx.warn(DatabaseErrors::kQuery, st.errorText());
        return false;
    }
    return true;
}

// Freed pages need not be overwritten when the old result tables are dropped.
void relaxDeletes(Database &db) { (void)db.exec("PRAGMA secure_delete = OFF"); }

// Remembering costs a connection to the file (under a millisecond); below a thousand lines reading the
// table back costs about as much.
constexpr int kShownLinesWorthKeeping = 1000;

// The lines of the latest KWIC result of each corpus file, while something still holds them (the tool
// showing them). A search whose cache check passes gets them instead of reading kwic back and sorting it
// again, as long as the file is the one they came from and no connection has committed to it since: a
// read-only connection kept open on the file watches both (SQLite's has-moved check and data_version).
// The watching connection is used by one search thread at a time, under the mutex.
class ShownLines {
public:
    static ShownLines &instance()
    {
        static ShownLines lines;
        return lines;
    }

    // Call after the cache check passed on the search's own connection.
    KwicLinesPtr recall(const QString &path)
    {
        const std::lock_guard lock(m_mutex);
        const auto it = m_entries.find(path);
        if (it == m_entries.end())
            return {};
        KwicLinesPtr lines = it->second.lines.lock();
        if (!lines || watchedVersion(*it->second.watch) != it->second.version) {
            m_entries.erase(it);
            return {};
        }
        return lines;
    }

    // Call after the lines were written to or read from the table that `rule` describes.
    void remember(const QString &path, const CacheRule &rule, const KwicLinesPtr &lines)
    {
        const std::lock_guard lock(m_mutex);
        // The file's watching connection is kept from one result to the next while the file stays the same.
        std::optional<Database> watch;
        if (const auto it = m_entries.find(path); it != m_entries.end()) {
            if (!hasMoved(*it->second.watch))
                watch = std::move(it->second.watch);
            m_entries.erase(it);
        }
        if (!watch) {
            auto opened = open_results_reader(path);
            if (!opened)
                return;
            watch = std::move(*opened);
        }
        std::optional<qint64> version;
        {
            // The version and the info row of one moment: what another connection committed in between
            // would make the lines count for a table they did not come from.
            Transaction snapshot(*watch);
            if (cache_matches(*watch, rule))
                version = watchedVersion(*watch);
        }
        if (version)
            m_entries.emplace(path, Entry{lines, std::move(watch), *version});
    }

private:
    struct Entry {
        std::weak_ptr<const KwicLines> lines;
        std::optional<Database> watch;
        qint64 version = 0;
    };

    // True when the watched file was moved or replaced (or that cannot be told).
    static bool hasMoved(Database &watch)
    {
        int moved = 0;
        return sqlite3_file_control(watch.handle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || moved;
    }

    // SQLite's data_version of the watching connection, or nothing once the file was moved or replaced.
    static std::optional<qint64> watchedVersion(Database &watch)
    {
        if (hasMoved(watch))
            return std::nullopt;
        auto version = watch.scalar("PRAGMA data_version");
        if (!version)
            return std::nullopt;
        return version->toLongLong();
    }

    std::mutex m_mutex;
    std::map<QString, Entry> m_entries; // by corpus path
};

} // namespace

bool kwic_query_fits_span(const Params &params, int spanSize)
{
    for (int length : QueryProcessor(params).get_query_lengths()) {
        if (length > spanSize)
            return false;
    }
    return true;
}

QString get_sort_values(const KwicParams &params) { return planFor(params).sort_values(); }

CacheRule kwic_cache_rule(const KwicParams &p, const ContextParams &c, const SQLParams &sql)
{
    CacheRule rule;
    rule.resultTable = QStringLiteral("kwic");
    rule.infoTable = QStringLiteral("kwic_info");
    rule.excluded = p.results_set > 0;
    const bool context = p.use_context;
    rule.fields = {
        {QStringLiteral("search_query"), p.search_query},
        {QStringLiteral("search_with_words"), p.search_with_words},
        {QStringLiteral("search_with_case"), p.search_with_case},
        {QStringLiteral("search_with_regex"), p.search_with_regex},
        {QStringLiteral("list_type"), p.list_type},
        {QStringLiteral("sort_style"), p.sort_style},
        {QStringLiteral("sort_option"), p.sort_option},
        {QStringLiteral("hide_search_query"), p.hide_search_query},
        {QStringLiteral("span_size"), p.span_size},
        {QStringLiteral("results_set"), p.results_set},
        {QStringLiteral("use_context"), p.use_context},
        {QStringLiteral("use_sql"), p.use_sql},
        {QStringLiteral("context_search_query"), c.search_query, context},
        {QStringLiteral("context_search_with_words"), c.search_with_words, context},
        {QStringLiteral("context_search_with_case"), c.search_with_case, context},
        {QStringLiteral("context_search_with_regex"), c.search_with_regex, context},
        {QStringLiteral("context_span_left"), c.span_left, context},
        {QStringLiteral("context_span_right"), c.span_right, context},
        {QStringLiteral("context_not_in_context"), c.not_in_context, context},
        {QStringLiteral("context_or_condition"), c.or_condition, context},
        {QStringLiteral("search_sql_query"), json_ascii_string(sql.search_query), p.use_sql},
        {QStringLiteral("sort_values"), QString(get_sort_values(p) + QStringLiteral(""))},
    };
    return rule;
}

namespace {

// One KWIC search (see run_kwic). Created per search on the run's thread with copies of the parameter
// records; the lines are in display order afterwards.
class KwicSearch final : public CachedSearch {
public:
    KwicSearch(const KwicParams &params, const ContextParams &context, const SQLParams &sql)
        : m_params(params), m_context(context), m_sql(sql), m_plan(planFor(params)), m_lines(params.span_size)
    {
    }

    QString corpusPath() const override { return m_params.corpus_path; }
    bool searchWithCase() const override { return m_params.search_with_case; }
    QString timeLabel() const override { return QStringLiteral("Time taken (creating KWIC display):"); }
    QString cacheName() const override { return QStringLiteral("KWIC"); }
    CacheRule cacheRule() const override { return kwic_cache_rule(m_params, m_context, m_sql); }
    QString createResultTableSql() const override { return kwic_create_table_sql(m_params.span_size); }
    void search(Database &db, RunContext &ctx) override;
    void collect(Database &db, RunContext &ctx) override;
    FillOutcome fill(Database &db, RunContext &ctx) override;
    void read(Database &db, RunContext &ctx) override;
    std::optional<FillOutcome> storeWhileHandingOut(Database &db, RunContext &ctx);
    QVariant takeResult() override { return QVariant::fromValue(takeLines()); }
    void afterResult(Database &db) override;

    // The lines, shared with whoever shows them.
    KwicLinesPtr takeLines() { return m_result ? m_result : std::make_shared<const KwicLines>(std::move(m_lines)); }

private:
    KwicParams m_params;
    ContextParams m_context;
    SQLParams m_sql;
    KwicSortPlan m_plan;
    KwicLines m_lines;        // while building and sorting
    KwicLevelRanks m_ranks;   // counted with the scores of m_lines, for sorting them
    KwicLinesPtr m_result;    // the sorted lines, shared with whoever shows them
    bool m_collected = false; // m_lines hold what the rebuild read (and wrote, unless writing failed)
    bool m_complete = false;  // every hit statement ran: the result may be reused
};

void KwicSearch::search(Database &db, RunContext &ctx)
{
    Params cut = m_params;
    ContextParams cutContext = m_context;
    cut_search_as_corpus(db, cut, cutContext);
    if (!kwic_query_fits_span(cut, m_params.span_size)) {
        ctx.warn(kKwicSpanWarning);
        return;
    }
    relaxDeletes(db);
    CachedSearch::search(db, ctx);
    // The tables could not be made (a read-only corpus): the lines read are still shown, scored and sorted as
    // they would have been read back.
    if (m_collected && !m_result && !ctx.cancelled()) {
        if (m_plan.needs_scores())
            calculate_kwic_scores(m_lines, m_plan, &m_ranks);
        read(db, ctx);
    }
}

void KwicSearch::collect(Database &db, RunContext &ctx)
{
    m_lines = KwicLines(m_params.span_size);
    m_collected = true;
    m_complete = false;
    HitShape shape;
    shape.columns = HitColumns::RowidWhereCovered;
    shape.results_set = m_params.results_set;
    auto statements = hit_statements(db, m_params, m_context, m_sql, shape);
    if (!statements) {
        ctx.warn(DatabaseErrors::kQuery, statements.errorText());
        return;
    }
    // In stored order the first lines are the first page whatever else is found.
    std::function<void(const KwicLines &)> first;
    if (ctx.onPartialResult && m_params.sort_option == kNoSort && m_params.results_set <= 0)
        first = [&](const KwicLines &lines) {
            ctx.onPartialResult(QVariant::fromValue(KwicLinesPtr(std::make_shared<const KwicLines>(lines))));
        };
    m_complete = collectLines(db, ctx, *statements, m_params.list_type, m_lines, first);
}

// Scores the collected lines and writes them to kwic in kwic_id order while another thread sorts them for
// display and hands them out through onResultBeforeStored; the lines are not kept after (should the hand-out
// fail, they are sorted and kept as usual). Nothing when the lines do not hold the kwic_ids 1..n in order: they
// are then stored, and sorted after, as usual.
std::optional<CachedSearch::FillOutcome> KwicSearch::storeWhileHandingOut(Database &db, RunContext &ctx)
{
    const size_t n = m_lines.lines.size();
    for (size_t i = 0; i < n; ++i) {
        if (m_lines.lines[i].kwic_id != qint64(i) + 1)
            return std::nullopt;
    }
    m_ranks.clear();
    if (m_plan.needs_scores())
        calculate_kwic_scores(m_lines, m_plan, &m_ranks);
    // From here until both are done the lines are only read.
    bool handedOut = false;
    Status stored;
    {
        std::jthread handing([&] {
            handedOut = static_cast<bool>(without_throwing<Status>(
                [&] {
                    const std::vector<quint32> order = kwic_display_order(m_lines, m_plan, &m_ranks);
                    ctx.onResultBeforeStored(QVariant::fromValue(KwicLinesView{&m_lines, &order}));
                    return Status();
                },
                "the lines could not be handed out"));
        });
        stored = kwic_insert_lines(db, m_lines, QStringLiteral("kwic"), &ctx.progress);
    }
    m_ranks.clear();
    if (!handedOut)
        sort_kwic_lines(m_lines, m_plan);
    m_result = std::make_shared<const KwicLines>(handedOut ? KwicLines(m_params.span_size) : std::move(m_lines));
    m_lines = KwicLines(m_params.span_size);
    if (!stored) {
        ctx.warn(DatabaseErrors::kQuery, stored.errorText());
        return FillOutcome::Failed;
    }
    return m_complete ? FillOutcome::Reusable : FillOutcome::Incomplete;
}

CachedSearch::FillOutcome KwicSearch::fill(Database &db, RunContext &ctx)
{
    if (ctx.onResultBeforeStored) {
        if (const auto outcome = storeWhileHandingOut(db, ctx))
            return *outcome;
    }
    // The lines of a failed search stay visible as they are but are never reused.
    if (!storeLines(db, ctx, m_lines, m_plan, m_ranks))
        return FillOutcome::Failed;
    return m_complete ? FillOutcome::Reusable : FillOutcome::Incomplete;
}

void KwicSearch::read(Database &db, RunContext &ctx)
{
    if (m_result) // handed out before it was stored
        return;
    if (!m_collected) {
        if ((m_result = ShownLines::instance().recall(m_params.corpus_path)))
            return;
        auto table = kwic_read_table(db, m_params.span_size, QStringLiteral("kwic"), &ctx.progress);
        if (!table) {
            ctx.warn(DatabaseErrors::kQuery, table.errorText());
            m_lines = KwicLines(m_params.span_size);
            return;
        }
        m_lines = std::move(*table);
    }
    sort_kwic_lines(m_lines, m_plan, m_collected ? &m_ranks : nullptr);
    m_ranks.clear();
    m_result = std::make_shared<const KwicLines>(std::move(m_lines));
    m_lines = KwicLines(m_params.span_size);
}

void KwicSearch::afterResult(Database &db)
{
    CachedSearch::afterResult(db);
    // Remembered after the retired table's drop was committed, which the watch would take for a change.
    if (m_result && m_result->hit_count() >= kShownLinesWorthKeeping)
        ShownLines::instance().remember(m_params.corpus_path, cacheRule(), m_result);
}

// The collocate view (see run_kwic_collocate_view).
class KwicCollocateView final : public SearchEngine {
public:
    KwicCollocateView(const QString &collocate, const QString &ids, const KwicCollocateParams &params)
        : m_collocate(collocate), m_ids(ids), m_params(params), m_lines(params.span_size)
    {
    }

    QString corpusPath() const override { return m_params.corpus_path; }
    bool searchWithCase() const override { return m_params.search_with_case; }
    QString timeLabel() const override { return QStringLiteral("Time taken (creating KWIC display):"); }
    void search(Database &db, RunContext &ctx) override;
    QVariant takeResult() override { return QVariant::fromValue(takeLines()); }

    KwicLinesPtr takeLines() { return std::make_shared<const KwicLines>(std::move(m_lines)); }

private:
    QString m_collocate;
    QString m_ids;
    KwicCollocateParams m_params;
    KwicLines m_lines;
};

void KwicCollocateView::search(Database &db, RunContext &ctx)
{
    KwicParams p;
    p.corpus_path = m_params.corpus_path;
    p.search_query = m_collocate;
    p.search_with_case = m_params.search_with_case;
    p.list_types = m_params.list_types;
    p.list_type = m_params.list_type;
    p.sort_1 = m_params.sort_1;
    p.sort_2 = m_params.sort_2;
    p.sort_3 = m_params.sort_3;
    p.sort_style = m_params.sort_style;
    p.sort_option = m_params.sort_option;
    p.hide_search_query = m_params.hide_search_query;
    p.span_size = m_params.span_size;
    p.results_set = m_params.results_set;
    const KwicSortPlan plan = planFor(p);
    m_lines = KwicLines(p.span_size);
    if (p.span_size < 1) {
        ctx.warn(kKwicSpanWarning);
        return;
    }

    QList<qint64> ids;
    for (const QString &piece : m_ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = piece.trimmed().toLongLong(&ok);
        if (!ok) {
            ctx.warn(DatabaseErrors::kQuery, QStringLiteral("Not a corpus row id: \"%1\"").arg(piece.trimmed()));
            return;
        }
        ids << id;
    }

    if (!ids.isEmpty()) {
        collectLines(db, ctx, {id_hit_statement(ids, p.results_set)}, p.list_type, m_lines);
        if (ctx.cancelled())
            return;
    }
    relaxDeletes(db);
    KwicLevelRanks ranks;
    // New tables and their lines in one transaction; lines that cannot be written are still shown.
    Transaction transaction(db, Transaction::Kind::Immediate);
    CacheRule rule = kwic_cache_rule(p, ContextParams(), SQLParams());
    if (Status st = transaction.begin(); !st) {
        ctx.warn(DatabaseErrors::kCreateTable, st.errorText());
    } else if (Status st = recreate_result_table(db, rule, kwic_create_table_sql(p.span_size)); !st) {
        ctx.warn(DatabaseErrors::kCreateTable, st.errorText());
    } else if (Status st = db.exec(info_table_sql(rule).toStdString()); !st) {
        ctx.warn(DatabaseErrors::kCreateTable, st.errorText());
    } else if (storeLines(db, ctx, m_lines, plan, ranks)) {
        if (Status st = transaction.commit(); !st)
            ctx.warn(DatabaseErrors::kUpdate, st.errorText());
    }
    sort_kwic_lines(m_lines, plan, &ranks);
}

} // namespace

KwicLinesPtr run_kwic(const KwicParams &params, const ContextParams &context, const SQLParams &sql, RunContext &ctx,
                      RunControl *control)
{
    KwicSearch engine(params, context, sql);
    run_search(engine, ctx, control);
    return engine.takeLines();
}

KwicLinesPtr run_kwic_collocate_view(const QString &collocate, const QString &ids, const KwicCollocateParams &params,
                                     RunContext &ctx, RunControl *control)
{
    KwicCollocateView engine(collocate, ids, params);
    run_search(engine, ctx, control);
    return engine.takeLines();
}

std::unique_ptr<SearchEngine> make_kwic_search(const KwicParams &params, const ContextParams &context,
                                               const SQLParams &sql)
{
    return std::make_unique<KwicSearch>(params, context, sql);
}

std::unique_ptr<SearchEngine> make_kwic_collocate_view_search(const QString &collocate, const QString &ids,
                                                              const KwicCollocateParams &params)
{
    return std::make_unique<KwicCollocateView>(collocate, ids, params);
}

// ---------------------------------------------------------------------------------------------------------------

GetFileKWICHits::GetFileKWICHits(const QString &corpusPath, qint64 docId, const QList<qint64> &hitRange)
    : m_path(corpusPath), m_docId(docId), m_range(hitRange)
{
}

GetFileKWICHits::Hits GetFileKWICHits::get_hits() const
{
    Hits out;
    auto db = open_results_reader(m_path);
    if (!db)
        return out;
    auto stmt = db->prepare("SELECT doc_token_id, hit_size FROM kwic WHERE doc_id = ? ORDER BY kwic_id");
    if (!stmt)
        return out;
    stmt->bind(1, m_docId);
    while (stmt->step()) {
        QList<qint64> range;
        const qint64 first = stmt->columnInt(0);
        for (qint64 i = 0; i < stmt->columnInt(1); ++i)
            range << first + i;
        if (range == m_range)
            out.position = int(out.ranges.size());
        out.ranges << range;
    }
    if (stmt->hasError())
        return Hits{};
    return out;
}
