// The chat engine against a real HTTP server on 127.0.0.1 that speaks the chat-completions protocol.
#include "chat/chat_engine.h"
#include "chat/chat_tokens.h"
#include "chat_test_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Drives the chat engine against a local test server and checks both the HTTP requests it sends
// and the callbacks it makes. run() records the callbacks in a Report and returns once
// get_response is done, so the tests compare finished event lists. The fixture supplies a server
// and a matching service, and tests set the server's mode to provoke failures or delays. The last
// tests need no server: they cover demo replies, an unusable address and the reading of an
// environment file.
const QString kKey = QStringLiteral("sk-test-0123456789abcdef");

// What one request reported, in order.
struct Report {
    QStringList events; // "progress -1", "response <text>", "warning <text>", "tokens p c", "time <label>"
    QStringList responses, warnings;
    // The -1 marks that no counts were reported, which differs from a reported 0.
    int prompt = -1, completion = -1;
};

// `during` gets the engine before the request starts, so it can only schedule work, such as a
// timer, that runs while get_response is processing events. The sink writes into the local report
// by reference, so the engine must not outlive this call.
Report run(const ChatService &service, ChatAIParams params, bool demo = false,
           const std::function<void(ChatAIEngine &)> &during = {})
{
    Report report;
    ChatSink sink;
    sink.onProgress = [&](int v) { report.events << QStringLiteral("progress %1").arg(v); };
    sink.onResponse = [&](const QString &t) {
        report.events << "response " + t;
        report.responses << t;
    };
    sink.onWarning = [&](const QString &t) {
        // The event marks only the place in the order; the text goes to `warnings`.
        report.events << "warning";
        report.warnings << t;
    };
    sink.onTokens = [&](int p, int c) {
        report.events << QStringLiteral("tokens %1 %2").arg(p).arg(c);
        report.prompt = p;
        report.completion = c;
    };
    // The duration is dropped because it changes from run to run and would break exact
    // comparisons.
    sink.onTime = [&](const QString &label, double) { report.events << "time " + label; };
    ChatAIEngine engine(params, service, sink);
    if (during)
        during(engine);
    engine.get_response(demo);
    return report;
}

// The request test compares the sent body with these values, so a change here needs the same
// change there.
ChatAIParams params(bool stream)
{
    ChatAIParams p;
    p.model = QStringLiteral("gpt-4o-2024-05-13");
    p.messages = {{"system", "You are a helpful assistant.", {}}, {"user", "Say hello.", {}}};
    p.max_tokens = 50;
    p.temperature = 0.3;
    p.streamResponse = stream;
    return p;
}

class ChatEngineTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the mode and the recorded requests never
    // carry over from one test to the next.
    ChatTestServer server{kKey};
    ChatService service() const { return {kKey, server.baseUrl(), 5000}; }
};

} // namespace

TEST_F(ChatEngineTest, WholeReplySendsTheRequestFieldsAndTakesTheServicesCounts)
{
    const Report report = run(service(), params(false));
    // The list is compared whole, so the order counts too. The 17 and 3 come from the server's
    // usage data, not from a local count.
    EXPECT_EQ(report.events, QStringList({"progress -1", "response Hello there!", "tokens 17 3", "progress 100",
                                          "time Time taken (creating chatai result)"}));
    ASSERT_EQ(server.requests().size(), 1);
    const auto request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/v1/chat/completions");
    EXPECT_EQ(request.authorization, "Bearer " + kKey.toUtf8());
    EXPECT_EQ(request.body.value("model").toString(), "gpt-4o-2024-05-13");
    EXPECT_EQ(request.body.value("max_tokens").toInt(), 50);
    EXPECT_DOUBLE_EQ(request.body.value("temperature").toDouble(), 0.3);
    EXPECT_FALSE(request.body.contains("stream"));
    const QJsonArray messages = request.body.value("messages").toArray();
    ASSERT_EQ(messages.size(), 2);
    // Comparing the whole object also shows that a message with an empty name is sent without any
    // further key.
    EXPECT_EQ(messages[0].toObject(), (QJsonObject{{"role", "system"}, {"content", "You are a helpful assistant."}}));
    EXPECT_EQ(messages[1].toObject(), (QJsonObject{{"role", "user"}, {"content", "Say hello."}}));

    // No limit: no max_tokens field at all.
    ChatAIParams unlimited = params(false);
    unlimited.max_tokens.reset();
    run(service(), unlimited);
    EXPECT_FALSE(server.requests().last().body.contains("max_tokens"));
}

