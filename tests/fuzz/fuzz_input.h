// Cuts a fuzz input into option bits and text fields, so that seeds stay readable text files.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

// Layout of an input: one option byte, then text fields separated by line feeds (UTF-8; a
// missing field is empty). Seeds are written as "<option character><LF><field><LF><field>...".
class FuzzInput {
public:
    FuzzInput(const uint8_t *data, size_t size)
    {
        if (size > 0) {
            m_options = data[0];
            m_rest = QByteArray(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
            if (m_rest.startsWith('\n'))
                m_rest.remove(0, 1);
        }
    }

    // Option bit `bit` (0..7) of the first byte.
    bool flag(int bit) const { return (m_options >> bit) & 1u; }
    // The option byte's high bits as a choice among `count` values.
    int choice(int count, int shift = 4) const { return count > 0 ? int(m_options >> shift) % count : 0; }
    const QByteArray &rest() const { return m_rest; }
    // Field `index` of the LF-separated rest.
    QString field(int index) const
    {
        const QList<QByteArray> parts = m_rest.split('\n');
        return index < parts.size() ? QString::fromUtf8(parts[index]) : QString();
    }

    // Fields `index` and after, with the line feeds between them.
    QString tail(int index) const
    {
        qsizetype from = 0;
        for (int i = 0; i < index && from >= 0; ++i) {
            from = m_rest.indexOf('\n', from);
            if (from >= 0)
                ++from;
        }
        return from < 0 ? QString() : QString::fromUtf8(m_rest.mid(from));
    }
    // The rest as raw UTF-16 code units (lone surrogates included), for text that did not come from UTF-8.
    QString restAsUtf16() const
    {
        return QString(reinterpret_cast<const QChar *>(m_rest.constData()), m_rest.size() / 2);
    }

private:
    uint8_t m_options = 0;
    QByteArray m_rest;
};

// Raw input bytes as a QByteArray.
inline QByteArray fuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A per-process scratch folder, removed at exit: in memory (/dev/shm) where there is one, since every
// run writes files and a disk's syncs would make the runs a hundred times slower.
inline const QString &fuzzScratchDir()
{
    struct Dir {
        QString path;
        Dir()
        {
            const QFileInfo shm(QStringLiteral("/dev/shm"));
            const QDir base = shm.isDir() && shm.isWritable() ? QDir(shm.filePath()) : QDir::temp();
            path = base.filePath(QStringLiteral("lexoria-fuzz-%1").arg(QCoreApplication::applicationPid()));
            QDir().mkpath(path);
        }
        ~Dir() { QDir(path).removeRecursively(); }
    };
    static const Dir dir;
    return dir.path;
}

// Writes bytes to the scratch folder under `name` and returns the path.
inline QString fuzzWriteFile(const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(fuzzScratchDir()).filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}
