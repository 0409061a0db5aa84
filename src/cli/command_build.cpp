// lexoria-cli build: builds a corpus database from text files or from a word list and prints its path.
#include "cli_command.h"
#include "delegated_commands.h"
#include "command_build_word_list.h"
#include "command_run.h"

#include "creator/corpus_creator_engine.h"
#include "library/corpus_library.h"
#include "text/encodings.h"
#include "tokens/get_regex.h"
#include "tokens/token_definition_filters.h"
#include "tokens/word_breaks.h"

#include <QFileInfo>

namespace {

// Turns the arguments of the build command into a corpus database, made from text files or from a
// word list. The filter options are first moved out of the arguments into a Tokens object, and the
// command-line parser reads what is left. From there the command prints the encodings, hands over
// to the word-list build, or checks the text options and runs the corpus creator. Problems of a
// text build are gathered in one list that both functions fill, so the user sees them together in
// a single usage error before anything is built.
const char *kHelp =
    "usage: lexoria-cli build --name NAME --out DIR [--indexer INDEXER] [--per-line]\n"
    "                         [--headwords FILE] [--metadata FILE]... [--encoding CODEC] [--token-definition REGEX]\n"
    "                         [--word-breaks none|dictionary]\n"
    "                         [--ignore-header START END] [--ignore-footer START]\n"
    "                         [--ignore-tags START END] [--ignore-embedded MARKER]\n"
    "                         [--replace-numbers each|all CHAR] FILE...\n"
    "       lexoria-cli build --name NAME --out DIR --word-list FILE [--corpus-info FILE --list-info FILE]\n"
    "\n"
    "Builds the corpus database DIR/NAME.db from the FILEs (in the given order) and prints its path.\n"
    "An existing database of that name is replaced only when the build succeeds.\n"
    "\n"
    "  --name NAME         corpus name (also the database file name without \".db\"); the corpus manager's\n"
    "                      rule: no path separators, \"..\", control characters or < > : \" | ? *\n"
    "  --out DIR           folder of the database (created when missing)\n"
    "  --indexer INDEXER   simple_word_indexer (default), simple_word_pos_headword_indexer\n"
    "                      or simple_word_bibertag_indexer\n"
    "  --per-line          one document per line instead of one per file\n"
    "  --headwords FILE    headword list: word forms separated by tabs, the headword first\n"
    "  --metadata FILE     a metadata table (repeatable): a .csv (comma-separated) or .tsv (tab-separated)\n"
    "                      UTF-8 file whose header names the columns, e.g. doc_id, author, year; it becomes\n"
    "                      the table named after the file without its extension, each column INTEGER, REAL\n"
    "                      or TEXT by its first data row. A file that fails its checks (the reason and the\n"
    "                      line on stderr) gives no table; the corpus is built without it\n"
    "  --encoding CODEC    codec of text files (default utf_8_sig); one of the codec names of\n"
    "                      `lexoria-cli build --list-encodings`\n"
    "  --token-definition REGEX\n"
    "                      regular expression of one token (simple_word_indexer only;\n"
    "                      default [\\p{L}]+, or [\\p{L}\\p{N}]+ with --replace-numbers)\n"
    "  --word-breaks none|dictionary\n"
    "                      dictionary: cut Chinese, Japanese, Thai, Lao, Khmer and Burmese text, written\n"
    "                      without spaces, into the words of ICU's dictionaries; other text keeps the\n"
    "                      tokens of the definition (simple_word_indexer only; default none)\n"
    "  --ignore-header START END   remove the first START...END block (regex source, across lines)\n"
    "  --ignore-footer START       remove everything from the first START on\n"
    "  --ignore-tags START END     remove every START...END within a line (e.g. \"<\" \">\")\n"
    "  --ignore-embedded MARKER    remove MARKER and the non-blank characters after it (e.g. _NN)\n"
    "  --replace-numbers each|all CHAR\n"
    "                      replace every digit (each) or every run of digits (all) by CHAR (0-9)\n"
    "  --list-encodings    print the encoding list (label, tab, codec) and exit\n"
    "  --word-list FILE    a corpus for the Word and Keyword tools from a frequency list (comma, tab,\n"
    "                      semicolon or bar separated, UTF-8) whose first line names its columns: type\n"
    "                      and freq (or frequency) needed, pos, headword and range (or doc_freq) optional,\n"
    "                      others kept; or two columns type and freq without header line\n"
    "  --corpus-info FILE  with --list-info: an advanced word list. FILE describes the corpus (type_count,\n"
    "                      token_count, ...), --list-info FILE the list (search_with_case, type_count,\n"
    "                      token_count, file_count, ...), each in its first row; --word-list is the list\n"
    "\n"
    "Files that cannot be read or hold no tokens are listed on stderr and left out. A word list with a\n"
    "row that is not right (a count that is no whole number, a missing field, a repeated form) builds\n"
    "nothing: each problem is named on stderr with its file and line.\n"
    "Exit status: 0 built, 1 build failed, 2 usage error.\n";

// The filter options take one or two values each; they are taken out of the arguments before the
// parser sees the rest. Problems go to `problems`.
QStringList takeFilterOptions(const QStringList &args, Tokens &tokens, QStringList &problems)
{
    // QCommandLineParser gives an option at most one value per occurrence, so options with two
    // values have to be picked out by hand. All other arguments are passed on in their order.
    QStringList rest;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // The number of values the option takes, 0 for anything that is not a filter option. The
        // names are compared whole, so a spelling such as --ignore-footer=X is not taken here and
        // goes on to the parser.
        const int arity = (a == QLatin1String("--ignore-header") || a == QLatin1String("--ignore-tags")
                           || a == QLatin1String("--replace-numbers"))
                              ? 2
                          : (a == QLatin1String("--ignore-footer") || a == QLatin1String("--ignore-embedded")) ? 1
                                                                                                               : 0;
        if (arity == 0) {
            rest << a;
            continue;
        }
        // The last value sits at i + arity and must lie inside the list: a two-value option at
        // index 1 needs at least four arguments, as 1 + 2 >= 3 is refused. The scan ends here, and
        // the arguments after the option are not looked at.
        if (i + arity >= args.size()) {
            problems << QStringLiteral("%1 needs %2 value(s)").arg(a).arg(arity);
            break;
        }
        const QString &v1 = args[i + 1];
        // The check above covers only `arity` values, so a second one may be read only when the
        // option takes two.
        const QString v2 = arity == 2 ? args[i + 2] : QString();
        // Steps over the values, so that a value that looks like an option is not read as one; the
        // loop's own ++i then leaves the last value behind.
        i += arity;
        if (a == QLatin1String("--ignore-header")) {
            // Each filter has a switch and its texts, and both must be set together. When an
            // option is repeated, the later values replace the earlier ones.
            tokens.groupBoxIgnoreHeader = true;
            tokens.lineEditHeaderStartTag = v1;
            tokens.lineEditHeaderEndTag = v2;
        } else if (a == QLatin1String("--ignore-footer")) {
            tokens.groupBoxIgnoreFooter = true;
            tokens.lineEditFooterStartTag = v1;
        } else if (a == QLatin1String("--ignore-tags")) {
            tokens.groupBoxIgnoreNonEmbedTags = true;
            tokens.lineEditNonEmbedStartTag = v1;
            tokens.lineEditNonEmbedEndTag = v2;
        } else if (a == QLatin1String("--ignore-embedded")) {
            tokens.groupBoxIgnoreEmbedTags = true;
            tokens.lineEditEmbedTag = v1;
        } else {
            // Number replacement needs the "Numbers" class group, which also adds numbers to the tokens.
            if (v1 != QLatin1String("each") && v1 != QLatin1String("all"))
                problems << QStringLiteral("--replace-numbers takes 'each' or 'all', not '%1'").arg(v1);
            // The size is tested first, so at(0) is not reached for an empty value. "7" passes;
            // "12" and "x" are reported.
            if (v2.size() != 1 || v2.at(0) < QLatin1Char('0') || v2.at(0) > QLatin1Char('9'))
                problems << QStringLiteral("--replace-numbers takes a digit 0-9 as replacement, not '%1'").arg(v2);
            tokens.groupBoxNumbers = true;
            tokens.groupBoxReplaceNumbers = true;
            // Both switches follow from the same value, so at most one is on. With a wrong word
            // both stay off, but the problem noted above then stops the text build.
            tokens.radioButtonNumEachDigit = v1 == QLatin1String("each");
            tokens.radioButtonNumAllDigits = v1 == QLatin1String("all");
            tokens.comboBoxNumRepChar = v2;
        }
    }
    // This list is shorter than `args` whenever a filter option was met; run() relies on that to
    // notice filters given with a word list.
    return rest;
}

