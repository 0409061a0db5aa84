// Opens window-modal message boxes that do not block the caller, with optional scrolling details.
#include "widgets/message_box.h"

#include <QApplication>

namespace {

// The shown window the box belongs over: the window of `parent` when it is shown, else the nearest shown window
// among its ancestors' windows (a hidden dialog's owner), else the active window. A box over a hidden window
// would open at the corner of the screen.
QWidget *shownOwner(QWidget *parent)
{
    for (QWidget *w = parent; w; w = w->window()->parentWidget()) {
        if (w->window()->isVisible())
            return w->window() == parent->window() ? parent : w->window();
    }
    return QApplication::activeWindow() ? QApplication::activeWindow() : parent;
}

} // namespace

QMessageBox *open_message_box(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                              const QString &details)
{
    auto *box = new QMessageBox(icon, title, text, QMessageBox::Ok, parent ? shownOwner(parent) : nullptr);
    if (!details.isEmpty())
        box->setDetailedText(details);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return box;
}
