// File-path helpers and encoded text files: reading with a codec and error mode, writing, walking folders.
#include "text/file_io.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

// Moves text between disk and memory in two layers: bytes are checked and read under a size limit,
// then decoded and given uniform line ends. readText, the read handles and genFileChunks all go
// through readBytes, so the limit and the file-type check hold for each of them. The read handle
// works on text already in memory, while the write handle owns an open file and encodes piece by
// piece. The folder functions stand apart and only list names.
QString universalLineEnds(QString text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    // Pairs must go first: if lone carriage returns were replaced before them, "a\r\nb" would
    // become "a\n\nb" and gain an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// m_pos is the start of the next unread line. A final line feed does not produce an extra empty
// line: "a\nb\n" yields "a" and "b", then false, because m_pos has reached the size. Empty lines
// in between are returned as empty text, so the return value, not the content, marks the end.
bool TextReadHandle::readLine(QString &line)
{
    if (m_pos >= m_text.size())
        return false;
    const qsizetype end = m_text.indexOf(QLatin1Char('\n'), m_pos);
    if (end < 0) {
        line = m_text.mid(m_pos);
        m_pos = m_text.size();
    } else {
        line = m_text.mid(m_pos, end - m_pos);
        m_pos = end + 1;
    }
    return true;
}

Status TextWriteHandle::write(const QString &text)
{
    if (!m_file)
        return Error{ErrorCode::Failed, QStringLiteral("Exception: the file is closed")};
    // Encoding comes before any change of state: if it fails, nothing is written and m_started
    // stays as it was, so a first write that fails here leaves the byte-order mark to the next
    // one.
    Result<QByteArray> bytes = encodeText(text, m_codec);
    if (!bytes)
        return bytes.error();
    QByteArray data = std::move(bytes.value());
    if (m_started) {
        // Only the first write carries the byte-order mark.
        const QString codec = normalizeCodecName(m_codec);
        // encodeText puts a mark on each result for these three codecs, so later pieces lose it
        // here: 3 bytes for UTF-8, 2 for UTF-16, 4 for UTF-32. The name is normalised first so
        // that a spelling such as "UTF-8-SIG" matches too.
        const qsizetype bom = codec == QLatin1String("utf_8_sig") ? 3
                              : codec == QLatin1String("utf_16")  ? 2
                              : codec == QLatin1String("utf_32")  ? 4
                                                                  : 0;
        data.remove(0, bom);
    }
    m_started = true;
    if (m_file->write(data) != data.size())
        return Error{ErrorCode::Failed, QStringLiteral("Exception: ") + m_file->errorString()};
    return Status::ok();
}

// Flushing explicitly reveals a failure to write buffered data, which QFile::close() does not
// return. The message is copied before the file object is destroyed. Afterwards m_file is null, so
// a second close succeeds and a later write is refused.
Status TextWriteHandle::close()
{
    if (!m_file)
        return Status::ok();
    const bool ok = m_file->flush();
    const QString message = m_file->errorString();
    m_file->close();
    m_file.reset();
    if (!ok)
        return Error{ErrorCode::Failed, QStringLiteral("Exception: ") + message};
    return Status::ok();
}

QString FileIO::getBasePath(const QString &path) { return QFileInfo(path).path(); }

QString FileIO::getFileNameOnly(const QString &path) { return QFileInfo(path).fileName(); }

// Drops the last suffix alone: "corpus.tar.gz" gives "corpus.tar".
QString FileIO::getFileNameOnlyNoExt(const QString &path) { return QFileInfo(path).completeBaseName(); }

Status FileIO::checkReadableFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Error{ErrorCode::Failed, QStringLiteral("Exception: No such file or directory: '%1'").arg(path)};
    if (info.isDir())
        return Error{ErrorCode::Failed, QStringLiteral("Exception: Is a directory: '%1'").arg(path)};
    if (!info.isFile())
        return Error{
            ErrorCode::Failed,
            QStringLiteral("Exception: Not a regular file (a device, pipe or socket is never read): '%1'").arg(path)};
    // A file of exactly kMaxFileBytes passes, here and in the reading loop of readBytes.
    if (info.size() > kMaxFileBytes)
        return tooLarge(path);
    return Status::ok();
}

// The limit is shown in units of 1024 * 1024 bytes, so 1 GiB reads as 1024 MB. The path is filled
// in last, so a "%1" inside a file name is not taken for a placeholder.
Error FileIO::tooLarge(const QString &path)
{
    return Error{ErrorCode::Failed, QStringLiteral("Exception: The file is larger than %1 MB, the most one file may "
                                                   "hold: '%2'")
                                        .arg(kMaxFileBytes / (1024 * 1024))
                                        .arg(path)};
}

Result<QByteArray> FileIO::readBytes(const QString &path)
{
    if (Status st = checkReadableFile(path); !st)
        return st.error();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{ErrorCode::Failed, QStringLiteral("Exception: %1: '%2'").arg(file.errorString(), path)};
    // Read in pieces up to the limit: a file that grows while it is read is refused, not read without end.
    QByteArray bytes;
    bytes.reserve(qsizetype(file.size()));
    constexpr qint64 kPiece = 1 << 20;
    for (;;) {
        const qsizetype at = bytes.size();
        // The buffer grows by a full piece before the read and is trimmed to the bytes received
        // after it; without the trim, unfilled bytes would stay in the result. A 1.5 MiB file can
        // arrive as 1 MiB, then 0.5 MiB, then 0, which ends the loop. The reported size serves
        // just as a reservation, so a wrong one does not cut the content.
        bytes.resize(at + kPiece);
        const qint64 n = file.read(bytes.data() + at, kPiece);
        if (n < 0)
            return Error{ErrorCode::Failed, QStringLiteral("Exception: %1: '%2'").arg(file.errorString(), path)};
        bytes.resize(at + qsizetype(n));
        if (n == 0)
            break;
        if (bytes.size() > kMaxFileBytes)
            return tooLarge(path);
    }
    return bytes;
}

