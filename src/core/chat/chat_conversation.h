// The conversation the ChatAI tool keeps: the context policies, the trimming to a model's context size, the merge
// of neighbouring messages and the prompt with its source data.
#pragma once

#include "chat/chat_message.h"

// The context size of `model` by the first rule that matches: "16k" in the name 8192, "32k" 32768,
// gpt-3.5-turbo-0613 and gpt-3.5-turbo-instruct 4096, other gpt-3.5-turbo 16385, gpt-4 and gpt-4-0613 8192, other
// gpt-4 128000, any other model 4096.
int model_context_size(const QString &model);

// The prompt sent for the prompt box's `text` with the results of a source tool attached.
QString prompt_with_source(const QString &text, const QString &source);

// Before a new prompt is added. Without the rolling window only the first message (the system message) stays.
// With it, while more than one message is left and the conversation (counted as gpt-3.5-turbo-0613 counts it)
// holds more tokens than `model`'s context size, the oldest message after the first is removed.
void apply_context_policy(ChatMessages &conversation, bool rolling, const QString &model);

// Joins neighbouring messages of the same role into one, their texts separated by one blank.
void merge_neighbouring_messages(ChatMessages &conversation);

// Adds a reply text to the conversation as an assistant message. The pieces of one streamed reply are kept as the
// one message they make, joined as they came: `continuesReply` is true for every piece after the first.
void append_reply(ChatMessages &conversation, const QString &text, bool continuesReply);
