// The File View tool: one document of the corpus with the hits of a search marked.
#pragma once

#include "tools/search_tool.h"

class QTextBrowser;

// The "File View" tab; its object name is its label. Bound to settings_store().fileView. Its viewer is a
// text view, so it has no data tables; its engine plugs in through createEngine (none yet).
class File : public SearchTool {
    Q_OBJECT
public:
    explicit File(QWidget *parent = nullptr);

    ToolContents save_contents() override;
    void copy_contents() override;
    void select_all_contents() override;
    QStringList get_headers() const override { return {}; }

protected:
    QString timeLabel() const override { return QStringLiteral("Time taken (creating file results): "); }
    std::unique_ptr<SearchEngine> createEngine(const SearchRecords &records) override;
    // A result record given as text is shown as the document.
    void showResult(const QVariant &result) override;
    void clearViewer() override;

private:
    QTextBrowser *m_text;
};
