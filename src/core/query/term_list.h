// Term lists of the advanced search: terms read from text, kept unique in natural order, joined into a search text.
#pragma once

#include <QString>
#include <QStringList>

// The terms of a pasted, dropped or loaded text: its lines (cut at line feeds), each trimmed of blanks and
// carriage returns, without the lines that are then empty, in order.
QStringList terms_from_text(const QString &text);

// `terms` with `added` appended, repeats dropped (the first occurrence wins) and sorted in natural order
// (text/natural_order.h), texts of equal order keeping the order they had.
QStringList add_terms(const QStringList &terms, const QStringList &added);

// Every term trimmed, joined with "||": the search text, context text or metadata text of a list.
QString join_terms(const QStringList &terms);
