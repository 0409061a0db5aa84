// Word list engines: the build over `corpus`/`lexicon` with its cache, and the reader of word-list corpora.
#include "engines/wordlist/wordlist_engine.h"

#include "db/corpus_schema.h"
#include "db/database.h"
#include "engines/database_errors.h"
#include "engines/hits/corpus_words.h"
#include "engines/result_cache.h"
#include "engines/wordlist/wordlist_lexicon.h"
#include "engines/wordlist/wordlist_list_type.h"
#include "engines/wordlist/wordlist_sql_functions.h"
#include "query/query_processor.h"

#include <memory>
#include <optional>

namespace {

// Builds ranked word lists with frequency and range, or reads a list already stored in a word-list
// corpus. Both engines run through run_search; the building one passes from search() to
// CachedSearch, which reuses the wordlist table or has fill() write it, and then calls read().
// Filling turns the query into tests on lexicon forms and takes the counts from the lexicon where
// it can, otherwise from the corpus rows. The list type parsed in search() must be set before
// filling or reading, and the corpus counts found while filling go into both the info row and the
// result.
const QString kJoin0 = QStringLiteral("LEX0.type_id = R0.type_id");

QString queryWarning(const QString &databaseMessage)
{
    // A blank line between the sentence and the database's message.
    return WordListTexts::kQueryError + QStringLiteral("\n\n") + databaseMessage;
}

// Reads `wordlist` ranked by the sort condition into the result; the row count and freq sum
// become type_count and token_count.
void readList(Database &db, const WordListListType &listType, const QString &sortBy, bool invert,
              WordListResult &result, RunContext &ctx)
{
    result.columns = listType.columns;
    result.columns << QStringLiteral("rank") << QStringLiteral("freq") << QStringLiteral("range");
    result.rows.clear();
    result.type_count = 0;
    result.token_count = 0;
    auto stmt = db.prepare(wordlist_read_sql(listType, sortBy, invert).toStdString());
    if (!stmt) {
        ctx.warn(DatabaseErrors::kSelect, stmt.errorText());
        return;
    }
    // The read statement gives the list columns first, then rank, freq and range. With two list
    // columns, rank is column 2, freq 3 and range 4.
    const int n = int(listType.columns.size());
    while (stmt->step()) {
        WordListRow row;
        for (int c = 0; c < n; ++c)
            row.values << (stmt->isNull(c) ? QString() : stmt->columnText(c));
        row.rank = stmt->columnInt(n);
        row.freq = stmt->columnInt(n + 1);
        row.range = stmt->columnInt(n + 2);
        result.token_count += row.freq;
        result.rows.push_back(std::move(row));
    }
    // A read that fails midway drops the rows already taken, so a partial list never looks
    // complete; the type count set below then becomes 0.
    if (stmt->hasError()) {
        ctx.warn(DatabaseErrors::kSelect, stmt->error().text);
        result.rows.clear();
        result.token_count = 0;
    }
    result.type_count = qint64(result.rows.size());
}

// The forms a search text restricts the list to. A token is counted once however many alternatives match it:
// the alternatives' value tests over LEX0 are joined by OR into one condition (the join to the corpus row
// aside), with their bind values in order. Every form when the text is empty or an alternative is "+".
struct FormRestriction {
    bool every_form = true;
    QString condition; // over LEX0
    QStringList bind_values;
};

// The restriction of one-word query strings (the word list refuses longer ones before).
FormRestriction formRestriction(const QStringList &queryStrings, const QueryProcessor &processor)
{
    FormRestriction out;
    QStringList tests;
    for (const QString &queryString : queryStrings) {
        // One "+" alternative admits every form, so the tests and bind values gathered so far are
        // dropped together by returning a fresh record.
        if (QueryProcessor::get_query_components(queryString) == QStringList{QStringLiteral("+")})
            return FormRestriction();
        SqlTerms terms = processor.generate_query_where_terms_and_bind_values(queryString, "LEX", "R");
        // The same tests also run on the lexicon alone, where R0 does not exist. insertFromCorpus
        // adds the join back once, outside the OR.
        terms.terms.removeAll(kJoin0);
        // An alternative with tests A and B beside one with test C gives "((A AND B) OR C)" in the
        // end. The bind values are appended in the same order, which the positional binding relies
        // on.
        tests << (terms.terms.size() > 1 ? "(" + terms.terms.join(" AND ") + ")" : terms.terms.join(QString()));
        out.bind_values << terms.bind_values;
    }
    if (tests.isEmpty())
        return FormRestriction();
    out.every_form = false;
    // The outer brackets hold the alternatives together when more terms are added with AND;
    // without them the join to the corpus row would apply to the last alternative only.
    out.condition = "(" + tests.join(" OR ") + ")";
    return out;
}

// The word-form column of a list part: `type` with Case on, `type_lc` without.
QString corpusColumn(const QString &part, bool searchWithCase)
{
    if (part == QLatin1String("type"))
        return searchWithCase ? QStringLiteral("type") : QStringLiteral("type_lc");
    return part;
}

// Builds the list or reuses the stored one. One object serves one run: the corpus counts and the
// flags that say they are known are not reset by search().
class WordListSearch final : public CachedSearch {
public:
    WordListSearch(const WordListParams &params, const ContextParams &context, const SQLParams &sql)
        : m_params(params), m_context(context), m_sql(sql)
    {
    }

