// Sends a conversation to an OpenAI-compatible chat-completions service and hands back the reply, whole or as it
// streams in, with its token counts; lists the service's models.
#pragma once

#include "chat/chat_message.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>

// The request, read when it is made.
struct ChatAIParams {
    QString model = QStringLiteral("gpt-4o-2024-05-13"); // Controllers comboBoxModel
    ChatMessages messages;                               // the conversation, system prompt first
    std::optional<int> max_tokens = 100; // spinBoxMaxTokens while checkBoxMaxTokens is on; none: no limit sent
    double temperature = 0.7;            // spinBoxTemp
    bool streamResponse = true;          // checkBoxStreamResponse
};

inline const QString kDefaultChatBaseUrl = QStringLiteral("https://api.openai.com/v1");

// The service and the caller's key. The key goes into the Authorization header of each request and nowhere
// else; every text the engine shows has the key masked.
struct ChatService {
    QString api_key;
    QString base_url = kDefaultChatBaseUrl; // http or https, without the trailing "/chat/completions"
    int idle_timeout_ms = 600000;           // a reply that sends nothing for this long fails
};

// Where a request reports; every callback is called on the engine's thread, each may be empty.
struct ChatSink {
    std::function<void(int)> onProgress;             // -1 busy, 100 done
    std::function<void(const QString &)> onWarning;  // text for a warning box
    std::function<void(const QString &)> onResponse; // the whole reply, or one streamed piece
    std::function<void(int, int)> onTokens;          // prompt tokens, completion tokens
    std::function<void(const QString &, double)> onTime;
    std::function<void(const QString &)> onStatus;
};

// The texts the engine shows.
namespace ChatTexts {
inline const QString kCompletionError = QStringLiteral("Error trying to get the chat completion!");
inline const QString kNotProcessed = QStringLiteral("The prompt could not be processed");
inline const QString kModelsFailed = QStringLiteral("Could not load the OpenAI models");
inline const QString kStaticTimeLabel = QStringLiteral("Time taken (creating chatai result)");
inline const QString kStreamTimeLabel = QStringLiteral("Time taken (creating ChatAI result)");
} // namespace ChatTexts

// One request, created for it and used on one thread, which needs a Qt event dispatcher (any QThread, or the
// main thread of a Qt application): the network replies are awaited in a local event loop. Every failure ends in
// a warning, zero or partial token counts and the normal closing callbacks (tokens, progress 100, time), so a
// caller always returns to idle. cancel() from any thread ends a running request at once; the reply so far stays
// as it was sent and the closing callbacks still come.
class ChatAIEngine {
public:
    // Checks the service's address; a bad one warns with its reason, and every request then fails with the
    // general error text.
    ChatAIEngine(const ChatAIParams &params, const ChatService &service, ChatSink sink);

    // The reply to the conversation, streamed or whole by streamResponse. `demo` answers with a fixed sample reply
    // without calling the service.
    void get_response(bool demo = false);
    // The identifiers of the account's models that contain "gpt", in the service's order; on any failure the
    // warning "Could not load the OpenAI models" and the empty list.
    QStringList get_models();

    void cancel() { m_cancel.store(true); }
    bool cancelled() const { return m_cancel.load(); }

private:
    void get_static_response(bool demo);
    void get_streamed_response(bool demo);
    void warn(const QString &text) const;
    void finish(int promptTokens, int completionTokens, const QString &timeLabel, double seconds) const;

    ChatAIParams m_params;
    ChatService m_service;
    ChatSink m_sink;
    QString m_clientError; // why no request can be made; empty when they can
    std::atomic_bool m_cancel{false};
};

// The API key: `setting` (the ChatAI preference) when it is not empty; otherwise OPENAI_API_KEY of the
// environment, after the variables of a ".env" file in the working directory were added; otherwise empty.
QString chat_api_key(const QString &setting);
// The service's address: `setting` when it is not empty; otherwise OPENAI_BASE_URL of the environment (after the
// ".env" file); otherwise the public service.
QString chat_base_url(const QString &setting);
// Adds the variables of an environment file ("NAME=value" lines, "#" comments, optional "export ", values in
// single or double quotes) that the environment does not hold yet. False when the file cannot be read.
bool load_env_file(const QString &path);
