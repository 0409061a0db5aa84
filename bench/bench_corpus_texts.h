// The corpus build benchmark's synthetic texts, for the benchmarks that build a corpus of their own from them.
#pragma once

#include <QString>
#include <QStringList>

// Writes (or reuses) the texts of `tokens` tokens that the corpus build benchmark builds (50,000 word forms with
// Zipf weights, files of 3,000 tokens) under `outDir`/corpus_build and returns the files in build order.
QStringList zipf_corpus_texts(const QString &outDir, qint64 tokens);
