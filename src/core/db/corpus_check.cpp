// Checks a corpus database file: SQLite, whole, with corpus_info and the tables of its format.
#include "db/corpus_check.h"

#include <QFileInfo>

Result<corpus_schema::CorpusInfoRow> check_corpus_file(const QString &path, const QString &shown)
{
    const QString name = shown.isEmpty() ? path : shown;
    const QFileInfo file(path);
    if (!file.isFile())
        return Error{ErrorCode::FileRead, QStringLiteral("no database file: %1").arg(name)};
    const auto notACorpus = [&](QString reason) {
        reason.replace(path, name);
        return Error{ErrorCode::FileDamaged, QStringLiteral("%1 is not a corpus database: %2").arg(name, reason)};
    };
    auto db = Database::open(path, OpenMode::ReadOnly);
    if (!db)
        return notACorpus(db.errorText());
    auto info = corpus_schema::read_corpus_info(*db);
    if (!info)
        return notACorpus(info.errorText());
    // A file cut short still opens; its header says how many pages it has (pages in a write-ahead log beside it
    // are not in the file yet).
    const auto pages = db->scalar("PRAGMA page_count");
    const auto pageSize = db->scalar("PRAGMA page_size");
    if (!pages || !pageSize)
        return notACorpus(pages ? pageSize.errorText() : pages.errorText());
    if (!QFileInfo::exists(path + QStringLiteral("-wal")) && file.size() < pages->toLongLong() * pageSize->toLongLong())
        return notACorpus(QStringLiteral("the file is shorter than its database (%1 of %2 bytes)")
                              .arg(file.size())
                              .arg(pages->toLongLong() * pageSize->toLongLong()));
    const QString format = info->value(QStringLiteral("format")).toString();
    const QStringList tables =
        format == QLatin1String(corpus_schema::kFormatRawFiles)
            ? QStringList{QStringLiteral("corpus"), QStringLiteral("docs"), QStringLiteral("lexicon")}
        : format == QLatin1String("word_list")
            ? QStringList{QStringLiteral("wordlist"), QStringLiteral("wordlist_info")}
            : QStringList();
    if (tables.isEmpty())
        return notACorpus(QStringLiteral("its corpus_info names no corpus format (raw_files or word_list)"));
    for (const QString &table : tables) {
        if (!db->tableExists(table))
            return notACorpus(QStringLiteral("it has no table %1").arg(table));
    }
    return std::move(*info);
}