    QString corpusPath() const override { return m_params.corpus_path; }
    bool searchWithCase() const override { return m_params.search_with_case; }
    QString timeLabel() const override { return WordListTexts::kTimeLabel; }
    QString cacheName() const override { return QStringLiteral("Word list"); }
    // Replaces the default texts, so a rebuild sends a single empty status.
    QStringList rebuildStatuses() const override { return {QString()}; }

    // A reference, so that run_wordlist can move the rows out instead of copying them as
    // takeResult does.
    WordListResult &result() { return m_result; }
    QVariant takeResult() override { return QVariant::fromValue(m_result); } // copies: Qt 6.4 has no fromValue(T &&)

    void search(Database &db, RunContext &ctx) override
    {
        // Parsed before the cache is looked at: an unknown list type ends the run with the stored
        // list untouched.
        auto listType = WordListListType::parse(m_params.list_type);
        if (!listType) {
            ctx.warn(listType.errorText());
            return;
        }
        m_listType = *listType;
        // This engine leaves LIKE at SQLite's default; only COUNT_FEATURES is its own function.
        if (Status st = db.exec("PRAGMA case_sensitive_like = false"); !st) {
            ctx.warn(DatabaseErrors::kSelect, st.errorText());
            return;
        }
        // The function has to exist on this connection before CachedSearch::search starts, because
        // the statement that fills a list with a summary column calls it.
        if (Status st = register_count_features(db); !st) {
            ctx.warn(DatabaseErrors::kSelect, st.errorText());
            return;
        }
        CachedSearch::search(db, ctx);
    }

    CacheRule cacheRule() const override
    {
        const bool ctxOn = m_params.use_context;
        CacheRule rule;
        rule.resultTable = QStringLiteral("wordlist");
        rule.infoTable = QStringLiteral("wordlist_info");
        // The sort settings are not among the fields, since sorting happens on reading: a new
        // order reuses the stored list. The minimums are, because they decide which rows get
        // stored. The three counts are not computed yet when the cache is checked; infoRow() calls
        // this method again after fill(), and then they hold what readCorpusCounts found.
        rule.fields = {
            {"search_query", m_params.search_query},
            {"search_with_words", m_params.search_with_words},
            {"search_with_case", m_params.search_with_case},
            {"search_with_regex", m_params.search_with_regex},
            {"min_freq", m_params.min_freq},
            {"min_range", m_params.min_range},
            {"use_context", m_params.use_context},
            {"use_sql", m_params.use_sql},
            {"context_search_query", m_context.search_query, ctxOn},
            {"context_search_with_words", m_context.search_with_words, ctxOn},
            {"context_search_with_case", m_context.search_with_case, ctxOn},
            {"context_search_with_regex", m_context.search_with_regex, ctxOn},
            {"context_span_left", m_context.span_left, ctxOn},
            {"context_span_right", m_context.span_right, ctxOn},
            {"context_not_in_context", m_context.not_in_context, ctxOn},
            {"context_or_condition", m_context.or_condition, ctxOn},
            {"search_sql_query", json_ascii_string(m_sql.search_query), m_params.use_sql},
            {"type_count", m_result.corpus_type_count, false},
            {"token_count", m_result.corpus_token_count, false},
            {"file_count", m_result.corpus_file_count, false},
            {"list_type", m_params.list_type},
        };
        return rule;
    }

