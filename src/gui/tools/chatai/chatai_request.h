// The ChatAI worker: created for one request, moved to a thread of its own, runs the chat engine there.
#pragma once

#include "chat/chat_engine.h"

#include <QMutex>
#include <QObject>

// An object without parent, run by the tool's WorkerLauncher. Every signal reaches the tool queued. cancel() from
// the GUI thread ends the running request at once; its closing signals still come.
class ChatAIRequest : public QObject {
    Q_OBJECT
public:
    ChatAIRequest(const ChatAIParams &params, const ChatService &service);

    // Any thread.
    void cancel();

public Q_SLOTS:
    // The request (on the worker's thread).
    void run();

Q_SIGNALS:
    void signalProgress(int value);
    void signalWarning(const QString &message);
    void signalResponse(const QString &text); // the whole reply, or one streamed piece
    void signalTokens(int promptTokens, int completionTokens);
    void signalTime(const QString &label, double seconds);
    void signalStatus(const QString &text);
    void signalFinished();

private:
    ChatAIParams m_params;
    ChatService m_service;
    QMutex m_mutex;
    ChatAIEngine *m_engine = nullptr; // while run() runs
    bool m_cancelled = false;
};
