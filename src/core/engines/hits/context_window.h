// The context windows of hits: the corpus rows at fixed distances around each hit's first token, read by
// rowid range and handed to the caller hit by hit.
#pragma once

#include "engines/hits/hit_statement.h"
#include "result.h"

#include <QByteArrayView>
#include <QStringList>
#include <limits>
#include <memory>
#include <string>
#include <vector>

class Database;
struct Progress;

// One corpus row of a window as the reader keeps it: its numbers and the texts of the columns it was asked
// for, back to back. Valid only during the WindowSink call that hands it out.
struct WindowRow {
    qint64 key = std::numeric_limits<qint64>::min(); // the rowid (or id) it was read by
    qint64 id = 0;
    qint64 doc_id = -1;
    qint64 doc_token_id = 0;
    std::string texts;         // the columns' UTF-8 texts back to back
    std::vector<quint32> ends; // where each column's text ends in `texts`

    QByteArrayView column(int c) const
    {
        const quint32 from = c == 0 ? 0 : ends[size_t(c - 1)];
        return QByteArrayView(texts.data() + from, qsizetype(ends[size_t(c)] - from));
    }
    // Every column's text back to back.
    QByteArrayView all() const { return QByteArrayView(texts.data(), qsizetype(texts.size())); }
};

// The window of one hit: `size()` rows, row i at offset first + i from the hit's first token.
class HitWindow {
public:
    // `ring` holds the rows by key, a row of key k in slot k mod ringSize (a power of two).
    HitWindow(const Hit &hit, const WindowRow *ring, size_t ringSize, int width, qint64 firstKey)
        : m_hit(hit), m_ring(ring), m_mask(ringSize - 1), m_width(width), m_firstKey(firstKey)
    {
    }
    // The hit, with its id, document and position (also for a rowid_only statement's hit).
    const Hit &hit() const { return m_hit; }
    int size() const { return m_width; }
    // Row i, or null where the row lies in another document than the hit, is a filler row or lies beyond the
    // corpus.
    const WindowRow *row(int i) const
    {
        const qint64 key = m_firstKey + i;
        const WindowRow &r = m_ring[size_t(key) & m_mask];
        return r.key == key && r.doc_id == m_hit.doc_id ? &r : nullptr;
    }

private:
    const Hit &m_hit;
    const WindowRow *m_ring;
    size_t m_mask;
    int m_width;
    qint64 m_firstKey;
};

// Receives the windows, one call per hit. The reader may read a large list of hits in two parts at once, on
// the calling thread (part 0) and on a helper thread (part 1): calls of one part come from one thread, in
// order; calls of the two parts may run at the same time, and never for the same hit.
class WindowSink {
public:
    virtual ~WindowSink() = default;
    // The window of hits[index].
    virtual void window(int part, size_t index, const HitWindow &window) = 0;
};

// Reads the windows of hits on the search connection, created per search on its thread. Reads the rows by
// rowid range, visiting the hits in corpus order and sliding over neighbouring ones, and checks each row's id;
// a corpus whose rowids do not follow its ids is read by id instead. For a file on disk a second, read-only
// connection is opened beside the search connection on another thread while the search goes on; it reads the
// later half of a large list of hits meanwhile. Holds the search connection's statements: destroy it before
// the connection.
class ContextWindowReader {
public:
    // The windows of `width` rows from offset `first` (first = −S and width = 2·S give the rows
    // R0.id − S .. R0.id + S − 1), each row with the texts of `columns` of `corpus` (column names, not user
    // text).
    static Result<std::unique_ptr<ContextWindowReader>> create(Database &db, const QStringList &columns, int first,
                                                               int width);
    ~ContextWindowReader();

    // Hands the window of every hit to `sink`, in corpus order. A rowid_only statement's hit gets its id,
    // document and position from its row; one whose row is gone or is a filler row is not handed out. On
    // failure or cancellation returns the error, after some windows may have been handed out.
    Status read(const std::vector<Hit> &hits, bool rowidOnly, WindowSink &sink, const Progress *progress);

private:
    ContextWindowReader() = default;
    struct Impl;
    std::unique_ptr<Impl> d;
};
