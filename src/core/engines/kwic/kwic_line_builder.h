// Builds the KWIC lines of hits: the document's file name and token count, and the token columns rendered
// for the list type from each hit's context window.
#pragma once

#include "engines/hits/context_window.h"
#include "engines/kwic/kwic_lines.h"
#include "result.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class Database;
struct Progress;

// Created per search on the search's thread over its connection (destroy it before the connection). The
// 2·S token columns of a line are the rows R0.id − S .. R0.id + S − 1, each shown for the list type (its
// fields joined with "_", then the trailing text), and the empty text for rows of another document (or
// filler rows). The windows come from a ContextWindowReader, which may read half of a large statement's hits
// on a second connection on another thread.
class KwicLineBuilder {
public:
    static Result<std::unique_ptr<KwicLineBuilder>> create(Database &db, const QString &listType, int spanSize);

    // Appends one line per hit of `statement` to `lines`, in statement order (kwic_id counting on from the
    // last line). Hits whose document is not in `docs` are left out, as a join with `docs` leaves them out, and
    // so are filler rows among the hits of a rowid_only statement. On failure (or cancellation) none of these
    // hits' lines are appended.
    Status append_lines(const std::vector<Hit> &hits, const HitStatement &statement, KwicLines &lines,
                        const Progress *progress);

private:
    struct Doc {
        QString name;
        qint64 token_count = 0;
    };
    class Sink;

    KwicLineBuilder() = default;
    // Sets the line's file and token count; false for a document not in `docs`.
    bool setDocument(KwicLine &line, qint64 docId, KwicLines &lines) const;

    QHash<qint64, Doc> m_docs;
    int m_fieldCount = 0; // the list type's fields; the window rows hold them, then the trailing text
    std::unique_ptr<ContextWindowReader> m_reader;
};
