// Runs the cluster search: hits, their windows counted into clusters, the clusters table and its ranked read.
#include "engines/cluster/cluster_engine.h"

#include "db/database.h"
#include "db/list_types.h"
#include "engines/cluster/cluster_counter.h"
#include "engines/database_errors.h"
#include "engines/hits/corpus_words.h"
#include "engines/hits/hit_spans.h"
#include "engines/hits/hit_statement.h"
#include "query/query_processor.h"

#include <QHash>
#include <optional>
#include <sqlite3.h>

namespace {

// Searches a corpus for hits, counts the clusters around them in memory, stores them in the
// clusters table and reads that table back ranked. search() refuses unusable parameters before it
// hands over to CachedSearch. collect() fills m_clusters, fill() writes them as rows and read()
// builds the result from the table, so fill() depends on an earlier collect(). m_complete and
// m_failed carry the outcome from one step to the next: the first decides whether the stored table
// is reusable, the second makes read() return no rows.
constexpr int kLargestSize = 25;

QString queryWarning(const QString &databaseMessage)
{
    // A blank line between the sentence and the database's message.
    return ClusterTexts::kQueryError + QStringLiteral("\n\n") + databaseMessage;
}

// The ORDER BY of a sort key over the columns S0 ... S(size-1).
QString orderBy(const QString &sortBy, bool invert, int size)
{
    const bool byText = sortBy == QLatin1String("type") || sortBy == QLatin1String("type_end");
    // Texts ascend and counts descend unless inverted: "type" without invert gives true != false,
    // so ASC; "freq" without invert gives false != false, so DESC.
    const QString direction = (byText != invert) ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    // RANGE is an SQL keyword, hence the quotes. A key that is not known here sorts by freq.
    if (!byText)
        return (sortBy == QLatin1String("range") ? QStringLiteral("\"range\"") : QStringLiteral("freq")) + direction;
    QStringList terms;
    for (int s = 0; s < size; ++s) {
        const QString slot = QStringLiteral("S%1").arg(s);
        // For size 2, "type_end" gives "STR_REV(S0) ASC,STR_REV(S1) ASC": the tokens are still
        // compared from first to last, each one from its end. The connection needs STR_REV from
        // register_sql_functions.
        terms << (sortBy == QLatin1String("type_end") ? "STR_REV(" + slot + ")" : slot) + direction;
    }
    return terms.join(QLatin1Char(','));
}

// One cluster search (see run_cluster). Created per search with copies of the parameter records.
class SearcherCluster final : public CachedSearch {
public:
    SearcherCluster(const ClusterParams &params, const ContextParams &context, const SQLParams &sql)
        : m_params(params), m_context(context), m_sql(sql)
    {
    }

    QString corpusPath() const override { return m_params.corpus_path; }
    bool searchWithCase() const override { return m_params.search_with_case; }
    QString timeLabel() const override { return ClusterTexts::kTimeLabel; }
    QString cacheName() const override { return QStringLiteral("Cluster"); }
    QStringList rebuildStatuses() const override { return {QString()}; }
    QVariant takeResult() override { return QVariant::fromValue(m_result); } // copies: Qt 6.4 has no fromValue(T &&)
    ClusterResult &result() { return m_result; }

