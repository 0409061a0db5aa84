// Implements the reading of n-gram occurrences from the corpus table and from ngram_<n>.
#include "engines/ngram/ngram_occurrences.h"

#include "db/database.h"
#include "db/read_beside.h"
#include "progress.h"

#include <algorithm>
#include <vector>

namespace {

constexpr qint64 kCheckEvery = 1 << 16; // rows between cancellation checks

// Blanks and nothing else, at least one.
bool onlyBlanks(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// The last n type ids read, readable as one array: each id is kept twice, n apart.
class Window {
public:
    explicit Window(int n) : m_n(n), m_ids(size_t(2 * n), -1) {}
    void push(qint32 typeId)
    {
        m_ids[size_t(m_next)] = typeId;
        m_ids[size_t(m_next + m_n)] = typeId;
        m_next = (m_next + 1) % m_n;
    }
    // The last n ids, oldest first.
    const qint32 *ids() const { return m_ids.data() + m_next; }

private:
    int m_n;
    int m_next = 0;
    std::vector<qint32> m_ids;
};

} // namespace

Status read_corpus_ngrams(Database &db, int n, bool onlyTrue, CorpusOrder order, NgramSink &sink,
                          const Progress *progress, int percentTo, bool *outOfOrder)
{
    *outOfOrder = false;
    auto rows = db.scalar("SELECT MAX(rowid) FROM corpus");
    if (!rows)
        return rows.status();
    const qint64 total = std::max<qint64>(1, rows->toLongLong());
    QString sql = QStringLiteral("SELECT id, doc_id, type_id");
    if (onlyTrue)
        sql += QStringLiteral(", type_ws");
    sql += order == CorpusOrder::ById ? QStringLiteral(" FROM corpus ORDER BY id") : QStringLiteral(" FROM corpus");
    auto stmt = db.prepare(sql.toStdString());
    if (!stmt)
        return stmt.status();
    sqlite3_stmt *h = stmt->handle();

    Window window(n);
    // The rows before this one that an n-gram ending here may start from: consecutive tokens of one document.
    qint64 run = 0;
    qint64 prevId = 0, prevDoc = -1;
    bool prevBlank = true;
    qint64 read = 0;
    int rc;
    while ((rc = sqlite3_step(h)) == SQLITE_ROW) {
        const qint64 id = sqlite3_column_int64(h, 0);
        const qint64 doc = sqlite3_column_int64(h, 1);
        const qint64 typeId = sqlite3_column_int64(h, 2);
        if (order == CorpusOrder::ByRowid && read > 0 && id != prevId + 1) {
            *outOfOrder = true;
            return Error{ErrorCode::Failed, QStringLiteral("the corpus rows are not stored in the order of their ids")};
        }
        // A filler row (document -1) or a row without token (type id -1) ends every n-gram.
        if (typeId < 0 || doc < 0)
            run = 0;
        else if (run > 0 && doc == prevDoc && id == prevId + 1 && prevBlank)
            ++run;
        else
            run = 1;
        window.push(qint32(typeId));
        if (run >= n)
            sink.occurrence(window.ids(), qint32(doc), run > n);
        prevId = id;
        prevDoc = doc;
        prevBlank = !onlyTrue || onlyBlanks(column_bytes(h, 3));
        if (++read % kCheckEvery == 0) {
            if (cancelled(progress))
                return cancelled_error();
            if (progress)
                progress->report(int(percentTo * std::min<qint64>(read, total) / total));
        }
    }
    if (rc != SQLITE_DONE)
        return Error{ErrorCode::Failed, db.lastErrorText()};
    return {};
}

Status read_stored_ngrams(Database &db, int n, NgramSink &sink, const Progress *progress)
{
    QStringList columns;
    for (int x = 0; x < n; ++x)
        columns << QStringLiteral("S%1_type_id").arg(x);
    auto stmt = db.prepare(
        QStringLiteral("SELECT S0_doc_id, %1 FROM ngram_%2").arg(columns.join(QLatin1Char(','))).arg(n).toStdString());
    if (!stmt)
        return stmt.status();
    sqlite3_stmt *h = stmt->handle();
    std::vector<qint32> typeIds(static_cast<size_t>(n));
    qint64 read = 0;
    int rc;
    while ((rc = sqlite3_step(h)) == SQLITE_ROW) {
        for (int x = 0; x < n; ++x)
            typeIds[size_t(x)] = qint32(sqlite3_column_int64(h, x + 1));
        sink.occurrence(typeIds.data(), qint32(sqlite3_column_int64(h, 0)), false);
        if (++read % kCheckEvery == 0 && cancelled(progress))
            return cancelled_error();
    }
    if (rc != SQLITE_DONE)
        return Error{ErrorCode::Failed, db.lastErrorText()};
    return {};
}
