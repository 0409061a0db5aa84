// Implements the ChatAI transcript: header rows, bodies, streamed pieces and the token counters.
#include "tools/chatai/chatai_viewer.h"

#include "settings/get_base_names.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextTable>
#include <QTextTableFormat>
#include <QUrl>
#include <QVBoxLayout>

// Shows a chat as one growing read-only document below a row of token counters. An entry is a
// header row followed by its body: a whole body takes one addBody() call, a streamed one takes
// several with complete false and then endReply(). Text goes in through fresh cursors set to the
// document's end, so the reader's own cursor or selection does not decide where it lands.
ChatAIViewer::ChatAIViewer(QWidget *parent) : QWidget(parent)
{
    labelPromptTokens = new QLabel(this);
    labelPromptTokens->setObjectName(QStringLiteral("labelPromptTokens"));
    labelCompletionTokens = new QLabel(this);
    labelCompletionTokens->setObjectName(QStringLiteral("labelCompletionTokens"));
    labelTotalTokens = new QLabel(this);
    labelTotalTokens->setObjectName(QStringLiteral("labelTotalTokens"));
    m_transcript = new QTextEdit(this);
    m_transcript->setObjectName(QStringLiteral("textEditTranscript"));
    m_transcript->setReadOnly(true);
    m_transcript->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *counts = new QHBoxLayout;
    counts->addWidget(labelPromptTokens);
    counts->addWidget(labelCompletionTokens);
    counts->addWidget(labelTotalTokens);
    counts->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(counts);
    layout->addWidget(m_transcript, 1);
    showCounts(0, 0);
}

void ChatAIViewer::clear()
{
    m_transcript->clear();
    m_promptTotal = 0;
    m_completionTotal = 0;
    showCounts(0, 0);
}

// The first number is the latest request's count, the second the running total, which has to be
// updated before the call. After requests with 100 and 150 prompt tokens the label reads 150
// (Tot=250).
void ChatAIViewer::showCounts(int prompt, int completion)
{
    labelPromptTokens->setText(QStringLiteral("Prompt Tokens: %1 (Tot=%2) ").arg(prompt).arg(m_promptTotal));
    labelCompletionTokens->setText(
        QStringLiteral("Completion Tokens: %1 (Tot=%2) ").arg(completion).arg(m_completionTotal));
    labelTotalTokens->setText(QStringLiteral("Total Tokens: %1").arg(m_promptTotal + m_completionTotal));
}

void ChatAIViewer::addTokens(int prompt, int completion)
{
    m_promptTotal += prompt;
    m_completionTotal += completion;
    showCounts(prompt, completion);
}

// Takes markup, so a caller must escape plain text before it goes in. The one-cell table gives the
// row its background over the full width, and the document keeps a text block after a table, so
// the next body lands below the row and not inside it.
void ChatAIViewer::addHeader(const QString &html)
{
    QTextCursor cursor(m_transcript->document());
    cursor.movePosition(QTextCursor::End);
    QTextTableFormat format;
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setBackground(QColor(QStringLiteral("#eeeeee")));
    format.setCellPadding(5);
    format.setCellSpacing(0);
    format.setBorder(0);
    QTextTable *table = cursor.insertTable(1, 1, format);
    QTextCursor cell = table->cellAt(0, 0).firstCursorPosition();
    cell.insertHtml(html);
    scrollToEnd();
}

void ChatAIViewer::addAssistantHeader(const QString &model)
{
    const QString icon =
        QUrl::fromLocalFile(GetBaseNames::get_resource_path(QStringLiteral("icons/Lexoria.png"))).toString();
    // The model name is plain text, so it is escaped to show a character such as < as written.
    // Both values go in with one arg() call, so a %2 inside the path is not taken for a
    // placeholder.
    addHeader(QStringLiteral("<span style=\"color:green\"><img src=\"%1\" width=\"30\"> AI</span>"
                             "<span style=\"font-size:8pt; color:black\">&nbsp;&nbsp;(%2)</span>")
                  .arg(icon, model.toHtmlEscaped()));
}

void ChatAIViewer::addUserHeader() { addHeader(QStringLiteral("<span style=\"color:blue\">You</span>")); }

void ChatAIViewer::addBody(const QString &text, bool complete)
{
    QTextCursor cursor(m_transcript->document());
    cursor.movePosition(QTextCursor::End);
    // Resets the format, so that the body does not take on the colour or size of the text before
    // it.
    cursor.setCharFormat(QTextCharFormat());
    cursor.insertText(complete ? text + QStringLiteral("\n\n") : text);
    scrollToEnd();
}

void ChatAIViewer::endReply() { addBody(QString(), true); }

void ChatAIViewer::scrollToEnd()
{
    m_transcript->verticalScrollBar()->setValue(m_transcript->verticalScrollBar()->maximum());
}

QString ChatAIViewer::transcriptText() const { return m_transcript->toPlainText(); }
