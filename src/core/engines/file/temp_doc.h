// The File View scratch table temp_doc: one document's tokens with the markup of its hits, and their rendering.
#pragma once

#include "engines/file/file_params.h"
#include "result.h"

#include <functional>

class Database;

namespace TempDoc {

// The pre_tag of a token of hit `index`: an anchor named and linked by the index, drawn with the colour as
// background and white text when current, else in the colour.
QString anchor(int index, const QString &color, bool current);
inline const QString kPostTag = QStringLiteral("</a>");

// One rendered token: pre_tag, the escaped display form of the list type, the escaped trailing text, post_tag.
// `fields` are the list type's fields (list_type_fields: type+pos gives {"type", "pos"}), shown joined with "_".
QString render_token(const QStringList &fields, const QString &type, const QString &typeWs, const QString &pos,
                     const QString &headword, const QString &preTag, const QString &postTag);

// Drops and recreates temp_doc with its index and copies the corpus rows id_from..id_to of document doc_id
// into it with empty markup, in one transaction.
Status create(Database &db, qint64 docId, qint64 idFrom, qint64 idTo);

bool exists(Database &db);

// The markup statements; the caller wraps them in a transaction. A failing statement is reported through
// onError (the database's message) and the other tokens are still marked.
using ErrorSink = std::function<void(const QString &)>;
// Empties pre_tag and post_tag at every position of every hit.
void clear_marks(Database &db, const QList<FileHit> &hits, const ErrorSink &onError);
// Wraps each token of hit i in hit i's anchor: the current form at the positions of `current`, the other form
// elsewhere (a position shared with the current hit is drawn as current).
void mark(Database &db, const QList<FileHit> &hits, const FileHit &current, const QString &color,
          const ErrorSink &onError);

// Reads temp_doc in token order and renders every token.
Result<QStringList> render(Database &db, const QString &listType);

} // namespace TempDoc
