// A client of the corpus library server: FTP through libcurl, anonymous by default.
#pragma once

#include "result.h"

#include <QString>
#include <functional>

class QFile;

// The library server's host unless the settings name another.
inline constexpr const char *kLibraryServerHost = "ftp.lexoria-corpora.org";

// Where the library server is and how long the client waits for it.
struct LibraryServer {
    QString host = QString::fromLatin1(kLibraryServerHost);
    int port = 21;
    QString account = QStringLiteral("anonymous");
    QString password;                                   // empty for the anonymous account
    QString folder = QStringLiteral("lexoria_corpora"); // the corpora and their list, at the server's root
    int connect_timeout_s = 20;                         // connecting and logging in
    int stall_timeout_s = 30;                           // a transfer that moves no byte for this long fails
};

// How a failed request failed, for the caller that decides whether to try again.
enum class FtpFailure {
    None,
    Connection, // no server, a cut or stalled connection, an answer the client cannot use: worth trying again
    NotResumed, // the server cannot continue a transfer from an offset
    RemoteFile, // the server has no such file (or refuses it)
    LocalWrite, // the local file could not be written
    Stopped,    // the caller's progress callback asked to stop
    Refused,    // a host, port or path the client does not send
};

// One connection to the server, kept open between requests (and opened again when the server closed it). Used on
// one thread; requests block. Remote paths are below the server folder, with "/" separators; each part is sent
// percent-encoded. The destructor closes the connection.
class FtpClient {
public:
    explicit FtpClient(LibraryServer server);
    ~FtpClient();
    FtpClient(const FtpClient &) = delete;
    FtpClient &operator=(const FtpClient &) = delete;

    // Connects, logs in and enters the server folder.
    Status connect();
    // The size in bytes of a remote file, -1 when the server does not say.
    Result<qint64> remote_size(const QString &remote);
    // Appends the remote file from byte `offset` on to `file` (open for writing, positioned at `offset`).
    // `on_bytes` gets the bytes of the file received so far (offset included) and returns false to stop.
    Status download(const QString &remote, QFile &file, qint64 offset, const std::function<bool(qint64)> &on_bytes);
    void close();

    // How the last failed request failed.
    FtpFailure last_failure() const { return m_failure; }

    // The libcurl handle and the state its callbacks reach (defined with them).
    struct Handle;

private:
    Result<QByteArray> url(const QString &remote) const;
    Status perform(const QString &what);

    LibraryServer m_server;
    Handle *m_handle = nullptr;
    FtpFailure m_failure = FtpFailure::None;
};
