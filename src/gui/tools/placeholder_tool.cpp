// A tool tab that offers the tool interface with nothing behind it yet.
#include "tools/placeholder_tool.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderTool::PlaceholderTool(const QString &label, QWidget *parent) : Tool(label, parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(label, this);
    text->setObjectName(QStringLiteral("labelPlaceholder"));
    text->setAlignment(Qt::AlignCenter);
    text->setEnabled(false);
    text->setStyleSheet(QStringLiteral("font-size: 20pt;"));
    layout->addWidget(text);
}

bool PlaceholderTool::has_datatables() const { return false; }
