// The frame of one command's run: options and --help, usage errors, the corpus it opens, the engine's
// warnings and the exit code, each said the same way by every command.
#pragma once

#include "row_writer.h"

#include "db/corpus_schema.h"
#include "engines/search_run.h"
#include "result.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>

namespace cli {

// What a command needs of the database it opens.
enum class CorpusNeed {
    AnyCorpus, // a corpus_info row
    RawFiles,  // a corpus built from text files (corpus, docs and an indexer_type), for the searches over tokens
};

// The corpus a command works on, as read before its engine runs.
struct Corpus {
    QString path;
    corpus_schema::CorpusInfoRow info;

    QString format() const;         // corpus_info.format ("raw_files", "word_list")
    QStringList list_types() const; // the list types of its indexer_type
};

// An option that takes a value, named `valueName` in --help, with its default (none when empty).
QCommandLineOption value_option(const char *name, const char *valueName, const QString &defaultValue = QString());

// Checks `path` as a corpus database (check_corpus_file, with its error texts), keeping its corpus_info row;
// "PATH is not a raw-files corpus database" when `need` is RawFiles and the corpus is not one.
Result<Corpus> open_corpus(const QString &path, CorpusNeed need);

// The names an option's value may take, for --help: comma-separated (each in double quotes when `quoted`),
// wrapped at 100 columns, each line indented to the options' descriptions (24 blanks) and ending in a line feed.
QString help_names(const QStringList &labels, bool quoted = true);

// One run of one command, on the main thread. Every message goes to stderr as "lexoria-cli NAME: ...".
// A command that searches reads its options into its parameter record (usageError on a bad value), opens
// its corpus with open_corpus and applies search_guard_message (failure on either), runs its engine with
// context(), writes the result through a RowWriter and returns finish().
class CommandRun {
public:
    // `name` as typed ("kwic"); `help` the text --help prints, which usage errors repeat.
    CommandRun(const char *name, QString help);

    // Options before parse(); --help / -h is always there.
    void addOptions(const QList<QCommandLineOption> &options);
    // Adds --format tsv|json (default tsv), checked by parse().
    void addFormatOption();
    // Parses the words after the command name. The exit code when the command ends here (after printing
    // the help, or a usage error), nullopt when it goes on.
    std::optional<int> parse(const QStringList &args);
    const QCommandLineParser &parser() const { return m_parser; }
    OutputFormat format() const { return m_format; }

    // An option whose value must be one of `names`, read into `value`.
    struct NamedValue {
        const QCommandLineOption &option;
        QString &value;
        QStringList names;
    };
    // An option whose value must be a whole number from `lowest` to `highest`, read into `value`.
    struct NumberValue {
        const QCommandLineOption &option;
        int &value;
        int lowest, highest;
    };
    // After parse(): reads the values in order; on the first bad one the usage error ("--NAME needs one of the names
    // listed below", "--NAME needs a whole number from LOWEST to HIGHEST") and its exit code, else nullopt.
    std::optional<int> readValues(std::initializer_list<NamedValue> named,
                                  std::initializer_list<NumberValue> numbers) const;

    // After parse(): the list type `option` names (case aside), or else the first of `offered`, read into
    // `listType`; the usage error "the corpus offers the list types ..." and its exit code when `offered` lacks
    // it, else nullopt.
    std::optional<int> readListType(const QCommandLineOption &option, const QStringList &offered,
                                    QString &listType) const;

    // The message, a blank line and the help; returns the usage exit code.
    int usageError(const QString &text) const;
    // The message; returns the failure exit code.
    int failure(const QString &text) const;

    // The context of an engine run: each warning goes to stderr as it comes and makes the run a failure.
    RunContext &context() { return m_context; }
    // After the run: the failure exit code when a warning came, else success; a search that found nothing
    // without a warning says "No hits found!".
    int finish(bool found = true) const;

private:
    QString m_name;
    QString m_help;
    QCommandLineParser m_parser;
    QCommandLineOption m_helpOption;
    QCommandLineOption m_formatOption;
    bool m_hasFormat = false;
    OutputFormat m_format = OutputFormat::Tsv;
    RunContext m_context;
    int m_warnings = 0;
};

} // namespace cli
