// The library server's FTP client over one libcurl easy handle.
#include "library/ftp_client.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <curl/curl.h>
#include <mutex>

// Wraps one libcurl easy handle that logs in, asks for file sizes and downloads files, with
// resume. The handle is created on first need and kept between requests, so its options stay set
// from one to the next, and each request has to set those it depends on. This struct carries the
// state of the running transfer to the C callbacks, which record why they stopped it; perform then
// turns curl's code and those flags into an error and a failure kind.
struct FtpClient::Handle {
    CURL *curl = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    // The transfer in progress.
    QFile *file = nullptr;
    qint64 offset = 0;
    const std::function<bool(qint64)> *onBytes = nullptr;
    bool stopped = false;
    bool writeFailed = false;
};

namespace {

// curl_global_init has to come before other libcurl use; call_once makes it run a single time even
// when clients are built on several threads.
void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Returning fewer bytes than were offered makes curl end the transfer with CURLE_WRITE_ERROR. The
// flag tells perform that the local file was the cause.
size_t writeToFile(char *data, size_t size, size_t count, void *user)
{
    auto *h = static_cast<FtpClient::Handle *>(user);
    const qint64 bytes = qint64(size * count);
    if (!h->file || h->file->write(data, bytes) != bytes) {
        h->writeFailed = true;
        return 0;
    }
    return size_t(bytes);
}

// Claims to have taken all bytes. Without a write function curl would print them to standard
// output.
size_t discard(char *, size_t size, size_t count, void *) { return size * count; }

int onTransfer(void *user, curl_off_t, curl_off_t now, curl_off_t, curl_off_t)
{
    auto *h = static_cast<FtpClient::Handle *>(user);
    // Curl counts only the bytes of this transfer, so the offset is added to report the position
    // in the whole file: resumed at 1000 with 500 received, the caller sees 1500. A false answer
    // stops the transfer; logins and size requests have no callback and run on.
    if (h->onBytes && *h->onBytes && !(*h->onBytes)(h->offset + qint64(now))) {
        h->stopped = true;
        return 1;
    }
    return 0;
}

} // namespace

FtpClient::FtpClient(LibraryServer server) : m_server(std::move(server)) { initCurlOnce(); }

FtpClient::~FtpClient() { close(); }

void FtpClient::close()
{
    if (!m_handle)
        return;
    // Curl is cleaned up first because it still holds pointers into the struct that is deleted
    // next.
    curl_easy_cleanup(m_handle->curl);
    delete m_handle;
    m_handle = nullptr;
}

// Builds the address from the server settings and `remote`, checking host and port first. Each
// path part is encoded by itself so the separators survive: folder "corpora" and remote "books/my
// novel.db" end in "/corpora/books/my%20novel.db".
Result<QByteArray> FtpClient::url(const QString &remote) const
{
    // Characters such as "/" or "@" would change how the address is split up, so they are refused
    // here.
    static const QRegularExpression hostName(QStringLiteral("^[A-Za-z0-9.-]+$|^[0-9A-Fa-f:.]+$"));
    if (!hostName.match(m_server.host).hasMatch())
        return Error{ErrorCode::Failed,
                     QStringLiteral("The server name \"%1\" is not a host name.").arg(m_server.host)};
    if (m_server.port < 1 || m_server.port > 65535)
        return Error{ErrorCode::Failed, QStringLiteral("The server port %1 is not a port number.").arg(m_server.port)};
    // An IPv6 address needs brackets, or its colons would be confused with the one before the
    // port.
    const QString host =
        m_server.host.contains(QLatin1Char(':')) ? QLatin1Char('[') + m_server.host + QLatin1Char(']') : m_server.host;
    QByteArray out = "ftp://" + host.toLatin1() + ':' + QByteArray::number(m_server.port);
    const QString path = remote.isEmpty() ? m_server.folder : m_server.folder + QLatin1Char('/') + remote;
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        out += '/' + QUrl::toPercentEncoding(part);
    // The closing slash makes curl treat the path as a folder rather than a file.
    if (remote.isEmpty())
        out += '/';
    return out;
}

// Runs the request that the options describe; m_handle must exist. The flags and the error text
// are cleared first so that nothing from an earlier request is reported. `what` appears only in
// the message.
Status FtpClient::perform(const QString &what)
{
    m_handle->error[0] = '\0';
    m_handle->stopped = false;
    m_handle->writeFailed = false;
    const CURLcode code = curl_easy_perform(m_handle->curl);
    if (code == CURLE_OK) {
        m_failure = FtpFailure::None;
        return {};
    }
    switch (code) {
    // A callback abort counts as the user's stop only if onTransfer set the flag; likewise a write
    // error counts as local only if writeToFile did.
    case CURLE_ABORTED_BY_CALLBACK: m_failure = m_handle->stopped ? FtpFailure::Stopped : FtpFailure::Connection; break;
    case CURLE_WRITE_ERROR: m_failure = m_handle->writeFailed ? FtpFailure::LocalWrite : FtpFailure::Connection; break;
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_ACCESS_DENIED: m_failure = FtpFailure::RemoteFile; break;
    case CURLE_BAD_DOWNLOAD_RESUME:
    case CURLE_FTP_COULDNT_USE_REST:
    case CURLE_RANGE_ERROR: m_failure = FtpFailure::NotResumed; break;
    default: m_failure = FtpFailure::Connection; break;
    }
    const QString detail = QString::fromUtf8(m_handle->error).trimmed();
    QString text = QString::fromUtf8(curl_easy_strerror(code));
    if (!detail.isEmpty() && detail != text)
        text += QStringLiteral(": ") + detail;
    // The file's own message says more than curl's, so it replaces it. This is why download
    // detaches the file only after perform.
    if (m_failure == FtpFailure::LocalWrite && m_handle->file)
        text = QStringLiteral("The file could not be written: ") + m_handle->file->errorString();
    return Error{m_failure == FtpFailure::Stopped ? ErrorCode::Cancelled : ErrorCode::Failed,
                 QStringLiteral("%1 (%2 on %3:%4)").arg(text, what, m_server.host).arg(m_server.port)};
}

