// A small chat-completions server on 127.0.0.1 for the tests: real HTTP over a real socket, on a thread of its own.
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <functional>

// Answers POST /v1/chat/completions (whole or as a server-sent event stream) and GET /v1/models the way the
// public service does, or with one of its failures. A request whose Authorization header is not
// "Bearer <key>" gets 401 with the key it was sent in the error message, so that a test can check that no
// shown text repeats it.
class ChatTestServer {
public:
    enum class Mode {
        Answer,         // 200: the reply whole, or streamed as `pieces` when the request asks for a stream
        NotFound,       // 404 with an error body (an unknown model)
        BadRequest,     // 400 with an error body
        ServerError,    // 500 with an error body
        NoUsage,        // 200 whose body has no usage counts
        Slow,           // answers nothing for 30 s (a stream sends its first piece first)
        CloseMidStream, // a stream that breaks off after its first two pieces
    };
    struct Request {
        QByteArray method, path, authorization;
        QJsonObject body;
    };

    explicit ChatTestServer(const QString &key) : m_key(key.toUtf8())
    {
        m_server.moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_server,
            [this] {
                QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
                    while (QTcpSocket *socket = m_server.nextPendingConnection())
                        serve(socket);
                });
                m_server.listen(QHostAddress::LocalHost, 0);
            },
            Qt::BlockingQueuedConnection);
    }
    ~ChatTestServer()
    {
        QMetaObject::invokeMethod(
            &m_server, [this] { m_server.close(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    ChatTestServer(const ChatTestServer &) = delete;
    ChatTestServer &operator=(const ChatTestServer &) = delete;

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/v1").arg(m_server.serverPort()); }

    // What the next requests get; set between requests.
    Mode mode = Mode::Answer;
    QString reply = QStringLiteral("Hello there!");
    int promptTokens = 17, completionTokens = 3;
    QStringList pieces = {QString(), QStringLiteral("Hel"), QStringLiteral("lo"), QStringLiteral(" there!")};
    QStringList models = {"gpt-4o", "whisper-1", "gpt-3.5-turbo", "dall-e-3", "gpt-4-0613"};
    bool modelsFail = false;

    QList<Request> requests() const
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }

private:
    void serve(QTcpSocket *socket)
    {
        auto *buffer = new QByteArray;
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
            delete buffer;
            socket->deleteLater();
        });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
            Request request;
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.path = first.value(1);
            qsizetype length = 0;
            for (const QByteArray &line : lines.mid(1)) {
                const qsizetype colon = line.indexOf(':');
                const QByteArray name = line.left(colon).trimmed().toLower();
                const QByteArray value = line.mid(colon + 1).trimmed();
                if (name == "content-length")
                    length = value.toLongLong();
                else if (name == "authorization")
                    request.authorization = value;
            }
            if (buffer->size() < headerEnd + 4 + length)
                return;
            request.body = QJsonDocument::fromJson(buffer->mid(headerEnd + 4, length)).object();
            buffer->clear();
            {
                QMutexLocker lock(&m_mutex);
                m_requests << request;
            }
            answer(socket, request);
        });
    }

    static void send(QTcpSocket *socket, int status, const QByteArray &body,
                     const QByteArray &type = "application/json")
    {
        socket->write("HTTP/1.1 " + QByteArray::number(status) + " Status\r\nContent-Type: " + type
                      + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n"
                      + body);
        socket->disconnectFromHost();
    }
    static QByteArray error(const QString &type, const QString &message)
    {
        return QJsonDocument(QJsonObject{{"error", QJsonObject{{"type", type}, {"message", message}}}}).toJson();
    }
    static QByteArray chunk(const QByteArray &data)
    {
        return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
    }
    static QByteArray event(const QJsonObject &delta)
    {
        const QJsonObject choice{{"index", 0}, {"delta", delta}};
        return "data: " + QJsonDocument(QJsonObject{{"choices", QJsonArray{choice}}}).toJson(QJsonDocument::Compact)
               + "\n\n";
    }

    void answer(QTcpSocket *socket, const Request &request)
    {
        if (request.authorization != "Bearer " + m_key) {
            send(socket, 401,
                 error("invalid_request_error", QStringLiteral("Incorrect API key provided: %1")
                                                    .arg(QString::fromUtf8(request.authorization.mid(7)))));
            return;
        }
        if (request.path == "/v1/models") {
            QJsonArray data;
            for (const QString &id : models)
                data.append(QJsonObject{{"id", id}, {"object", "model"}});
            if (modelsFail)
                send(socket, 500, error("server_error", "down"));
            else
                send(socket, 200, QJsonDocument(QJsonObject{{"object", "list"}, {"data", data}}).toJson());
            return;
        }
        switch (mode) {
        case Mode::NotFound:
            send(socket, 404, error("invalid_request_error", "The model `nope` does not exist"));
            return;
        case Mode::BadRequest: send(socket, 400, error("invalid_request_error", "max_tokens is too large")); return;
        case Mode::ServerError:
            send(socket, 500, error("server_error", "The server had an error while processing your request."));
            return;
        case Mode::NoUsage:
            send(socket, 200, R"({"choices":[{"index":0,"message":{"role":"assistant","content":"hi"}}]})");
            return;
        default: break;
        }
        if (!request.body.value("stream").toBool()) {
            if (mode == Mode::Slow)
                return; // never answers; the client gives up or is stopped
            const QJsonObject message{{"role", "assistant"}, {"content", reply}};
            const QJsonObject usage{{"prompt_tokens", promptTokens},
                                    {"completion_tokens", completionTokens},
                                    {"total_tokens", promptTokens + completionTokens}};
            send(socket, 200,
                 QJsonDocument(QJsonObject{{"choices", QJsonArray{QJsonObject{{"index", 0}, {"message", message}}}},
                                           {"usage", usage}})
                     .toJson());
            return;
        }
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nTransfer-Encoding: chunked\r\n\r\n");
        QList<QByteArray> events;
        for (qsizetype i = 0; i < pieces.size(); ++i)
            events << event(i == 0 ? QJsonObject{{"role", "assistant"}, {"content", pieces[i]}}
                                   : QJsonObject{{"content", pieces[i]}});
        events << event(QJsonObject{}) << QByteArray("data: [DONE]\n\n");
        if (mode == Mode::Slow)
            events = events.mid(0, 1);
        if (mode == Mode::CloseMidStream)
            events = events.mid(0, 2);
        // One event every 20 ms, each in a chunk of its own; then the last chunk, or a break.
        auto *timer = new QTimer(socket);
        auto next = std::make_shared<qsizetype>(0);
        const Mode how = mode;
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, events, next, how] {
            if (*next < events.size()) {
                socket->write(chunk(events[(*next)++]));
                return;
            }
            timer->stop();
            if (how == Mode::Slow)
                return;
            if (how == Mode::CloseMidStream) {
                socket->abort();
                return;
            }
            socket->write("0\r\n\r\n");
            socket->disconnectFromHost();
        });
        timer->start(20);
    }

    QByteArray m_key;
    QThread m_thread;
    QTcpServer m_server;
    mutable QMutex m_mutex;
    QList<Request> m_requests;
};
