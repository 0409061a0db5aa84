// One message of a conversation with a chat model.
#pragma once

#include <QList>
#include <QString>

struct ChatMessage {
    QString role;    // "system", "user" or "assistant"
    QString content; // the text
    QString name;    // the author's name; empty: none

    bool operator==(const ChatMessage &) const = default;
};

using ChatMessages = QList<ChatMessage>;
