// lexoria-cli build --word-list: a word-list corpus from a frequency list, or from a corpus description, a list
// description and a list.
#pragma once

#include "command_run.h"

#include <QString>
#include <QStringList>

namespace cli {

// The options of `build` that name a word list, read from its parser.
struct WordListBuildOptions {
    QString name;            // --name
    QString outDir;          // --out
    QString wordList;        // --word-list
    QString corpusInfo;      // --corpus-info
    QString listInfo;        // --list-info
    QStringList textOptions; // options of a build from text files that were given too (refused)
};

// Checks the options, builds the corpus and prints its path; the exit code.
int build_word_list_corpus(const CommandRun &run, const WordListBuildOptions &options);

} // namespace cli
