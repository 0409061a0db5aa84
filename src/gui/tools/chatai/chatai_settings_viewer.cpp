// Implements the ChatAI settings page and its model list update.
#include "tools/chatai/chatai_settings_viewer.h"

#include "chat/chat_engine.h"
#include "settings/settings_store.h"
#include "shell/settings_io.h"
#include "widgets/worker_launcher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

// Builds the page's widgets and keeps the model list it shares with the tool. setupInterface()
// fills the page from the stored settings; updateModels() fetches a new list on a worker thread
// and hands it to showModels() on the GUI thread, which stores it and runs setupInterface() again.
// The chosen model is held both in the preferences and in the controllers, so setupInterface()
// copies it one way and the valueChanged handler carries a new choice the other way.
ChatAISettingsViewer::ChatAISettingsViewer(ChatAISettings &settings, QWidget *parent)
    : ToolSettingsPage(QStringLiteral("chatai"), settings.preferences, parent), m_settings(settings)
{
    setTitle(QStringLiteral("ChatAI Settings"));
    m_launcher = new WorkerLauncher(this);

    QFormLayout *api = addGroup(QStringLiteral("API Settings"));
    checkBoxShowAPIWarning = new QCheckBox(QStringLiteral("Show API warning on first use"), this);
    checkBoxShowAPIWarning->setObjectName(QStringLiteral("checkBoxShowAPIWarning"));
    api->addRow(checkBoxShowAPIWarning);
    lineEditOpenAIKey = new QLineEdit(this);
    lineEditOpenAIKey->setObjectName(QStringLiteral("lineEditOpenAIKey"));
    lineEditOpenAIKey->setEchoMode(QLineEdit::Password);
    api->addRow(QStringLiteral("OpenAI API Key"), lineEditOpenAIKey);
    // The address lives in a group of its own, outside the settings files: a box of its own binds it.
    auto *serviceBox = new QWidget(this);
    auto *serviceRow = new QFormLayout(serviceBox);
    serviceRow->setContentsMargins(0, 0, 0, 0);
    lineEditServiceAddress = new QLineEdit(serviceBox);
    lineEditServiceAddress->setObjectName(QStringLiteral("lineEditServiceAddress"));
    lineEditServiceAddress->setPlaceholderText(kDefaultChatBaseUrl);
    serviceRow->addRow(QStringLiteral("Service Address"), lineEditServiceAddress);
    api->addRow(serviceBox);
    m_serviceIO = new SettingsIO(serviceBox, m_settings.service);

    QFormLayout *model = addGroup(QStringLiteral("Model Settings"));
    comboBoxModel = new QComboBox(this);
    comboBoxModel->setObjectName(QStringLiteral("comboBoxModel"));
    pushButtonUpdateModels = new QPushButton(QStringLiteral("Update Models"), this);
    pushButtonUpdateModels->setObjectName(QStringLiteral("pushButtonUpdateModels"));
    model->addRow(QStringLiteral("Default Model"), comboBoxModel);
    model->addRow(pushButtonUpdateModels);

    QFormLayout *prompt = addGroup(QStringLiteral("Prompt Settings"));
    textEditSystemPrompt = new QPlainTextEdit(this);
    textEditSystemPrompt->setObjectName(QStringLiteral("textEditSystemPrompt"));
    prompt->addRow(QStringLiteral("System Prompt"), textEditSystemPrompt);

    connect(pushButtonUpdateModels, &QPushButton::clicked, this, &ChatAISettingsViewer::updateModels);
    // The default model is the one the tool's model box starts with.
    connect(this, &ToolSettingsPage::valueChanged, this, [this](QWidget *widget) {
        // An empty box, as when no models are stored, must not replace the tool's model with an
        // empty name.
        if (widget == comboBoxModel && !comboBoxModel->currentText().isEmpty())
            m_settings.controllers.comboBoxModel = comboBoxModel->currentText();
    });
}

void ChatAISettingsViewer::setupInterface()
{
    // The list in stored order, showing the tool's model, or the first one, which then becomes the tool's.
    const QStringList &models = m_settings.controllers.comboBoxModels;
    // Clearing and filling a combo box changes its current entry, and the first item added to an
    // empty box becomes current. With signals on, that would look like a choice made by the user.
    comboBoxModel->blockSignals(true);
    comboBoxModel->clear();
    comboBoxModel->addItems(models);
    comboBoxModel->blockSignals(false);
    QString current = m_settings.controllers.comboBoxModel;
    // With the models a and b stored and c as the tool's model, c is not offered, so a is taken
    // and written back. With an empty list there is nothing to fall back on and the name stays.
    if (!models.contains(current) && !models.isEmpty()) {
        current = models.first();
        m_settings.controllers.comboBoxModel = current;
    }
    // Has to be in place before the base class call, which works on the preferences and not on the
    // controllers.
    m_settings.preferences.comboBoxModel = current;
    ToolSettingsPage::setupInterface();
    // The service address is outside the preferences, so its own binding has to load it.
    m_serviceIO->setValues();
}

bool ChatAISettingsViewer::isUpdatingModels() const { return m_launcher->isRunning(); }

void ChatAISettingsViewer::updateModels()
{
    if (isUpdatingModels())
        return;
    pushButtonUpdateModels->setEnabled(false);
    // Key and address are read here on the GUI thread and copied into the job, which therefore
    // does not read m_settings from the worker.
    const ChatService service{chat_api_key(m_settings.preferences.lineEditOpenAIKey),
                              chat_base_url(m_settings.service.lineEditServiceAddress)};
    QPointer<ChatAISettingsViewer> page(this);
    m_launcher->launch([page, service] {
        QStringList warnings;
        ChatSink sink;
        // Only collected here, because a message box may not be opened on a worker thread;
        // showModels() shows them.
        sink.onWarning = [&warnings](const QString &text) { warnings << text; };
        ChatAIEngine engine(ChatAIParams(), service, sink);
        const QStringList models = engine.get_models();
        // Widgets belong to the GUI thread, so the answer goes there as a queued call that holds
        // its own copies of both lists.
        QMetaObject::invokeMethod(
            page,
            [page, models, warnings] {
                if (page)
                    page->showModels(models, warnings);
            },
            Qt::QueuedConnection);
    });
}

// Each warning box holds up the rest until it is closed. The signal comes last, after the settings
// and the box have been brought up to date, so a listener can read the new list at once.
void ChatAISettingsViewer::showModels(const QStringList &models, const QStringList &warnings)
{
    pushButtonUpdateModels->setEnabled(true);
    for (const QString &warning : warnings) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), warning, QMessageBox::Ok, this);
        box.exec();
    }
    if (!models.isEmpty()) {
        m_settings.controllers.comboBoxModels = models;
        setupInterface();
    }
    Q_EMIT signalModelsUpdated();
}
