// Creates the ten analysis tools in tab order.
#include "tools/tool_factory.h"

#include "tools/placeholder_tool.h"

const QStringList &tool_labels()
{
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
    // Each tool replaces its line here when its widget exists.
    return new PlaceholderTool(label, parent);
}
