// The filter preview dialog: the words of the tool filter, sorted, one per line.
#pragma once

#include "settings/setting_value.h"

#include <QDialog>

class QTextEdit;

// Modal, opened by the "Tool Filters" page of the global settings dialog over a copy of the filter word set;
// GUI thread only. Titled "Filter Word List Preview", read-only, with an OK button; it shows the global font.
class FilterPreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit FilterPreviewDialog(const TextSet &words, QWidget *parent = nullptr);

    QTextEdit *textEditFilterViewer = nullptr;
};
