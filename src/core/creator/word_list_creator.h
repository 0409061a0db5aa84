// Builds a word-list corpus database (corpus_info, wordlist_info, wordlist) from a frequency list, or from a
// corpus description, a list description and a list.
#pragma once

#include "progress.h"
#include "result.h"

#include <QString>
#include <functional>

// The record of a corpus built from one list file.
struct SimpleWordListParams {
    QString db_name;             // lineEditCorpusName + ".db"
    QString save_to_path;        // the resource folder's "corpora/user"
    QString wordlist_path;       // lineEditSimplePath
    bool strict_decoding = true; // Files radioButtonShowEncodingErrors: undecodable bytes are read errors

    QString dbPath() const;
};

// The record of a corpus built from a corpus description, a list description and a list.
struct ComplexWordListParams {
    QString db_name;             // lineEditCorpusName + ".db"
    QString save_to_path;        // the resource folder's "corpora/user"
    QString corpus_info_path;    // lineEditCorpusInfoPath
    QString wordlist_info_path;  // lineEditWordListInfoPath
    QString wordlist_path;       // lineEditWordListDataPath
    bool strict_decoding = true; // Files radioButtonShowEncodingErrors

    QString dbPath() const;
};

// What a finished build wrote.
struct WordListBuildReport {
    QString db_path; // absolute path of the database
    qint64 rows = 0; // rows of `wordlist`
};

// Called on the build's thread. Every failure but a cancellation is told through exactly one of them, with the
// text that the returned error also holds.
struct WordListCreatorEvents {
    // A database step was refused: "The data could not be processed.\nSee the error report below.", a blank line
    // and the database's message.
    std::function<void(const QString &message)> onWarning;
    // The input files do not make a corpus: kWordListErrorsMessage and the problems (each naming its file and,
    // where it has one, its line) joined by blank lines.
    std::function<void(const QString &message, const QString &details)> onWarningScroll;
};

inline const QString kWordListErrorsMessage =
    QStringLiteral("The following errors occurred and the corpus cannot be created.\nSee the error report below.");
inline const QString kWordListDataNotProcessed =
    QStringLiteral("The data could not be processed.\nSee the error report below.");

// Builds from one list file. Its first line names the columns ("type" and "freq" needed; "frequency" is read as
// freq, "doc_freq" and "doc_frequency" as range; the others are kept as text), or a list of two columns without
// header line is read as type and freq. wordlist_info gets search_with_case 0, type_count (the rows), token_count
// (the sum of freq), file_count (the largest range, 0 without a range column) and list_type (type, pos, headword
// as present, joined by "+"); corpus_info the database name as full and short name, the same counts and
// indexer_type (those columns in file order, joined by "_").
// Progress: 0 to 20 while the list is read, then 40, 60, 80 and 100.
Result<WordListBuildReport> run_simple_word_list_creator(const SimpleWordListParams &params, Progress &progress,
                                                         const WordListCreatorEvents &events = {});

// Builds from three files, each with a header line: corpus_info from the first data row of the corpus description
// (type_count and token_count needed; format is always "word_list"), wordlist_info from the first data row of the
// list description (search_with_case, type_count, token_count, file_count needed), wordlist from every row of the
// list (as the simple build reads it). Progress: 33, 66, then up to 100 while the list is read.
Result<WordListBuildReport> run_complex_word_list_creator(const ComplexWordListParams &params, Progress &progress,
                                                          const WordListCreatorEvents &events = {});

// Both builds run on the calling thread and write a temporary file beside the target, renamed over it only after
// the commit: a failed or cancelled build leaves an existing corpus of that name as it was and no file behind.
// Every row of the list is checked before anything is stored: a count that is not a whole number, a missing or
// surplus field, an empty type and two rows of the same (type, pos, headword) are each reported with their line.
// Error codes: Cancelled (Progress::cancel), FileDamaged (the files make no corpus), Database, FileWrite.
