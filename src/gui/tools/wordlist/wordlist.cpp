// The Word tool: the frequency and range list of a corpus.
#include "tools/wordlist/wordlist.h"

#include "engines/search_run.h"
#include "settings/settings_store.h"

Wordlist::Wordlist(QWidget *parent)
    : TableTool(QStringLiteral("Word"), settings_store().word.controllers, settings_store().word.preferences, parent)
{
}

std::unique_ptr<SearchEngine> Wordlist::createEngine(const SearchRecords &records)
{
    Q_UNUSED(records);
    return nullptr;
}
