// Reads the two corpora of a keyword list and derives the list types they have in common.
#include "engines/keyword/keyword_corpora.h"

#include "db/database.h"
#include "db/list_types.h"
#include "engines/search_start.h"

namespace {

// Turns each corpus database into a KeywordCorpus record, then works from the records alone. Each
// record yields its own list types, and the two sets are intersected to find what can be compared.
// An empty intersection gives no list type, which the guard at the end reports as corpora that
// cannot be compared.
const QString kRawFiles = QStringLiteral("raw_files");
const QString kWordList = QStringLiteral("word_list");

// Keeps the order of a and takes a repeated entry once; the comparison is case-sensitive.
QStringList common(const QStringList &a, const QStringList &b)
{
    QStringList both;
    for (const QString &t : a)
        if (b.contains(t) && !both.contains(t))
            both << t;
    return both;
}

} // namespace

Result<KeywordCorpus> read_keyword_corpus(Database &db)
{
    auto info = db.prepare("SELECT format, indexer_type FROM corpus_info LIMIT 1");
    if (!info)
        return info.error();
    // A false step means either a failed read or no row, so hasError() decides which text is
    // reported.
    if (!info->step())
        return Error{ErrorCode::Database,
                     info->hasError() ? info->error().text : QStringLiteral("corpus_info is empty")};
    KeywordCorpus corpus;
    corpus.format = info->columnText(0);
    corpus.indexer_type = info->columnText(1);
    QStringList needed;
    if (corpus.format == kRawFiles)
        needed = {QStringLiteral("corpus"), QStringLiteral("lexicon")};
    else if (corpus.format == kWordList)
        needed = {QStringLiteral("wordlist"), QStringLiteral("wordlist_info")};
    else
        return Error{ErrorCode::FileDamaged, QStringLiteral("unknown corpus format '%1'").arg(corpus.format)};
    // Checked before wordlist_info is queried below, so a missing table is reported as a damaged
    // file and not as a failed statement.
    for (const QString &table : needed)
        if (!db.tableExists(table))
            return Error{ErrorCode::FileDamaged, QStringLiteral("no such table: %1").arg(table)};
    if (corpus.format == kWordList) {
        auto listType = db.scalar("SELECT list_type FROM wordlist_info LIMIT 1");
        if (!listType)
            return listType.error();
        // Lower case lets the exact comparison in common() match this value with the other corpus'
        // types.
        corpus.stored_list_type = listType->toString().toLower();
    }
    return corpus;
}

QStringList keyword_corpus_list_types(const KeywordCorpus &corpus)
{
    // An empty stored type gives an empty list, not a list holding one empty text, which two such
    // corpora would wrongly share.
    if (corpus.format == kWordList)
        return corpus.stored_list_type.isEmpty() ? QStringList() : QStringList{corpus.stored_list_type};
    return create_list_types(corpus.indexer_type, true);
}

QStringList keyword_list_types(const KeywordCorpus &target, const KeywordCorpus &reference)
{
    QStringList tar = keyword_corpus_list_types(target);
    QStringList ref = keyword_corpus_list_types(reference);
    QStringList both = common(tar, ref);
    if (both.isEmpty()) {
        // A word-list corpus falls back to the first part of its stored list type.
        const auto fallBack = [](const KeywordCorpus &corpus, QStringList &types) {
            // Stored types "type+pos" and "type+headword" share nothing at first, but both shorten
            // to "type" here and then match. A raw-file corpus keeps its full list.
            if (corpus.format == kWordList && !types.isEmpty())
                types = {types.first().section(QLatin1Char('+'), 0, 0)};
        };
        fallBack(target, tar);
        fallBack(reference, ref);
        both = common(tar, ref);
    }
    return order_list_types(both);
}

QString keyword_guard_message(bool running, const QString &targetPath, const QString &referencePath,
                              const QString &listType)
{
    if (running)
        return kWaitMessage;
    // Tested before the single paths, since either of those tests would also catch this case and
    // name only one corpus.
    if (targetPath.isEmpty() && referencePath.isEmpty())
        return kNoCorporaMessage;
    if (targetPath.isEmpty())
        return kNoTargetMessage;
    if (referencePath.isEmpty())
        return kNoReferenceMessage;
    if (listType.isEmpty())
        return kNotComparableMessage;
    return {};
}