TEST_F(ChatEngineTest, StreamedPiecesArriveInOrderAndAreCountedLocally)
{
    const ChatAIParams p = params(true);
    const Report report = run(service(), p);
    // The opening piece carries no text and is still passed on, so a listener must accept an empty
    // response.
    EXPECT_EQ(report.responses, QStringList({"", "Hel", "lo", " there!"}));
    EXPECT_TRUE(report.warnings.isEmpty()) << report.warnings.join('\n').toStdString();
    EXPECT_EQ(report.prompt, get_num_tokens_from_messages(p.messages, p.model));
    int completion = 0;
    // The expected count adds up the tokens of each piece, as "Hel" and "lo" may cost more apart
    // than joined in one word.
    for (const QString &piece : report.responses)
        completion += get_num_tokens_from_string(piece, p.model);
    EXPECT_EQ(report.completion, completion);
    EXPECT_EQ(report.events.last(), "time Time taken (creating ChatAI result)");
    EXPECT_TRUE(server.requests().last().body.value("stream").toBool());
}

// Every failure warns with the service's words, never with the key, and ends with the closing reports.
TEST_F(ChatEngineTest, FailuresWarnAndStillFinish)
{
    using M = ChatTestServer::Mode;
    const QString error = ChatTexts::kCompletionError;
    // Where a whole reply fails, kNotProcessed follows as the last warning; streamed failures give
    // the service error alone. With no usage data, kNotProcessed is the only warning and no
    // response is passed on.
    const struct {
        const char *name;
        M mode;
        bool stream;
        // The key the client sends. The server expects kKey, so only the row with another value is
        // turned down for its key.
        QString key;
        QStringList warnings; // each a prefix
        QStringList responses;
    } cases[] = {
        {"unknown model",
         M::NotFound,
         false,
         kKey,
         {error + "\nError Type: invalid_request_error\nError Message: The model `nope` does not exist",
          ChatTexts::kNotProcessed},
         {}},
        {"bad request streamed",
         M::BadRequest,
         true,
         kKey,
         {error + "\nError Type: invalid_request_error\nError Message: max_tokens is too large"},
         {}},
        {"server error",
         M::ServerError,
         false,
         kKey,
         {error + "\nError: Error code: 500 - The server had an error", ChatTexts::kNotProcessed},
         {}},
        {"wrong key",
         M::Answer,
         false,
         "sk-wrong-key-987654321",
         {error + "\nError: Error code: 401 - Incorrect API key provided: ***", ChatTexts::kNotProcessed},
         {}},
        {"no usage", M::NoUsage, false, kKey, {ChatTexts::kNotProcessed}, {}},
        {"closed mid-stream", M::CloseMidStream, true, kKey, {error + "\nError: "}, {"", "Hel"}},
        {"no answer in time",
         M::Slow,
         false,
         kKey,
         {error + "\nError: The service did not answer within 1 seconds.", ChatTexts::kNotProcessed},
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one server, so the mode has to be set anew on each pass.
        server.mode = c.mode;
        ChatService s = service();
        s.api_key = c.key;
        // The shorter limit keeps the case quick and gives the "within 1 seconds" of the expected
        // warning.
        if (c.mode == M::Slow)
            s.idle_timeout_ms = 1000;
        const Report report = run(s, params(c.stream));
        // This must stop the test on a mismatch, because the loop below indexes both lists by the
        // same number.
        ASSERT_EQ(report.warnings.size(), c.warnings.size()) << report.warnings.join("\n|").toStdString();
        // Only the start is compared, since the rest can be wording from the network layer, as
        // after "Error: " in the mid-stream case.
        for (qsizetype i = 0; i < c.warnings.size(); ++i)
            EXPECT_TRUE(report.warnings[i].startsWith(c.warnings[i])) << report.warnings[i].toStdString();
        for (const QString &w : report.warnings)
            EXPECT_FALSE(w.contains(c.key)) << w.toStdString();
        EXPECT_EQ(report.responses, c.responses);
        // At least three events are needed before the last three are read by index below.
        ASSERT_GE(report.events.size(), 3);
        EXPECT_TRUE(report.events.last().startsWith("time ")) << report.events.join('|').toStdString();
        EXPECT_EQ(report.events[report.events.size() - 2], "progress 100");
        // Whole replies take their counts from the service, so a failed one reports 0 and 0.
        // Streams are counted locally and are left out here.
        if (!c.stream) {
            EXPECT_EQ(report.events[report.events.size() - 3], "tokens 0 0");
        }
    }
}

TEST_F(ChatEngineTest, StopEndsAStreamAtOnceWithTheClosingReports)
{
    server.mode = ChatTestServer::Mode::Slow;
    QElapsedTimer timer;
    timer.start();
    // The timer fires inside get_response, while the engine captured by reference still exists.
    const Report report = run(service(), params(true), false,
                              [](ChatAIEngine &engine) { QTimer::singleShot(300, [&engine] { engine.cancel(); }); });
    // The stop comes after 300 ms and the service's own limit is 5000 ms, so ending below 3000 ms
    // shows that the cancel ended the stream, not the timeout.
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_EQ(report.responses, QStringList({""})); // the first piece came before the stop
    EXPECT_TRUE(report.warnings.isEmpty());
    EXPECT_EQ(report.events.last(), "time Time taken (creating ChatAI result)");
}

TEST_F(ChatEngineTest, ModelsAreTheGptOnesInTheServicesOrder)
{
    ChatSink sink;
    QStringList warnings;
    sink.onWarning = [&](const QString &t) { warnings << t; };
    ChatAIEngine engine(params(false), service(), sink);
    // The order is the server's, not a sorted one: "gpt-4o" stands before "gpt-3.5-turbo".
    EXPECT_EQ(engine.get_models(), QStringList({"gpt-4o", "gpt-3.5-turbo", "gpt-4-0613"}));
    EXPECT_EQ(server.requests().last().path, "/v1/models");
    EXPECT_TRUE(warnings.isEmpty());
    // A failed listing gives an empty list and exactly one warning; the successful call before it
    // added none.
    server.modelsFail = true;
    EXPECT_EQ(engine.get_models(), QStringList());
    EXPECT_EQ(warnings, QStringList({ChatTexts::kModelsFailed}));
}

TEST(ChatEngine, DemoRepliesAndABadAddress)
{
    const Report whole = run({}, params(false), true);
    EXPECT_EQ(whole.responses, QStringList({"Hello there, how may I assist you today?"}));
    // This is not a count of the conversation: two messages at 3 tokens each plus 3 for the reply
    // make 9 before any text is counted.
    EXPECT_EQ(whole.prompt, 9);
    EXPECT_EQ(whole.completion, 12);
    const Report streamed = run({}, params(true), true);
    EXPECT_EQ(streamed.responses, QStringList({"", "Hello", "! I am a robot!"}));

    // An address the client cannot use warns at once; every request then fails with the general text.
    const Report bad = run({kKey, QStringLiteral("ftp://example.org"), 1000}, params(false));
    // The first warning comes from the address itself, the second repeats it as the reason the
    // request failed, and the third is the closing text of a whole reply.
    ASSERT_EQ(bad.warnings.size(), 3);
    EXPECT_TRUE(bad.warnings[0].startsWith("The service address \"ftp://example.org\""));
    EXPECT_EQ(bad.warnings[1], ChatTexts::kCompletionError + "\nError: " + bad.warnings[0]);
    EXPECT_EQ(bad.warnings[2], ChatTexts::kNotProcessed);
}

TEST(ChatEngine, EnvironmentFileAddsWhatTheEnvironmentLacks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(".env");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The lines cover an export prefix with double quotes, blanks around "=" with single quotes, a
    // trailing comment, and a line without an assignment, which is skipped.
    file.write(
        "# the key\nexport LEXORIA_TEST_KEY_A=\"sk-a b\"\nLEXORIA_TEST_KEY_B = 'sk-b' \n"
        "LEXORIA_TEST_KEY_C=plain # comment\nnot a line\nLEXORIA_TEST_KEY_D=from-file\n");
    file.close();
    // Set before loading, so the file's value for the same name must lose against it.
    qputenv("LEXORIA_TEST_KEY_D", "from-environment");
    EXPECT_TRUE(load_env_file(path));
    EXPECT_EQ(qEnvironmentVariable("LEXORIA_TEST_KEY_A"), "sk-a b");
    EXPECT_EQ(qEnvironmentVariable("LEXORIA_TEST_KEY_B"), "sk-b");
    EXPECT_EQ(qEnvironmentVariable("LEXORIA_TEST_KEY_C"), "plain");
    EXPECT_EQ(qEnvironmentVariable("LEXORIA_TEST_KEY_D"), "from-environment");
    EXPECT_FALSE(load_env_file(dir.filePath("missing")));
    // A value given in the settings is returned unchanged, for the key as for the address.
    EXPECT_EQ(chat_api_key("sk-setting"), "sk-setting");
    EXPECT_EQ(chat_base_url("http://127.0.0.1:1/v1"), "http://127.0.0.1:1/v1");
}
