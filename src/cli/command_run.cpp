// Implements the frame every command runs in.
#include "command_run.h"

#include "cli_command.h"

#include "db/corpus_check.h"
#include "db/list_types.h"

namespace cli {

// Gives the commands one shared way to parse options, check a corpus, report errors and choose the
// exit code. A command adds its options, calls parse() and stops if that returns a code; it may
// then read values through the helpers, which report the first bad one as a usage error. The
// engine run gets context(), whose warning handler prints and counts, and finish() reads that
// count at the end. open_corpus and the Corpus methods work on the stored info row and do not
// depend on a CommandRun.
QString Corpus::format() const { return info.value(QStringLiteral("format")).toString(); }

// A missing indexer_type reaches create_list_types as an empty string; open_corpus rules that case
// out only when RawFiles was asked for.
QStringList Corpus::list_types() const
{
    return create_list_types(info.value(QStringLiteral("indexer_type")).toString());
}

QString help_names(const QStringList &labels, bool quoted)
{
    const QString indent(24, QLatin1Char(' '));
    QString text;
    QString line = indent;
    // The comma is part of the name and so counts towards the width. With 90 characters on the
    // line, a name of 9 fits (90 + 1 + 9 = 100), while one of 10 starts a new line.
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const QString name = (quoted ? QLatin1Char('"') + labels[i] + QLatin1Char('"') : labels[i])
                             + (i + 1 < labels.size() ? QStringLiteral(",") : QString());
        // The first half keeps a name too long for the width from leaving a blank line before it:
        // a line holding only the indent is never broken.
        if (line.size() > indent.size() && line.size() + 1 + name.size() > 100) {
            text += line + QLatin1Char('\n');
            line = indent;
        }
        line += (line.size() > indent.size() ? QStringLiteral(" ") : QString()) + name;
    }
    return text + line + QLatin1Char('\n');
}

QCommandLineOption value_option(const char *name, const char *valueName, const QString &defaultValue)
{
    return QCommandLineOption(QString::fromLatin1(name), QString(), QString::fromLatin1(valueName), defaultValue);
}

Result<Corpus> open_corpus(const QString &path, CorpusNeed need)
{
    auto info = check_corpus_file(path);
    if (!info)
        return info.error();
    Corpus corpus{path, std::move(*info)};
    // The format alone is not enough: without an indexer_type the list types could not be worked
    // out, so such a database is refused too.
    if (need == CorpusNeed::RawFiles
        && (corpus.format() != QLatin1String(corpus_schema::kFormatRawFiles)
            || !corpus.info.value(QStringLiteral("indexer_type")).isValid()))
        return Error{ErrorCode::FileDamaged, QStringLiteral("%1 is not a raw-files corpus database").arg(path)};
    return corpus;
}

CommandRun::CommandRun(const char *name, QString help)
    : m_name(QString::fromLatin1(name)), m_help(std::move(help)),
      m_helpOption(QStringList{QStringLiteral("help"), QStringLiteral("h")}),
      m_formatOption(QStringLiteral("format"), QString(), QStringLiteral("F"), QStringLiteral("tsv"))
{
    // Makes -regex mean --regex; by default Qt would read it as a row of one-letter options.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.addOption(m_helpOption);
    // The handler holds this, so the context must not be used once the CommandRun is gone. A
    // warning does not stop the engine; it is counted for finish().
    m_context.onWarning = [this](const QString &text) {
        ++m_warnings;
        err(QStringLiteral("lexoria-cli %1: %2\n").arg(m_name, text));
    };
}

void CommandRun::addOptions(const QList<QCommandLineOption> &options) { m_parser.addOptions(options); }

void CommandRun::addFormatOption()
{
    m_parser.addOption(m_formatOption);
    m_hasFormat = true;
}

std::optional<int> CommandRun::parse(const QStringList &args)
{
    // Qt skips the first element as the program name, so m_name is put in front; without it the
    // first real argument would be lost.
    if (!m_parser.parse(QStringList{m_name} + args))
        return usageError(m_parser.errorText());
    // Comes before the format check, so --help with a bad --format still prints the help. An
    // unknown option has already ended the command above.
    if (m_parser.isSet(m_helpOption)) {
        out(m_help);
        return kExitOk;
    }
    // Only commands that called addFormatOption() may ask the parser for this option, as Qt warns
    // about options it was never given.
    if (m_hasFormat) {
        const QString format = m_parser.value(m_formatOption);
        if (format != QLatin1String("tsv") && format != QLatin1String("json"))
            return usageError(QStringLiteral("--format must be tsv or json"));
        m_format = format == QLatin1String("json") ? OutputFormat::Json : OutputFormat::Tsv;
    }
    return std::nullopt;
}

// Const, yet it writes: the targets are references held in the records. Each value is stored
// before it is tested, so after an error the failing target holds the bad value and later ones are
// untouched.
std::optional<int> CommandRun::readValues(std::initializer_list<NamedValue> named,
                                          std::initializer_list<NumberValue> numbers) const
{
    for (const NamedValue &n : named) {
        n.value = m_parser.value(n.option);
        if (!n.names.contains(n.value))
            return usageError(QStringLiteral("--%1 needs one of the names listed below").arg(n.option.names()[0]));
    }
    for (const NumberValue &n : numbers) {
        bool ok = false;
        n.value = m_parser.value(n.option).toInt(&ok);
        if (!ok || n.value < n.lowest || n.value > n.highest)
            return usageError(QStringLiteral("--%1 needs a whole number from %2 to %3")
                                  .arg(n.option.names()[0])
                                  .arg(n.lowest)
                                  .arg(n.highest));
    }
    return std::nullopt;
}

std::optional<int> CommandRun::readListType(const QCommandLineOption &option, const QStringList &offered,
                                            QString &listType) const
{
    // Only the user's word is lowered, so the offered names must be in lower case to match. With
    // nothing offered, value(0) is an empty string and the test below refuses it.
    const QString chosen = m_parser.isSet(option) ? m_parser.value(option).toLower() : offered.value(0);
    if (!offered.contains(chosen))
        return usageError(
            QStringLiteral("the corpus offers the list types %1").arg(offered.join(QStringLiteral(", "))));
    listType = chosen;
    return std::nullopt;
}

int CommandRun::usageError(const QString &text) const
{
    // One arg call fills both places, so a "%1" inside text stays as it is. The help is appended
    // afterwards and its percent signs are not touched either.
    err(QStringLiteral("lexoria-cli %1: %2\n\n").arg(m_name, text) + m_help);
    return kExitUsage;
}

int CommandRun::failure(const QString &text) const
{
    err(QStringLiteral("lexoria-cli %1: %2\n").arg(m_name, text));
    return kExitFailure;
}

int CommandRun::finish(bool found) const
{
    // Warnings are tested first, so a run that met trouble does not claim that there were no hits.
    if (m_warnings > 0)
        return kExitFailure;
    if (!found)
        err(QStringLiteral("No hits found!\n"));
    return kExitOk;
}

} // namespace cli