    QString createResultTableSql() const override
    {
        // One layout serves all list types: columns a list type does not use are not read back.
        // Rank is not stored either, as the read statement supplies it for the chosen order.
        return QStringLiteral(
            "CREATE TABLE wordlist (type TEXT, pos TEXT, headword TEXT, freq INTEGER, "
            "\"range\" INTEGER)");
    }

    // Fills the list, then counts the corpus for the info row (after the list: the full list of
    // forms gives the type count for free).
    FillOutcome fill(Database &db, RunContext &ctx) override
    {
        fillList(db, ctx);
        // The value returned here has no effect, since CachedSearch::search tests for cancellation
        // before it looks at the outcome. Stopping here spares the counting queries.
        if (ctx.cancelled())
            return FillOutcome::Reusable;
        if (Status st = readCorpusCounts(db); !st)
            ctx.warn(DatabaseErrors::kSelect, st.errorText());
        return FillOutcome::Reusable;
    }

    void read(Database &db, RunContext &ctx) override
    {
        // False only when the list was reused, because fill() goes through readCorpusCounts. If
        // the info row cannot be read, the counts are computed afresh.
        if (!m_countsKnown) {
            // A reused list: the corpus counts stored with it.
            auto info = db.prepare("SELECT type_count, token_count, file_count FROM wordlist_info LIMIT 1");
            if (info && info->step()) {
                m_result.corpus_type_count = info->columnInt(0);
                m_result.corpus_token_count = info->columnInt(1);
                m_result.corpus_file_count = info->columnInt(2);
            } else if (Status st = readCorpusCounts(db); !st) {
                ctx.warn(DatabaseErrors::kSelect, st.errorText());
            }
        }
        readList(db, m_listType, m_params.sort_by, m_params.invert_order, m_result, ctx);
    }

private:
    void fillList(Database &db, RunContext &ctx);

    // file_count of corpus_info; type and token counts of the list type from the lexicon.
    Status readCorpusCounts(Database &db)
    {
        // Set before the queries, so that after a failure read() does not try again and show the
        // same warning twice.
        m_countsKnown = true;
        auto files = db.scalar("SELECT file_count FROM corpus_info LIMIT 1");
        if (!files)
            return files.status();
        m_result.corpus_file_count = files->toLongLong();
        QStringList groupColumns;
        // Types are counted by the list's own keys and case mode: without Case, "The" and "the"
        // fall into one group of type_lc and count as one type.
        for (const QString &part : m_listType.keys)
            groupColumns << corpusColumn(part, m_params.search_with_case);
        // Not negative once insertFromLexicon has stored every form without minimums; the rows it
        // inserted are then the same groups this query would count.
        if (m_everyFormRows >= 0) {
            m_result.corpus_type_count = m_everyFormRows;
        } else {
            auto types =
                db.scalar(("SELECT COUNT(*) FROM (SELECT 1 FROM lexicon GROUP BY " + groupColumns.join(", ") + ")")
                              .toStdString());
            if (!types)
                return types.status();
            m_result.corpus_type_count = types->toLongLong();
        }
        // The sum runs over the whole lexicon, whatever the search restricts the list to. COALESCE
        // turns the NULL sum of an empty lexicon into 0.
        auto tokens = db.scalar("SELECT COALESCE(SUM(freq), 0) FROM lexicon");
        if (!tokens)
            return tokens.status();
        m_result.corpus_token_count = tokens->toLongLong();
        return {};
    }

    // " HAVING word_freq >= min_freq AND word_range >= min_range", each only above 1; empty without either.
    QString havingClause() const
    {
        // Minimums of 5 and 2 give " HAVING word_freq >= 5 AND word_range >= 2". Each statement
        // that appends this clause must name its counts word_freq and word_range.
        QStringList having;
        if (m_params.min_freq > 1)
            having << QStringLiteral("word_freq >= %1").arg(m_params.min_freq);
        if (m_params.min_range > 1)
            having << QStringLiteral("word_range >= %1").arg(m_params.min_range);
        return having.isEmpty() ? QString() : " HAVING " + having.join(" AND ");
    }

    // One INSERT ... SELECT over `corpus` for the restriction.
    Status insertFromCorpus(Database &db, const FormRestriction &forms, const MetaSql &meta,
                            const SqlCondition *contextTerm);
    // The lexicon's counts for the restriction. False when the lexicon cannot give the same rows cheaply
    // (the caller then counts `corpus`).
    Result<bool> insertFromLexicon(Database &db, const FormRestriction &forms);
    Status insertEntries(Database &db, const std::vector<WordListEntry> &entries);

