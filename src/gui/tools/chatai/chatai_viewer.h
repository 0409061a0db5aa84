// The ChatAI tool's viewer: the token counters and the transcript of the conversation.
#pragma once

#include <QWidget>

class QLabel;
class QTextEdit;

// Lives on the GUI thread, owned by its tool. Entries are appended at the end; the view follows them.
class ChatAIViewer : public QWidget {
    Q_OBJECT
public:
    explicit ChatAIViewer(QWidget *parent = nullptr);

    // Empties the transcript and sets the counters back to 0.
    void clear();
    // A header row: the assistant's (icon, "AI" and the model in brackets) or the user's ("You").
    void addAssistantHeader(const QString &model);
    void addUserHeader();
    // A body as plain text; a complete one is followed by two line breaks.
    void addBody(const QString &text, bool complete);
    // Two line breaks after the last piece of a streamed reply.
    void endReply();
    // The counts of one request, added to the running totals.
    void addTokens(int prompt, int completion);

    QString transcriptText() const;
    QTextEdit *transcript() const { return m_transcript; }

    QLabel *labelPromptTokens = nullptr;
    QLabel *labelCompletionTokens = nullptr;
    QLabel *labelTotalTokens = nullptr;

private:
    void addHeader(const QString &html);
    void showCounts(int prompt, int completion);
    void scrollToEnd();

    QTextEdit *m_transcript = nullptr;
    qint64 m_promptTotal = 0;
    qint64 m_completionTotal = 0;
};
