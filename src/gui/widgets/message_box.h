// Opens window-modal message boxes that do not block the caller, with optional scrolling details.
#pragma once

#include <QMessageBox>

// Shows a box titled `title` over `parent` (modal to its window; over the nearest shown window when that window
// is hidden) and returns at once; the box deletes itself when closed. `details` go into the expandable, scrolling details area.
QMessageBox *open_message_box(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                              const QString &details = QString());
// The two kinds the program uses: "Warning" and "Information".
inline QMessageBox *open_warning(QWidget *parent, const QString &text, const QString &details = QString())
{
    return open_message_box(parent, QMessageBox::Warning, QStringLiteral("Warning"), text, details);
}
inline QMessageBox *open_information(QWidget *parent, const QString &text)
{
    return open_message_box(parent, QMessageBox::Information, QStringLiteral("Information"), text);
}
