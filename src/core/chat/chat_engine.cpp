// Talks to the chat-completions service over HTTP: whole and streamed replies, the model list, the key and address.
#include "chat/chat_engine.h"

#include "chat/chat_tokens.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

// How one HTTP exchange ended.
struct HttpOutcome {
    int status = 0;  // the HTTP status; 0 when no answer arrived
    QByteArray body; // the body, unless it went to the data callback
    QString failure; // why the exchange broke off (network, time-out); empty when it completed
    // Goes with the failure "Stopped."; the two reply methods test it to leave out their warnings,
    // while get_models() sees only the failure.
    bool cancelled = false;
};

// Runs one request in a local event loop on the calling thread. With `onData`, the body of a 200 answer goes to it
// piece by piece as it arrives; other bodies are collected. A stop ends the exchange within 50 ms.
HttpOutcome exchange(const QNetworkRequest &request, const QByteArray *postBody, const std::atomic_bool &stop,
                     int idleTimeoutMs, const std::function<void(const QByteArray &)> &onData = {})
{
    // Created on the calling thread, so the timers' and the reply's handlers below all run there,
    // inside loop.exec(), and can use the locals without a lock. Only `stop` is shared with other
    // threads, hence the atomic.
    QNetworkAccessManager manager;
    QNetworkReply *reply = postBody ? manager.post(request, *postBody) : manager.get(request);
    HttpOutcome outcome;
    bool timedOut = false;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, reply, [&] {
        if (stop.load()) {
            outcome.cancelled = true;
            reply->abort();
        }
    });
    // Polling is how a cancel() from another thread gets noticed: it sets a flag and wakes
    // nothing.
    poll.start(50);
    QTimer idle;
    idle.setSingleShot(true);
    QObject::connect(&idle, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    // Started before anything has arrived, so it also covers connecting and the wait for the first
    // byte. Each piece restarts it: the limit is on silence, not on the total length, and a long
    // stream may run far beyond it.
    idle.start(idleTimeoutMs);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        idle.start(idleTimeoutMs);
        // The status is known once body bytes arrive and decides where they go: an error body must
        // be collected for failureText(), not fed to the stream reader.
        outcome.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray bytes = reply->readAll();
        if (onData && outcome.status == 200)
            onData(bytes);
        else
            outcome.body += bytes;
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished will not emit finished() again, so the loop would have
    // nothing to end it.
    if (!reply->isFinished())
        loop.exec();
    outcome.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // abort() closes the reply, and a closed device cannot be read. After a normal end this picks
    // up bytes that no readyRead handler has taken; the piece may be empty.
    if (reply->isOpen()) {
        const QByteArray rest = reply->readAll();
        if (onData && outcome.status == 200)
            onData(rest);
        else
            outcome.body += rest;
    }
    // An error without an HTTP answer, or one that breaks a 200 answer off, is a failure of the exchange; any other
    // HTTP status is the service's answer, read from its body.
    const bool broken = reply->error() != QNetworkReply::NoError && (outcome.status == 0 || outcome.status == 200);
    // A stop and a time-out both end in abort(), which sets a network error too, so the flags are
    // tested before `broken` to give the real reason. A stop wins over a time-out. The limit is
    // shown in whole seconds: 600000 ms reads as 600.
    if (outcome.cancelled)
        outcome.failure = QStringLiteral("Stopped.");
    else if (timedOut)
        outcome.failure = QStringLiteral("The service did not answer within %1 seconds.").arg(idleTimeoutMs / 1000);
    else if (broken)
        outcome.failure = reply->errorString();
    reply->deleteLater();
    return outcome;
}

// The "error" object of a service's error body: its type and message.
struct ServiceError {
    QString type, message;
};
// A body that is not JSON, or has no "error" object, gives two empty strings rather than an error,
// because each step of the lookup falls back to an empty value.
ServiceError serviceError(const QByteArray &body)
{
    const QJsonObject error = QJsonDocument::fromJson(body).object().value(QStringLiteral("error")).toObject();
    return {error.value(QStringLiteral("type")).toString(), error.value(QStringLiteral("message")).toString()};
}

// The warning for a request the service refused or that broke off; empty when it was answered with 200.
QString failureText(const HttpOutcome &outcome)
{
    // Tested before the status, since an exchange can break off after a 200 has arrived and still
    // has to give a warning.
    if (!outcome.failure.isEmpty())
        return ChatTexts::kCompletionError + QStringLiteral("\nError: ") + outcome.failure;
    if (outcome.status == 200)
        return {};
    const ServiceError error = serviceError(outcome.body);
    // The two-argument arg() fills both places in one pass, so a "%2" inside the service's type
    // text is not taken for a placeholder.
    if (outcome.status == 400 || outcome.status == 404)
        return ChatTexts::kCompletionError
               + QStringLiteral("\nError Type: %1\nError Message: %2").arg(error.type, error.message);
    // A body without a readable message, such as an HTML page from a proxy, is shown raw, cut to
    // its first 500 bytes.
    const QString detail = error.message.isEmpty() ? QString::fromUtf8(outcome.body.left(500)) : error.message;
    return ChatTexts::kCompletionError + QStringLiteral("\nError: Error code: %1 - %2").arg(outcome.status).arg(detail);
}

