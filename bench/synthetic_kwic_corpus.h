// The synthetic 10-million-token corpus of the KWIC and search-planner benchmarks.
#pragma once

#include "engines/kwic/kwic_params.h"

#include <QString>
#include <QStringList>

// Builds (or reuses) "synthetic_10m.db" in `dir`: 1,000 documents of 10,000 tokens in the shape the corpus
// builder writes (fillers, one empty row opening each document); "the" about one token in ten, "of" one in
// thirty, "middling" every 10,000th token, "rarity" every millionth, the rest from 20,000 made-up words (of
// two, four or six letters) with Zipf weights. Returns its path, or an empty text when it could not be built;
// `buildSeconds` receives the time a build took (0 when the file was there).
QString synthetic_kwic_corpus(const QString &dir, double *buildSeconds = nullptr);

// Writes (or reuses) the same token sequence, extended to `tokens`, as text files "doc0.txt", "doc1.txt", ... in
// `dir`, one document of 10,000 tokens each (the words separated by blanks, a full stop after the last), for the
// corpus builder. Returns the files in document order, or an empty list when they could not be written.
QStringList synthetic_kwic_texts(const QString &dir, qint64 tokens);

// A fresh KWIC search of the benchmarks: the type shown, `span` tokens of context, sorted by R1, R2, R3 by
// frequency.
KwicParams synthetic_kwic_params(const QString &path, const QString &query, int span);
