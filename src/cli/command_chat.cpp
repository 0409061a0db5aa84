// lexoria-cli chat: puts one prompt (with a file's text as source data) to a chat-completions service and prints
// the reply with its token counts as TSV or JSON.
#include "cli_command.h"
#include "delegated_commands.h"
#include "command_run.h"

#include "chat/chat_conversation.h"
#include "chat/chat_engine.h"

#include <QFile>
#include <cstdio>

namespace {

// Sends one prompt to a chat-completions service and writes the reply with its token counts as a
// single row. The options are checked and turned into request parameters, the text of a source
// file is joined to the prompt, and the key is looked up before the engine is created. The engine
// hands back its results through callbacks that fill local variables, and the row is written from
// these after the call. Wrong options end as usage errors, while an unreadable source, an empty
// prompt or a missing key ends as a failure.
QString help()
{
    return QStringLiteral(
               "usage: lexoria-cli chat PROMPT [--model M] [--system TEXT] [--source FILE] [--max-tokens N]\n"
               "                        [--no-max-tokens] [--temperature T] [--whole] [--format tsv|json]\n"
               "\n"
               "Puts PROMPT to a chat model as the ChatAI tool does, with the system prompt first, and prints\n"
               "the reply with its model and token counts (a streamed reply is counted locally, a whole one as\n"
               "the service counts it). The key is read from the environment variable OPENAI_API_KEY, after the\n"
               "variables of a .env file in the working directory were added; the service's address from\n"
               "OPENAI_BASE_URL (default https://api.openai.com/v1).\n"
               "\n"
               "  --model M          the model (default gpt-4o-2024-05-13)\n"
               "  --system TEXT      the system prompt (default \"You are a helpful assistant.\")\n"
               "  --source FILE      attach the UTF-8 text of FILE (\"-\": standard input) as source data\n"
               "  --max-tokens N     the longest reply, 1 to 9999 (default 100)\n"
               "  --no-max-tokens    send no reply limit\n"
               "  --temperature T    sampling temperature, 0.0 to 2.0 (default 0.7)\n"
               "  --whole            ask for the reply whole instead of streamed\n"
               "  --format F         tsv (default) or json\n"
               "\n"
               "Columns: reply, model, prompt_tokens, completion_tokens.\n")
           + QLatin1String(cli::kTsvHelp) + QLatin1String(cli::kJsonHelp)
           + QStringLiteral(
               "Exit status: 0 answered, 1 no key, source unreadable or the service failed, 2 usage "
               "error.\n");
}

int run(const QStringList &args)
{
    cli::CommandRun run("chat", help());
    const QCommandLineOption model(QStringLiteral("model"), QString(), QStringLiteral("M"),
                                   QStringLiteral("gpt-4o-2024-05-13"));
    const QCommandLineOption system(QStringLiteral("system"), QString(), QStringLiteral("TEXT"),
                                    QStringLiteral("You are a helpful assistant."));
    const QCommandLineOption source(QStringLiteral("source"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption maxTokens(QStringLiteral("max-tokens"), QString(), QStringLiteral("N"),
                                       QStringLiteral("100"));
    const QCommandLineOption noMaxTokens(QStringLiteral("no-max-tokens"));
    const QCommandLineOption temperature(QStringLiteral("temperature"), QString(), QStringLiteral("T"),
                                         QStringLiteral("0.7"));
    const QCommandLineOption whole(QStringLiteral("whole"));
    run.addOptions({model, system, source, maxTokens, noMaxTokens, temperature, whole});
    run.addFormatOption();
    if (const auto exit = run.parse(args))
        return *exit;
    const QCommandLineParser &parser = run.parser();
    // The prompt must arrive as one argument, so a text with blanks has to be quoted in the shell.
    if (parser.positionalArguments().size() != 1)
        return run.usageError(QStringLiteral("expected one prompt"));

    ChatAIParams params;
    params.model = parser.value(model);
    // Streaming is the default; --whole turns it off.
    params.streamResponse = !parser.isSet(whole);
    bool ok = false;
    const int limit = parser.value(maxTokens).toInt(&ok);
    // The limit is checked even with --no-max-tokens; the default of 100 passes, but "--max-tokens
    // 0 --no-max-tokens" is still a usage error.
    if (!ok || limit < 1 || limit > 9999)
        return run.usageError(QStringLiteral("--max-tokens needs a whole number from 1 to 9999"));
    // An empty optional stands for no limit, so no number has to be set aside for that meaning.
    params.max_tokens = parser.isSet(noMaxTokens) ? std::nullopt : std::optional<int>(limit);
    params.temperature = parser.value(temperature).toDouble(&ok);
    if (!ok || params.temperature < 0.0 || params.temperature > 2.0)
        return run.usageError(QStringLiteral("--temperature needs a number from 0.0 to 2.0"));

    QString prompt = parser.positionalArguments().first();
    if (parser.isSet(source)) {
        QFile file;
        const QString path = parser.value(source);
        // Standard input is opened through its C handle. For a path, the comma operator sets the
        // file name first and then yields the result of open().
        const bool opened = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                       : (file.setFileName(path), file.open(QIODevice::ReadOnly));
        if (!opened)
            return run.failure(QStringLiteral("cannot read the source file %1: %2").arg(path, file.errorString()));
        // The whole source is read into memory; bytes that are not valid UTF-8 become replacement
        // characters and raise no error.
        prompt = prompt_with_source(prompt, QString::fromUtf8(file.readAll()));
    }
    // Tested after the source was joined, so it judges the text that would be sent.
    if (prompt.isEmpty())
        return run.failure(QStringLiteral("No prompt is given."));
    // Looked up only once the options and the prompt have passed, and before the engine exists, so
    // nothing is sent without a key.
    const QString key = chat_api_key(QString());
    if (key.isEmpty())
        return run.failure(
            QStringLiteral("No OpenAI API Key has been supplied. Set OPENAI_API_KEY in the "
                           "environment or in a .env file."));
    // The system prompt has to come before the user's message.
    params.messages = {{QStringLiteral("system"), parser.value(system), QString()},
                       {QStringLiteral("user"), prompt, QString()}};

    // The callbacks hold references to these variables, so they are declared before the engine and
    // outlive it.
    QString reply;
    int promptTokens = 0, completionTokens = 0;
    ChatSink sink;
    sink.onWarning = [&run](const QString &text) { run.context().warn(text); };
    // Appends, because a streamed reply comes in pieces: "Hel" and "lo" make "Hello".
    sink.onResponse = [&reply](const QString &text) { reply += text; };
    // Replaces the counts instead of adding to them, so the last report stands; without one both
    // stay 0.
    sink.onTokens = [&](int p, int c) {
        promptTokens = p;
        completionTokens = c;
    };
    ChatAIEngine engine(params, ChatService{key, chat_base_url(QString())}, sink);
    // Its results arrive through the sink only; the lines below rely on the callbacks having run
    // by the time it returns.
    engine.get_response();

    cli::RowWriter writer(run.format(), {QStringLiteral("reply"), QStringLiteral("model"),
                                         QStringLiteral("prompt_tokens"), QStringLiteral("completion_tokens")});
    // The values follow the order of the column names above, so a new column has to be added in
    // both places.
    writer.write({reply, params.model, qint64(promptTokens), qint64(completionTokens)});
    writer.finish();
    return run.finish();
}

// Runs before main(), so delegated_summary() must not depend on objects that another source file
// initialises at run time.
const cli::CommandRegistration kRegistration({"chat", cli::delegated_summary("chat"), &run});

} // namespace
