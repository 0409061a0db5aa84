// Token counts of texts and conversations the way the chat service counts them.
#pragma once

#include "chat/chat_message.h"

#include <QString>

// The name of the encoding the service uses for `model`: "o200k_base" for the gpt-4o, gpt-4.1, gpt-4.5 and gpt-5
// families and the o-series, "cl100k_base" for gpt-4 and gpt-3.5-turbo, and "cl100k_base" for a model it does not
// know.
QString encoding_name_for_model(const QString &model);

// The number of tokens of `text` in the encoding of `model`.
int get_num_tokens_from_string(const QString &text, const QString &model);

// The tokens a conversation costs as a prompt: for each message the tokens per message of the model plus the
// encoded lengths of its role, content and (when present) name, with the tokens per name for a name; then 3 for
// the priming of the reply. The rules: 3 per message and 1 per name for gpt-4-0314, gpt-4-0613, gpt-4-32k-0314,
// gpt-4-32k-0613, gpt-3.5-turbo-0613 and gpt-3.5-turbo-16k-0613; 4 and -1 for gpt-3.5-turbo-0301; any other
// gpt-3.5-turbo as gpt-3.5-turbo-0613, every other model as gpt-4-0613. The text is encoded in the encoding of
// `model` itself.
int get_num_tokens_from_messages(const ChatMessages &messages,
                                 const QString &model = QStringLiteral("gpt-3.5-turbo-0613"));
