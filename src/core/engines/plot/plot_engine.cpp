// Implements the plot search: the decision between rebuild, overlay merge and reuse, the grouped hit
// statements, the filling of plots and plots_info, and the ordered reading.
#include "engines/plot/plot_engine.h"

#include "db/corpus_schema.h"
#include "db/database.h"
#include "engines/database_errors.h"
#include "engines/hits/hit_spans.h"
#include "engines/hits/hit_statement.h"
#include "engines/plot/plot_values.h"
#include "stats/thresholds.h"

#include <map>

namespace {

// Keeps the plots of a search in two database tables: one row per document, and info rows that
// tell which searches produced them. A run compares the stored info row with its own parameters
// and then rebuilds, merges or reuses. Rebuild and merge share one path: hits are grouped per
// document, combined in memory, written in one transaction, and only then is the info row added.
// Whatever the path, the result is read back from the table, so ordering and totals come from
// stored rows and not from the hits just found. Cancellation is checked between these steps.
const char *kCreatePlots =
    "CREATE TABLE plots (doc_id INTEGER PRIMARY KEY, path TEXT, token_count INTEGER, "
    "freq INTEGER, norm_freq FLOAT, dispersion FLOAT, plot_values TEXT)";

// The declared types of plots_info, by column.
QString infoColumnType(const QString &column)
{
    // The context flags and spans are in neither list and fall through to a nullable INTEGER. A
    // new field needs an entry here if it holds text or must not be NULL.
    static const QStringList text{QStringLiteral("search_query"), QStringLiteral("context_search_query"),
                                  QStringLiteral("search_sql_query")};
    static const QStringList notNull{
        QStringLiteral("search_with_words"), QStringLiteral("search_with_case"), QStringLiteral("search_with_regex"),
        QStringLiteral("norm_freq_scaler"),  QStringLiteral("float_precision"),  QStringLiteral("results_set"),
        QStringLiteral("overlay"),           QStringLiteral("show_all"),         QStringLiteral("bin_size"),
        QStringLiteral("use_context"),       QStringLiteral("use_sql")};
    if (column == QLatin1String("disp_measure"))
        return QStringLiteral("TEXT NOT NULL");
    if (text.contains(column))
        return QStringLiteral("TEXT");
    return notNull.contains(column) ? QStringLiteral("INTEGER NOT NULL") : QStringLiteral("INTEGER");
}

// Columns follow the order of rule.fields, on which the positional insert in appendInfoRow relies.
// The new table is empty, and an empty table never counts as a match in search().
Status createInfoTable(Database &db, const CacheRule &rule)
{
    QStringList columns;
    for (const InfoField &field : rule.fields)
        columns << field.column + QLatin1Char(' ') + infoColumnType(field.column);
    if (Status st = db.exec("DROP TABLE IF EXISTS main.plots_info"); !st)
        return st;
    return db.exec(("CREATE TABLE plots_info (" + columns.join(QStringLiteral(", ")) + ")").toStdString());
}

// Adds a row and replaces none, so each merge leaves one more row behind.
Status appendInfoRow(Database &db, const CacheRule &rule)
{
    QStringList marks;
    for (size_t i = 0; i < rule.fields.size(); ++i)
        marks << QStringLiteral("?");
    auto insert = db.prepare(("INSERT INTO plots_info VALUES (" + marks.join(QLatin1Char(',')) + ")").toStdString());
    if (!insert)
        return insert.status();
    for (size_t i = 0; i < rule.fields.size(); ++i)
        insert->bind(int(i) + 1, rule.fields[i].value); // booleans as 0 and 1
    return insert->exec();
}

// The ranges text of every entry of a plot_values text.
QStringList entryRangeTexts(const QString &plotValues)
{
    QStringList out;
    // An entry is colour, colon, ranges. Only the part after the first colon is kept, so entries
    // can be compared whatever their colour; without a colon indexOf gives -1 and the whole entry
    // is kept.
    for (const QString &entry : plotValues.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << entry.mid(entry.indexOf(QLatin1Char(':')) + 1);
    return out;
}

// Collects the starts of all entries, in entry order, so that the dispersion covers every hit
// drawn in the document and not just the newest entry.
std::vector<qint64> startsOf(const QString &plotValues)
{
    std::vector<qint64> starts;
    for (const PlotEntry &entry : parse_plot_values(plotValues))
        for (const PlotRange &r : entry.ranges)
            starts.push_back(r.start);
    return starts;
}

} // namespace

CacheRule plot_cache_rule(const PlotParams &p, const ContextParams &c, const SQLParams &sql)
{
    // The order of the fields is both the column order of plots_info and the bind order. A field
    // with a false condition is still stored. Colour and sort order are not fields: changing only
    // the sort order reuses the table and reorders it on reading, and changing only the colour
    // leaves the stored colours in use.
    CacheRule rule;
    rule.resultTable = QStringLiteral("plots");
    rule.infoTable = QStringLiteral("plots_info");
    const bool context = p.use_context;
    rule.fields = {
        {QStringLiteral("search_query"), QString(p.search_query + QStringLiteral("")), !p.overlay},
        {QStringLiteral("search_with_words"), p.search_with_words},
        {QStringLiteral("search_with_case"), p.search_with_case},
        {QStringLiteral("search_with_regex"), p.search_with_regex},
        {QStringLiteral("norm_freq_scaler"), p.norm_freq_scaler},
        {QStringLiteral("float_precision"), p.float_precision},
        {QStringLiteral("results_set"), p.results_set},
        {QStringLiteral("overlay"), p.overlay},
        {QStringLiteral("show_all"), p.show_all},
        {QStringLiteral("bin_size"), p.bin_size},
        {QStringLiteral("disp_measure"), QString(p.disp_measure + QStringLiteral(""))},
        {QStringLiteral("use_context"), p.use_context},
        {QStringLiteral("use_sql"), p.use_sql},
        {QStringLiteral("context_search_query"), QString(c.search_query + QStringLiteral("")), context},
        {QStringLiteral("context_search_with_words"), c.search_with_words, context},
        {QStringLiteral("context_search_with_case"), c.search_with_case, context},
        {QStringLiteral("context_search_with_regex"), c.search_with_regex, context},
        {QStringLiteral("context_span_left"), c.span_left, context},
        {QStringLiteral("context_span_right"), c.span_right, context},
        {QStringLiteral("context_not_in_context"), c.not_in_context, context},
        {QStringLiteral("context_or_condition"), c.or_condition, context},
        {QStringLiteral("search_sql_query"), json_ascii_string(sql.search_query), p.use_sql},
    };
    return rule;
}

QString plot_order_by(const PlotOrderParams &order)
{
    // Key, column, direction when not inverted (true: ascending).
    static const std::map<QString, std::pair<const char *, bool>> keys{
        {QStringLiteral("DocID"), {"doc_id", true}},
        {QStringLiteral("DocPath"), {"path", true}},
        {QStringLiteral("DocTokens"), {"token_count", false}},
        {QStringLiteral("Frequency"), {"freq", false}},
        {QStringLiteral("NormFrequency"), {"norm_freq", false}},
        {QStringLiteral("Dispersion"), {"dispersion", false}},
    };
    auto it = keys.find(order.sort_by);
    if (it == keys.end())
        it = keys.find(QStringLiteral("Dispersion"));
    // The comparison works as an exclusive or: Frequency is descending by default (false) and
    // becomes ascending when inverted, while DocID (true) becomes descending. Only column names
    // from the map reach the SQL, never sort_by itself.
    const bool ascending = it->second.second != order.invert_order;
    QString out =
        QString::fromLatin1(it->second.first) + (ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    // doc_id is unique, so it settles every tie; it is left out when it is the sort key already.
    // An unknown key gives "dispersion DESC, doc_id ASC".
    if (order.sort_by != QLatin1String("DocID"))
        out += QStringLiteral(", doc_id ASC");
    return out;
}

namespace {

// One plot search (see run_plot). Created per search on the run's thread with copies of the parameter
// records.
class PlotSearch final : public SearchEngine {
public:
    PlotSearch(const PlotParams &params, const ContextParams &context, const SQLParams &sql,
               const PlotOrderParams &order);

    QString corpusPath() const override { return m_params.corpus_path; }
    bool searchWithCase() const override { return m_params.search_with_case; }
    QString timeLabel() const override { return QStringLiteral("Time taken (creating plot results): "); }
    void search(Database &db, RunContext &ctx) override;
    // Hands out a copy and leaves m_result in place, whereas run_plot moves the record out through
    // result().
    QVariant takeResult() override { return QVariant::fromValue(m_result); }

    PlotResult &result() { return m_result; }

private:
    // One row of a grouped statement: a document and its hits for one query string.
    struct Grouped {
        qint64 doc_id = 0;
        QString path;
        qint64 token_count = 0;
        QList<PlotRange> ranges;
    };
    // A row of plots while filling.
    struct Stored {
        PlotRow row;
        bool inserted = false; // new in this run (INSERT); otherwise UPDATE when changed
        bool changed = false;
    };
    // Runs the grouped statements and stores their rows; false when a statement failed.
    bool fill(Database &db, RunContext &ctx, bool overlay);
    // The hits of the search: per query string a row per document, each span in the first row that finds it;
    // false when a statement failed, which adds nothing.
    bool readGrouped(Database &db, RunContext &ctx, QList<Grouped> &grouped);
    void read(Database &db, RunContext &ctx);

    // A private copy that the engine adjusts: the constructor raises a small bin size, and
    // search() switches overlay off when there is nothing to merge into.
    PlotParams m_params;
    ContextParams m_context;
    SQLParams m_sql;
    PlotOrderParams m_order;
    PlotResult m_result;
};

PlotSearch::PlotSearch(const PlotParams &params, const ContextParams &context, const SQLParams &sql,
                       const PlotOrderParams &order)
    : m_params(params), m_context(context), m_sql(sql), m_order(order)
{
    // Done before any cache rule is built, so the raised value is what gets stored and compared:
    // bin sizes 0 and 1 count as the same search.
    m_params.bin_size = std::max(m_params.bin_size, 1);
}

void PlotSearch::search(Database &db, RunContext &ctx)
{
    (void)db.exec("PRAGMA secure_delete = OFF");
    // The show_all column serves as a layout check: a plots_info without it is treated like a
    // missing table and rebuilt.
    const bool tablesUsable = db.tableExists(QStringLiteral("plots")) && db.tableExists(QStringLiteral("plots_info"))
                              && db.columnNames(QStringLiteral("plots_info")).contains(QStringLiteral("show_all"));
    bool overlay = m_params.overlay;
    bool rebuild = false;
    bool merge = false;
    if (!tablesUsable) {
        // Nothing to overlay onto: this run builds the tables as without Overlay.
        overlay = false;
        // The member is changed along with the local because the cache rule reads it: the info row
        // then records a search without overlay, and its query text is compared next time.
        m_params.overlay = false;
        rebuild = true;
    } else {
        // Only a table made by a single search can match. After a merge onto one stored search
        // there are two rows, so the next run without overlay rebuilds and one with overlay merges
        // again.
        auto rows = db.scalar("SELECT COUNT(*) FROM plots_info");
        const bool matches =
            rows && rows->toLongLong() == 1 && cache_matches(db, plot_cache_rule(m_params, m_context, m_sql));
        rebuild = !matches && !overlay;
        merge = !matches && overlay;
    }

    // Built only now because the overlay flag may have changed above.
    const CacheRule rule = plot_cache_rule(m_params, m_context, m_sql);
    if (rebuild) {
        ctx.status(QString());
        if (Status st = recreate_result_table(db, rule, QString::fromLatin1(kCreatePlots)); !st) {
            ctx.warn(DatabaseErrors::kCreateTable, st.errorText());
            return;
        }
        const bool complete = fill(db, ctx, false);
        if (ctx.cancelled())
            return;
        // Created even when fill() failed, so that the table exists for the next run. Without its
        // row the count is 0 and the stored plots are not taken for a cached result.
        Status st = createInfoTable(db, rule);
        if (st && complete)
            st = appendInfoRow(db, rule);
        if (!st)
            ctx.warn(DatabaseErrors::kInsertInfo, st.errorText());
    } else if (merge) {
        ctx.status(kPlotCacheStatus);
        fill(db, ctx, true);
        if (ctx.cancelled())
            return;
        if (Status st = appendInfoRow(db, rule); !st)
            ctx.warn(DatabaseErrors::kInsertInfo, st.errorText());
    } else {
        ctx.status(kPlotCacheStatus);
    }
    // Also reached after a failed fill(), so the caller gets whatever rows the table holds.
    if (!ctx.cancelled())
        read(db, ctx);
}

bool PlotSearch::readGrouped(Database &db, RunContext &ctx, QList<Grouped> &grouped)
{
    // No sample is drawn: the results set is only part of the cache key.
    auto statements = hit_statements(db, m_params, m_context, m_sql);
    if (!statements) {
        ctx.warn(DatabaseErrors::kQuery, statements.errorText());
        return false;
    }
    bool complete = true;
    // Lives for the whole call and not per statement, because different query strings may find the
    // same span.
    std::map<qint64, HitSpans> spansOfDocument; // the spans drawn in each document, by position
    for (const HitStatement &hits : *statements) {
        if (ctx.cancelled())
            return false;
        // SQLite returns one row per document with its hit positions as comma-separated text, such
        // as "5,17". GROUP_CONCAT promises no order here, which is why fill() sorts the ranges.
        // The inner join drops hits whose document is not in docs.
        const QString sql = QStringLiteral(
                                "SELECT H.doc_id, D.doc_file_name, D.token_count, "
                                "GROUP_CONCAT(H.doc_token_id) FROM (%1) AS H "
                                "JOIN docs AS D ON D.doc_id = H.doc_id GROUP BY H.doc_id")
                                .arg(hits.sql);
        auto stmt = db.prepare(sql.toStdString());
        if (!stmt) {
            ctx.warn(DatabaseErrors::kQuery, stmt.errorText());
            complete = false;
            continue;
        }
        bind_values(*stmt, 1, hits.binds);
        QList<Grouped> rows;
        while (stmt->step()) {
            Grouped g{
                stmt->columnInt(0), corpus_schema::doc_file_name_only(stmt->columnText(1)), stmt->columnInt(2), {}};
            for (const QString &start : stmt->columnText(3).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const qint64 s = start.toLongLong();
                // The end is exclusive: a hit of 2 tokens at position 10 becomes 10 to 12.
                g.ranges << PlotRange{s, s + hits.hit_size};
            }
            rows << g;
        }
        // Rows are held back until the statement has finished. If it fails midway, none of them
        // are added and none of their spans are recorded, so later query strings can still claim
        // those hits.
        if (stmt->hasError()) {
            ctx.warn(DatabaseErrors::kQuery, stmt->error().text);
            complete = false;
            continue;
        }
        // One mark per span: a span that an earlier query string found is drawn and counted there.
        for (Grouped &row : rows) {
            HitSpans &spans = spansOfDocument[row.doc_id];
            // The predicate records a span as well as testing it, so the order of the statements
            // decides which query string keeps a shared hit.
            row.ranges.removeIf([&](const PlotRange &r) { return !spans.insert(r.start, int(r.end - r.start)); });
            // A document whose hits were all claimed earlier is left out; otherwise it would get
            // an entry without ranges.
            if (!row.ranges.isEmpty())
                grouped << row;
        }
    }
    return complete;
}

// Works out all rows in memory before it writes any. `grouped` can name a document several times,
// once per query string: the first creates its row in a rebuild and the others are appended to it.
// Returns false on cancellation, on a failed read or write, and when a hit statement failed.
bool PlotSearch::fill(Database &db, RunContext &ctx, bool overlay)
{
    QList<Grouped> grouped;
    const bool complete = readGrouped(db, ctx, grouped);
    if (ctx.cancelled())
        return false;

    // Starts with the table's rows for an overlay and empty for a rebuild. That is what makes the
    // loop below append in the one case and create rows in the other.
    std::map<qint64, Stored> stored;
    if (overlay) {
        auto stmt = db.prepare("SELECT doc_id, path, token_count, freq, norm_freq, dispersion, plot_values FROM plots");
        if (!stmt) {
            ctx.warn(DatabaseErrors::kSelect, stmt.errorText());
            return false;
        }
        while (stmt->step()) {
            PlotRow r{stmt->columnInt(0),    stmt->columnText(1),   stmt->columnInt(2), stmt->columnInt(3),
                      stmt->columnDouble(4), stmt->columnDouble(5), stmt->columnText(6)};
            stored.emplace(r.doc_id, Stored{r, false, false});
        }
        if (stmt->hasError()) {
            ctx.warn(DatabaseErrors::kSelect, stmt->error().text);
            return false;
        }
    }

    // Scaler, precision and bin size apply to the documents this run touches; in a merge the other
    // rows keep the figures already stored for them.
    const int precision = m_params.float_precision;
    auto normFreq = [&](qint64 freq, qint64 tokens) {
        return round_half_even(normalized_frequency(double(freq), m_params.norm_freq_scaler, double(tokens)),
                               precision);
    };
    auto dispersion = [&](qint64 tokens, const std::vector<qint64> &starts) {
        return round_half_even(plot_stats(tokens, starts, m_params.bin_size, m_params.disp_measure), precision);
    };

    for (Grouped &g : grouped) {
        // Entries are written ordered by start, then end, so that the same hits always give the same text.
        sort_plot_ranges(g.ranges);
        const QString rangesText = plot_ranges_text(g.ranges);
        auto it = stored.find(g.doc_id);
        if (it == stored.end()) {
            // Rows stored by show_all count as plotted even with no hits, so an overlay can add
            // entries to them.
            if (overlay)
                continue; // an overlay adds nothing to documents not yet plotted
            std::vector<qint64> starts;
            for (const PlotRange &r : g.ranges)
                starts.push_back(r.start);
            PlotRow r{g.doc_id,
                      g.path,
                      g.token_count,
                      qint64(g.ranges.size()),
                      normFreq(g.ranges.size(), g.token_count),
                      dispersion(g.token_count, starts),
                      m_params.color + QLatin1Char(':') + rangesText};
            stored.emplace(g.doc_id, Stored{r, true, true});
            continue;
        }
        PlotRow &r = it->second.row;
        // The same list of ranges is not drawn or counted twice, whatever its colour, so repeating
        // an overlay changes nothing. Whole lists are compared: one that differs in a single range
        // is appended in full.
        if (entryRangeTexts(r.plot_values).contains(rangesText))
            continue;
        r.freq += g.ranges.size();
        // Computed from the new total, since stored values are already rounded and adding them
        // would add up the rounding: 3 stored hits and 2 new ones are normalised as 5.
        r.norm_freq = normFreq(r.freq, r.token_count);
        const QString entry = m_params.color + QLatin1Char(':') + rangesText;
        r.plot_values = r.plot_values.isEmpty() ? entry : r.plot_values + QLatin1Char(';') + entry;
        // Has to follow the change of plot_values, because the starts are parsed back from that
        // text.
        r.dispersion = dispersion(r.token_count, startsOf(r.plot_values));
        it->second.changed = true;
    }

    // Runs after the hits on purpose. Earlier, the empty rows would pass for plotted documents and
    // an overlay would add its hits to them. Documents that already have a row are left as they
    // are.
    if (m_params.show_all) {
        auto docs = db.prepare("SELECT doc_id, doc_file_name, token_count FROM docs");
        if (!docs) {
            ctx.warn(DatabaseErrors::kSelect, docs.errorText());
        } else {
            while (docs->step()) {
                const qint64 id = docs->columnInt(0);
                if (!stored.count(id))
                    stored.emplace(id, Stored{PlotRow{id, corpus_schema::doc_file_name_only(docs->columnText(1)),
                                                      docs->columnInt(2), 0, 0, 0, QStringLiteral("")},
                                              true, true});
            }
            if (docs->hasError())
                ctx.warn(DatabaseErrors::kSelect, docs->error().text);
        }
    }

    // One transaction for all rows spares SQLite a separate commit for each. The two statements
    // are declared after it and are therefore destroyed before it.
    Transaction transaction(db);
    if (Status st = transaction.begin(); !st) {
        ctx.warn(DatabaseErrors::kUpdate, st.errorText());
        return false;
    }
    auto insert = db.prepare("INSERT INTO plots VALUES (?,?,?,?,?,?,?)");
    auto update =
        db.prepare("UPDATE plots SET freq = ?, norm_freq = ?, dispersion = ?, plot_values = ? WHERE doc_id = ?");
    if (!insert || !update) {
        ctx.warn(DatabaseErrors::kUpdate, !insert ? insert.errorText() : update.errorText());
        return false;
    }
    for (const auto &[id, s] : stored) {
        if (!s.changed)
            continue;
        const PlotRow &r = s.row;
        Status st;
        // doc_id is the primary key, so an INSERT for a document already in the table would fail;
        // rows loaded for an overlay therefore take the UPDATE branch, which leaves path and
        // token_count alone.
        if (s.inserted) {
            insert->bind(1, r.doc_id).bind(2, r.path).bind(3, r.token_count).bind(4, r.freq).bind(5, r.norm_freq);
            insert->bind(6, r.dispersion).bind(7, r.plot_values);
            st = insert->exec();
            (void)insert->reset();
        } else {
            update->bind(1, r.freq).bind(2, r.norm_freq).bind(3, r.dispersion).bind(4, r.plot_values).bind(5, r.doc_id);
            st = update->exec();
            (void)update->reset();
        }
        if (!st) {
            ctx.warn(DatabaseErrors::kUpdate, st.errorText());
            return false;
        }
    }
    if (Status st = transaction.commit(); !st) {
        ctx.warn(DatabaseErrors::kUpdate, st.errorText());
        return false;
    }
    // Not simply true: the rows of the statements that worked are committed, but a false here
    // makes a rebuild withhold its info row.
    return complete;
}

void PlotSearch::read(Database &db, RunContext &ctx)
{
    m_result = PlotResult();
    const QString sql = QStringLiteral(
                            "SELECT doc_id, path, token_count, freq, norm_freq, dispersion, plot_values "
                            "FROM plots ORDER BY ")
                        + plot_order_by(m_order);
    auto stmt = db.prepare(sql.toStdString());
    if (!stmt) {
        ctx.warn(DatabaseErrors::kSelect, stmt.errorText());
        return;
    }
    while (stmt->step()) {
        PlotRow r{stmt->columnInt(0),    stmt->columnText(1),   stmt->columnInt(2), stmt->columnInt(3),
                  stmt->columnDouble(4), stmt->columnDouble(5), stmt->columnText(6)};
        // Totals are summed from the rows as they are read, so after a merge they include the
        // earlier searches. Rows without hits are listed but not counted as files with hits.
        m_result.freq += r.freq;
        if (r.freq > 0)
            ++m_result.files_with_hits;
        m_result.rows << r;
    }
    if (stmt->hasError()) {
        ctx.warn(DatabaseErrors::kSelect, stmt->error().text);
        // A read that breaks off is discarded whole, so that a partial list does not appear with
        // totals that look complete.
        m_result = PlotResult();
    }
}
} // namespace

PlotResult run_plot(const PlotParams &params, const ContextParams &context, const SQLParams &sql,
                    const PlotOrderParams &order, RunContext &ctx, RunControl *control)
{
    PlotSearch engine(params, context, sql, order);
    run_search(engine, ctx, control);
    // result() returns a reference, so without the move the whole record would be copied; the
    // engine ends here and no longer needs it.
    return std::move(engine.result());
}

// The engine copies its parameter records, so the arguments need not outlive this call.
std::unique_ptr<SearchEngine> make_plot_search(const PlotParams &params, const ContextParams &context,
                                               const SQLParams &sql, const PlotOrderParams &order)
{
    return std::make_unique<PlotSearch>(params, context, sql, order);
}
