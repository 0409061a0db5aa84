// Builds the collocate list from the window counts and the corpus frequencies and writes its tables.
#include "engines/collocate/create_collocate_list.h"

#include "db/database.h"
#include "engines/collocate/collocate_windows.h"
#include "engines/database_errors.h"
#include "engines/result_tables.h"
#include "engines/search_run.h"
#include "engines/wordlist/wordlist_engine.h"
#include "engines/wordlist/wordlist_list_type.h"
#include "engines/wordlist/wordlist_params.h"
#include "stats/measures.h"
#include "stats/thresholds.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sqlite3.h>

using namespace stats_columns;

namespace {

// Scores the words found around the hits and stores the surviving ones as rows. start() reads the
// word list forms first, because each window count refers to its form by a key into them, then
// counts the windows, fills a column table, and lets measures, minima and thresholds work on it.
// Dropping rows from that table leaves the window counts as they were, so the "count" column leads
// each surviving row back to its counts. A failed read of the forms or the token count, or a
// cancel seen between the steps, ends start() before write() is reached.
const QString kCount = QStringLiteral("count"); // candidate column: index into the window counts
const QString kRange = QStringLiteral("range");

// Only likelihood and effect may be NULL, since a measure can be missing for a row. "range" is
// quoted because it is an SQL keyword.
const QString kCreateCollocatesTable = QStringLiteral(
    "CREATE TABLE collocates (type TEXT NOT NULL, freq_s INTEGER NOT NULL, freq_lr INTEGER NOT NULL, "
    "freq_l INTEGER NOT NULL, freq_r INTEGER NOT NULL, \"range\" INTEGER NOT NULL, likelihood FLOAT, "
    "effect FLOAT, ids TEXT NOT NULL)");

// The ids joined with ",".
QByteArray idsText(const std::vector<qint64> &ids)
{
    // Nine bytes per id is just a starting size; longer ids make the array grow. {7, 12} gives
    // "7,12", an empty vector gives an empty text.
    QByteArray text;
    text.reserve(qsizetype(ids.size()) * 9);
    char digits[24];
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            text += ',';
        // A qint64 takes at most 20 characters, sign included, so 24 always suffice and the error
        // code needs no check. to_chars writes no terminator, hence the explicit length.
        const auto end = std::to_chars(digits, digits + sizeof digits, ids[i]).ptr;
        text.append(digits, end - digits);
    }
    return text;
}

// The column, or NaN for every row where the measure added none (an unknown label).
std::vector<double> valuesOf(const CandidateTable &table, const QString &column)
{
    if (table.hasColumn(column))
        return table.column(column);
    return std::vector<double>(table.rowCount(), std::numeric_limits<double>::quiet_NaN());
}

} // namespace

CreateCollocateList::CreateCollocateList(const CollocateParams &params, const ContextParams &context,
                                         const SQLParams &sql)
    : m_params(params), m_context(context), m_sql(sql)
{
}