    WordListParams m_params;
    ContextParams m_context;
    SQLParams m_sql;
    WordListListType m_listType;
    std::unique_ptr<WordListLexicon> m_lexicon; // loaded on first use
    qint64 m_everyFormRows = -1;                // rows of an unrestricted "type" list without minimums
    bool m_countsKnown = false;                 // corpus counts of m_result computed in this run
    WordListResult m_result;
};

void WordListSearch::fillList(Database &db, RunContext &ctx)
{
    // Copies, so that cutting the search up as the corpus was cut does not change the values that
    // cacheRule() compares and stores.
    Params params = m_params;
    ContextParams context = m_context;
    cut_search_as_corpus(db, params, context);
    const QueryProcessor processor(params);
    auto strings = processor.get_query_strings();
    if (!strings) {
        ctx.warn(queryWarning(strings.errorText()));
        return;
    }
    // Each row counts one word form: a search for words in a row has nothing to restrict it to.
    for (const QString &orString : processor.get_query_or_strings()) {
        if (QueryProcessor::get_query_length(QueryProcessor::without_trailing_gap(orString)) > 1) {
            ctx.warn(queryWarning(WordListTexts::kSeveralWords.arg(orString)));
            return;
        }
    }
    // Stays empty without an SQL condition; the choice between lexicon and corpus below relies on
    // that.
    MetaSql meta;
    if (m_params.use_sql) {
        auto elements = QueryProcessor(m_sql).create_kwic_sql_meta_elements(db);
        if (!elements) {
            ctx.warn(queryWarning(elements.errorText()));
            return;
        }
        meta = *elements;
    }
    std::optional<SqlCondition> contextTerm;
    if (m_params.use_context) {
        auto condition = QueryProcessor(context).create_sql_context_where_and_bind_values();
        if (!condition) {
            ctx.warn(queryWarning(condition.errorText()));
            return;
        }
        contextTerm = *condition;
    }
    const FormRestriction forms = formRestriction(*strings, processor);
    // Context and metadata conditions depend on where a token stands, which counts per form cannot
    // tell, so such searches go straight to the corpus rows.
    if (!contextTerm && meta.from_items.isEmpty()) {
        auto served = insertFromLexicon(db, forms);
        if (!served) {
            ctx.warn(queryWarning(served.errorText()));
            return;
        }
        // False means that the lexicon gave no list, and the corpus is counted instead. The
        // cancellation test keeps that long statement from starting for nothing.
        if (*served || ctx.cancelled())
            return;
    }
    if (Status st = insertFromCorpus(db, forms, meta, contextTerm ? &*contextTerm : nullptr); !st)
        ctx.warn(queryWarning(st.errorText()));
}

// Lets the database group and count the tokens in one statement. An unrestricted list with the
// single column type, without Case, selects R0.type_lc, COUNT(*) and COUNT(DISTINCT R0.doc_id)
// from corpus AS R0, grouped by R0.type_lc. The range is thus the number of different documents a
// form occurs in.
Status WordListSearch::insertFromCorpus(Database &db, const FormRestriction &forms, const MetaSql &meta,
                                        const SqlCondition *contextTerm)
{
    QStringList from;
    QStringList where;
    if (forms.every_form) {
        // Filler rows and empty-type rows are no tokens; metadata and context terms alone keep the empty-type
        // rows of the matching documents, so this test stays whatever else is added.
        where << QStringLiteral("R0.type_id != -1");
    } else {
        // The lexicon is needed only for the form tests. kJoin0 ties each corpus row to its own
        // form; without it every matching form would pair with every row.
        from << QStringLiteral("lexicon AS LEX0");
        where << forms.condition << kJoin0;
    }
    from << QStringLiteral("corpus AS R0") << meta.from_items;
    where << meta.where_terms;
    if (contextTerm)
        where << contextTerm->term;

    // The first two lists grow in step, because the insert matches names and values by position.
    QStringList inserted, selected, groupBy;
    for (const QString &part : m_listType.columns) {
        const QString column = "R0." + corpusColumn(part, m_params.search_with_case);
        inserted << part;
        // A summary column is gathered within each group rather than grouped by, otherwise one
        // entry would split into a row for each of its values.
        if (m_listType.isSummary(part)) {
            selected << QStringLiteral("COUNT_FEATURES(GROUP_CONCAT(%1, '%2'))").arg(column, kFeatureDelimiter);
        } else {
            selected << column;
            groupBy << column;
        }
    }
    // The five texts go in with one arg() call, which replaces all markers in a single pass, so a
    // percent sign and digit inside a condition are not taken for a marker.
    QString sql =
        QStringLiteral(
            "INSERT INTO wordlist (%1, freq, \"range\") SELECT %2, COUNT(*) AS word_freq, "
            "COUNT(DISTINCT R0.doc_id) AS word_range FROM %3 WHERE %4 GROUP BY %5")
            .arg(inserted.join(", "), selected.join(", "), from.join(", "), where.join(" AND "), groupBy.join(", "));
    sql += havingClause();

    auto stmt = db.prepare(sql.toStdString());
    if (!stmt)
        return stmt.status();
    // Values are bound in the order their terms stand in WHERE: forms, metadata, context. With two
    // form values and one metadata value, the context values start at index 4.
    int next = bind_values(*stmt, 1, forms.bind_values);
    next = bind_values(*stmt, next, meta.bind_values);
    if (contextTerm)
        bind_values(*stmt, next, contextTerm->bind_values);
    return stmt->exec();
}

// Tries the cheapest way first: a single grouped statement for the plain case, otherwise the type
// ids of the matching forms handed to WordListLexicon.
Result<bool> WordListSearch::insertFromLexicon(Database &db, const FormRestriction &forms)
{
    std::vector<qint64> typeIds;
    const bool everyForm = forms.every_form;
    // Frequencies of the cased spellings add up, but ranges do not: "The" in documents 1 and 2 and
    // "the" in 2 and 3 make a range of 3, not 4. Hence SUM for freq but MAX over the shared
    // range_lc.
    if (everyForm && m_listType.name == QLatin1String("type") && !m_params.search_with_case) {
        // Every row of one lower-cased form carries that form's range_lc: one grouped statement.
        QString sql = QStringLiteral(
            "INSERT INTO wordlist (type, freq, \"range\") SELECT type_lc, SUM(freq) AS "
            "word_freq, MAX(range_lc) AS word_range FROM lexicon GROUP BY type_lc");
        const QString having = havingClause();
        if (Status st = db.exec((sql + having).toStdString()); !st)
            return st.error();
        // Only a list without minimums has one row for each type of the corpus. The row count must
        // be taken right after the INSERT, before another statement changes it.
        if (having.isEmpty() && m_everyFormRows < 0)
            m_everyFormRows = db.changes();
        return true;
    }
    if (!everyForm) {
        auto stmt = db.prepare(("SELECT LEX0.type_id FROM lexicon AS LEX0 WHERE " + forms.condition).toStdString());
        if (!stmt)
            return stmt.error();
        bind_values(*stmt, 1, forms.bind_values);
        while (stmt->step())
            typeIds.push_back(stmt->columnInt(0));
        if (stmt->hasError())
            return stmt->error();
    }
    if (!m_lexicon) {
        auto loaded = WordListLexicon::load(db);
        if (!loaded)
            return loaded.error();
        m_lexicon = std::make_unique<WordListLexicon>(std::move(*loaded));
    }
    // A null pointer means no restriction, whereas an empty id list means that the search matched
    // no form.
    auto entries = m_lexicon->build(db, m_listType, m_params.search_with_case, everyForm ? nullptr : &typeIds,
                                    m_params.min_freq, m_params.min_range);
    if (!entries)
        return entries.error();
    // An error and an empty answer differ here: the empty one sends the caller to the corpus.
    // Nothing has been inserted at this point, so no entry can be stored twice.
    if (!entries->has_value())
        return false;
    if (Status st = insertEntries(db, **entries); !st)
        return st.error();
    return true;
}

// Writes counted entries through one prepared statement and stops at the first failure. It runs
// inside the rebuild transaction that CachedSearch::search opened, so the rows need no commit of
// their own.
Status WordListSearch::insertEntries(Database &db, const std::vector<WordListEntry> &entries)
{
    auto stmt = db.prepare("INSERT INTO wordlist (type, pos, headword, freq, \"range\") VALUES (?, ?, ?, ?, ?)");
    if (!stmt)
        return stmt.status();
    for (const WordListEntry &e : entries) {
        stmt->bind(1, e.type).bind(2, e.pos).bind(3, e.headword).bind(4, e.freq).bind(5, e.range);
        if (Status st = stmt->exec(); !st)
            return st;
        // The statement must be reset before the next entry's values can be bound to it.
        if (Status st = stmt->reset(); !st)
            return st;
    }
    return {};
}

// Reads the list a word-list corpus already holds. It derives from SearchEngine directly, so no
// cache rule is applied and no table is created or filled.
class WordListRefSearch final : public SearchEngine {
public:
    WordListRefSearch(const WordListRefCorpus &corpus, const WordListRefSort &sort) : m_corpus(corpus), m_sort(sort) {}

