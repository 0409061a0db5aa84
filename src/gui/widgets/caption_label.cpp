// Implements the bold caption label.
#include "widgets/caption_label.h"

#include <QLabel>

QLabel *caption_label(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // A style sheet of its own: the global font style sheet of the window would override a bold QFont.
    label->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    return label;
}
