// lexoria-cli build --word-list: a word-list corpus from a frequency list, or from a corpus description, a list
// description and a list.
#include "command_build_word_list.h"

#include "cli_command.h"
#include "creator/word_list_creator.h"
#include "library/corpus_library.h"

namespace cli {

// Checks the options of a word-list build, runs the simple or the complex list creator and prints
// the path of the database. Problems are collected first and leave as one usage error, so neither
// creator starts with incomplete options. Both creators deliver the same report type, which lets
// failure and success be handled once at the end.
int build_word_list_corpus(const CommandRun &run, const WordListBuildOptions &o)
{
    QStringList problems;
    if (o.name.isEmpty())
        problems << QStringLiteral("--name is required");
    else if (const Status valid = validate_corpus_name(o.name); !valid)
        problems << QStringLiteral("--name: ") + valid.errorText();
    if (o.outDir.isEmpty())
        problems << QStringLiteral("--out is required");
    // Can be empty because --corpus-info or --list-info alone also leads here.
    if (o.wordList.isEmpty())
        problems << QStringLiteral("--word-list FILE is required with --corpus-info and --list-info");
    // True when exactly one of the two is missing.
    if (o.corpusInfo.isEmpty() != o.listInfo.isEmpty())
        problems << QStringLiteral("--corpus-info and --list-info go together");
    for (const QString &option : o.textOptions)
        problems << QStringLiteral("%1 applies to a build from text files, not to --word-list").arg(option);
    if (!problems.isEmpty())
        return run.usageError(problems.join(QStringLiteral("; ")));

    Progress progress;
    // A placeholder that both branches below replace.
    Result<WordListBuildReport> report = Error{};
    // The pair check above makes one test enough: without a corpus description there is no list
    // description either.
    if (o.corpusInfo.isEmpty()) {
        SimpleWordListParams p;
        p.db_name = o.name + QStringLiteral(".db");
        p.save_to_path = o.outDir;
        p.wordlist_path = o.wordList;
        report = run_simple_word_list_creator(p, progress);
    } else {
        ComplexWordListParams p;
        p.db_name = o.name + QStringLiteral(".db");
        p.save_to_path = o.outDir;
        p.corpus_info_path = o.corpusInfo;
        p.wordlist_info_path = o.listInfo;
        p.wordlist_path = o.wordList;
        report = run_complex_word_list_creator(p, progress);
    }
    if (!report)
        return run.failure(report.errorText());
    out(report->db_path + QLatin1Char('\n'));
    return kExitOk;
}

} // namespace cli
