// Implements the scrolling warning dialog.
#include "widgets/message_box_scroll.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

// Builds a warning dialog with icon, message, read-only details and an OK button, and shows it
// from its own constructor. The caller gets control back at once, while window modality blocks the
// parent's window until OK or the window's close button ends the dialog.
MessageBoxScroll::MessageBoxScroll(QWidget *parent, const QString &title, const QString &message,
                                   const QString &details)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MessageBoxScroll"));
    // Closing frees the object, so it must live on the heap, and the public child pointers are
    // valid only until then.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    // Flags and modality are set before show, because changing window flags hides a visible window
    // and a new modality does not take effect on one.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);
    setWindowModality(Qt::WindowModal);
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(64, 64));
    labelMessage = new QLabel(message, this);
    labelMessage->setObjectName(QStringLiteral("labelMessage"));
    labelMessage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    labelMessage->setWordWrap(true);
    textEditDetails = new QPlainTextEdit(details, this);
    textEditDetails->setObjectName(QStringLiteral("textEditDetails"));
    textEditDetails->setReadOnly(true);
    pushButtonOK = new QPushButton(QStringLiteral("OK"), this);
    pushButtonOK->setObjectName(QStringLiteral("pushButtonOK"));
    pushButtonOK->setDefault(true);
    connect(pushButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    auto *grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0);
    grid->addWidget(labelMessage, 0, 1);
    grid->setColumnStretch(1, 1);
    grid->addWidget(textEditDetails, 1, 0, 1, 2);
    grid->addWidget(pushButtonOK, 2, 1, Qt::AlignRight);
    resize(576, 324);
    show();
}
