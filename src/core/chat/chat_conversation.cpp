// The ChatAI tool's conversation rules.
#include "chat/chat_conversation.h"

#include "chat/chat_tokens.h"

int model_context_size(const QString &model)
{
    // The order of the rules matters, as names overlap: "gpt-3.5-turbo-16k" must stop here and
    // give 8192, before the gpt-3.5-turbo rule gives 16385.
    if (model.contains(QLatin1String("16k")))
        return 8192;
    if (model.contains(QLatin1String("32k")))
        return 32768;
    if (model == QLatin1String("gpt-3.5-turbo-0613") || model == QLatin1String("gpt-3.5-turbo-instruct"))
        return 4096;
    if (model.contains(QLatin1String("gpt-3.5-turbo")))
        return 16385;
    if (model == QLatin1String("gpt-4") || model == QLatin1String("gpt-4-0613"))
        return 8192;
    if (model.contains(QLatin1String("gpt-4")))
        return 128000;
    return 4096;
}

QString prompt_with_source(const QString &text, const QString &source)
{
    return text + QStringLiteral(":\n>>>SOURCE DATA>>>\n") + source;
}

void apply_context_policy(ChatMessages &conversation, bool rolling, const QString &model)
{
    if (!rolling) {
        // The guard keeps an empty conversation empty, since resize(1) would add a blank message
        // to it.
        if (conversation.size() > 1)
            conversation.resize(1);
        return;
    }
    const int limit = model_context_size(model);
    // Index 1 spares the first message. Each pass removes one message and counts again, so the
    // loop ends at the latest with one message, even if that alone exceeds the limit.
    while (conversation.size() > 1 && get_num_tokens_from_messages(conversation) > limit)
        conversation.removeAt(1);
}

void merge_neighbouring_messages(ChatMessages &conversation)
{
    ChatMessages merged;
    merged.reserve(conversation.size());
    for (const ChatMessage &message : std::as_const(conversation)) {
        // Comparing with the last merged message lets a run of any length collapse: user "a", user
        // "b", assistant "c" become user "a b", assistant "c".
        if (!merged.isEmpty() && merged.last().role == message.role)
            merged.last().content += QLatin1Char(' ') + message.content;
        else
            merged.append(message);
    }
    conversation = std::move(merged);
}

void append_reply(ChatMessages &conversation, const QString &text, bool continuesReply)
{
    // A continuing piece with no assistant message at the end starts a new one, so its text is not
    // lost.
    if (continuesReply && !conversation.isEmpty() && conversation.last().role == QLatin1String("assistant"))
        conversation.last().content += text;
    else
        conversation.append({QStringLiteral("assistant"), text, QString()});
}
