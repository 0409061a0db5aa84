// lexoria-cli tokens: prints the number of tokens of a text in a chat model's encoding.
#include "cli_command.h"
#include "command_run.h"

#include "chat/byte_pair_encoding.h"
#include "chat/chat_tokens.h"

#include <QFile>
#include <cstdio>

namespace {

// Counts the tokens of one text in one encoding and prints both as a single row. run() settles the
// encoding first, either named directly or derived from the model, and only then fetches the text
// from the argument, the file or standard input. Wrong combinations of options and unknown
// encodings therefore end as usage errors before any input is read.
QString help()
{
    return QStringLiteral(
               "usage: lexoria-cli tokens [TEXT] [--model M | --encoding E] [--file FILE] [--format tsv|json]\n"
               "\n"
               "Counts the tokens of TEXT (or of the UTF-8 text of FILE, or of standard input when neither is\n"
               "given) the way the chat service counts them, and prints the encoding and the count.\n"
               "\n"
               "  --model M          the model whose encoding counts (default gpt-4o-2024-05-13); a model\n"
               "                     the counter does not know is counted in cl100k_base\n"
               "  --encoding E       the encoding itself: cl100k_base or o200k_base\n"
               "  --file FILE        count the text of FILE\n"
               "  --format F         tsv (default) or json\n"
               "\n"
               "Columns: encoding, tokens.\n")
           + QLatin1String(cli::kTsvHelp) + QLatin1String(cli::kJsonHelp)
           + QStringLiteral("Exit status: 0 counted, 1 the file cannot be read, 2 usage error.\n");
}

int run(const QStringList &args)
{
    cli::CommandRun run("tokens", help());
    const QCommandLineOption model(QStringLiteral("model"), QString(), QStringLiteral("M"),
                                   QStringLiteral("gpt-4o-2024-05-13"));
    const QCommandLineOption encoding(QStringLiteral("encoding"), QString(), QStringLiteral("E"));
    const QCommandLineOption file(QStringLiteral("file"), QString(), QStringLiteral("FILE"));
    run.addOptions({model, encoding, file});
    run.addFormatOption();
    if (const auto exit = run.parse(args))
        return *exit;
    const QCommandLineParser &parser = run.parser();
    // A text with blanks has to be quoted in the shell: hello world without quotes arrives as two
    // arguments and is refused here.
    if (parser.positionalArguments().size() > 1 || (parser.isSet(file) && !parser.positionalArguments().isEmpty()))
        return run.usageError(QStringLiteral("expected one text, or --file, or neither"));
    // isSet() is true only for options that were typed, so the default model does not clash with a
    // lone --encoding.
    if (parser.isSet(model) && parser.isSet(encoding))
        return run.usageError(QStringLiteral("--model and --encoding exclude each other"));
    const QString name = parser.isSet(encoding) ? parser.value(encoding) : encoding_name_for_model(parser.value(model));
    // A null pointer marks a name without an encoding. Testing it before reading keeps a mistyped
    // name from first waiting for standard input.
    const BytePairEncoding *bpe = BytePairEncoding::named(name);
    if (!bpe)
        return run.usageError(QStringLiteral("--encoding must be cl100k_base or o200k_base"));

    QString text;
    // Looks at the number of arguments, not at their content: an empty text given as "" is counted
    // as such and does not fall through to standard input.
    if (!parser.positionalArguments().isEmpty()) {
        text = parser.positionalArguments().first();
    } else {
        QFile in;
        // The comma expression sets the file name first and yields the result of open().
        const bool opened = parser.isSet(file) ? (in.setFileName(parser.value(file)), in.open(QIODevice::ReadOnly))
                                               : in.open(stdin, QIODevice::ReadOnly);
        if (!opened)
            return run.failure(QStringLiteral("cannot read %1: %2").arg(parser.value(file), in.errorString()));
        // Reads to the end of the input, and a closing line feed is part of the counted text.
        // Bytes that are not valid UTF-8 are replaced in decoding, so they are counted as
        // replacement characters.
        text = QString::fromUtf8(in.readAll());
    }
    cli::RowWriter writer(run.format(), {QStringLiteral("encoding"), QStringLiteral("tokens")});
    writer.write({name, qint64(bpe->count(text))});
    writer.finish();
    // Leaves found at its default of true, so a count of zero is not reported as a search without
    // hits.
    return run.finish();
}

const cli::CommandRegistration kRegistration({"tokens", "count the tokens of a text as a chat model does", &run});

} // namespace
