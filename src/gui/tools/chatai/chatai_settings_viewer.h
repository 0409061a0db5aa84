// The ChatAI tool's settings page: the API notice, key and service address, the default model with the model
// list from the service, and the system prompt.
#pragma once

#include "tools/tool_settings_page.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SettingsIO;
class WorkerLauncher;
struct ChatAISettings;

// On the GUI thread, created by the tool settings dialog. The key is shown masked. "Update Models" asks the
// service for its models on a worker thread and, when it answers, replaces the offered models with them; on a
// failure the warning "Could not load the OpenAI models" and the models stay as they were.
class ChatAISettingsViewer : public ToolSettingsPage {
    Q_OBJECT
public:
    ChatAISettingsViewer(ChatAISettings &settings, QWidget *parent = nullptr);

    void setupInterface() override;
    // Asks the service for the model list (the "Update Models" button).
    void updateModels();
    bool isUpdatingModels() const;

    QCheckBox *checkBoxShowAPIWarning = nullptr;
    QLineEdit *lineEditOpenAIKey = nullptr;
    QLineEdit *lineEditServiceAddress = nullptr;
    QComboBox *comboBoxModel = nullptr;
    QPushButton *pushButtonUpdateModels = nullptr;
    QPlainTextEdit *textEditSystemPrompt = nullptr;

Q_SIGNALS:
    // The model list has been updated (or left as it was after a failure).
    void signalModelsUpdated();

private:
    void showModels(const QStringList &models, const QStringList &warnings);

    ChatAISettings &m_settings;
    SettingsIO *m_serviceIO = nullptr;
    WorkerLauncher *m_launcher = nullptr;
};
