// Opens window-modal message boxes that do not block the caller, with optional scrolling details.
#include "widgets/message_box.h"

QMessageBox *open_message_box(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                              const QString &details)
{
    auto *box = new QMessageBox(icon, title, text, QMessageBox::Ok, parent);
    if (!details.isEmpty())
        box->setDetailedText(details);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return box;
}
