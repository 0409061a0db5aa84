// A tool tab that offers the tool interface with nothing behind it yet.
#pragma once

#include "tools/tool.h"

// Stands in for a tool whose search and viewer are not built; owned by the main window.
class PlaceholderTool : public Tool {
    Q_OBJECT
public:
    explicit PlaceholderTool(const QString &label, QWidget *parent = nullptr);

    // No tables behind it.
    bool has_datatables() const override;
};
