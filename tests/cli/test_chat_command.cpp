// lexoria-cli chat against a real chat-completions server on 127.0.0.1: the reply and its counts, the source file,
// the service's failure as the command's failure, and the key kept out of what it prints.
#include "chat/chat_tokens.h"
#include "chat_test_server.h"
#include "cli_run.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the chat command against a local server that is given this key, and checks both what the
// command prints and what the server received. The fixture points the command at the server
// through two environment variables, so they must be set before runCli and removed afterwards. One
// test covers a whole and a streamed reply; the other switches the server's mode or the key to
// bring about failures.
const QString kKey = QStringLiteral("sk-cli-test-0123456789abcdef");

class ChatCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("OPENAI_API_KEY", kKey.toUtf8());
        qputenv("OPENAI_BASE_URL", server.baseUrl().toUtf8());
    }
    void TearDown() override
    {
        // The environment belongs to the whole test process, so a key left here would reach later
        // tests that expect none.
        qunsetenv("OPENAI_API_KEY");
        qunsetenv("OPENAI_BASE_URL");
    }
    // As a member it is constructed before SetUp, which needs its base URL. googletest makes a new
    // fixture for each test, so a changed mode does not carry over.
    ChatTestServer server{kKey};
};

} // namespace

TEST_F(ChatCommandTest, PrintsTheReplyWithItsCounts)
{
    const CliRun whole = runCli({"chat", "Say hello.", "--whole", "--model", "gpt-4"});
    EXPECT_EQ(whole.code, 0) << whole.err.toStdString();
    EXPECT_EQ(whole.out, "reply\tmodel\tprompt_tokens\tcompletion_tokens\nHello there!\tgpt-4\t17\t3\n");
    EXPECT_EQ(server.requests().last().authorization, "Bearer " + kKey.toUtf8());

    // Streamed: the pieces joined, the counts made locally; the source file's text after the prompt.
    QTemporaryDir dir;
    QFile source(dir.filePath("lines.tsv"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("the\twhale\n");
    // Closing flushes the text to disk before the command reads the file.
    source.close();
    const CliRun streamed = runCli({"chat", "Explain", "--source", source.fileName(), "--format", "json"});
    EXPECT_EQ(streamed.code, 0) << streamed.err.toStdString();
    const QJsonObject row = QJsonDocument::fromJson(streamed.out.toUtf8()).object().value("rows")[0].toObject();
    EXPECT_EQ(row.value("reply").toString(), "Hello there!");
    const QString prompt = "Explain:\n>>>SOURCE DATA>>>\nthe\twhale\n";
    const ChatMessages sent = {{"system", "You are a helpful assistant.", {}}, {"user", prompt, {}}};
    // No --model is given, so the expected count is taken with this model name. It covers the
    // system message as well as the prompt.
    EXPECT_EQ(row.value("prompt_tokens").toInt(), get_num_tokens_from_messages(sent, "gpt-4o-2024-05-13"));
    // Index 0 is the system message; the user's prompt, with the source text joined to it, is at
    // index 1.
    EXPECT_EQ(server.requests().last().body.value("messages").toArray()[1].toObject().value("content").toString(),
              prompt);
}

TEST_F(ChatCommandTest, TheServicesFailureFailsTheCommandWithoutTheKey)
{
    server.mode = ChatTestServer::Mode::NotFound;
    const CliRun notFound = runCli({"chat", "hi", "--whole"});
    EXPECT_EQ(notFound.code, 1);
    EXPECT_TRUE(
        notFound.err.startsWith("lexoria-cli chat: Error trying to get the chat completion!\nError Type: "
                                "invalid_request_error\nError Message: The model `nope` does not exist\n"
                                "lexoria-cli chat: The prompt could not be processed\n"))
        << notFound.err.toStdString();

    // Back to normal answers, so that the key is the sole cause of the next failure.
    server.mode = ChatTestServer::Mode::Answer;
    qputenv("OPENAI_API_KEY", "sk-not-the-right-one-42");
    const CliRun wrongKey = runCli({"chat", "hi"});
    EXPECT_EQ(wrongKey.code, 1);
    EXPECT_TRUE(wrongKey.err.contains("Error code: 401 - Incorrect API key provided: ***"))
        << wrongKey.err.toStdString();
    EXPECT_FALSE(wrongKey.err.contains("sk-not-the-right-one-42"));
    EXPECT_FALSE(wrongKey.out.contains("sk-not-the-right-one-42"));
}
