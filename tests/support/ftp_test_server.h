// A real FTP server for the tests: vsftpd on 127.0.0.1 on a free port, anonymous and read-only, serving a folder
// the test fills, started by the test and stopped by its pid.
#pragma once

#include "library/ftp_client.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMultiHash>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <signal.h>
#include <unistd.h>

// vsftpd forks a process (a session leader of its own) per session; stop() kills the server and every process
// below it, so a transfer in progress is cut. As root it drops to its anonymous user for the sessions, so the served folder is
// world-readable (to the "ftp" user the vsftpd package creates); as another user it runs as that user.
class FtpTestServer {
public:
    // `max_rate`: bytes per second of each transfer (0: as fast as it goes).
    explicit FtpTestServer(int max_rate = 0) : m_maxRate(max_rate)
    {
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::ExeOther);
        QDir(m_dir.path()).mkpath(QStringLiteral("srv/lexoria_corpora"));
        QDir(m_dir.path()).mkpath(QStringLiteral("empty"));
    }
    ~FtpTestServer() { stop(); }
    FtpTestServer(const FtpTestServer &) = delete;
    FtpTestServer &operator=(const FtpTestServer &) = delete;

    // Starts the server on a free port (the same one again after stop()); false with `error` when it does not
    // answer within five seconds.
    bool start(QString *error = nullptr)
    {
        for (int tries = 0; tries < 5; ++tries) {
            if (m_port == 0 || tries > 0)
                m_port = freePort();
            writeConfig();
            m_process = new QProcess;
            m_process->setProcessChannelMode(QProcess::MergedChannels);
            m_process->start(QStringLiteral("/usr/sbin/vsftpd"), {m_dir.filePath(QStringLiteral("vsftpd.conf"))});
            if (m_process->waitForStarted(5000) && answers())
                return true;
            if (error)
                *error = QStringLiteral("vsftpd did not start: ") + QString::fromLocal8Bit(m_process->readAll());
            stop();
        }
        return false;
    }

    // Kills the server and every session it runs.
    void stop()
    {
        if (!m_process)
            return;
        if (const pid_t pid = pid_t(m_process->processId()); pid > 0) {
            const QList<pid_t> below = descendants(pid);
            ::kill(pid, SIGKILL);
            for (const pid_t child : below)
                ::kill(child, SIGKILL);
        }
        m_process->waitForFinished(5000);
        delete m_process;
        m_process = nullptr;
    }

    int port() const { return m_port; }
    // The server's corpus folder.
    QString corpora() const { return m_dir.filePath(QStringLiteral("srv/lexoria_corpora")); }

    // Puts a file below the corpus folder.
    void put(const QString &relative, const QByteArray &bytes) const
    {
        const QString path = corpora() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    // The server as the library reaches it, with short waits.
    LibraryServer server() const
    {
        LibraryServer s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = m_port;
        s.connect_timeout_s = 5;
        s.stall_timeout_s = 10;
        return s;
    }

    // A port on 127.0.0.1 that nothing listens on.
    static int freePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

private:
    void writeConfig() const
    {
        QFile conf(m_dir.filePath(QStringLiteral("vsftpd.conf")));
        if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        QByteArray text =
            "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nbackground=NO\n"
            "anonymous_enable=YES\nno_anon_password=YES\nlocal_enable=NO\nwrite_enable=NO\n"
            "seccomp_sandbox=NO\npasv_enable=YES\nconnect_from_port_20=NO\nxferlog_enable=NO\n"
            "dirmessage_enable=NO\nuse_localtime=NO\n";
        text += "listen_port=" + QByteArray::number(m_port) + '\n';
        text += "anon_root=" + QFile::encodeName(m_dir.filePath(QStringLiteral("srv"))) + '\n';
        text += "secure_chroot_dir=" + QFile::encodeName(m_dir.filePath(QStringLiteral("empty"))) + '\n';
        if (m_maxRate > 0)
            text += "anon_max_rate=" + QByteArray::number(m_maxRate) + '\n';
        if (::geteuid() != 0)
            text += "run_as_launching_user=YES\n";
        conf.write(text);
    }

    // The processes below `pid`, read from /proc.
    static QList<pid_t> descendants(pid_t pid)
    {
        QMultiHash<pid_t, pid_t> children;
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            const pid_t child = pid_t(entry.toInt(&number));
            if (!number)
                continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            // "pid (name) state ppid ...": the name may hold blanks and parentheses.
            const QByteArray line = stat.readAll();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1)
                children.insert(pid_t(fields[1].toInt()), child);
        }
        QList<pid_t> out;
        QList<pid_t> todo{pid};
        while (!todo.isEmpty()) {
            for (const pid_t child : children.values(todo.takeFirst())) {
                out << child;
                todo << child;
            }
        }
        return out;
    }

    // The server greets a connection within five seconds.
    bool answers() const
    {
        for (int i = 0; i < 50; ++i) {
            if (m_process->state() != QProcess::Running)
                return false;
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, quint16(m_port));
            if (socket.waitForConnected(100) && socket.waitForReadyRead(1000) && socket.readAll().startsWith("220"))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    QTemporaryDir m_dir;
    int m_maxRate = 0;
    int m_port = 0;
    QProcess *m_process = nullptr;
};
