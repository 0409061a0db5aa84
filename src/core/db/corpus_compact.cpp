// Implements the compaction of a corpus file.
#include "db/corpus_compact.h"

#include "db/corpus_schema.h"
#include "db/database.h"
#include "db/part_file.h"
#include "db/result_store.h"

#include <QFileInfo>
#include <QRegularExpression>

// Compacts a corpus in two stages on one connection: a transaction drops the tables that
// is_result_table picks out, then what remains is copied into a part file, checked and committed
// over the original path. The name test needs the corpus format because wordlist is a result in
// one format and the corpus itself in the other. Cancellation is looked at only between stages, so
// a run cancelled after the first leaves the corpus in place without its result tables.
bool is_result_table(const QString &name, const QString &format)
{
    static const QStringList tools = {"kwic", "plots", "clusters", "collocates", "keywordlist"};
    static const QRegularExpression ngram(QStringLiteral("^ngram_[0-9]+(_stats)?$"));
    if (name == QLatin1String("temp_doc"))
        return true;
    // A partner table is judged by its base name: ngram_3_stats_info is tested as ngram_3_stats
    // and matches, while corpus_info becomes corpus, which matches nothing and is kept.
    QString base = name;
    if (base.endsWith(QLatin1String("_info")))
        base.chop(5);
    if (tools.contains(base) || ngram.match(base).hasMatch())
        return true;
    return base == QLatin1String("wordlist") && format == QLatin1String(corpus_schema::kFormatRawFiles);
}

Result<CompactReport> compact_corpus(const QString &path, const Progress &progress)
{
    CompactReport report;
    const QFileInfo info(path);
    if (!info.isFile())
        return Error{ErrorCode::FileRead, QStringLiteral("no database file: %1").arg(path)};
    report.size_before = info.size();
    // A corpus that is not written keeps no results of its own; they are in its results file.
    if (!corpus_file_writable(path))
        return Error{ErrorCode::FileWrite,
                     QStringLiteral("%1 is read-only: the tools store nothing in it (its results are kept in %2)")
                         .arg(path, results_file_for(path))};

    auto db = Database::open(path, OpenMode::ReadWrite);
    if (!db)
        return db.error();
    auto corpus = corpus_schema::read_corpus_info(*db);
    if (!corpus)
        return Error{ErrorCode::FileDamaged,
                     QStringLiteral("%1 is not a corpus database: %2").arg(path, corpus.errorText())};
    const QString format = corpus->value(QStringLiteral("format")).toString();

    // The first write takes the lock this connection then keeps until it closes.
    if (Status st = db->exec("PRAGMA locking_mode = EXCLUSIVE"); !st)
        return st.error();
    progress.status(QStringLiteral("Dropping the result tables..."));
    {
        Transaction tx(*db, Transaction::Kind::Immediate);
        if (!tx.begin())
            return tx.begin().error();
        for (const QString &table : db->tableNames()) {
            if (!is_result_table(table, format))
                continue;
            // SQL cannot bind a table name as a parameter, so the name is quoted into the
            // statement.
            if (Status st = db->exec(("DROP TABLE " + quoteIdentifier(table)).toStdString()); !st)
                return st.error();
            report.dropped << table;
        }
        // The commit has to come before the copy, since SQLite refuses VACUUM inside an open
        // transaction.
        if (Status st = tx.commit(); !st)
            return st.error();
    }
    if (progress.cancelled())
        return cancelled_error();
    progress.report(30);

    progress.status(QStringLiteral("Writing the compacted corpus..."));
    auto part = PartFile::create(path);
    if (!part)
        return part.error();
    {
        // INTO takes a bound value, so a quote character in the path needs no escaping. SQLite
        // accepts only a target that does not exist or is empty.
        auto vacuum = db->prepare("VACUUM INTO ?");
        if (!vacuum)
            return vacuum.error();
        vacuum->bind(1, (*part)->path());
        if (Status st = vacuum->exec(); !st)
            return st.error();
    }
    if (progress.cancelled())
        return cancelled_error();
    progress.report(80);
    {
        auto copy = Database::open((*part)->path(), OpenMode::ReadOnly);
        if (!copy)
            return copy.error();
        auto check = copy->scalar("PRAGMA quick_check");
        if (!check)
            return check.error();
        // quick_check answers with the single row "ok" for a sound database and otherwise with
        // problem descriptions, which go into the error text.
        if (check->toString() != QLatin1String("ok"))
            return Error{ErrorCode::FileDamaged,
                         QStringLiteral("The compacted copy failed its check: %1").arg(check->toString())};
    }
    // Renamed while the original's lock is still held; the connection then closes on the old file.
    if (Status st = (*part)->commit(); !st)
        return st.error();
    progress.report(100);
    // The path now names the new file; a fresh QFileInfo is used because info may still hold the
    // cached old size.
    report.size_after = QFileInfo(path).size();
    return report;
}
