// Implements the builder of the n-gram base table.
#include "engines/ngram/create_ngram_list.h"

#include "db/database.h"
#include "engines/ngram/ngram_lexicon.h"
#include "progress.h"

#include <QElapsedTimer>
#include <sqlite3.h>

namespace {

// Rows per INSERT: fewer statement steps and resets than one row each.
constexpr int kRowsPerInsert = 64;

QString baseTable(int n) { return QStringLiteral("ngram_%1").arg(n); }

// Writes a row of ngram_<n> per occurrence and passes the occurrence on. The texts are bound without a copy
// from the lexicon, which outlives the writer.
class BaseRowWriter final : public NgramSink {
public:
    BaseRowWriter(Database &db, const NgramLexicon &lexicon, int n, int textColumns, NgramSink &next)
        : m_db(db), m_lexicon(lexicon), m_n(n), m_texts(textColumns), m_next(next)
    {
    }

    Status prepare()
    {
        const int columns = m_n * (m_texts + 2);
        m_rowsPerInsert = std::max(
            1, std::min(kRowsPerInsert, sqlite3_limit(m_db.handle(), SQLITE_LIMIT_VARIABLE_NUMBER, -1) / columns));
        auto many = m_db.prepare(insertSql(m_rowsPerInsert, columns).toStdString());
        if (!many)
            return many.status();
        auto one = m_db.prepare(insertSql(1, columns).toStdString());
        if (!one)
            return one.status();
        m_many = std::move(*many);
        m_one = std::move(*one);
        return {};
    }

    void occurrence(const qint32 *typeIds, qint32 doc) override
    {
        if (!m_failed.isOk())
            return;
        for (int x = 0; x < m_n; ++x) {
            if (m_lexicon.form(typeIds[x]) < 0) {
                m_failed =
                    Error{ErrorCode::Failed,
                          QStringLiteral("a corpus row has the type id %1, which the lexicon lacks").arg(typeIds[x])};
                return;
            }
        }
        bind(m_many.handle(), m_pending * m_n * (m_texts + 2), typeIds, doc);
        if (++m_pending == m_rowsPerInsert) {
            step(m_many.handle());
            m_pending = 0;
        }
        m_next.occurrence(typeIds, doc);
    }

    void restart() override
    {
        m_pending = 0;
        m_rows = 0;
        sqlite3_reset(m_many.handle());
        m_next.restart();
    }

    // Writes the rows still waiting, one by one; the first failure of the writing.
    Status finish()
    {
        sqlite3_stmt *one = m_one.handle();
        const int columns = m_n * (m_texts + 2);
        for (int r = 0; r < m_pending && m_failed.isOk(); ++r) {
            for (int c = 0; c < columns; ++c) {
                const size_t at = size_t(r * columns + c);
                if (m_kinds[size_t(c)] == SQLITE_TEXT)
                    sqlite3_bind_text(one, c + 1, m_pendingTexts[at].data(), int(m_pendingTexts[at].size()),
                                      SQLITE_STATIC);
                else
                    sqlite3_bind_int64(one, c + 1, m_pendingInts[at]);
            }
            step(one);
        }
        m_pending = 0;
        return m_failed;
    }

    qint64 rows() const { return m_rows; }

private:
    QString insertSql(int rows, int columns) const
    {
        QString marks = QStringLiteral("(?");
        for (int c = 1; c < columns; ++c)
            marks += QStringLiteral(",?");
        marks += QLatin1Char(')');
        QStringList all;
        for (int r = 0; r < rows; ++r)
            all << marks;
        return QStringLiteral("INSERT INTO %1 VALUES %2").arg(baseTable(m_n), all.join(QLatin1Char(',')));
    }

    // Binds one row from place `first` (0-based) of `stmt`, and keeps its values for a remainder.
    void bind(sqlite3_stmt *stmt, int first, const qint32 *typeIds, qint32 doc)
    {
        const int columns = m_n * (m_texts + 2);
        if (m_kinds.empty()) {
            for (int x = 0; x < m_n; ++x) {
                for (int t = 0; t < m_texts; ++t)
                    m_kinds.push_back(SQLITE_TEXT);
                m_kinds.push_back(SQLITE_INTEGER);
                m_kinds.push_back(SQLITE_INTEGER);
            }
            m_pendingTexts.resize(size_t(m_rowsPerInsert * columns));
            m_pendingInts.resize(size_t(m_rowsPerInsert * columns));
        }
        int at = first;
        for (int x = 0; x < m_n; ++x) {
            for (int t = 0; t < m_texts; ++t) {
                const QByteArrayView text = m_lexicon.text(typeIds[x], t);
                m_pendingTexts[size_t(at)] = text;
                sqlite3_bind_text(stmt, ++at, text.data(), int(text.size()), SQLITE_STATIC);
            }
            m_pendingInts[size_t(at)] = doc;
            sqlite3_bind_int64(stmt, ++at, doc);
            m_pendingInts[size_t(at)] = typeIds[x];
            sqlite3_bind_int64(stmt, ++at, typeIds[x]);
        }
    }

