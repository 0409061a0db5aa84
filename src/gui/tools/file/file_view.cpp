// The File View tool: one document of the corpus with the hits of a search marked.
#include "tools/file/file_view.h"

#include "engines/search_run.h"
#include "settings/settings_store.h"

#include <QTextBrowser>

File::File(QWidget *parent)
    : SearchTool(QStringLiteral("File View"), settings_store().fileView.controllers,
                 settings_store().fileView.preferences, parent),
      m_text(new QTextBrowser)
{
    m_text->setObjectName(QStringLiteral("textBrowserFile"));
    setViewer(m_text);
}

ToolContents File::save_contents() { return {QStringLiteral(".txt"), m_text->toPlainText(), QImage()}; }

void File::copy_contents() { m_text->copy(); }

void File::select_all_contents() { m_text->selectAll(); }

std::unique_ptr<SearchEngine> File::createEngine(const SearchRecords &records)
{
    Q_UNUSED(records);
    return nullptr;
}

void File::showResult(const QVariant &result) { m_text->setPlainText(result.toString()); }

void File::clearViewer() { m_text->clear(); }
