// The ChatAI tool: questions about the texts or another tool's results put to a hosted chat model.
#pragma once

#include "chat/chat_message.h"
#include "tools/tool.h"

#include <QElapsedTimer>
#include <QPointer>

class ChatAIRequest;
class ChatAIViewer;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class SettingsIO;
class WorkerLauncher;
struct ChatAISettings;

// The "ChatAI" tab, owned by the main window, GUI thread only. It keeps the conversation (system prompt first),
// sends it with each new prompt through a ChatAIRequest on a thread of its WorkerLauncher, and shows the exchange
// in the viewer. It does not read the corpus. The controller's widgets are named after the Controllers settings
// and bound to them.
class ChatAI : public Tool {
    Q_OBJECT
public:
    explicit ChatAI(QWidget *parent = nullptr);
    ~ChatAI() override;

    // The tool interface.
    void setupInterface() override;
    void clear_tool() override;
    ToolContents save_contents() override;
    Status save_datatables(const QString &zip_path) override;
    bool has_datatables() const override { return false; }
    void copy_contents() override;
    void select_all_contents() override;
    QList<SettingsGroup *> getSettings() override;
    ToolSettingsPage *createSettingsPage(QWidget *parent) override;
    void show_api_warning() override;
    void threadFinished() override;

    // Sends the prompt box's text (the Submit button, Shift+Enter).
    void submit_message();
    // Ends the running request (the Stop button, Escape).
    void cancelRequest();
    bool isRequesting() const;

    const ChatMessages &conversation() const { return m_conversation; }
    ChatAIViewer *viewer() const { return m_viewer; }

    QCheckBox *checkBoxMaxTokens = nullptr;
    QSpinBox *spinBoxMaxTokens = nullptr;
    QDoubleSpinBox *spinBoxTemp = nullptr;
    QCheckBox *checkBoxStreamResponse = nullptr;
    QCheckBox *checkBoxIncLegacy = nullptr;
    QComboBox *comboBoxModel = nullptr;
    QCheckBox *checkBoxUseSource = nullptr;
    QComboBox *comboBoxSource = nullptr;
    QComboBox *comboBoxCustomPrompt = nullptr;
    QPushButton *pushButtonSavePrompt = nullptr;
    QRadioButton *radioButtonContextRemove = nullptr;
    QRadioButton *radioButtonContextRolling = nullptr;
    QPlainTextEdit *textEdit = nullptr;
    QPushButton *pushButtonClear = nullptr;
    QPushButton *pushButtonSubmit = nullptr;
    QPushButton *pushButtonStop = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The saved prompts as "1: key" entries, the entry of `key` chosen (none for an empty key).
    void fillPromptHistory(const QString &key);
    void savePrompt();
    void startConversationView();
    void showReply(const QString &text);
    // Shows the engine's warnings one box after the other, in the order they came.
    void queueWarning(const QString &text);

    ChatAISettings &m_settings;
    QWidget *m_controller = nullptr;
    SettingsIO *m_io = nullptr;
    ChatAIViewer *m_viewer = nullptr;
    WorkerLauncher *m_launcher = nullptr;
    QPointer<ChatAIRequest> m_request; // the running request (lives on its thread)
    ChatMessages m_conversation;
    QElapsedTimer m_started;
    QString m_replyModel;          // the model of the running request
    bool m_streaming = false;      // the running request streams its reply
    bool m_replyStarted = false;   // a piece of the running request's reply has arrived
    bool m_noticeShown = false;    // the API notice has been shown in this run
    QStringList m_warnings;        // warnings waiting for the open box to close
    bool m_showingWarning = false; // a warning box is open
};