// The order matters: filters come out before parsing, and the encoding list and the word-list
// build branch off before the checks that apply to text files only. Returns the exit code of the
// command.
int run(const QStringList &allArgs)
{
    Tokens tokens;
    QStringList problems;
    const QStringList args = takeFilterOptions(allArgs, tokens, problems);

    cli::CommandRun run("build", QLatin1String(kHelp));
    const QCommandLineOption name(QStringLiteral("name"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption outDir(QStringLiteral("out"), QString(), QStringLiteral("DIR"));
    // The options with a default value can be read below without asking whether they were given;
    // isSet() still tells the two cases apart.
    const QCommandLineOption indexer(QStringLiteral("indexer"), QString(), QStringLiteral("INDEXER"),
                                     kSimpleWordIndexer);
    const QCommandLineOption perLine(QStringLiteral("per-line"));
    const QCommandLineOption headwords(QStringLiteral("headwords"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption metadata(QStringLiteral("metadata"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption encoding(QStringLiteral("encoding"), QString(), QStringLiteral("CODEC"),
                                      QStringLiteral("utf_8_sig"));
    const QCommandLineOption tokenDefinition(QStringLiteral("token-definition"), QString(), QStringLiteral("REGEX"));
    const QCommandLineOption wordBreaks(QStringLiteral("word-breaks"), QString(), QStringLiteral("MODE"),
                                        QStringLiteral("none"));
    const QCommandLineOption listEncodings(QStringLiteral("list-encodings"));
    const QCommandLineOption wordList(QStringLiteral("word-list"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption corpusInfo(QStringLiteral("corpus-info"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption listInfo(QStringLiteral("list-info"), QString(), QStringLiteral("FILE"));
    run.addOptions({name, outDir, indexer, perLine, headwords, metadata, encoding, tokenDefinition, wordBreaks,
                    listEncodings, wordList, corpusInfo, listInfo});
    // A value here is an exit code that ends the command at once; no value means that parsing went
    // well and the work goes on.
    if (const auto exit = run.parse(args))
        return *exit;
    const QCommandLineParser &parser = run.parser();
    // Answered before the required options are checked, so it works without --name, --out or a
    // FILE.
    if (parser.isSet(listEncodings)) {
        QString list;
        for (const EncodingEntry &e : encodingList())
            list += e.label() + QLatin1Char('\t') + e.codec + QLatin1Char('\n');
        cli::out(list);
        return cli::kExitOk;
    }
    // Any one of the three chooses the word-list build, so --corpus-info without --word-list gets
    // the message about the missing list instead of complaints about missing text files.
    if (parser.isSet(wordList) || parser.isSet(corpusInfo) || parser.isSet(listInfo)) {
        cli::WordListBuildOptions options{parser.value(name),       parser.value(outDir),   parser.value(wordList),
                                          parser.value(corpusInfo), parser.value(listInfo), {}};
        // isSet() is true only for options present on the command line, so defaults such as
        // utf_8_sig are not reported as misplaced.
        for (const QCommandLineOption *o :
             {&indexer, &perLine, &headwords, &metadata, &encoding, &tokenDefinition, &wordBreaks})
            if (parser.isSet(*o))
                options.textOptions << QStringLiteral("--") + o->names().constFirst();
        // The parser never saw the filter options, so the difference in length gives them away:
        // "--ignore-footer X" makes `args` two entries shorter.
        if (args.size() != allArgs.size())
            options.textOptions << QStringLiteral("a text filter option");
        // FILE arguments are refused as well, since a word-list build takes its input from options
        // only.
        if (!parser.positionalArguments().isEmpty())
            options.textOptions << QStringLiteral("a FILE argument");
        // Name, folder and the collected text options are checked over there; `problems` is not
        // passed on, as any filter option is already refused through textOptions.
        return cli::build_word_list_corpus(run, options);
    }
    // An option left out and one given an empty value look the same here. The else keeps an empty
    // name to one message, without a second one from the name check.
    if (parser.value(name).isEmpty())
        problems << QStringLiteral("--name is required");
    else if (const Status valid = validate_corpus_name(parser.value(name)); !valid)
        problems << QStringLiteral("--name: ") + valid.errorText();
    if (parser.value(outDir).isEmpty())
        problems << QStringLiteral("--out is required");
    const QString indexerName = parser.value(indexer);
    // The comparison is exact, including case; the default is one of the three names and passes.
    if (indexerName != kSimpleWordIndexer && indexerName != kSimpleWordPosHeadwordIndexer
        && indexerName != kSimpleWordBibertagIndexer)
        problems << QStringLiteral("unknown indexer '%1'").arg(indexerName);
    if (parser.positionalArguments().isEmpty())
        problems << QStringLiteral("no input FILE given");
    for (const QString &file : parser.values(metadata)) {
        // suffix() is the part after the last dot, compared in lower case: "Authors.CSV" is
        // accepted, "authors.csv.txt" is refused as txt. Only the name is looked at here, not the
        // content.
        const QString suffix = QFileInfo(file).suffix().toLower();
        if (suffix != QLatin1String("csv") && suffix != QLatin1String("tsv"))
            problems << QStringLiteral("--metadata takes .csv or .tsv files, not '%1'").arg(file);
    }
    // The value is brought to its normal codec name once; both checks and the corpus description
    // below use that form, while the messages quote what the user typed.
    const QString codec = normalizeCodecName(codecFromLabel(parser.value(encoding)));
    // Two separate cases: a name that is not known at all, and a known codec that this system
    // cannot convert.
    if (!isKnownCodec(codec))
        problems << QStringLiteral("unknown encoding '%1' (see --list-encodings)").arg(parser.value(encoding));
    else if (!hasConverter(codec))
        problems << QStringLiteral("the encoding '%1' has no converter on this system").arg(codec);
    if (parser.isSet(tokenDefinition)) {
        if (indexerName != kSimpleWordIndexer)
            problems << QStringLiteral("--token-definition applies to simple_word_indexer only");
        // The two switches are alternatives and have to change together, or the character classes
        // would stay selected beside the regular expression.
        tokens.radioButtonTypeCharacterClasses = false;
        tokens.radioButtonTypeRegex = true;
        tokens.plainTextEditRegex = parser.value(tokenDefinition);
    }
    const QString breaks = parser.value(wordBreaks);
    // The default "none" passes both tests; "dictionary" is accepted together with the simple word
    // indexer only.
    if (breaks != QLatin1String("none") && breaks != kDictionaryWordBreaks)
        problems << QStringLiteral("--word-breaks takes 'none' or 'dictionary', not '%1'").arg(breaks);
    else if (breaks == kDictionaryWordBreaks && indexerName != kSimpleWordIndexer)
        problems << QStringLiteral("--word-breaks applies to simple_word_indexer only");
    // The last gate before any work: filter problems and option problems leave together, and
    // nothing has been written at this point.
    if (!problems.isEmpty())
        return run.usageError(problems.join(QStringLiteral("; ")));

    // Has to run after the last option was stored in `tokens` and before the lines below, which
    // read tokenDefinition and the filter settings from its result.
    tokens = updateValues(tokens);
    CorpusManagerInfo info = CorpusManagerInfo::forCorpus(parser.value(name), indexerName, codec,
                                                          tokens.tokenDefinition, breaks == kDictionaryWordBreaks);
    // The corpus description notes the header, tag and number filters; the footer and
    // embedded-marker settings go on through makeTextFilter alone.
    info.ignore_header = tokens.groupBoxIgnoreHeader;
    info.ignore_items = tokens.groupBoxIgnoreNonEmbedTags;
    info.number_replace = tokens.groupBoxReplaceNumbers;
    CorpusCreatorParams params =
        CorpusCreatorParams::corpusManager(info, parser.positionalArguments(), parser.value(outDir));
    // Built from the same updated `tokens` as the token definition, so the two agree on the number
    // settings.
    params.filter_text = makeTextFilter(tokens);
    params.row_processor = parser.isSet(perLine);
    // Empty when --headwords was not given, just as the metadata list below is.
    params.grouping_list_file = parser.value(headwords);
    params.metadata_files = parser.values(metadata);

    Progress progress;
    CorpusCreatorEvents events;
    // Warnings go to stderr, so stdout carries nothing but the path and a script can capture it.
    // The callback only reports; it does not end the build.
    events.onWarningScroll = [](const QString &message, const QString &details) {
        cli::err(message + QStringLiteral("\n\n") + details + QStringLiteral("\n"));
    };
    auto report = run_corpus_creator(params, progress, events);
    if (!report)
        return run.failure(report.errorText());
    // The path is taken from the report instead of being put together again from --out and --name.
    cli::out(report->db_path + QLatin1Char('\n'));
    return cli::kExitOk;
}

// The constructor runs during static initialisation, before main(). The summary is kept as a plain
// pointer, so its text must outlive the table; registration order does not matter, as commands()
// sorts by name.
const cli::CommandRegistration kRegistration({"build", cli::delegated_summary("build"), &run});

} // namespace
