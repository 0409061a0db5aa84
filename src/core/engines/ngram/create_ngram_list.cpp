// Implements the builder of the n-gram base table.
#include "engines/ngram/create_ngram_list.h"

#include "db/database.h"
#include "engines/ngram/ngram_lexicon.h"
#include "progress.h"

#include <QElapsedTimer>
#include <optional>
#include <sqlite3.h>

namespace {

// Rows per INSERT: fewer statement steps and resets than one row each.
constexpr int kRowsPerInsert = 64;

QString baseTable(int n) { return QStringLiteral("ngram_%1").arg(n); }

// Writes a row of ngram_<n> per occurrence and passes the occurrence on. Occurrences that follow one another share
// all but one token, so a run of them is written by one INSERT that binds each token once (its texts and type id)
// and the document once, every row naming the tokens it is made of. The texts are bound without a copy from the
// lexicon, which outlives the writer.
class BaseRowWriter final : public NgramSink {
public:
    BaseRowWriter(Database &db, const NgramLexicon &lexicon, int n, int textColumns, NgramSink &next)
        : m_db(db), m_lexicon(lexicon), m_n(n), m_texts(textColumns), m_next(next)
    {
        const int perToken = m_texts + 1;
        const int limit = sqlite3_limit(m_db.handle(), SQLITE_LIMIT_VARIABLE_NUMBER, -1);
        m_rowsPerInsert = std::max(1, std::min(kRowsPerInsert, (limit - 1) / perToken - (n - 1)));
        m_statements.resize(size_t(m_rowsPerInsert) + 1);
    }

    void occurrence(const qint32 *typeIds, qint32 doc, bool follows) override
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
        if (m_pending > 0 && (!follows || doc != m_doc))
            flush();
        if (m_pending == 0) {
            m_tokens.assign(typeIds, typeIds + m_n);
            m_doc = doc;
        } else {
            m_tokens.push_back(typeIds[m_n - 1]);
        }
        if (++m_pending == m_rowsPerInsert)
            flush();
        m_next.occurrence(typeIds, doc, follows);
    }

    void restart() override
    {
        m_pending = 0;
        m_next.restart();
    }

    // Writes the rows still waiting; the first failure of the writing.
    Status finish()
    {
        flush();
        return m_failed;
    }

private:
    // The INSERT of `rows` rows made of rows + n - 1 tokens: ?1 the document, then per token its texts and type id.
    Statement *statement(int rows)
    {
        std::optional<Statement> &stmt = m_statements[size_t(rows)];
        if (stmt)
            return &*stmt;
        const int perToken = m_texts + 1;
        QStringList values;
        for (int r = 0; r < rows; ++r) {
            QStringList cells;
            for (int x = 0; x < m_n; ++x) {
                const int first = 2 + (r + x) * perToken;
                for (int t = 0; t < m_texts; ++t)
                    cells << QStringLiteral("?%1").arg(first + t);
                cells << QStringLiteral("?1") << QStringLiteral("?%1").arg(first + m_texts);
            }
            values << QLatin1Char('(') + cells.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        auto prepared = m_db.prepare(QStringLiteral("INSERT INTO %1 VALUES %2")
                                         .arg(baseTable(m_n), values.join(QLatin1Char(',')))
                                         .toStdString());
        if (!prepared) {
            m_failed = prepared.status();
            return nullptr;
        }
        stmt = std::move(*prepared);
        return &*stmt;
    }

    void flush()
    {
        const int rows = m_pending;
        m_pending = 0;
        if (rows == 0 || !m_failed.isOk())
            return;
        Statement *stmt = statement(rows);
        if (!stmt)
            return;
        sqlite3_stmt *h = stmt->handle();
        sqlite3_bind_int64(h, 1, m_doc);
        int at = 2;
        for (qint32 typeId : m_tokens) {
            for (int t = 0; t < m_texts; ++t) {
                const QByteArrayView text = m_lexicon.text(typeId, t);
                sqlite3_bind_text(h, at++, text.data(), int(text.size()), SQLITE_STATIC);
            }
            sqlite3_bind_int64(h, at++, typeId);
        }
        const int rc = sqlite3_step(h);
        sqlite3_reset(h);
        if (rc != SQLITE_DONE)
            m_failed = Error{ErrorCode::Failed, m_db.lastErrorText()};
    }

    Database &m_db;
    const NgramLexicon &m_lexicon;
    int m_n;
    int m_texts;
    NgramSink &m_next;
    int m_rowsPerInsert = 1;
    std::vector<std::optional<Statement>> m_statements; // by row count, prepared when first needed
    int m_pending = 0;                                  // rows waiting
    std::vector<qint32> m_tokens;                       // their tokens' type ids, in order
    qint32 m_doc = 0;                                   // their document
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
                              NgramTimes *times, const std::function<void()> &rowsWritten)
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
    if (rowsWritten)
        rowsWritten();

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
