// Creates the ten analysis tools in tab order.
#include "tools/tool_factory.h"

#include "tools/cluster/cluster.h"
#include "tools/collocate/collocate.h"
#include "tools/file/file_view.h"
#include "tools/keyword/keywordlist.h"
#include "tools/kwic/kwic.h"
#include "tools/ngram/ngram.h"
#include "tools/placeholder_tool.h"
#include "tools/plot/plot.h"
#include "tools/wordlist/wordlist.h"

// Holds the fixed tab labels and maps each label to a new tool widget. The same texts occur in the
// list and in the comparisons, so a label changed in one place only ends up as a placeholder tab.
const QStringList &tool_labels()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const QStringList labels = {
        QStringLiteral("KWIC"),    QStringLiteral("Plot"),    QStringLiteral("File View"),
        QStringLiteral("Cluster"), QStringLiteral("N-Gram"),  QStringLiteral("Collocate"),
        QStringLiteral("Word"),    QStringLiteral("Keyword"), QStringLiteral("Wordcloud"),
        QStringLiteral("ChatAI"),
    };
    return labels;
}

Tool *create_tool(const QString &label, QWidget *parent)
{
    Tool *tool = nullptr;
    // The match is exact and case-sensitive: "KWIC" gives a Kwic, "Kwic" matches nothing. A label
    // without a match leaves tool null and gets a PlaceholderTool, so callers receive a widget
    // either way.
    if (label == QLatin1String("KWIC"))
        tool = new Kwic(parent);
    else if (label == QLatin1String("Plot"))
        tool = new Plot(parent);
    else if (label == QLatin1String("File View"))
        tool = new File(parent);
    else if (label == QLatin1String("Cluster"))
        tool = new Cluster(parent);
    else if (label == QLatin1String("N-Gram"))
        tool = new Ngram(parent);
    else if (label == QLatin1String("Collocate"))
        tool = new Collocate(parent);
    else if (label == QLatin1String("Word"))
        tool = new Wordlist(parent);
    else if (label == QLatin1String("Keyword"))
        tool = new Keywordlist(parent);
    // "Wordcloud" and "ChatAI" replace their line here when their widgets exist.
    return tool ? tool : new PlaceholderTool(label, parent);
}
