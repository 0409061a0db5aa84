// The ChatAI tab offscreen against a real chat-completions server on 127.0.0.1: a question about a KWIC result
// with its source data, the streamed reply and token counts, the context policies, the guards, saved prompts, the
// API notice, the model list update, and the key kept out of every file the program writes.
#include "../support/chat_test_server.h"
#include "../support/kwic_fixture.h"
#include "chat/chat_tokens.h"
#include "gui_test_support.h"
#include "settings/settings_store.h"
#include "settings/settings_stream.h"
#include "shell/main_window.h"
#include "tools/chatai/chatai.h"
#include "tools/chatai/chatai_settings_viewer.h"
#include "tools/chatai/chatai_viewer.h"
#include "tools/kwic/kwic.h"
#include "tools/search_controller.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

namespace {

// The server is constructed with this value, init() stores it as the tool's key, and the last test
// searches written files for its bytes. It must stay a text that no file would hold by chance.
const QString kKey = QStringLiteral("sk-live-gui-0123456789abcdef");

} // namespace

// All tests share one server and one corpus. Settings and the server's switches go back to a known
// state before each test, but the server's list of requests does not, so a test finds its own
// request through the list's size beforehand or through last().
class TestChatAITool : public QObject {
    Q_OBJECT

    QTemporaryDir m_resources;
    QString m_corpus;
    std::unique_ptr<ChatTestServer> m_server;

    // Submits the prompt and waits until the tool is idle again; the boxes that opened, as "Title: text".
    static QStringList submit(ChatAI &tool, const QString &prompt)
    {
        // submit_message() takes its prompt from the text box, so an empty prompt here is how a
        // caller reaches the tool's first guard.
        tool.textEdit->setPlainText(prompt);
        // The wait for the reply has to run inside this call: a failed request opens its boxes
        // only while the event loop turns, long after submit_message() has returned, and a modal
        // box with nobody to accept it would block the test.
        QStringList boxes = gui_test::acceptModalBoxes([&] {
            tool.submit_message();
            const bool idle =
                QTest::qWaitFor([&] { return !tool.isRequesting() && tool.pushButtonSubmit->isEnabled(); }, 20000);
            // A time-out is only logged, since QVERIFY would leave just the lambda and not the
            // test. The caller's comparisons of boxes, requests or buttons then decide.
            if (!idle)
                qWarning("the request did not end");
            // Events still queued when the tool turns idle get another 50 ms, so that a box opened
            // at the very end is accepted as well.
            QTest::qWait(50);
        });
        // The boxes accepted during the call come first, then those takeMessageBoxes() hands over.
        // An empty list therefore means that neither way saw a box.
        return boxes + gui_test::takeMessageBoxes();
    }

private Q_SLOTS:
    void initTestCase()
    {
        gui_test::useResourceFolder(m_resources);
        // The corpus lies in the same folder that the last test walks in its search for the key.
        // Its one text has "whale" twice, which gives the KWIC search something to find.
        m_corpus = kwic_fixture::buildCorpus(m_resources.path(), "whales",
                                             {{"moby.txt", "the whale and the sea the whale swam"}});
        QVERIFY(!m_corpus.isEmpty());
        m_server = std::make_unique<ChatTestServer>(kKey);
    }

    void init()
    {
        // The reset must come first: run after the next two lines, it would wipe the key and the
        // address of the local server again.
        settings_store().resetToDefaults();
        settings_store().chatai.preferences.lineEditOpenAIKey = kKey;
        settings_store().chatai.service.lineEditServiceAddress = m_server->baseUrl();
        // The tests leave the server as they set it, in NotFound or Slow mode or with modelsFail
        // on, and rely on these two lines to bring back normal answers for the next one.
        m_server->mode = ChatTestServer::Mode::Answer;
        m_server->modelsFail = false;
    }