    void search(Database &db, RunContext &ctx) override;
    CacheRule cacheRule() const override;
    QString createResultTableSql() const override;
    void collect(Database &db, RunContext &ctx) override;
    FillOutcome fill(Database &db, RunContext &ctx) override;
    void read(Database &db, RunContext &ctx) override;

private:
    ClusterParams m_params;
    ContextParams m_context;
    SQLParams m_sql;
    std::vector<CountedCluster> m_clusters[2]; // by position: "left", "right"
    bool m_complete = false;                   // every query string was counted
    bool m_failed = false;                     // the new clusters could not be written
    ClusterResult m_result;
};

void SearcherCluster::search(Database &db, RunContext &ctx)
{
    m_result.cluster_size = m_params.size;
    // The size also sets the number of S columns and of placeholders in the insert, so it is
    // bounded before any SQL is built from it.
    if (m_params.size < 1 || m_params.size > kLargestSize) {
        ctx.warn(QStringLiteral("The cluster size must be a whole number from 1 to %1.").arg(kLargestSize));
        return;
    }
    const QString &position = m_params.position;
    if (position != ClusterPositions::kLeft && position != ClusterPositions::kRight
        && position != ClusterPositions::kLeftRight) {
        ctx.warn(
            QStringLiteral("The search term position must be left, right or leftright, not \"%1\".").arg(position));
        return;
    }
    // Works on a copy, so that m_params keeps the query as it was given for cacheRule() and
    // hit_statements().
    Params cut = m_params;
    cut_search_as_corpus(db, cut);
    for (int length : QueryProcessor(cut).get_query_lengths()) {
        // A hit must fit into its cluster: a query string of 3 components cannot lie within a
        // cluster of 2 tokens. One string that is too long refuses the whole search.
        if (length > m_params.size) {
            ctx.warn(ClusterTexts::kSizeWarning);
            return;
        }
    }
    CachedSearch::search(db, ctx);
}

CacheRule SearcherCluster::cacheRule() const
{
    // The fields are the parameters that shape the stored rows. min_freq and min_range belong to
    // them because clusters below the minimums are never stored. sort_by and invert_order are left
    // out, since they change only the query in read(). Context and SQL fields carry the flag that
    // says whether they are in use.
    const bool context = m_params.use_context;
    CacheRule rule;
    rule.resultTable = QStringLiteral("clusters");
    rule.infoTable = QStringLiteral("clusters_info");
    rule.fields = {
        {QStringLiteral("search_query"), m_params.search_query},
        {QStringLiteral("search_with_words"), m_params.search_with_words},
        {QStringLiteral("search_with_case"), m_params.search_with_case},
        {QStringLiteral("search_with_regex"), m_params.search_with_regex},
        {QStringLiteral("size"), m_params.size},
        {QStringLiteral("min_freq"), m_params.min_freq},
        {QStringLiteral("min_range"), m_params.min_range},
        {QStringLiteral("position"), m_params.position},
        {QStringLiteral("only_true_clusters"), m_params.only_true_clusters},
        {QStringLiteral("use_context"), m_params.use_context},
        {QStringLiteral("use_sql"), m_params.use_sql},
        {QStringLiteral("list_type"), m_params.list_type},
        {QStringLiteral("context_search_query"), m_context.search_query, context},
        {QStringLiteral("context_search_with_words"), m_context.search_with_words, context},
        {QStringLiteral("context_search_with_case"), m_context.search_with_case, context},
        {QStringLiteral("context_search_with_regex"), m_context.search_with_regex, context},
        {QStringLiteral("context_span_left"), m_context.span_left, context},
        {QStringLiteral("context_span_right"), m_context.span_right, context},
        {QStringLiteral("context_not_in_context"), m_context.not_in_context, context},
        {QStringLiteral("context_or_condition"), m_context.or_condition, context},
        {QStringLiteral("search_sql_query"), json_ascii_string(m_sql.search_query), m_params.use_sql},
    };
    return rule;
}

QString SearcherCluster::createResultTableSql() const
{
    // The column order is the one fill() binds by position. Size 2 gives freq, "range", S0, S1.
    QString sql = QStringLiteral("CREATE TABLE clusters (freq INTEGER, \"range\" INTEGER");
    for (int s = 0; s < m_params.size; ++s)
        sql += QStringLiteral(", S%1 TEXT").arg(s);
    return sql + QLatin1Char(')');
}

void SearcherCluster::collect(Database &db, RunContext &ctx)
{
    // Stays false on every early return after a failure or a cancellation, so that fill() does not
    // report the table as reusable.
    m_complete = false;
    HitShape shape;
    shape.columns = HitColumns::RowidWhereCovered;
    auto statements = hit_statements(db, m_params, m_context, m_sql, shape);
    if (!statements) {
        ctx.warn(queryWarning(statements.errorText()));
        return;
    }
    // No statements means a complete search without clusters, which may be reused. The return also
    // guards the first() call below.
    if (statements->isEmpty()) {
        m_complete = true;
        return;
    }

    ClusterLayout layout;
    layout.size = m_params.size;
    // "leftright" is neither of the two compared values, so it turns on both flags.
    layout.left = m_params.position != ClusterPositions::kRight;
    layout.right = m_params.position != ClusterPositions::kLeft;
    layout.only_true_clusters = m_params.only_true_clusters;
    // A token shows the list type's columns; its form in lower case unless the search keeps case.
    for (const QString &field :
         list_type_fields(m_params.list_type.isEmpty() ? QStringLiteral("type") : m_params.list_type))
        layout.shown << (field == QLatin1String("type") && !m_params.search_with_case ? QStringLiteral("type_lc")
                                                                                      : field);
    // One window must serve every query string, so the layout needs the shortest and the longest.
    // With lengths 1 and 3, size 4 and both positions, first() is 1 - 4 = -3 and the last offset
    // is 3, a width of 7.
    layout.shortest_query = layout.longest_query = statements->first().hit_size;
    for (const HitStatement &statement : *statements) {
        layout.shortest_query = std::min(layout.shortest_query, statement.hit_size);
        layout.longest_query = std::max(layout.longest_query, statement.hit_size);
    }
    auto reader = ContextWindowReader::create(db, layout.columns(), layout.first(), layout.width());
    if (!reader) {
        ctx.warn(queryWarning(reader.errorText()));
        return;
    }

    // A failing query string ends the counting; the clusters of those before it are kept.
    ClusterCounter counter(layout);
    std::optional<HitSpans> spans; // only several statements can find a span twice
    if (statements->size() > 1)
        spans.emplace();
    bool counted = true;
    for (qsizetype i = 0; i < statements->size() && counted; ++i) {
        const HitStatement &statement = statements->at(i);
        auto hits = read_hits(db, statement, &ctx.progress);
        if (!hits) {
            ctx.warn(queryWarning(hits.errorText()));
            counted = false;
            break;
        }
        if (spans)
            spans->keep_new(*hits, statement.hit_size);
        // Must precede the read: the counter places the cluster that ends with the hit by this
        // number. Size 3 and a hit of 1 component start it at offset -2.
        counter.setHitSize(statement.hit_size);
        if (Status st = (*reader)->read(*hits, statement.rowid_only, counter, &ctx.progress); !st) {
            ctx.warn(queryWarning(st.errorText()));
            counted = false;
        }
        // With three statements this reports 30, 60 and 90; counting never goes beyond 90.
        ctx.progress.report(int(90 * (i + 1) / statements->size()));
    }
    reader->reset();
    // A cancelled search leaves m_clusters empty and m_complete false.
    if (ctx.cancelled())
        return;
    // The minimums apply to the totals over all query strings, so this waits until the loop has
    // ended. The first call merges the records of the reader's two parts, and a second call finds
    // them merged already. A position that was not asked for stays empty.
    for (int position = 0; position < 2; ++position) {
        if (position == 0 ? layout.left : layout.right)
            m_clusters[position] = counter.clusters(position, m_params.min_freq, m_params.min_range);
    }
    // After a failing query string the clusters counted so far are still written, but as an
    // incomplete table.
    m_complete = counted;
}

CachedSearch::FillOutcome SearcherCluster::fill(Database &db, RunContext &ctx)
{
    // Two placeholders for the counts and one per token: size 3 gives five.
    QString sql = QStringLiteral("INSERT INTO clusters VALUES (?, ?");
    for (int s = 0; s < m_params.size; ++s)
        sql += QStringLiteral(", ?");
    auto insert = db.prepare((sql + QLatin1Char(')')).toStdString());
    if (!insert) {
        ctx.warn(queryWarning(insert.errorText()));
        m_failed = true;
        return FillOutcome::Failed;
    }
    sqlite3_stmt *h = insert->handle();
    // The table has no column for the position. With "leftright", a cluster counted at both
    // positions gets a row from each.
    for (const std::vector<CountedCluster> &clusters : m_clusters) {
        for (const CountedCluster &cluster : clusters) {
            sqlite3_bind_int64(h, 1, cluster.freq);
            sqlite3_bind_int64(h, 2, cluster.range);
            // SQLite numbers parameters from 1, and the counts take 1 and 2, so token 0 goes to 3.
            // SQLITE_STATIC makes SQLite use the text in place, which holds because m_clusters is
            // not changed while the rows are written.
            for (size_t s = 0; s < cluster.texts.size(); ++s)
                sqlite3_bind_text(h, int(s) + 3, cluster.texts[s].data(), int(cluster.texts[s].size()), SQLITE_STATIC);
            const int rc = sqlite3_step(h);
            // The step's code is kept first, so the statement is reset for the next row whether or
            // not the step succeeded.
            sqlite3_reset(h);
            if (rc != SQLITE_DONE) {
                ctx.warn(queryWarning(db.lastErrorText()));
                m_failed = true;
                return FillOutcome::Failed;
            }
        }
    }
    // Only a count over every query string may answer a later search with the same parameters.
    return m_complete ? FillOutcome::Reusable : FillOutcome::Incomplete;
}

void SearcherCluster::read(Database &db, RunContext &ctx)
{
    // Starts from an empty result, so a return on failure leaves no rows from before.
    m_result = ClusterResult();
    m_result.cluster_size = m_params.size;
    if (m_failed)
        return;
    auto files = db.scalar("SELECT file_count FROM corpus_info LIMIT 1");
    if (!files) {
        ctx.warn(DatabaseErrors::kSelect, files.errorText());
        return;
    }
    m_result.file_count = files->toLongLong();

    const int size = m_params.size;
    QStringList columns;
    for (int s = 0; s < size; ++s)
        columns << QStringLiteral("S%1").arg(s);
    // The same terms rank and sort the rows, so ranks never fall from one row to the next. Equal
    // keys share a rank and the next one skips: frequencies 9, 7, 7, 4 get 1, 2, 2, 4.
    const QString order = orderBy(m_params.sort_by, m_params.invert_order, size);
    // The outer ORDER BY repeats the window's, so SQLite sorts once.
    auto stmt = db.prepare(QStringLiteral("SELECT RANK () OVER (ORDER BY %1) AS rank, freq, \"range\", %2 FROM "
                                          "clusters ORDER BY %1")
                               .arg(order, columns.join(QStringLiteral(", ")))
                               .toStdString());
    if (!stmt) {
        ctx.warn(DatabaseErrors::kSelect, stmt.errorText());
        return;
    }
    while (stmt->step()) {
        ClusterRow row;
        row.rank = stmt->columnInt(0);
        row.freq = stmt->columnInt(1);
        row.range = stmt->columnInt(2);
        row.texts.reserve(size);
        for (int s = 0; s < size; ++s)
            row.texts << stmt->columnText(3 + s);
        // The token count is the sum of the frequencies: rows with 9, 7 and 4 give 20, and a type
        // count of 3.
        m_result.token_count += row.freq;
        m_result.rows.push_back(std::move(row));
    }
    // The loop ends in the same way at the last row and at an error, so the error is asked for
    // afterwards. The rows read until then are dropped, since a partial list would look like a
    // full one, and the type count below becomes 0.
    if (stmt->hasError()) {
        ctx.warn(DatabaseErrors::kSelect, stmt->error().text);
        m_result.rows.clear();
        m_result.token_count = 0;
    }
    m_result.type_count = qint64(m_result.rows.size());
}

} // namespace