    QString corpusPath() const override { return m_corpus.corpus_path; }
    bool searchWithCase() const override { return false; }
    QString timeLabel() const override { return WordListTexts::kTimeLabel; }
    WordListResult &result() { return m_result; }
    QVariant takeResult() override { return QVariant::fromValue(m_result); } // copies: Qt 6.4 has no fromValue(T &&)

    void search(Database &db, RunContext &ctx) override
    {
        ctx.status(WordListTexts::kUseWordCache);
        auto listType = WordListListType::parse(m_sort.list_type);
        if (!listType) {
            ctx.warn(listType.errorText());
            return;
        }
        auto info = db.prepare("SELECT type_count, token_count, file_count FROM wordlist_info LIMIT 1");
        // The info row is required: without it the run ends before the list is read, and the
        // result has no rows.
        if (!info || !info->step()) {
            ctx.warn(DatabaseErrors::kSelect, info ? info->error().text : info.errorText());
            return;
        }
        m_result.corpus_type_count = info->columnInt(0);
        m_result.corpus_token_count = info->columnInt(1);
        m_result.corpus_file_count = info->columnInt(2);
        readList(db, *listType, m_sort.sort_by, m_sort.invert_order, m_result, ctx);
        // Must come after readList, which sets these two from the rows it read; here the totals
        // stored in the info row take their place.
        m_result.type_count = m_result.corpus_type_count;
        m_result.token_count = m_result.corpus_token_count;
    }

private:
    WordListRefCorpus m_corpus;
    WordListRefSort m_sort;
    WordListResult m_result;
};

} // namespace

