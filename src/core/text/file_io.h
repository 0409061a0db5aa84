// File-path helpers and encoded text files: reading with a codec and error mode, writing, walking folders.
#pragma once

#include "result.h"
#include "text/encodings.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>

// A text file decoded when it is opened. In strict mode a decoding error does not fail the open:
// the text up to the undecodable byte is readable and error() holds the "UnicodeDecodeError: " text,
// so a line reader gets every line before the fault and then the error.
class TextReadHandle {
public:
    TextReadHandle(QString text, QString error) : m_text(std::move(text)), m_error(std::move(error)) {}

    // The whole text (universal line ends: CR LF and CR read as LF), or the part before a decoding error.
    const QString &text() const { return m_text; }
    // The next line without its line end; false when no line is left.
    bool readLine(QString &line);
    // Empty unless the file holds a byte the codec cannot decode (strict mode).
    const QString &error() const { return m_error; }

private:
    QString m_text;
    QString m_error;
    qsizetype m_pos = 0;
};

// A text file opened for writing with a codec; a byte-order mark is written once, at the start.
class TextWriteHandle {
public:
    TextWriteHandle(std::unique_ptr<QFile> file, QString codec) : m_file(std::move(file)), m_codec(std::move(codec)) {}
    // Encodes and appends the text; fails on a character the codec cannot hold or a write error.
    Status write(const QString &text);
    Status close();

private:
    std::unique_ptr<QFile> m_file;
    QString m_codec;
    bool m_started = false;
};

// The file utilities of the file dialogs, the corpus builder and the keyword tool. Stateless.
class FileIO {
public:
    static QString getBasePath(const QString &path);          // the folder part
    static QString getFileNameOnly(const QString &path);      // the last component
    static QString getFileNameOnlyNoExt(const QString &path); // the last component without its extension

    // The most one file may hold (1 GiB): a larger file is refused with a message, never read part-way.
    static constexpr qint64 kMaxFileBytes = qint64(1) << 30;
    // Whether `path` is a file that may be read: it exists and is a regular file (a link to one counts; a
    // folder, device, pipe or socket does not, so nothing blocks on a pipe or reads a device without end) no
    // larger than kMaxFileBytes. The "Exception: " text of the problem otherwise. Opens nothing.
    static Status checkReadableFile(const QString &path);
    // The whole file as bytes; what checkReadableFile refuses, unreadable files and a file that grows past
    // kMaxFileBytes while it is read give an "Exception: " text.
    static Result<QByteArray> readBytes(const QString &path);
    // The whole file decoded with the codec; line ends CR LF and CR become LF. A decoding error fails.
    static Result<QString> readText(const QString &path, const QString &encoding = QStringLiteral("utf_8_sig"),
                                    DecodeErrors mode = DecodeErrors::Strict);

    // The file opened for reading as UTF-8 with an optional byte-order mark.
    static Result<TextReadHandle> getFileHandle(const QString &path, DecodeErrors mode = DecodeErrors::Strict);
    static Result<TextReadHandle> getReadFileHandle(const QString &path,
                                                    const QString &encoding = QStringLiteral("utf_8_sig"),
                                                    DecodeErrors mode = DecodeErrors::Strict);
    static Result<TextWriteHandle> getWriteFileHandle(const QString &path,
                                                      const QString &encoding = QStringLiteral("utf_8_sig"));

    // The entries in first-seen order without duplicates.
    static QStringList getUniqueEntries(const QStringList &entries);
    // Every file below the folder (subfolders included), sorted per folder; full paths when fullpath is 1,
    // names otherwise. A positive limit yields at most that many.
    static QStringList walkFilePaths(const QString &folder, int fullpath = 1, int limit = -1);
    // The folder's immediate subfolders (full paths when fullpath is 1), at most limit when it is positive.
    static QStringList get_sub_dirs(const QString &folder, int fullpath = 1, int limit = -1);
    // The file's text in pieces of the given number of lines (each piece keeps its line ends).
    static Result<QStringList> genFileChunks(const QString &path, int lines,
                                             const QString &encoding = QStringLiteral("utf_8_sig"),
                                             DecodeErrors mode = DecodeErrors::Strict);

private:
    static Error tooLarge(const QString &path);
};

// CR LF and lone CR turned into LF.
QString universalLineEnds(QString text);
