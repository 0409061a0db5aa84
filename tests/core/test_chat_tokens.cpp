// Token counts of the chat models' encodings against the reference encoder, and the conversation rules.
#include "chat/byte_pair_encoding.h"
#include "chat/chat_conversation.h"
#include "chat/chat_tokens.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

QString repeat(const QString &text, int times) { return text.repeated(times); }

} // namespace

// tests/fixtures/chat/token_counts.json holds each sample's token ids from the reference encoder (the script beside
// it says how it was made): both encodings, scripts with and without spaces, contractions, digits, runs of blanks
// and line breaks, emoji, and long pieces that merge many times.
TEST(ChatTokens, EveryEncodingGivesTheReferenceTokens)
{
    QFile file(QStringLiteral(LEXORIA_TEST_FIXTURES "/chat/token_counts.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray samples = QJsonDocument::fromJson(file.readAll()).object().value("samples").toArray();
    ASSERT_GE(samples.size(), 40);
    for (const QJsonValue &value : samples) {
        const QJsonObject sample = value.toObject();
        const QString text = sample.value("text").toString();
        const BytePairEncoding *encoding = BytePairEncoding::named(sample.value("encoding").toString());
        ASSERT_TRUE(encoding);
        SCOPED_TRACE((encoding->name() + ": " + text.left(60)).toStdString());
        std::vector<int> expected;
        for (const QJsonValue &id : sample.value("ids").toArray())
            expected.push_back(id.toInt());
        EXPECT_EQ(encoding->encode(text), expected);
        EXPECT_EQ(encoding->count(text), sample.value("count").toInteger());
    }
    EXPECT_FALSE(BytePairEncoding::named(QStringLiteral("p50k_base")));
}

TEST(ChatTokens, ModelsUseTheirFamilysEncoding)
{
    const struct {
        const char *model, *encoding;
    } cases[] = {
        {"gpt-4o-2024-05-13", "o200k_base"}, {"gpt-4o", "o200k_base"},          {"gpt-4o-mini", "o200k_base"},
        {"gpt-4.1-nano", "o200k_base"},      {"o1-mini", "o200k_base"},         {"gpt-4", "cl100k_base"},
        {"gpt-4-0613", "cl100k_base"},       {"gpt-4-turbo", "cl100k_base"},    {"gpt-3.5-turbo-16k", "cl100k_base"},
        {"gpt-4ox", "cl100k_base"},          {"my-local-model", "cl100k_base"}, {"", "cl100k_base"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(encoding_name_for_model(QString::fromLatin1(c.model)), QLatin1String(c.encoding)) << c.model;
}

TEST(ChatTokens, ConversationCountsAddTheMessageAndNameOverheads)
{
    const BytePairEncoding &cl100k = *BytePairEncoding::named(QStringLiteral("cl100k_base"));
    const BytePairEncoding &o200k = *BytePairEncoding::named(QStringLiteral("o200k_base"));
    const QString system = QStringLiteral("You are a helpful assistant.");
    const QString user = QStringLiteral("Which words of the KWIC lines below are archaic?");
    const ChatMessages two = {{"system", system, {}}, {"user", user, {}}};
    auto lengths = [&](const BytePairEncoding &e) {
        return int(e.count("system") + e.count(system) + e.count("user") + e.count(user));
    };
    // 3 per message, 3 for the reply's priming.
    EXPECT_EQ(get_num_tokens_from_messages(two, "gpt-4-0613"), 3 + 3 + 3 + lengths(cl100k));
    EXPECT_EQ(get_num_tokens_from_messages(two), 3 + 3 + 3 + lengths(cl100k));
    // gpt-4o follows the rules of gpt-4-0613 in its own encoding.
    EXPECT_EQ(get_num_tokens_from_messages(two, "gpt-4o"), 3 + 3 + 3 + lengths(o200k));
    // A name costs its tokens plus 1, or minus 1 for gpt-3.5-turbo-0301, which spends 4 per message.
    const ChatMessages named = {{"user", user, "Ann"}};
    const int nameTokens = int(cl100k.count("Ann"));
    EXPECT_EQ(get_num_tokens_from_messages(named, "gpt-4"),
              3 + 3 + int(cl100k.count("user") + cl100k.count(user)) + nameTokens + 1);
    EXPECT_EQ(get_num_tokens_from_messages(named, "gpt-3.5-turbo-0301"),
              4 + 3 + int(cl100k.count("user") + cl100k.count(user)) + nameTokens - 1);
    EXPECT_EQ(get_num_tokens_from_messages({}, "gpt-4"), 3);
    EXPECT_EQ(get_num_tokens_from_string(user, "gpt-4o"), int(o200k.count(user)));
}

TEST(ChatConversation, ContextSizesByTheFirstMatchingRule)
{
    const struct {
        const char *model;
        int size;
    } cases[] = {{"gpt-3.5-turbo-16k-0613", 8192},
                 {"gpt-4-32k", 32768},
                 {"gpt-3.5-turbo-0613", 4096},
                 {"gpt-3.5-turbo-instruct", 4096},
                 {"gpt-3.5-turbo-1106", 16385},
                 {"gpt-4", 8192},
                 {"gpt-4-0613", 8192},
                 {"gpt-4o-2024-05-13", 128000},
                 {"llama", 4096}};
    for (const auto &c : cases)
        EXPECT_EQ(model_context_size(QString::fromLatin1(c.model)), c.size) << c.model;
}

TEST(ChatConversation, PoliciesTrimMergeAndReplies)
{
    const ChatMessage system{"system", "You are a helpful assistant.", {}};
    ChatMessages conversation = {system, {"user", "one", {}}, {"assistant", "two", {}}};

    // Remove previous context: only the system message stays.
    ChatMessages removed = conversation;
    apply_context_policy(removed, false, "gpt-4o");
    EXPECT_EQ(removed, ChatMessages({system}));

    // The rolling window drops the oldest messages after the system message until the count fits: gpt-4 holds
    // 8192 tokens and every long message here about 3,000.
    const QString long3000 = repeat(QStringLiteral("word "), 3000);
    ChatMessages rolling = {system,
                            {"user", "first " + long3000, {}},
                            {"assistant", "second " + long3000, {}},
                            {"user", "third " + long3000, {}},
                            {"assistant", "short", {}}};
    apply_context_policy(rolling, true, "gpt-4");
    ASSERT_EQ(rolling.size(), 4);
    EXPECT_EQ(rolling[0], system);
    EXPECT_TRUE(rolling[1].content.startsWith("second"));
    EXPECT_LE(get_num_tokens_from_messages(rolling), 8192);
    // A conversation that fits stays whole, and the system message is never dropped.
    ChatMessages fits = conversation;
    apply_context_policy(fits, true, "gpt-4");
    EXPECT_EQ(fits, conversation);
    ChatMessages huge = {{"system", repeat("word ", 10000), {}}, {"user", "q", {}}};
    apply_context_policy(huge, true, "gpt-4");
    EXPECT_EQ(huge.size(), 1);

    // A streamed reply is one assistant message, its pieces joined as they came; neighbouring messages of one
    // role (a question that got no answer, then another) are joined with one blank.
    ChatMessages replies = {system, {"user", "Hi", {}}};
    append_reply(replies, QString(), false);
    append_reply(replies, "Hello", true);
    append_reply(replies, "! I am a robot!", true);
    EXPECT_EQ(replies.last(), (ChatMessage{"assistant", "Hello! I am a robot!", {}}));
    replies.append({"user", "First?", {}});
    replies.append({"user", "Second?", {}});
    append_reply(replies, "Whole reply.", false);
    merge_neighbouring_messages(replies);
    EXPECT_EQ(replies, ChatMessages({system,
                                     {"user", "Hi", {}},
                                     {"assistant", "Hello! I am a robot!", {}},
                                     {"user", "First? Second?", {}},
                                     {"assistant", "Whole reply.", {}}}));

    EXPECT_EQ(prompt_with_source("Summarise", "line 1\nline 2"), "Summarise:\n>>>SOURCE DATA>>>\nline 1\nline 2");
}
