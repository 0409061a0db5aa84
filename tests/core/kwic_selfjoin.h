// The one-statement form of a query string's KWIC lines, against which the engine's lines are checked.
#pragma once

#include "engines/hits/hit_statement.h"
#include "engines/kwic/kwic_lines.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

// Every context column a self-join of `corpus` at a fixed id distance and the document joined as "docs AS D".
// Selects doc_id, doc_token_id, doc_file_name, token_count, hit_size, then per token column X (LS..L1,
// R0..R(S−1)) X_doc_id and X, shown for the list type.
QString kwic_selfjoin_sql(const QString &queryString, const QStringList &terms, const HitConditions &conditions,
                          const QString &listType, int spanSize, int resultsSet);
// Runs kwic_selfjoin_sql and appends its lines (context of another document emptied) to `lines`.
Status kwic_selfjoin_lines(Database &db, const QString &sql, const QVariantList &binds, KwicLines &lines);
