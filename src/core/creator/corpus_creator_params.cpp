// Parameter records of the raw-file corpus creator.
#include "creator/corpus_creator_params.h"

#include "tokens/word_breaks.h"

#include <QDir>

// Builds the text records that describe a corpus and the job records that tell the engine what to
// build. A CorpusManagerInfo or QuickCorpusInfo is flattened by its record() into ordered key and
// value pairs, and corpusManager() or quickCorpus() stores that list in a CorpusCreatorParams with
// the database name, folder and file list. Pair order matters because it becomes the column order
// of `corpus_info`. The job keeps only the flattened text, so encoding() finds its codec by
// searching the pairs.
QString info_flag(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

namespace {

// The token definition's entries, with the word breaks after it when they are set.
void appendTokenDefinition(InfoRecord &record, const QString &tokenDefinition, const QString &wordBreaks)
{
    record.append({QStringLiteral("token_definition"), tokenDefinition});
    if (!wordBreaks.isEmpty()) {
        record.append({kWordBreaksKey, wordBreaks});
        // The version is read when the record is built, so it names the ICU library in use at that
        // moment.
        record.append({kWordBreaksIcuKey, word_breaks_icu_version()});
    }
}

} // namespace

CorpusManagerInfo CorpusManagerInfo::forCorpus(const QString &name, const QString &indexer, const QString &encoding,
                                               const QString &tokenDefinition, bool dictionaryWordBreaks)
{
    CorpusManagerInfo info;
    info.full_name = name;
    // A name of up to 16 characters is kept whole; "my_very_long_corpus_name" becomes
    // "my_very_long_cor".
    info.short_name = name.left(16);
    info.encoding = encoding;
    info.indexer = indexer;
    // Any indexer name other than the simple one takes the tagged branch below, which ignores both
    // `tokenDefinition` and `dictionaryWordBreaks`.
    const bool simple = indexer == kSimpleWordIndexer;
    info.token_definition = simple ? tokenDefinition : kTaggedTokenDefinition;
    info.word_breaks = simple && dictionaryWordBreaks ? kDictionaryWordBreaks : QString();
    info.indexer_type = simple ? QStringLiteral("type") : QStringLiteral("type_pos_headword");
    return info;
}

InfoRecord CorpusManagerInfo::record() const
{
    InfoRecord record{{QStringLiteral("full_name"), full_name},
                      {QStringLiteral("short_name"), short_name},
                      {QStringLiteral("encoding"), encoding}};
    appendTokenDefinition(record, token_definition, word_breaks);
    // The three flags keep their defaults unless the caller sets them between forCorpus() and this
    // call.
    record.append({{QStringLiteral("ignore_header"), info_flag(ignore_header)},
                   {QStringLiteral("ignore_items"), info_flag(ignore_items)},
                   {QStringLiteral("number_replace"), info_flag(number_replace)},
                   {QStringLiteral("format"), format},
                   {QStringLiteral("indexer_type"), indexer_type},
                   {QStringLiteral("indexer"), indexer}});
    return record;
}

InfoRecord QuickCorpusInfo::record() const
{
    InfoRecord record{{QStringLiteral("full_name"), full_name},
                      {QStringLiteral("short_name"), short_name},
                      {QStringLiteral("encoding"), encoding}};
    appendTokenDefinition(record, token_definition, word_breaks);
    // Unlike the corpus manager's record, this one has no `ignore_header` or `ignore_items` entry,
    // so the two kinds of corpus differ in their `corpus_info` columns.
    record.append({{QStringLiteral("number_replace"), info_flag(number_replace)},
                   {QStringLiteral("format"), format},
                   {QStringLiteral("indexer_type"), indexer_type},
                   {QStringLiteral("indexer"), indexer}});
    return record;
}

QString CorpusCreatorParams::dbPath() const { return QDir(save_to_path).filePath(db_name); }

QString CorpusCreatorParams::infoValue(const QString &key) const
{
    // The first match wins, and a key stored with an empty value returns that value, not the null
    // text used for a missing key.
    for (const InfoEntry &e : info) {
        if (e.key == key)
            return e.value;
    }
    return QString();
}

QString CorpusCreatorParams::encoding() const
{
    const QString value = infoValue(QStringLiteral("encoding"));
    // A missing key and an empty value both lead to the default codec.
    return value.isEmpty() ? QStringLiteral("utf_8_sig") : value;
}

CorpusCreatorParams CorpusCreatorParams::quickCorpus(const QStringList &files, const QString &saveToPath,
                                                     const QString &tokenDefinition, bool dictionaryWordBreaks)
{
    QuickCorpusInfo info;
    info.token_definition = tokenDefinition;
    info.word_breaks = dictionaryWordBreaks ? kDictionaryWordBreaks : QString();
    // Fields not set here keep their defaults: no metadata files, no headword list, strict
    // decoding and no text filter.
    CorpusCreatorParams params;
    params.db_name = QStringLiteral("temp.db");
    params.save_to_path = saveToPath;
    params.info = info.record();
    params.corpus_files = files;
    return params;
}

CorpusCreatorParams CorpusCreatorParams::corpusManager(const CorpusManagerInfo &info, const QStringList &files,
                                                       const QString &saveToPath)
{
    CorpusCreatorParams params;
    // A full name of "my_corpus" gives "my_corpus.db"; the shortened name plays no part in the
    // file name.
    params.db_name = info.full_name + QStringLiteral(".db");
    params.save_to_path = saveToPath;
    params.info = info.record();
    params.corpus_files = files;
    return params;
}
