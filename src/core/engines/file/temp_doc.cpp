// Implements the temp_doc scratch table of File View: filling, hit markup and rendering.
#include "engines/file/temp_doc.h"

#include "db/database.h"
#include "db/list_types.h"

#include <QSet>

namespace TempDoc {

// Holds one document's tokens in a scratch table, with the markup of each token in two tag columns
// beside its text. create() fills the table with empty tags, mark() and clear_marks() rewrite only
// the tags through TagWriter, and render() joins tags and text in token order. A hit's index in
// the list is both the name and the link of its anchor, so passing the hits in another order
// renumbers the links.
QString anchor(int index, const QString &color, bool current)
{
    const QString c = color.toHtmlEscaped();
    const QString style = current ? QStringLiteral("background-color: %1; color: white; text-decoration: none;").arg(c)
                                  : QStringLiteral("color: %1; text-decoration: none;").arg(c);
    // The style goes in last, so a percent sign inside it is not taken for a place marker.
    return QStringLiteral("<a name=\"%1\" href=\"%1\" style=\"%2\">").arg(index).arg(style);
}

QString render_token(const QStringList &fields, const QString &type, const QString &typeWs, const QString &pos,
                     const QString &headword, const QString &preTag, const QString &postTag)
{
    QStringList shown;
    // Any field other than pos and headword shows the type. Fields type and pos with "runs" and
    // "VERB" give "runs_VERB".
    for (const QString &field : fields)
        shown << (field == QLatin1String("pos") ? pos : field == QLatin1String("headword") ? headword : type);
    // The tags are markup already and stay unescaped; the corpus text must be escaped or a "<" in
    // it would be read as a tag.
    return preTag + shown.join(QLatin1Char('_')).toHtmlEscaped() + typeWs.toHtmlEscaped() + postTag;
}

Status create(Database &db, qint64 docId, qint64 idFrom, qint64 idTo)
{
    Transaction transaction(db);
    if (Status st = transaction.begin(); !st)
        return st;
    // Dropping the table drops its index too, which frees the index name for the new one.
    if (Status st = db.exec("DROP TABLE IF EXISTS main.temp_doc;"
                            "CREATE TABLE temp_doc (doc_token_id INTEGER, type TEXT, type_ws TEXT, pos TEXT,"
                            " headword TEXT, pre_tag TEXT, post_tag TEXT);"
                            "CREATE INDEX temp_doc_index ON temp_doc(doc_token_id);");
        !st)
        return st;
    auto copy = db.prepare(
        "INSERT INTO temp_doc SELECT doc_token_id, type, type_ws, pos, headword, '', ''"
        " FROM corpus WHERE id BETWEEN ? AND ? AND doc_id = ? ORDER BY id");
    if (!copy)
        return copy.error();
    copy->bind(1, idFrom).bind(2, idTo).bind(3, docId);
    if (Status st = copy->exec(); !st)
        return st;
    return transaction.commit();
}

bool exists(Database &db) { return db.tableExists(QStringLiteral("temp_doc")); }

namespace {

// One UPDATE per token; reports each failure and goes on.
class TagWriter {
public:
    TagWriter(Database &db, const ErrorSink &onError) : m_onError(onError)
    {
        auto stmt = db.prepare("UPDATE temp_doc SET pre_tag = ?, post_tag = ? WHERE doc_token_id = ?");
        if (stmt)
            m_stmt = std::move(*stmt);
        else
            m_prepareError = stmt.errorText();
    }

    void set(qint64 position, const QString &preTag, const QString &postTag)
    {
        // A failed prepare is reported for every position, as each of those updates is lost.
        if (!m_prepareError.isEmpty()) {
            report(m_prepareError);
            return;
        }
        m_stmt.bind(1, preTag).bind(2, postTag).bind(3, position);
        if (Status st = m_stmt.exec(); !st)
            report(st.errorText());
        (void)m_stmt.reset();
    }

private:
    void report(const QString &message) const
    {
        if (m_onError)
            m_onError(message);
    }

    Statement m_stmt;
    QString m_prepareError;
    // Held by reference, so the sink must outlive the writer; clear_marks() and mark() keep the
    // writer local for that.
    const ErrorSink &m_onError;
};

} // namespace

void clear_marks(Database &db, const QList<FileHit> &hits, const ErrorSink &onError)
{
    TagWriter writer(db, onError);
    for (const FileHit &hit : hits) {
        for (qint64 position : hit)
            writer.set(position, QStringLiteral(""), QStringLiteral(""));
    }
}

void mark(Database &db, const QList<FileHit> &hits, const FileHit &current, const QString &color,
          const ErrorSink &onError)
{
    TagWriter writer(db, onError);
    // Matching goes by position, not by hit: with current hit {4, 5} and a later hit {5, 6},
    // position 5 is drawn as current but ends up with the later hit's index. An empty current hit
    // matches nothing.
    const QSet<qint64> currentPositions(current.cbegin(), current.cend());
    for (qsizetype i = 0; i < hits.size(); ++i) {
        const QString other = anchor(int(i), color, false);
        const QString drawnCurrent = anchor(int(i), color, true);
        for (qint64 position : hits.at(i))
            writer.set(position, currentPositions.contains(position) ? drawnCurrent : other, kPostTag);
    }
}

Result<QStringList> render(Database &db, const QString &listType)
{
    auto stmt =
        db.prepare("SELECT type, type_ws, pos, headword, pre_tag, post_tag FROM temp_doc ORDER BY doc_token_id");
    if (!stmt)
        return stmt.error();
    const QStringList fields = list_type_fields(listType);
    QStringList tokens;
    while (stmt->step()) {
        tokens << render_token(fields, stmt->columnText(0), stmt->columnText(1), stmt->columnText(2),
                               stmt->columnText(3), stmt->columnText(4), stmt->columnText(5));
    }
    // step() returns false at the end and on an error alike; without this check a broken read
    // would pass for a shorter document.
    if (stmt->hasError())
        return stmt->error();
    return tokens;
}

} // namespace TempDoc