std::optional<std::vector<CollocateRow>> CreateCollocateList::start(Database &db, RunContext &ctx) const
{
    ctx.progress.report(0);
    ctx.status(CollocateTexts::kCreatingTable);
    ctx.status(QString());

    // The collocate keys are the forms of the word list under the list type and case setting.
    const auto listType = WordListListType::parse(m_params.list_type);
    // A type that parses but carries summaries is refused as well. The value() call below relies
    // on this return.
    if (!listType || !listType->summaries.isEmpty()) {
        ctx.warn(QStringLiteral("\"%1\" is not a list type of the Collocate tool").arg(m_params.list_type));
        return std::nullopt;
    }
    auto forms = read_wordlist_forms(db, listType.value(), m_params.search_with_case);
    if (!forms) {
        ctx.warn(DatabaseErrors::kSelect, forms.errorText());
        return std::nullopt;
    }
    auto tokens = db.scalar("SELECT token_count FROM corpus_info LIMIT 1");
    if (!tokens) {
        ctx.warn(DatabaseErrors::kSelect, tokens.errorText());
        return std::nullopt;
    }
    ctx.progress.report(10);
    CollocateWindows windows = count_collocate_windows(db, m_params, m_context, m_sql, *forms, ctx);
    if (ctx.cancelled())
        return std::nullopt;
    ctx.progress.report(75);

    // The candidates: every key met. (Every token's form is a form of the word list, so none is dropped for want
    // of a corpus frequency.)
    const double spanSize = double(m_params.span_left) + double(m_params.span_right);
    // Example: 1000 tokens with spans 5 and 5 give N = 10000; a form occurring 20 times gets C1 =
    // 200, and 60 counted window tokens give R1 = 60 and R2 = 9940.
    const double N = tokens->toDouble() * spanSize;
    const double R1 = double(windows.window_tokens);
    std::vector<double> count, o11, c1, range;
    for (size_t i = 0; i < windows.counts.size(); ++i) {
        const CollocateCount &c = windows.counts[i];
        count.push_back(double(i));
        o11.push_back(double(c.left + c.right));
        c1.push_back(double(forms->freq[size_t(c.key)]) * spanSize);
        range.push_back(double(c.range));
    }
    // Taken before the moves below, after which count no longer has a dependable size.
    const size_t n = count.size();
    CandidateTable table;
    table.setColumn(kCount, std::move(count));
    table.setColumn(kO11, std::move(o11));
    table.setColumn(kC1, std::move(c1));
    table.setColumn(kR1, std::vector<double>(n, R1));
    table.setColumn(kR2, std::vector<double>(n, N - R1));
    table.setColumn(kN, std::vector<double>(n, N));
    table.setColumn(kRange, std::move(range));

    add_collocate_likelihood(table, m_params.likelihood_measure);
    // The effect column arrives under the measure's own name, while valuesOf() below looks for
    // kEffect. Without the rename every effect would come out as NaN.
    if (add_collocate_effect(table, m_params.effect_size_measure))
        table.renameColumn(m_params.effect_size_measure, kEffect);
    const auto keepAtLeast = [&](const QString &column, int least) {
        const std::vector<double> &values = table.column(column);
        std::vector<bool> keep(values.size());
        // The limit is inclusive: with a minimum of 3, a value of 3 stays and 2 goes.
        for (size_t r = 0; r < values.size(); ++r)
            keep[r] = values[r] >= least;
        table.keepRows(keep);
    };
    keepAtLeast(kO11, m_params.min_freq);
    keepAtLeast(kRange, m_params.min_range);
    // Bonferroni divides by the rows left after the minima.
    if (table.rowCount() > 0) {
        // Has to run before the effect threshold: if 200 of 1000 candidates pass the minima, the
        // divisor is 200, and filtering by effect first would make it smaller and the test laxer.
        apply_likelihood_threshold(table, m_params.likelihood_measure_threshold);
        apply_effect_threshold(table, m_params.effect_size_measure_threshold);
    }
    // Rounding comes last so that the thresholds compare the full values; 3.839 rounded to two
    // places would otherwise pass a limit of 3.84.
    apply_precision(table, m_params.float_precision);

    const std::vector<double> likelihood = valuesOf(table, kLikelihood);
    const std::vector<double> effect = valuesOf(table, kEffect);
    // These are references into the table, so it must not change until the loop is done.
    const std::vector<double> &kept = table.column(kCount);
    const std::vector<double> &keptC1 = table.column(kC1);
    std::vector<CollocateRow> rows;
    rows.reserve(table.rowCount());
    for (size_t r = 0; r < table.rowCount(); ++r) {
        // If candidates 0 and 2 of three survive, kept is {0, 2}, and r = 1 leads to counts[2].
        CollocateCount &c = windows.counts[size_t(kept[r])];
        CollocateRow row;
        row.type = forms->text(c.key);
        row.freq_s = qint64(keptC1[r]);
        row.freq_lr = c.left + c.right;
        row.freq_l = c.left;
        row.freq_r = c.right;
        row.range = c.range;
        row.likelihood = likelihood[r];
        row.effect = effect[r];
        row.ids = idsText(c.ids);
        c.ids = {}; // the text holds them now
        rows.push_back(std::move(row));
    }
    // An empty list is no failure: it is still written, and the caller gets an empty vector rather
    // than nothing.
    if (ctx.cancelled() || !write(db, rows, ctx))
        return std::nullopt;
    ctx.progress.report(100);
    return rows;
}

bool CreateCollocateList::write(Database &db, const std::vector<CollocateRow> &rows, RunContext &ctx) const
{
    CacheRule info{QStringLiteral("collocates"), QStringLiteral("collocates_info"), true, {}};
    // The context and SQL records share field names such as search_query with the main one, so
    // their entries carry a prefix or a different name to stay distinct.
    info.fields = {
        {"search_query", m_params.search_query},
        {"search_with_words", m_params.search_with_words},
        {"search_with_case", m_params.search_with_case},
        {"search_with_regex", m_params.search_with_regex},
        {"span_left", m_params.span_left},
        {"span_right", m_params.span_right},
        {"min_freq", m_params.min_freq},
        {"min_range", m_params.min_range},
        {"likelihood_measure", m_params.likelihood_measure},
        {"likelihood_measure_threshold", m_params.likelihood_measure_threshold},
        {"effect_size_measure", m_params.effect_size_measure},
        {"effect_size_measure_threshold", m_params.effect_size_measure_threshold},
        {"float_precision", m_params.float_precision},
        {"use_context", m_params.use_context},
        {"use_sql", m_params.use_sql},
        {"context_search_query", m_context.search_query},
        {"context_search_with_words", m_context.search_with_words},
        {"context_search_with_case", m_context.search_with_case},
        {"context_search_with_regex", m_context.search_with_regex},
        {"context_span_left", m_context.span_left},
        {"context_span_right", m_context.span_right},
        {"context_not_in_context", m_context.not_in_context},
        {"context_or_condition", m_context.or_condition},
        {"search_sql_query", m_sql.search_query},
        {"list_type", m_params.list_type},
    };

    // Both tables and the rows in one transaction: a failure or a cancel leaves the previous ones.
    return write_result_tables(
        db, info, kCreateCollocatesTable,
        "INSERT INTO collocates (type, freq_s, freq_lr, freq_l, freq_r, \"range\", likelihood, effect, ids) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        rows.size(),
        [&](Statement &insert, size_t i) {
            const CollocateRow &r = rows[i];
            // A NaN measure binds as NULL; the ids as they are (ASCII is UTF-8).
            insert.bind(1, r.type)
                .bind(2, r.freq_s)
                .bind(3, r.freq_lr)
                .bind(4, r.freq_l)
                .bind(5, r.freq_r)
                .bind(6, r.range)
                .bind(7, r.likelihood)
                .bind(8, r.effect);
            // SQLITE_STATIC makes SQLite use the bytes in place, so r.ids must stay unchanged
            // until the insert has run; rows is const and outlives the call. An empty QByteArray
            // still has a non-null pointer, so it is stored as an empty text and meets the NOT
            // NULL rule.
            sqlite3_bind_text(insert.handle(), 9, r.ids.constData(), int(r.ids.size()), SQLITE_STATIC);
        },
        ctx);
}