// Looks a cell up by column name. An unknown column or a row past the end gives an invalid
// QVariant.
QVariant WordListResult::value(size_t row, const QString &column) const
{
    if (row >= rows.size())
        return {};
    const WordListRow &r = rows[row];
    const qsizetype index = columns.indexOf(column);
    if (index < 0)
        return {};
    // The list columns come first in the header, so their index is also the index into values.
    // With columns type, pos, rank, freq, range, "freq" has index 3, past the two values, and is
    // matched by name below.
    if (index < r.values.size())
        return r.values[index];
    if (column == QLatin1String("rank"))
        return r.rank;
    if (column == QLatin1String("freq"))
        return r.freq;
    if (column == QLatin1String("range"))
        return r.range;
    return {};
}

// Runs the whole search on the calling thread and moves the result out of the local engine. A
// cancelled run also returns what the engine holds by then, so the caller must ask ctx before
// showing it as finished.
WordListResult run_wordlist(const WordListParams &params, const ContextParams &context, const SQLParams &sql,
                            RunContext &ctx, RunControl *control)
{
    WordListSearch engine(params, context, sql);
    run_search(engine, ctx, control);
    return std::move(engine.result());
}

// Each format other than raw files counts as a stored list, an empty or unknown one included.
bool reads_stored_word_list(const QString &format) { return format != QLatin1String(corpus_schema::kFormatRawFiles); }

WordListResult run_wordlist_ref(const WordListRefCorpus &corpus, const WordListRefSort &sort, RunContext &ctx,
                                RunControl *control)
{
    WordListRefSearch engine(corpus, sort);
    run_search(engine, ctx, control);
    return std::move(engine.result());
}

// For callers that pass the engine to run_search themselves and fetch the rows with takeResult.
// The engine keeps its own copies of the three records, so the caller's need not outlive the call.
std::unique_ptr<SearchEngine> make_wordlist_search(const WordListParams &params, const ContextParams &context,
                                                   const SQLParams &sql)
{
    return std::make_unique<WordListSearch>(params, context, sql);
}

// The counterpart for stored lists; corpus and sort settings are copied into the engine as well.
std::unique_ptr<SearchEngine> make_wordlist_ref_search(const WordListRefCorpus &corpus, const WordListRefSort &sort)
{
    return std::make_unique<WordListRefSearch>(corpus, sort);
}