    // A question about the KWIC lines: the source block, the streamed reply in the transcript, the counts, the
    // conversation as one reply message, then a second question sent with the system prompt only.
    void askAboutAKwicResultWithAStreamedReply()
    {
        std::unique_ptr<MainWindow> window(gui_test::startMainWindow());
        QVERIFY(window);
        (void)gui_test::takeMessageBoxes();
        window->update_tar_corpus(m_corpus);
        auto *kwic = qobject_cast<Kwic *>(window->tool(QStringLiteral("KWIC")));
        auto *tool = qobject_cast<ChatAI *>(window->tool(QStringLiteral("ChatAI")));
        QVERIFY(kwic && tool);
        kwic->controller()->comboBoxSearchTerm->setEditText(QStringLiteral("whale"));
        kwic->findHits();
        // The search runs on after findHits() returns. Its text may be read only when Start is
        // enabled again, because that text is the expected source block below.
        QTRY_VERIFY(kwic->controller()->pushButtonStart->isEnabled());
        const QString lines = kwic->save_contents().text;
        QVERIFY(lines.contains(QStringLiteral("whale")));

        window->tabWidgetTools()->setCurrentWidget(tool);
        tool->checkBoxUseSource->click();
        QVERIFY(tool->comboBoxSource->isEnabled());
        tool->comboBoxSource->setCurrentText(QStringLiteral("KWIC"));
        // Earlier tests may have left requests in the list, so the old size is the index of the
        // next one. With value() a request that never came reads as an empty one, and the
        // comparisons fail without an index out of range.
        const int before = m_server->requests().size();
        QCOMPARE(submit(*tool, QStringLiteral("Which lines name the whale?")), QStringList());

        const auto request = m_server->requests().value(before);
        const QJsonArray sent = request.body.value("messages").toArray();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].toObject().value("content").toString(), QStringLiteral("You are a helpful assistant."));
        // The tool adds a colon and a line break to the question even after its question mark,
        // then the marker line, then the KWIC text exactly as save_contents() gives it.
        QCOMPARE(sent[1].toObject().value("content").toString(),
                 QStringLiteral("Which lines name the whale?:\n>>>SOURCE DATA>>>\n") + lines);
        QCOMPARE(request.body.value("model").toString(), tool->comboBoxModel->currentText());
        QVERIFY(request.body.value("stream").toBool());
        QCOMPARE(request.body.value("max_tokens").toInt(), 100);

        // The transcript shows the typed question (without the source data) and the reply's pieces as one text.
        const QString transcript = tool->viewer()->transcriptText();
        QVERIFY(transcript.contains(QStringLiteral("You")));
        QVERIFY(transcript.contains(QStringLiteral("Which lines name the whale?\n\n")));
        QVERIFY(!transcript.contains(QStringLiteral(">>>SOURCE DATA>>>")));
        // The server sends the reply in pieces. This ending holds only if they were joined with
        // nothing between them and the blank line was added once, after the last.
        QVERIFY(transcript.endsWith(QStringLiteral("Hello there!\n\n")));
        QCOMPARE(tool->conversation().last(), (ChatMessage{"assistant", "Hello there!", {}}));
        QVERIFY(tool->textEdit->toPlainText().isEmpty());

        // The counts: the prompt counted locally for the model, the completion piece by piece.
        ChatMessages counted = {{"system", "You are a helpful assistant.", {}},
                                {"user", sent[1].toObject().value("content").toString(), {}}};
        const QString model = tool->comboBoxModel->currentText();
        // The expected figure comes from the program's own counter, run on the same two messages
        // and the selected model, so a new default model needs no new number here.
        const int prompt = get_num_tokens_from_messages(counted, model);
        // Each piece is counted alone and the counts are added. Counting the joined reply could
        // give another sum, since a tokenizer may merge characters across the border of two
        // pieces.
        int completion = 0;
        for (const QString &piece : m_server->pieces)
            completion += get_num_tokens_from_string(piece, model);
        // Both places of %1 take the same number: after the first exchange the running total
        // equals the count of that exchange.
        QCOMPARE(tool->viewer()->labelPromptTokens->text(), QStringLiteral("Prompt Tokens: %1 (Tot=%1) ").arg(prompt));
        QCOMPARE(tool->viewer()->labelCompletionTokens->text(),
                 QStringLiteral("Completion Tokens: %1 (Tot=%1) ").arg(completion));
        QCOMPARE(tool->viewer()->labelTotalTokens->text(), QStringLiteral("Total Tokens: %1").arg(prompt + completion));

        // "Remove previous context": the second question goes with the system prompt only.
        tool->checkBoxUseSource->click();
        QCOMPARE(submit(*tool, QStringLiteral("And the sea?")), QStringList());
        const QJsonArray second = m_server->requests().last().body.value("messages").toArray();
        // Two messages are the system prompt and the new question. With the first exchange kept
        // there would be four.
        QCOMPARE(second.size(), 2);
        QCOMPARE(second[1].toObject().value("content").toString(), QStringLiteral("And the sea?"));

        // The rolling window keeps the exchange, the reply sent back as it was received.
        tool->radioButtonContextRolling->click();
        tool->checkBoxStreamResponse->click(); // a whole reply this time
        QCOMPARE(submit(*tool, QStringLiteral("Thanks.")), QStringList());
        const QJsonArray third = m_server->requests().last().body.value("messages").toArray();
        // The four are the system prompt, "And the sea?", its reply and "Thanks.". The first
        // question is missing because the previous submission had already dropped it; with it and
        // its reply the size would be six.
        QCOMPARE(third.size(), 4);
        QCOMPARE(third[2].toObject().value("content").toString(), QStringLiteral("Hello there!"));
        QCOMPARE(third[3].toObject().value("content").toString(), QStringLiteral("Thanks."));
        // A whole reply's counts are the service's own.
        QVERIFY(tool->viewer()->labelPromptTokens->text().startsWith(QStringLiteral("Prompt Tokens: 17 (Tot=")));
        // The comparison stops at the bracket, so the running total is not tested here.
        QVERIFY(tool->viewer()->labelCompletionTokens->text().startsWith(QStringLiteral("Completion Tokens: 3 (Tot=")));
    }

    // The guards are met one after another by removing a single condition at a time and restoring
    // it before the next check. Only the last submission gets as far as the server.
    void guardsAndFailuresWarnAndTheToolStaysReady()
    {
        ChatAI tool;
        QCOMPARE(submit(tool, QString()), QStringList({"Warning: No prompt is given."}));
        settings_store().chatai.preferences.lineEditOpenAIKey.clear();
        // A key in the environment could stand in for the cleared setting and hide the warning, so
        // the variable is taken away for this test and put back at the end if it held a value.
        const QByteArray environmentKey = qgetenv("OPENAI_API_KEY");
        qunsetenv("OPENAI_API_KEY");
        QCOMPARE(
            submit(tool, QStringLiteral("hi")),
            QStringList({"Warning: No OpenAI API Key has been supplied. Add the key in the ChatAI tool settings."}));
        settings_store().chatai.preferences.lineEditOpenAIKey = kKey;
        // A tool outside a main window has no source tool to read.
        tool.checkBoxUseSource->click();
        QCOMPARE(submit(tool, QStringLiteral("hi")), QStringList({"Warning: The source is not available."}));
        tool.checkBoxUseSource->click();
        // An unknown model: the service's words, then the prompt could not be processed; Submit is back.
        m_server->mode = ChatTestServer::Mode::NotFound;
        // Streaming is on after the reset, so this click turns it off and the error arrives as the
        // answer to a plain request.
        tool.checkBoxStreamResponse->click();
        const QStringList boxes = submit(tool, QStringLiteral("hi"));
        QCOMPARE(boxes.size(), 2);
        // Only the start is compared; whatever the service adds after the error type is left open.
        // On a mismatch the output shows all boxes, joined by a bar.
        QVERIFY2(
            boxes[0].startsWith("Warning: Error trying to get the chat completion!\nError Type: invalid_request_error"),
            qPrintable(boxes.join("|")));
        QCOMPARE(boxes[1], QStringLiteral("Warning: The prompt could not be processed"));
        QVERIFY(tool.pushButtonSubmit->isEnabled());
        QVERIFY(!tool.pushButtonStop->isEnabled());
        if (!environmentKey.isEmpty())
            qputenv("OPENAI_API_KEY", environmentKey);
    }

    void stopEndsASlowStream()
    {
        ChatAI tool;
        m_server->mode = ChatTestServer::Mode::Slow;
        // The submit() helper would wait for the request to end, so the steps are done by hand to
        // catch the tool in the middle of a stream.
        tool.textEdit->setPlainText(QStringLiteral("Tell me everything."));
        tool.submit_message();
        QVERIFY(tool.isRequesting());
        QVERIFY(tool.pushButtonStop->isEnabled());
        // These 300 ms let the stream get under way, so that Stop acts on a running reply and not
        // on a request that has hardly left.
        QTest::qWait(300);
        QElapsedTimer timer;
        timer.start();
        tool.pushButtonStop->click();
        QVERIFY(QTest::qWaitFor([&] { return tool.pushButtonSubmit->isEnabled(); }, 5000));
        // The real limit is two seconds. The wait above allows five, so a stop that takes three
        // fails here, on the measured time.
        QVERIFY(timer.elapsed() < 2000);
        QCOMPARE(gui_test::takeMessageBoxes(), QStringList());
    }

    void savedPromptsAndTheNotice()
    {
        ChatAI tool;
        tool.textEdit->setPlainText(QStringLiteral("Summarise the lines in three words."));
        tool.pushButtonSavePrompt->click();
        // A reference to the live map, not a copy: the size check after the second save would
        // otherwise prove nothing.
        const TextMap &prompts = settings_store().chatai.controllers.comboBoxCustomPrompts;
        // A prompt is stored under its first six characters, here "Summar" from "Summarise".
        // "None" is an entry of the same map, which is why the box numbers the new prompt 2.
        QCOMPARE(prompts.keys(), QStringList({"None", "Summar"}));
        QCOMPARE(tool.comboBoxCustomPrompt->currentText(), QStringLiteral("2: Summar"));
        tool.textEdit->clear();
        tool.comboBoxCustomPrompt->setCurrentIndex(1);
        // QComboBox emits activated() only for a choice made by the user, so setCurrentIndex()
        // alone would not load the prompt and the signal is sent by hand.
        Q_EMIT tool.comboBoxCustomPrompt->activated(1);
        QCOMPARE(tool.textEdit->toPlainText(), QStringLiteral("Summarise the lines in three words."));
        // Blanks only: nothing saved.
        tool.textEdit->setPlainText(QStringLiteral("   \n"));
        tool.pushButtonSavePrompt->click();
        QCOMPARE(prompts.size(), 2);

        // The notice once per run, and never when it is turned off.
        QCOMPARE(gui_test::acceptModalBoxes([&] {
                     tool.show_api_warning();
                     tool.show_api_warning();
                 }),
                 QStringList({"Warning: Remember that OpenAI API calls will be charged to your account. Use the ChatAI "
                              "tool with caution."}));
        settings_store().chatai.preferences.checkBoxShowAPIWarning = false;
        ChatAI quiet;
        QCOMPARE(gui_test::acceptModalBoxes([&] { quiet.show_api_warning(); }), QStringList());
    }

    void updateModelsReplacesTheListOrKeepsIt()
    {
        ChatAISettingsViewer page(settings_store().chatai);
        page.setupInterface();
        QCOMPARE(page.comboBoxModel->currentText(), QStringLiteral("gpt-4o-2024-05-13"));
        QCOMPARE(page.lineEditOpenAIKey->echoMode(), QLineEdit::Password);
        page.updateModels();
        QVERIFY(QTest::qWaitFor([&] { return !page.isUpdatingModels() && page.pushButtonUpdateModels->isEnabled(); },
                                10000));
        QCOMPARE(settings_store().chatai.controllers.comboBoxModels,
                 QStringList({"gpt-4o", "gpt-3.5-turbo", "gpt-4-0613"}));
        QCOMPARE(page.comboBoxModel->count(), 3);
        // The model selected before, "gpt-4o-2024-05-13", is not in the new list, so the selection
        // moves to its first entry.
        QCOMPARE(page.comboBoxModel->currentText(), QStringLiteral("gpt-4o"));

        m_server->modelsFail = true;
        // The failure is reported in a modal box, so this update runs where boxes are accepted.
        // The stored list is then compared with the three models of the first update, which must
        // survive.
        const QStringList boxes = gui_test::acceptModalBoxes([&] {
            page.updateModels();
            const bool done = QTest::qWaitFor(
                [&] { return page.pushButtonUpdateModels->isEnabled() && !page.isUpdatingModels(); }, 10000);
            if (!done)
                qWarning("the model list did not come");
            QTest::qWait(50);
        });
        QCOMPARE(boxes, QStringList({"Warning: Could not load the OpenAI models"}));
        QCOMPARE(settings_store().chatai.controllers.comboBoxModels,
                 QStringList({"gpt-4o", "gpt-3.5-turbo", "gpt-4-0613"}));
    }

    // The key goes only into the Authorization header: no file the program writes holds it.
    void theKeyIsInNoFileTheProgramWrote()
    {
        QTemporaryDir out;
        ChatAI tool;
        QCOMPARE(submit(tool, QStringLiteral("Hello?")), QStringList());
        // This shows that the key was really in use. Without it, a tool that had lost the key
        // would pass the search below.
        QCOMPARE(m_server->requests().last().authorization, "Bearer " + kKey.toUtf8());
        // The settings passed here hold the key in memory, so its absence from the exported file
        // depends on the writer leaving it out.
        QVERIFY(init_save_settings(settings_store(), out.filePath("exported.ini")));
        QFile transcript(out.filePath("transcript.txt"));
        QVERIFY(transcript.open(QIODevice::WriteOnly));
        transcript.write(tool.save_contents().text.toUtf8());
        transcript.close();
        // The resource folder is shared by all the tests and QtTest runs them in the order of
        // declaration, so as the last test this one also covers files the earlier ones wrote
        // there.
        for (const QString &root : {out.path(), m_resources.path()}) {
            QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                QVERIFY2(!file.readAll().contains(kKey.toUtf8()), qPrintable(file.fileName()));
            }
        }
    }

    // reset() does nothing on an empty pointer, so this also holds when initTestCase() stopped
    // before it made the server.
    void cleanupTestCase() { m_server.reset(); }
};

QTEST_MAIN(TestChatAITool)
#include "test_chatai_tool.moc"
