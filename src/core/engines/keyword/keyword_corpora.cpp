// Reads the two corpora of a keyword list and derives the list types they have in common.
#include "engines/keyword/keyword_corpora.h"

#include "db/database.h"
#include "db/list_types.h"
#include "engines/search_start.h"

namespace {

const QString kRawFiles = QStringLiteral("raw_files");
const QString kWordList = QStringLiteral("word_list");

QStringList common(const QStringList &a, const QStringList &b)
{
    QStringList both;
    for (const QString &t : a)
        if (b.contains(t) && !both.contains(t))
            both << t;
    return both;
}

struct SortOption {
    const char *option;
    const char *key;
};
constexpr SortOption kSortOptions[] = {
    {"Type", "type"},
    {"TypeEnd", "type_end"},
    {"Frequency(Tar)", "freq_tar"},
    {"Range(Tar)", "range_tar"},
    {"Frequency(Ref)", "freq_ref"},
    {"Range(Ref)", "range_ref"},
    {"Likelihood", "likelihood"},
    {"Effect", "effect"},
};

} // namespace

Result<KeywordCorpus> read_keyword_corpus(Database &db)
{
    auto info = db.prepare("SELECT format, indexer_type FROM corpus_info LIMIT 1");
    if (!info)
        return info.error();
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
    for (const QString &table : needed)
        if (!db.tableExists(table))
            return Error{ErrorCode::FileDamaged, QStringLiteral("no such table: %1").arg(table)};
    if (corpus.format == kWordList) {
        auto listType = db.scalar("SELECT list_type FROM wordlist_info LIMIT 1");
        if (!listType)
            return listType.error();
        corpus.stored_list_type = listType->toString().toLower();
    }
    return corpus;
}

QStringList keyword_corpus_list_types(const KeywordCorpus &corpus)
{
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

QStringList keyword_sort_by_options()
{
    QStringList options;
    for (const SortOption &o : kSortOptions)
        options << QLatin1String(o.option);
    return options;
}

QStringList keyword_sort_keys()
{
    QStringList keys;
    for (const SortOption &o : kSortOptions)
        keys << QLatin1String(o.key);
    return keys;
}

QString keyword_sort_key(const QString &option)
{
    for (const SortOption &o : kSortOptions)
        if (option == QLatin1String(o.option))
            return QLatin1String(o.key);
    return QStringLiteral("likelihood");
}

QString keyword_order_by(const QString &sortBy, bool invertOrder)
{
    QString expression;
    bool ascending = false;
    if (sortBy == QLatin1String("type")) {
        expression = QStringLiteral("\"type\"");
        ascending = true;
    } else if (sortBy == QLatin1String("type_end")) {
        expression = QStringLiteral("STR_REV(\"type\")");
        ascending = true;
    } else {
        expression = QLatin1Char('"') + (keyword_sort_keys().contains(sortBy) ? sortBy : QStringLiteral("likelihood"))
                     + QLatin1Char('"');
    }
    if (invertOrder)
        ascending = !ascending;
    return expression + (ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
}
