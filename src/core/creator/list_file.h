// Reads a delimited list file (comma, tab, semicolon or bar separated) record by record, with its dialect detected.
#pragma once

#include "result.h"

#include <QFile>
#include <QString>
#include <QStringView>
#include <deque>
#include <memory>
#include <string>
#include <vector>

struct csv_parser;

// How the lines of a list file are cut into fields.
struct ListDialect {
    char delimiter = ',';
    bool quoting = true; // a field may be enclosed in double quotes (inner quotes doubled)

    // "comma-separated", "tab-separated, quoted fields", ...
    QString describe() const;
    bool operator==(const ListDialect &) const = default;
};

// The dialect of a file whose text starts with `sample` (its first 1024 characters are used). Each of tab, comma,
// semicolon and bar is tried on the sample's complete lines; the one that cuts most lines into the same number of
// fields (at least two) wins, ties going to the file type's own delimiter (".csv" comma, otherwise tab) and then
// to that order. Comma, semicolon and bar lists may quote their fields; a tab-separated list only when the sample
// shows a quoted field, so that a form made of a double quote reads as itself.
ListDialect detect_list_dialect(QStringView sample, const QString &path);

// One record: its fields in UTF-8 (surrounding blanks of unquoted fields removed) and the line it starts on.
struct ListRecord {
    std::vector<std::string> fields;
    qint64 line = 0; // from 1
};

// Reads one list file from its start, on the calling thread. The file is read in blocks, so memory does not grow
// with its size. Text is UTF-8 with an optional byte-order mark; with strict decoding a byte that is not UTF-8 is
// a read error naming its line, otherwise such bytes are dropped. Blank lines are skipped. Line breaks are LF,
// CR LF or CR. A field longer than 1 MiB and a record of more than 10,000 fields are errors, so memory stays
// bounded whatever the file holds.
class ListFileReader {
public:
    // Opens the file and detects its dialect from its first characters.
    static Result<std::unique_ptr<ListFileReader>> open(const QString &path, bool strictDecoding);
    ~ListFileReader();
    ListFileReader(const ListFileReader &) = delete;
    ListFileReader &operator=(const ListFileReader &) = delete;

    const ListDialect &dialect() const { return m_dialect; }
    const QString &path() const { return m_path; }

    // The next record; false at the end of the file or on a failure, which error() then holds.
    bool next(ListRecord &record);
    // Empty unless reading failed: "line N: ..." (or the file system's message).
    QString error() const { return m_error; }
    // How much of the file has been read, 0 to 1.
    double fraction() const;
    // Reads no further than about `bytes` (a preview): next() then ends early, without an error.
    void limitReading(qint64 bytes) { m_readLimit = bytes; }
    bool reachedLimit() const { return m_readLimit > 0 && m_read >= m_readLimit && !m_ended; }

private:
    ListFileReader() = default;
    // Reads and parses the next block; false at the end or on a failure.
    bool readBlock();
    void feed(const char *data, size_t size);
    void finishParse();
    static void onField(void *data, size_t size, void *self);
    static void onRecord(int terminator, void *self);

    QString m_path;
    QFile m_file;
    bool m_strict = true;
    ListDialect m_dialect;
    std::unique_ptr<csv_parser> m_parser;
    std::string m_carry;   // bytes of the last block kept for the next one (a split character or CR)
    bool m_atStart = true; // no block read yet (a byte-order mark may follow)
    bool m_ended = false;  // the whole file has been parsed
    bool m_lastWasCr = false;
    qint64 m_line = 1;         // line of the bytes being parsed
    qint64 m_recordLine = 0;   // line the open record starts on
    bool m_recordOpen = false; // a record has begun and not yet ended
    bool m_tooManyFields = false;
    std::vector<std::string> m_fields;
    std::deque<ListRecord> m_ready;
    QString m_error;
    qint64 m_size = 0;
    qint64 m_read = 0;
    qint64 m_readLimit = 0; // 0: the whole file
};