const QStringList &cluster_sort_by_options()
{
    // Each option needs its entry in cluster_sort_key; one without an entry would sort by
    // frequency.
    static const QStringList options{QStringLiteral("Type"), QStringLiteral("TypeEnd"), QStringLiteral("Frequency"),
                                     QStringLiteral("Range")};
    return options;
}

QString cluster_sort_key(const QString &option)
{
    static const QHash<QString, QString> keys{{QStringLiteral("Type"), QStringLiteral("type")},
                                              {QStringLiteral("TypeEnd"), QStringLiteral("type_end")},
                                              {QStringLiteral("Frequency"), QStringLiteral("freq")},
                                              {QStringLiteral("Range"), QStringLiteral("range")}};
    // An unknown option falls back to "freq", as orderBy does for an unknown key.
    return keys.value(option, QStringLiteral("freq"));
}

ClusterResult run_cluster(const ClusterParams &params, const ContextParams &context, const SQLParams &sql,
                          RunContext &ctx, RunControl *control)
{
    SearcherCluster engine(params, context, sql);
    run_search(engine, ctx, control);
    // The engine ends with this call, so its rows are moved out instead of copied.
    return std::move(engine.result());
}

std::unique_ptr<SearchEngine> make_cluster_search(const ClusterParams &params, const ContextParams &context,
                                                  const SQLParams &sql)
{
    // The engine holds its own copies of the three records, so the caller's may go away before the
    // search runs. Its result is fetched through takeResult().
    return std::make_unique<SearcherCluster>(params, context, sql);
}
