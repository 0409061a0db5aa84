// A warning dialog with a message and a scrolling, read-only area of details (lists of files that failed).
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Shown, modal to its parent's window, as soon as it has been built, and deleted when closed; 576 by 324 at
// first, with a maximise button. Create it with new. GUI thread only.
class MessageBoxScroll : public QDialog {
    Q_OBJECT
public:
    MessageBoxScroll(QWidget *parent, const QString &title, const QString &message, const QString &details);

    QLabel *labelMessage = nullptr;
    QPlainTextEdit *textEditDetails = nullptr;
    QPushButton *pushButtonOK = nullptr;
};

// "Warning" boxes of this kind, as the builders show their per-file problems.
inline MessageBoxScroll *open_warning_scroll(QWidget *parent, const QString &message, const QString &details)
{
    return new MessageBoxScroll(parent, QStringLiteral("Warning"), message, details);
}