// Checks the address before closing, so refused settings leave an existing handle untouched. If
// the login fails the new handle stays, and later requests reuse it without coming back here.
Status FtpClient::connect()
{
    const auto target = url(QString());
    if (!target) {
        m_failure = FtpFailure::Refused;
        return target.error();
    }
    close();
    CURL *curl = curl_easy_init();
    if (!curl) {
        m_failure = FtpFailure::Connection;
        return Error{ErrorCode::Failed, QStringLiteral("The network library could not be started.")};
    }
    m_handle = new Handle;
    m_handle->curl = curl;
    // Curl copies option strings, so these may end with the function; the error buffer is not
    // copied and therefore lives in the handle.
    const QByteArray account = m_server.account.toUtf8();
    const QByteArray password = m_server.password.toUtf8();
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_handle->error);
    // Keeps curl from using signals for its timeouts, which would be unsafe in a program with
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, account.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(m_server.connect_timeout_s));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_server.stall_timeout_s));
    // Together with the time below, gives up when the rate stays under one byte per second for the
    // stall timeout.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(m_server.stall_timeout_s));
    curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onTransfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, m_handle);
    // Curl calls the progress function only when this is switched off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(curl, CURLOPT_URL, target->constData());
    // Asks for no body, so the request logs in and reaches the folder without fetching its
    // listing.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    return perform(QStringLiteral("logging in"));
}

// Connects first if there is no handle. A size of -1 means that the request worked but the server
// gave no size, so callers have to allow for it.
Result<qint64> FtpClient::remote_size(const QString &remote)
{
    if (!m_handle)
        if (Status st = connect(); !st)
            return st.error();
    const auto target = url(remote);
    if (!target) {
        m_failure = FtpFailure::Refused;
        return target.error();
    }
    curl_easy_setopt(m_handle->curl, CURLOPT_URL, target->constData());
    curl_easy_setopt(m_handle->curl, CURLOPT_NOBODY, 1L);
    // A resume offset would otherwise carry over from one request to the next.
    curl_easy_setopt(m_handle->curl, CURLOPT_RESUME_FROM_LARGE, curl_off_t(0));
    curl_easy_setopt(m_handle->curl, CURLOPT_WRITEFUNCTION, discard);
    if (Status st = perform(remote); !st)
        return st.error();
    curl_off_t size = -1;
    if (curl_easy_getinfo(m_handle->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size) != CURLE_OK)
        size = -1;
    return qint64(size);
}

// Appends what arrives to `file` without seeking or truncating, so the caller has to open it for
// writing and place it at `offset`. With offset 0 the whole file is fetched.
Status FtpClient::download(const QString &remote, QFile &file, qint64 offset,
                           const std::function<bool(qint64)> &on_bytes)
{
    if (!m_handle)
        if (Status st = connect(); !st)
            return st;
    const auto target = url(remote);
    if (!target) {
        m_failure = FtpFailure::Refused;
        return target.error();
    }
    // These point to the caller's objects, so they are valid only during this call and are cleared
    // again below.
    m_handle->file = &file;
    m_handle->offset = offset;
    m_handle->onBytes = &on_bytes;
    curl_easy_setopt(m_handle->curl, CURLOPT_URL, target->constData());
    curl_easy_setopt(m_handle->curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(m_handle->curl, CURLOPT_RESUME_FROM_LARGE, curl_off_t(offset));
    curl_easy_setopt(m_handle->curl, CURLOPT_WRITEFUNCTION, writeToFile);
    curl_easy_setopt(m_handle->curl, CURLOPT_WRITEDATA, m_handle);
    const Status st = perform(remote);
    // Detaches the file again whether or not the transfer worked, so a later request cannot write
    // into it.
    curl_easy_setopt(m_handle->curl, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(m_handle->curl, CURLOPT_RESUME_FROM_LARGE, curl_off_t(0));
    m_handle->file = nullptr;
    m_handle->onBytes = nullptr;
    // QFile buffers its writes, so a full disk may show up only here, after curl has reported
    // success.
    if (st && !file.flush()) {
        m_failure = FtpFailure::LocalWrite;
        return Error{ErrorCode::FileWrite, QStringLiteral("The file could not be written: ") + file.errorString()};
    }
    return st;
}
