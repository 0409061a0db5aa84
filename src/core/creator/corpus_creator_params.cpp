// Parameter records of the raw-file corpus creator.
#include "creator/corpus_creator_params.h"

#include <QDir>

QString info_flag(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

CorpusManagerInfo CorpusManagerInfo::forCorpus(const QString &name, const QString &indexer, const QString &encoding,
                                               const QString &tokenDefinition)
{
    CorpusManagerInfo info;
    info.full_name = name;
    info.short_name = name.left(16);
    info.encoding = encoding;
    info.indexer = indexer;
    const bool simple = indexer == kSimpleWordIndexer;
    info.token_definition = simple ? tokenDefinition : kTaggedTokenDefinition;
    info.indexer_type = simple ? QStringLiteral("type") : QStringLiteral("type_pos_headword");
    return info;
}

InfoRecord CorpusManagerInfo::record() const
{
    return {{QStringLiteral("full_name"), full_name},
            {QStringLiteral("short_name"), short_name},
            {QStringLiteral("encoding"), encoding},
            {QStringLiteral("token_definition"), token_definition},
            {QStringLiteral("ignore_header"), info_flag(ignore_header)},
            {QStringLiteral("ignore_items"), info_flag(ignore_items)},
            {QStringLiteral("number_replace"), info_flag(number_replace)},
            {QStringLiteral("format"), format},
            {QStringLiteral("indexer_type"), indexer_type},
            {QStringLiteral("indexer"), indexer}};
}

InfoRecord QuickCorpusInfo::record() const
{
    return {{QStringLiteral("full_name"), full_name},
            {QStringLiteral("short_name"), short_name},
            {QStringLiteral("encoding"), encoding},
            {QStringLiteral("token_definition"), token_definition},
            {QStringLiteral("number_replace"), info_flag(number_replace)},
            {QStringLiteral("format"), format},
            {QStringLiteral("indexer_type"), indexer_type},
            {QStringLiteral("indexer"), indexer}};
}

QString CorpusCreatorParams::dbPath() const { return QDir(save_to_path).filePath(db_name); }

QString CorpusCreatorParams::infoValue(const QString &key) const
{
    for (const InfoEntry &e : info) {
        if (e.key == key)
            return e.value;
    }
    return QString();
}

QString CorpusCreatorParams::encoding() const
{
    const QString value = infoValue(QStringLiteral("encoding"));
    return value.isEmpty() ? QStringLiteral("utf_8_sig") : value;
}

CorpusCreatorParams CorpusCreatorParams::quickCorpus(const QStringList &files, const QString &saveToPath,
                                                     const QString &tokenDefinition)
{
    QuickCorpusInfo info;
    info.token_definition = tokenDefinition;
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
    params.db_name = info.full_name + QStringLiteral(".db");
    params.save_to_path = saveToPath;
    params.info = info.record();
    params.corpus_files = files;
    return params;
}