    void step(sqlite3_stmt *stmt)
    {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE && m_failed.isOk())
            m_failed = Error{ErrorCode::Failed, m_db.lastErrorText()};
        m_rows += stmt == m_many.handle() ? m_rowsPerInsert : 1;
    }

    Database &m_db;
    const NgramLexicon &m_lexicon;
    int m_n;
    int m_texts;
    NgramSink &m_next;
    Statement m_many;
    Statement m_one;
    int m_rowsPerInsert = 1;
    int m_pending = 0; // rows bound to m_many and not yet written
    qint64 m_rows = 0;
    std::vector<int> m_kinds;                   // SQLite type of each column of a row
    std::vector<QByteArrayView> m_pendingTexts; // the bound values of the waiting rows, by place
    std::vector<qint64> m_pendingInts;
    Status m_failed;
};

} // namespace

CacheRule CreateNGramList::rule() const
{
    CacheRule rule;
    rule.resultTable = baseTable(m_params.ngram_size);
    rule.infoTable = rule.resultTable + QStringLiteral("_info");
    rule.fields = {{QStringLiteral("only_true_ngrams"), m_params.only_true_ngrams},
                   {QStringLiteral("ngram_size"), m_params.ngram_size},
                   {QStringLiteral("list_type"), m_params.list_type}};
    return rule;
}

bool CreateNGramList::check_for_matching_ngram_list(Database &db) const { return cache_matches(db, rule()); }

Status CreateNGramList::start(Database &db, const NgramLexicon &lexicon, NgramSink &sink, const Progress *progress,
                              NgramTimes *times)
{
    const int n = m_params.ngram_size;
    const QStringList textColumns = NgramLexicon::base_columns(m_params.list_type);
    if (textColumns.isEmpty())
        return Error{ErrorCode::Failed, QStringLiteral("\"%1\" is no list type of n-grams").arg(m_params.list_type)};
    const CacheRule cache = rule();
    QStringList columns;
    for (int x = 0; x < n; ++x) {
        for (const QString &column : textColumns)
            columns << QStringLiteral("S%1_%2 TEXT").arg(x).arg(column);
        columns << QStringLiteral("S%1_doc_id INTEGER").arg(x) << QStringLiteral("S%1_type_id INTEGER").arg(x);
    }

    QElapsedTimer timer;
    timer.start();
    // Rows in rowid order first; a corpus whose rowids do not follow its ids is read again by id.
    for (CorpusOrder order : {CorpusOrder::ByRowid, CorpusOrder::ById}) {
        Transaction attempt(db);
        if (Status st = attempt.begin(); !st)
            return st;
        if (Status st = recreate_result_table(
                db, cache, "CREATE TABLE " + cache.resultTable + " (" + columns.join(QStringLiteral(", ")) + ")");
            !st)
            return st;
        BaseRowWriter writer(db, lexicon, n, int(textColumns.size()), sink);
        if (Status st = writer.prepare(); !st)
            return st;
        bool outOfOrder = false;
        const Status read =
            read_corpus_ngrams(db, n, m_params.only_true_ngrams, order, writer, progress, 50, &outOfOrder);
        if (outOfOrder) {
            writer.restart();
            continue;
        }
        if (!read)
            return read;
        if (Status st = writer.finish(); !st)
            return st;
        if (Status st = attempt.commit(); !st)
            return st;
        break;
    }
    if (times)
        times->occurrences = double(timer.nsecsElapsed()) / 1e9;

    // SQLite sorts index keys in runs as large as its page cache; runs that fit the processor's caches sort faster.
    timer.restart();
    auto cacheSize = db.scalar("PRAGMA cache_size");
    (void)db.exec("PRAGMA cache_size = -1024");
    Status indexed;
    for (int x = 0; x < n && indexed.isOk(); ++x) {
        if (cancelled(progress))
            indexed = cancelled_error();
        else
            indexed = db.exec(QStringLiteral("CREATE INDEX %1_S%2_type_id_index ON %1(S%2_type_id)")
                                  .arg(cache.resultTable)
                                  .arg(x)
                                  .toStdString());
        if (progress)
            progress->report(50 + 20 * (x + 1) / n);
    }
    if (cacheSize)
        (void)db.exec(("PRAGMA cache_size = " + cacheSize->toString()).toStdString());
    if (times)
        times->indexes = double(timer.nsecsElapsed()) / 1e9;
    if (!indexed)
        return indexed;
    return write_info_table(db, cache);
}
