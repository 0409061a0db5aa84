// The bold caption labels that name the controls and counts of the tools.
#pragma once

class QLabel;
class QString;
class QWidget;

// A label with the text in the font of its window (the global font style sheet included) made bold.
QLabel *caption_label(const QString &text, QWidget *parent = nullptr);