QJsonArray messagesJson(const ChatMessages &messages)
{
    QJsonArray array;
    for (const ChatMessage &m : messages) {
        QJsonObject object{{QStringLiteral("role"), m.role}, {QStringLiteral("content"), m.content}};
        if (!m.name.isEmpty())
            object.insert(QStringLiteral("name"), m.name);
        array.append(object);
    }
    return array;
}

// The body's value at choices[0].<field>.content when it is a text.
std::optional<QString> choiceContent(const QJsonObject &answer, const QString &field)
{
    // A missing key, an empty "choices" array or a value of another type gives an undefined or
    // empty value at each step, so any unexpected shape ends in nullopt. A null content does too,
    // but an empty string counts as a text.
    const QJsonValue content = answer.value(QStringLiteral("choices"))
                                   .toArray()
                                   .at(0)
                                   .toObject()
                                   .value(field)
                                   .toObject()
                                   .value(QStringLiteral("content"));
    if (!content.isString())
        return std::nullopt;
    return content.toString();
}

// Reads a server-sent event stream: lines of "field: value", an event ending at a blank line, its data lines
// joined by line breaks.
class EventStream {
public:
    explicit EventStream(std::function<void(const QByteArray &)> onEvent) : m_onEvent(std::move(onEvent)) {}
    void feed(const QByteArray &bytes)
    {
        // Pieces can be cut anywhere, even inside a line or a UTF-8 character, so bytes wait here
        // until their line is complete. "data: Hel" followed by "lo\n\n" gives one event, "Hello".
        m_pending += bytes;
        qsizetype start = 0;
        for (qsizetype end; (end = m_pending.indexOf('\n', start)) >= 0; start = end + 1) {
            QByteArray line = m_pending.mid(start, end - start);
            if (line.endsWith('\r'))
                line.chop(1);
            if (line.isEmpty()) {
                dispatch();
            } else if (line.startsWith("data:")) {
                // Just one space after the colon belongs to the format; further ones are part of
                // the value. Lines of other fields and comment lines match neither branch and are
                // dropped.
                QByteArray value = line.mid(5);
                if (value.startsWith(' '))
                    value.remove(0, 1);
                // The flag, not the length of m_data, tells whether a data line came before: an
                // empty "data:" line is still data and needs its line break when another follows.
                if (m_hasData)
                    m_data += '\n';
                m_data += value;
                m_hasData = true;
            }
        }
        // Drops the lines handled above and keeps the unfinished rest for the next call.
        m_pending.remove(0, start);
    }
    // The event of a stream that ended without its blank line.
    void close() { dispatch(); }

private:
    // Without a data line there is no event, so repeated blank lines, or close() after a complete
    // stream, call nothing.
    void dispatch()
    {
        if (m_hasData)
            m_onEvent(m_data);
        m_data.clear();
        m_hasData = false;
    }
    std::function<void(const QByteArray &)> m_onEvent;
    QByteArray m_pending, m_data;
    bool m_hasData = false;
};

} // namespace

ChatAIEngine::ChatAIEngine(const ChatAIParams &params, const ChatService &service, ChatSink sink)
    : m_params(params), m_service(service), m_sink(std::move(sink))
{
    // The address is checked once here, and the request methods only look at m_clientError. The
    // warning leaves out a user name and password contained in the address.
    const QUrl url(m_service.base_url);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        m_clientError = QStringLiteral("The service address \"%1\" is not an http or https address.")
                            .arg(url.toString(QUrl::RemoveUserInfo));
        warn(m_clientError);
    }
}

void ChatAIEngine::warn(const QString &text) const
{
    if (!m_sink.onWarning)
        return;
    QString shown = text;
    // A service may repeat the key in its error message, so it is replaced here, where the
    // engine's warnings pass. The length test matters: an empty key would match at every position,
    // and a very short one inside ordinary words.
    if (m_service.api_key.size() >= 4)
        shown.replace(m_service.api_key, QStringLiteral("***"));
    m_sink.onWarning(shown);
}

