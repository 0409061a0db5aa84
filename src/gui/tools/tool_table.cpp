// The tool table: the ten tabs of the main window in order, each with what the shell does with it.
#include "tools/tool_table.h"

#include "tools/chatai/chatai.h"
#include "tools/cluster/cluster.h"
#include "tools/collocate/collocate.h"
#include "tools/file/file_view.h"
#include "tools/keyword/keywordlist.h"
#include "tools/kwic/kwic.h"
#include "tools/ngram/ngram.h"
#include "tools/plot/plot.h"
#include "tools/tool.h"
#include "tools/wordcloud/wordcloud.h"
#include "tools/wordlist/wordlist.h"

namespace {

// Maps each tab of the main window to its factory and flags, and answers lookups on that mapping.
// One static list holds the rows; tool_row searches it by label and tool_has uses that search to
// test a flag of a live tool. The template turns a tool class into a plain function pointer, so a
// row can create its tool without its caller knowing the class. The label is the only link between
// a tool and its row, so both must spell it identically, including case.
template<typename T>
Tool *make(QWidget *parent)
{
    return new T(parent);
}

using F = ToolFlag;

// The flags of every tool that searches the target corpus and shows a table.
constexpr ToolFlags kTableTool{F::ReadsListTypes, F::TakesListType, F::SharesSearchOptions, F::HasDataTables};

} // namespace

const QList<ToolRow> &tool_table()
{
    // Built on the first call and kept until the program ends, so references and row pointers
    // handed out stay valid.
    static const QList<ToolRow> rows = {
        {QStringLiteral("KWIC"), QStringLiteral("kwic"), make<Kwic>,
         kTableTool | F::JumpsToFileView | F::KwicJumpTarget | F::AppliesGlobalSettingsWhenAdded
             | F::ViewerFollowsGlobalFont | F::AppliesPreferences | F::TogglesFileNamesOnCtrlH},
        {QStringLiteral("Plot"), QStringLiteral("plot"), make<Plot>,
         ToolFlags{F::SharesSearchOptions, F::HasDataTables, F::JumpsToFileView, F::SetUpAfterToolSettings}},
        {QStringLiteral("File View"), QStringLiteral("file"), make<File>,
         ToolFlags{F::ReadsListTypes, F::TakesListType, F::SharesSearchOptions, F::JumpsToKwic, F::FileViewJumpTarget,
                   F::ViewerFollowsGlobalFont}},
        {QStringLiteral("Cluster"), QStringLiteral("cluster"), make<Cluster>, kTableTool | F::JumpsToKwic},
        {QStringLiteral("N-Gram"), QStringLiteral("ngram"), make<Ngram>, kTableTool | F::JumpsToKwic},
        {QStringLiteral("Collocate"), QStringLiteral("collocate"), make<Collocate>,
         kTableTool | F::JumpsToKwicCollocate},
        {QStringLiteral("Word"), QStringLiteral("word"), make<Wordlist>,
         kTableTool | F::JumpsToKwic | F::HasSortByOptions | F::WorksOnWordListCorpora},
        {QStringLiteral("Keyword"), QStringLiteral("keyword"), make<Keywordlist>,
         kTableTool | F::JumpsToKwic | F::WorksOnWordListCorpora | F::UsesReferenceCorpus},
        {QStringLiteral("Wordcloud"), QStringLiteral("wordcloud"), make<Wordcloud>, ToolFlags{F::AppliesPreferences}},
        {QStringLiteral("ChatAI"), QStringLiteral("chatai"), make<ChatAI>,
         ToolFlags{F::TakesListType, F::SetUpAfterToolSettings, F::ShowsApiNoticeOnTabClick}},
    };
    return rows;
}

const ToolRow *tool_row(const QString &label)
{
    // Iterates by reference: the returned address must point into the static list, not at a loop
    // copy.
    for (const ToolRow &row : tool_table()) {
        if (row.label == label)
            return &row;
    }
    return nullptr;
}

bool tool_has(const Tool *tool, ToolFlag flag)
{
    // A null tool and a label outside the table both give a null row, which the next line turns
    // into false.
    const ToolRow *row = tool ? tool_row(tool->label()) : nullptr;
    return row && row->has(flag);
}
