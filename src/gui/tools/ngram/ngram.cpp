// The N-Gram tool: all word sequences of a size.
#include "tools/ngram/ngram.h"

#include "engines/search_run.h"
#include "settings/settings_store.h"

Ngram::Ngram(QWidget *parent)
    : TableTool(QStringLiteral("N-Gram"), settings_store().ngram.controllers, settings_store().ngram.preferences,
                parent)
{
}

std::unique_ptr<SearchEngine> Ngram::createEngine(const SearchRecords &records)
{
    Q_UNUSED(records);
    return nullptr;
}
