// The File View engine's records: the rendering parameters, the hit-marking parameters and the result record.
#pragma once

#include "query/params.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// One hit: the document positions (doc_token_id values) of its searched tokens, in component order.
using FileHit = QList<qint64>;

// Rendering one document (run_file). A snapshot copied on the GUI thread.
struct FileParams : Params {
    qint64 doc_id = 0;                         // General.activeCorpusFileID: the document to show
    QString color = QStringLiteral("#3773ff"); // Colors.labelMainColor: the colour that marks hits
};

// Re-marking the hits of the rendered document (JumpToHit).
struct JumpToHitParams {
    QString corpus_path;                        // the tool's corpus path
    QList<FileHit> hits;                        // every hit of the shown document
    FileHit hit;                                // the current hit; empty: no current hit
    QString color = QStringLiteral("#3773ff");  // Colors.labelMainColor
    QString list_type = QStringLiteral("type"); // Preferences.comboBoxListType, lower-cased
};

// What a rendering gives the viewer.
struct FileResult {
    QString doc_file_name;      // the document's file name without folder part
    qint64 doc_type_count = 0;  // docs.type_count
    qint64 doc_token_count = 0; // docs.token_count
    int hit_count = 0;          // number of hits
    QStringList file_contents;  // the rendered token texts, one per token, in token order
    QList<FileHit> hit_ids;     // the hits, in the order the statements returned them
};
Q_DECLARE_METATYPE(FileResult)

// The texts of the File View engine; each failure text is followed by an empty line and the database's message.
namespace FileTexts {
inline const QString kTimeLabel = QStringLiteral("Time taken (creating file view)");
inline const QString kNoDocument = QStringLiteral("The database file cannot be read");
inline const QString kDocumentError = QStringLiteral("The database file table cannot be loaded. See the error below:");
inline const QString kHitQuery = QStringLiteral(
    "Error selecting values from the database. Check that your search query is valid.. See the error below:");
inline const QString kUpdate =
    QStringLiteral("Error updating the database. Check that the database is correct. See the error below:");
inline const QString kSelectTable = QStringLiteral(
    "Error selecting data from the database table. Check that the database is correct. See the error below:");
inline const QString kCreateTable =
    QStringLiteral("Error creating a database table. Check that the database is correct. See the error below:");

inline QString warning(const QString &sentence, const QString &databaseMessage)
{
    return sentence + QStringLiteral("\n\n") + databaseMessage;
}
} // namespace FileTexts
