// Implements the bold caption label.
#include "widgets/caption_label.h"

#include <QLabel>

// Changes a copy of the label's own font, so family and size stay as they were.
QLabel *caption_label(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}
