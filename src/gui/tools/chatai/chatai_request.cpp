// Runs one chat request on the worker's thread and passes its reports on as signals.
#include "tools/chatai/chatai_request.h"

// Joins a chat engine that runs to its end on one thread with a caller on another. run() turns the
// engine's callbacks into signals and keeps the engine on its stack, while cancel() may come at
// any moment. Both touch m_engine and m_cancelled under m_mutex.
ChatAIRequest::ChatAIRequest(const ChatAIParams &params, const ChatService &service)
    : m_params(params), m_service(service)
{
}

void ChatAIRequest::cancel()
{
    QMutexLocker lock(&m_mutex);
    m_cancelled = true;
    if (m_engine)
        m_engine->cancel();
}

void ChatAIRequest::run()
{
    ChatSink sink;
    sink.onProgress = [this](int value) { Q_EMIT signalProgress(value); };
    sink.onWarning = [this](const QString &text) { Q_EMIT signalWarning(text); };
    sink.onResponse = [this](const QString &text) { Q_EMIT signalResponse(text); };
    sink.onTokens = [this](int prompt, int completion) { Q_EMIT signalTokens(prompt, completion); };
    sink.onTime = [this](const QString &label, double seconds) { Q_EMIT signalTime(label, seconds); };
    sink.onStatus = [this](const QString &text) { Q_EMIT signalStatus(text); };
    {
        ChatAIEngine engine(m_params, m_service, sink);
        {
            // A cancel() that came before the engine existed could only set m_cancelled, so it is
            // passed on here; a later one finds m_engine.
            QMutexLocker lock(&m_mutex);
            m_engine = &engine;
            if (m_cancelled)
                engine.cancel();
        }
        engine.get_response(false);
        // Cleared under the lock before the engine is destroyed at the end of the block, so
        // cancel() cannot reach a dead object.
        QMutexLocker lock(&m_mutex);
        m_engine = nullptr;
    }
    Q_EMIT signalFinished();
}
