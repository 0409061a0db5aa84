// Counts tokens of texts and conversations in the encodings of the chat models.
#include "chat/chat_tokens.h"

#include "chat/byte_pair_encoding.h"

#include <QStringList>

namespace {

const BytePairEncoding &encodingFor(const QString &model)
{
    const BytePairEncoding *encoding = BytePairEncoding::named(encoding_name_for_model(model));
    return encoding ? *encoding : *BytePairEncoding::named(QStringLiteral("cl100k_base"));
}

} // namespace

QString encoding_name_for_model(const QString &model)
{
    // Model families by the start of their names; a name equal to the start without its "-" belongs to it too.
    static const QStringList o200k = {"gpt-4o", "chatgpt-4o", "gpt-4.1", "gpt-4.5", "gpt-5", "o1", "o3", "o4-mini"};
    for (const QString &family : o200k)
        if (model == family || model.startsWith(family + QLatin1Char('-')))
            return QStringLiteral("o200k_base");
    return QStringLiteral("cl100k_base");
}

int get_num_tokens_from_string(const QString &text, const QString &model)
{
    return int(encodingFor(model).count(text));
}

int get_num_tokens_from_messages(const ChatMessages &messages, const QString &model)
{
    // gpt-3.5-turbo-0301 spends 4 tokens per message and saves one per name; every other model is counted as
    // gpt-3.5-turbo-0613 or gpt-4-0613, both 3 per message and 1 per name.
    const bool legacy = model == QLatin1String("gpt-3.5-turbo-0301");
    const int perMessage = legacy ? 4 : 3;
    const int perName = legacy ? -1 : 1;
    const BytePairEncoding &encoding = encodingFor(model);
    int total = 0;
    for (const ChatMessage &message : messages) {
        total += perMessage;
        total += int(encoding.count(message.role)) + int(encoding.count(message.content));
        if (!message.name.isEmpty())
            total += int(encoding.count(message.name)) + perName;
    }
    return total + 3; // the reply is primed with <|start|>assistant<|message|>
}
