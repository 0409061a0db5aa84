// Creates the ten analysis tools in tab order.
#pragma once

#include <QStringList>

class QWidget;
class Tool;

// Tab labels (and object names) of the tools, in creation order: index i gets Ctrl+(i+1), "ChatAI" Ctrl+0.
const QStringList &tool_labels();

// Creates the tool with that label; the caller (the main window) takes ownership.
Tool *create_tool(const QString &label, QWidget *parent);
