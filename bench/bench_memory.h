// Memory figures of the benchmark process (Linux; 0 elsewhere).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Starts a new peak: VmHWM counts from here.
inline void resetPeakMemory()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// A memory figure of /proc/self/status in MiB: "VmHWM:" the peak resident size since the last reset, "VmRSS:" the
// resident size now.
inline double memoryMiB(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The peak resident size since the last reset, in MiB.
inline double peakMemoryMiB() { return memoryMiB("VmHWM:"); }
