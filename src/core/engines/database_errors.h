// The fixed sentences a search worker puts before the database's own message when a statement fails.
#pragma once

#include <QString>

namespace DatabaseErrors {

// Building or reading results from the user's query.
inline const QString kQuery = QStringLiteral(
    "Error creating the database entries. Check that your search query is valid. The error is shown below:");
inline const QString kCreateTable =
    QStringLiteral("Error creating a database table. Check that the database is correct. The error is shown below:");
inline const QString kInsertInfo = QStringLiteral(
    "Error inserting data into the info database. Check that the database is correct. The error is shown below:");
inline const QString kSelect = QStringLiteral(
    "Error selecting data from the database. Check that the database is correct. The error is shown below:");
inline const QString kUpdate =
    QStringLiteral("Error updating the database. Check that the database is correct. The error is shown below:");

// The warning shown to the user: the fixed sentence, a line break, the database's message.
inline QString warning(const QString &sentence, const QString &databaseMessage)
{
    return sentence + QLatin1Char('\n') + databaseMessage;
}

} // namespace DatabaseErrors
