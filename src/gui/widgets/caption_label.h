// The bold caption labels that name the controls and counts of the tools.
#pragma once

class QLabel;
class QString;
class QWidget;

// A label with the text in the widget's font made bold.
QLabel *caption_label(const QString &text, QWidget *parent = nullptr);
