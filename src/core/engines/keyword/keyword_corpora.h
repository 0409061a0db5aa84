// What the keyword list needs to know of its two corpora: their format and list types, the list types
// both offer, and the guards of a keyword search.
#pragma once

#include "result.h"

#include <QString>
#include <QStringList>

class Database;

// One corpus as the keyword list sees it.
struct KeywordCorpus {
    QString format;           // corpus_info format: "raw_files" or "word_list"
    QString indexer_type;     // corpus_info indexer_type
    QString stored_list_type; // wordlist_info list_type of a "word_list" corpus, lower case; empty otherwise
};

// Reads a corpus' description and checks that it holds the tables its format needs (corpus and lexicon
// for "raw_files", wordlist and wordlist_info for "word_list"). Reads only. Fails with a text naming what
// is missing for a file that is no corpus database (not SQLite, no corpus_info, another format).
Result<KeywordCorpus> read_keyword_corpus(Database &db);

// The list types of one corpus in word-tool mode; a "word_list" corpus offers only its stored list type.
QStringList keyword_corpus_list_types(const KeywordCorpus &corpus);

// The list types both corpora offer, in the keyword list's order (type, type+pos, type+[pos], ...). When
// none is common, each "word_list" corpus falls back to the part of its stored list type before the first
// "+" (type+pos becomes type) and the common ones are taken again; empty when still none is common.
QStringList keyword_list_types(const KeywordCorpus &target, const KeywordCorpus &reference);

// The guards of a keyword search, in their order: a search of the tool running, no corpus at all, no
// target, no reference, no list type common to both. Returns the warning of the first that fails, or the
// empty text when the search may start.
QString keyword_guard_message(bool running, const QString &targetPath, const QString &referencePath,
                              const QString &listType);
inline const QString kNoCorporaMessage =
    QStringLiteral("No target or reference corpora have been loaded. Choose them using the File Menu->Corpus Manager.");
inline const QString kNoTargetMessage =
    QStringLiteral("No target corpus has been loaded. Choose one using the File Menu->Corpus Manager.");
inline const QString kNoReferenceMessage =
    QStringLiteral("No reference corpus has been loaded. Choose one using the File Menu->Corpus Manager.");
inline const QString kNotComparableMessage =
    QStringLiteral("The target and reference corpora wordlist cannot be compared.");