// The closing callbacks in their fixed order. Both reply methods end here on success, failure and
// stop alike, which is what brings the caller back to idle.
void ChatAIEngine::finish(int promptTokens, int completionTokens, const QString &timeLabel, double seconds) const
{
    if (m_sink.onTokens)
        m_sink.onTokens(promptTokens, completionTokens);
    if (m_sink.onProgress)
        m_sink.onProgress(100);
    if (m_sink.onTime)
        m_sink.onTime(timeLabel, seconds);
}

// The cancel flag is never reset, so an engine cancelled before this call ends its request at the
// first poll.
void ChatAIEngine::get_response(bool demo)
{
    if (m_params.streamResponse)
        get_streamed_response(demo);
    else
        get_static_response(demo);
}

namespace {

QNetworkRequest serviceRequest(const ChatService &service, const QString &path)
{
    QString base = service.base_url;
    // Each path begins with a slash: a base ending in "v1//" is cut to "v1" and gives "v1/models".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QNetworkRequest request(QUrl(base + path));
    request.setRawHeader("Authorization", "Bearer " + service.api_key.toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    return request;
}

QByteArray completionBody(const ChatAIParams &params, bool stream)
{
    QJsonObject body{{QStringLiteral("model"), params.model},
                     {QStringLiteral("messages"), messagesJson(params.messages)},
                     {QStringLiteral("temperature"), params.temperature}};
    // With no limit set the field is left out altogether, rather than sent as null or 0.
    if (params.max_tokens)
        body.insert(QStringLiteral("max_tokens"), *params.max_tokens);
    if (stream)
        body.insert(QStringLiteral("stream"), true);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

} // namespace

void ChatAIEngine::get_static_response(bool demo)
{
    QElapsedTimer timer;
    timer.start();
    if (m_sink.onProgress)
        m_sink.onProgress(-1);
    // Stays empty unless there is a complete reply to show; onResponse is called only when it is
    // filled.
    std::optional<QString> content;
    int promptTokens = 0, completionTokens = 0;
    if (demo) {
        content = QStringLiteral("Hello there, how may I assist you today?");
        promptTokens = 9;
        completionTokens = 12;
    } else {
        HttpOutcome outcome;
        // A bad address takes the same path as a failed exchange: status 0 with a failure text,
        // hence the same warnings.
        if (!m_clientError.isEmpty()) {
            outcome.failure = m_clientError;
        } else {
            const QByteArray body = completionBody(m_params, false);
            outcome = exchange(serviceRequest(m_service, QStringLiteral("/chat/completions")), &body, m_cancel,
                               m_service.idle_timeout_ms);
        }
        if (!outcome.cancelled) {
            if (const QString failure = failureText(outcome); !failure.isEmpty())
                warn(failure);
            // Any status but 200 leaves the answer empty, so the check below fails and
            // kNotProcessed follows the specific warning.
            const QJsonObject answer =
                outcome.status == 200 ? QJsonDocument::fromJson(outcome.body).object() : QJsonObject();
            const QJsonObject usage = answer.value(QStringLiteral("usage")).toObject();
            content = choiceContent(answer, QStringLiteral("message"));
            // All three counts must be numbers, although the total is not used further. A reply
            // that lacks one is dropped, text included, and the counts stay 0.
            const bool counted = usage.value(QStringLiteral("prompt_tokens")).isDouble()
                                 && usage.value(QStringLiteral("completion_tokens")).isDouble()
                                 && usage.value(QStringLiteral("total_tokens")).isDouble();
            if (!content || !counted) {
                content.reset();
                warn(ChatTexts::kNotProcessed);
            } else {
                promptTokens = usage.value(QStringLiteral("prompt_tokens")).toInt();
                completionTokens = usage.value(QStringLiteral("completion_tokens")).toInt();
            }
        }
    }
    if (content && m_sink.onResponse)
        m_sink.onResponse(*content);
    finish(promptTokens, completionTokens, ChatTexts::kStaticTimeLabel, double(timer.nsecsElapsed()) / 1e9);
}

void ChatAIEngine::get_streamed_response(bool demo)
{
    QElapsedTimer timer;
    timer.start();
    if (m_sink.onProgress)
        m_sink.onProgress(-1);
    // Counted here from the messages, not taken from the service, and before anything is sent: a
    // failed or stopped request still reports it.
    const int promptTokens = get_num_tokens_from_messages(m_params.messages, m_params.model);
    int completionTokens = 0;
    // Runs inside exchange()'s event loop for each piece as it arrives. Pieces are encoded one by
    // one, so their sum can differ from the count of the joined text.
    auto piece = [&](const QString &text) {
        completionTokens += get_num_tokens_from_string(text, m_params.model);
        if (m_sink.onResponse)
            m_sink.onResponse(text);
    };
    if (demo) {
        for (const QString &text : {QString(), QStringLiteral("Hello"), QStringLiteral("! I am a robot!")})
            piece(text);
    } else if (!m_clientError.isEmpty()) {
        warn(ChatTexts::kCompletionError + QStringLiteral("\nError: ") + m_clientError);
    } else {
        bool done = false;
        EventStream events([&](const QByteArray &data) {
            if (data.trimmed() == "[DONE]") {
                done = true;
                return;
            }
            // A piece without content (the closing one) is skipped and not counted.
            if (const auto content = choiceContent(QJsonDocument::fromJson(data).object(), QStringLiteral("delta")))
                piece(*content);
        });
        const QByteArray body = completionBody(m_params, true);
        QNetworkRequest request = serviceRequest(m_service, QStringLiteral("/chat/completions"));
        request.setRawHeader("Accept", "text/event-stream");
        HttpOutcome outcome = exchange(request, &body, m_cancel, m_service.idle_timeout_ms,
                                       [&](const QByteArray &bytes) { events.feed(bytes); });
        // Comes before the test of `done`, because the last event may be the "[DONE]" that lacks
        // its blank line. After a break the pending event may be incomplete and is left unread.
        if (outcome.status == 200 && outcome.failure.isEmpty())
            events.close();
        if (!outcome.cancelled) {
            // A connection can close in good order halfway through a reply, with status 200 and no
            // network error; the missing "[DONE]" is then the only sign. The pieces already passed
            // on stay and the warning follows.
            if (outcome.status == 200 && outcome.failure.isEmpty() && !done)
                outcome.failure = QStringLiteral("The reply ended before it was complete.");
            if (const QString failure = failureText(outcome); !failure.isEmpty())
                warn(failure);
        }
    }
    finish(promptTokens, completionTokens, ChatTexts::kStreamTimeLabel, double(timer.nsecsElapsed()) / 1e9);
}

QStringList ChatAIEngine::get_models()
{
    QStringList models;
    bool ok = m_clientError.isEmpty();
    if (ok) {
        const HttpOutcome outcome = exchange(serviceRequest(m_service, QStringLiteral("/models")), nullptr, m_cancel,
                                             m_service.idle_timeout_ms);
        const QJsonValue data = QJsonDocument::fromJson(outcome.body).object().value(QStringLiteral("data"));
        // A stop counts as a failure here as well, so it gives the warning. An empty "data" array
        // is a success: an empty list without a warning.
        ok = outcome.failure.isEmpty() && outcome.status == 200 && data.isArray();
        for (const QJsonValue &model : data.toArray()) {
            const QString id = model.toObject().value(QStringLiteral("id")).toString();
            if (id.contains(QLatin1String("gpt")))
                models << id;
        }
    }
    if (!ok) {
        warn(ChatTexts::kModelsFailed);
        // The loop above also reads the body of a failed answer, so whatever it collected is
        // discarded.
        models.clear();
    }
    return models;
}

bool load_env_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!file.atEnd()) {
        QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith("export "))
            line = line.mid(7).trimmed();
        const qsizetype eq = line.indexOf('=');
        // Covers a line without "=" (-1) and one with an empty name (0).
        if (eq <= 0)
            continue;
        const QByteArray name = line.left(eq).trimmed();
        QByteArray value = line.mid(eq + 1).trimmed();
        // Quotes protect a "#": "a # b" in quotes stays whole, while unquoted a # b becomes a.
        // Without a space before it the "#" belongs to the value, as in a#b. The size test keeps a
        // lone quote from counting as a pair.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        else if (const qsizetype hash = value.indexOf(" #"); hash >= 0)
            value = value.left(hash).trimmed();
        // The existing environment wins over the file, and for a name given twice in the file the
        // first line wins.
        if (!qEnvironmentVariableIsSet(name.constData()))
            qputenv(name.constData(), value);
    }
    return true;
}

namespace {

QString fromEnvironment(const char *name)
{
    // A static initialiser runs once per process, even when threads call at the same time. The
    // file is therefore looked up in the working directory of the first call, and later changes to
    // it are not seen. A missing file is no error.
    static const bool loaded = [] {
        load_env_file(QStringLiteral(".env"));
        return true;
    }();
    Q_UNUSED(loaded);
    return qEnvironmentVariable(name);
}

} // namespace

QString chat_api_key(const QString &setting)
{
    // A key from the settings returns without the ".env" file being read.
    return !setting.isEmpty() ? setting : fromEnvironment("OPENAI_API_KEY");
}

QString chat_base_url(const QString &setting)
{
    if (!setting.isEmpty())
        return setting;
    const QString fromEnv = fromEnvironment("OPENAI_BASE_URL");
    // A variable that is set but empty counts as absent and gives the default address.
    return fromEnv.isEmpty() ? kDefaultChatBaseUrl : fromEnv;
}