Result<QString> FileIO::readText(const QString &path, const QString &encoding, DecodeErrors mode)
{
    Result<QByteArray> bytes = readBytes(path);
    if (!bytes)
        return bytes.error();
    Result<QString> text = decodeText(bytes.value(), encoding, mode);
    if (!text)
        return text.error();
    return universalLineEnds(std::move(text.value()));
}

Result<TextReadHandle> FileIO::getFileHandle(const QString &path, DecodeErrors mode)
{
    return getReadFileHandle(path, QStringLiteral("utf_8_sig"), mode);
}

// A strict decoding fault still gives a handle, holding the text before the fault and the message.
// Callers must therefore check error() after the last line, since a successful open does not mean
// the file was decoded to its end.
Result<TextReadHandle> FileIO::getReadFileHandle(const QString &path, const QString &encoding, DecodeErrors mode)
{
    Result<QByteArray> bytes = readBytes(path);
    if (!bytes)
        return bytes.error();
    QString before;
    Result<QString> text = decodeText(bytes.value(), encoding, mode, &before);
    if (text)
        return TextReadHandle(universalLineEnds(std::move(text.value())), QString());
    if (!text.errorText().startsWith(QLatin1String("UnicodeDecodeError: ")))
        return text.error(); // unknown codec or no converter: nothing can be read
    return TextReadHandle(universalLineEnds(std::move(before)), text.errorText());
}

Result<TextWriteHandle> FileIO::getWriteFileHandle(const QString &path, const QString &encoding)
{
    // Both codec checks must stay ahead of the open, because Truncate empties an existing file at
    // once and an unusable encoding would then cost the user its content.
    if (!isKnownCodec(encoding))
        return Error{ErrorCode::Failed, QStringLiteral("Exception: unknown encoding: %1").arg(encoding)};
    if (!hasConverter(encoding))
        return Error{ErrorCode::Failed, QStringLiteral("Exception: the encoding '%1' has no converter on this system; "
                                                       "please choose another encoding")
                                            .arg(normalizeCodecName(encoding))};
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Error{ErrorCode::Failed, QStringLiteral("Exception: %1: '%2'").arg(file->errorString(), path)};
    return TextWriteHandle(std::move(file), encoding);
}

QStringList FileIO::getUniqueEntries(const QStringList &entries)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString &e : entries) {
        if (!seen.contains(e)) {
            seen.insert(e);
            out.append(e);
        }
    }
    return out;
}

// Visits folders depth first, with the front of pending as the next one. A folder's own files come
// before those of its subfolders. A limit of zero or less means no limit.
QStringList FileIO::walkFilePaths(const QString &folder, int fullpath, int limit)
{
    QStringList out;
    QStringList pending{folder};
    while (!pending.isEmpty()) {
        const QDir dir(pending.takeFirst());
        const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QFileInfo &f : files) {
            if (limit > 0 && out.size() >= limit)
                return out;
            out.append(fullpath == 1 ? f.absoluteFilePath() : f.fileName());
        }
        const QFileInfoList dirs = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        // Prepending in reverse keeps name order: subfolders "a" and "b" are put in as "b", then
        // "a", so "a" and everything below it is listed before "b".
        for (qsizetype i = dirs.size() - 1; i >= 0; --i)
            if (!dirs[i].isSymLink()) // a link back up the tree would never end
                pending.prepend(dirs[i].absoluteFilePath());
    }
    return out;
}

// Unlike walkFilePaths, this leaves out hidden folders and keeps links to folders, which cannot
// loop because nothing below them is visited.
QStringList FileIO::get_sub_dirs(const QString &folder, int fullpath, int limit)
{
    QStringList out;
    const QFileInfoList dirs = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &d : dirs) {
        if (limit > 0 && out.size() >= limit)
            break;
        out.append(fullpath == 1 ? d.absoluteFilePath() : d.fileName());
    }
    return out;
}

Result<QStringList> FileIO::genFileChunks(const QString &path, int lines, const QString &encoding, DecodeErrors mode)
{
    Result<QString> text = readText(path, encoding, mode);
    if (!text)
        return text.error();
    const QString &t = text.value();
    QStringList chunks;
    // Zero or a negative count is treated as one line per piece.
    const int perChunk = std::max(1, lines);
    qsizetype start = 0;
    qsizetype pos = 0;
    int count = 0;
    while (pos < t.size()) {
        const qsizetype nl = t.indexOf(QLatin1Char('\n'), pos);
        pos = nl < 0 ? t.size() : nl + 1;
        // start marks where the current piece begins and pos where the next line begins. With two
        // lines per piece, "a\nb\nc" gives "a\nb\n" here and the remaining "c" after the loop.
        // Joined together, the pieces equal the text; an empty text gives no pieces.
        if (++count == perChunk) {
            chunks.append(t.mid(start, pos - start));
            start = pos;
            count = 0;
        }
    }
    if (start < t.size())
        chunks.append(t.mid(start));
    return chunks;
}
