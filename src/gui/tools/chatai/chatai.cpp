// The ChatAI tool: the controller, the conversation rules, the request on a worker thread and the transcript.
#include "tools/chatai/chatai.h"

#include "chat/chat_conversation.h"
#include "chat/chat_engine.h"
#include "library/corpus_library.h"
#include "settings/settings_store.h"
#include "shell/settings_io.h"
#include "tools/chatai/chatai_request.h"
#include "tools/chatai/chatai_settings_viewer.h"
#include "tools/chatai/chatai_viewer.h"
#include "tools/tool_table.h"
#include "widgets/caption_label.h"
#include "widgets/worker_launcher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Returns the widget with its own type, so it can be created, named and assigned in one
// expression. The name matters: SettingsIO binds a control to the setting of the same name, and a
// misspelt one would go unbound.
template<typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

const QString kTimeLabel = QStringLiteral("Time taken (creating ChatAI results): ");

} // namespace

// Builds the controls, then the layouts, then the binder, then the tool's own connections, and
// fills everything from the settings last. The binder has to come after the controls and before
// the connections.
ChatAI::ChatAI(QWidget *parent) : Tool(QStringLiteral("ChatAI"), parent), m_settings(settings_store().chatai)
{
    m_viewer = new ChatAIViewer(this);
    m_controller = new QWidget(this);
    m_launcher = new WorkerLauncher(this);
    connect(m_launcher, &WorkerLauncher::signalThreadFinished, this, &ChatAI::threadFinished);

    QWidget *c = m_controller;
    checkBoxMaxTokens = named(new QCheckBox(QStringLiteral("Max Tokens"), c), "checkBoxMaxTokens");
    spinBoxMaxTokens = named(new QSpinBox(c), "spinBoxMaxTokens");
    spinBoxMaxTokens->setRange(1, 9999);
    spinBoxTemp = named(new QDoubleSpinBox(c), "spinBoxTemp");
    spinBoxTemp->setRange(0.0, 2.0);
    spinBoxTemp->setDecimals(1);
    spinBoxTemp->setSingleStep(0.1);
    checkBoxStreamResponse = named(new QCheckBox(QStringLiteral("Stream"), c), "checkBoxStreamResponse");
    checkBoxIncLegacy = named(new QCheckBox(QStringLiteral("Inc. Legacy"), c), "checkBoxIncLegacy");
    // Hidden and disabled, yet its stored setting still decides in setupInterface whether legacy
    // models are listed.
    checkBoxIncLegacy->setVisible(false);
    checkBoxIncLegacy->setEnabled(false);
    comboBoxModel = named(new QComboBox(c), "comboBoxModel");
    checkBoxUseSource = named(new QCheckBox(c), "checkBoxUseSource");
    comboBoxSource = named(new QComboBox(c), "comboBoxSource");
    comboBoxCustomPrompt = named(new QComboBox(c), "comboBoxCustomPrompt");
    pushButtonSavePrompt = named(new QPushButton(QStringLiteral("Save Prompt"), c), "pushButtonSavePrompt");
    // The two context buttons share one parent, so Qt makes them exclusive: checking one unchecks
    // the other.
    radioButtonContextRemove =
        named(new QRadioButton(QStringLiteral("Remove previous context"), c), "radioButtonContextRemove");
    radioButtonContextRolling =
        named(new QRadioButton(QStringLiteral("Maintain rolling context window"), c), "radioButtonContextRolling");
    textEdit = named(new QPlainTextEdit(c), "textEdit");
    textEdit->setPlaceholderText(QStringLiteral("Type your prompt here."));
    // Lets eventFilter see key presses before the editor does, which is how Shift+Enter submits.
    textEdit->installEventFilter(this);
    pushButtonClear = named(new QPushButton(QStringLiteral("Clear"), c), "pushButtonClear");
    pushButtonSubmit = named(new QPushButton(QStringLiteral("Submit"), c), "pushButtonSubmit");
    pushButtonStop = named(new QPushButton(QStringLiteral("Stop"), c), "pushButtonStop");
    // Stop and Submit are enabled in turn: submit_message swaps them when a request starts and
    // threadFinished swaps them back.
    pushButtonStop->setEnabled(false);

    auto *rows = new QGridLayout(c);
    auto *first = new QHBoxLayout;
    first->addWidget(checkBoxMaxTokens);
    first->addWidget(spinBoxMaxTokens);
    first->addSpacing(12);
    first->addWidget(caption_label(QStringLiteral("Temp"), c));
    first->addWidget(spinBoxTemp);
    first->addSpacing(12);
    first->addWidget(checkBoxStreamResponse);
    first->addWidget(checkBoxIncLegacy);
    first->addStretch(1);
    auto *second = new QHBoxLayout;
    second->addWidget(caption_label(QStringLiteral("Model"), c));
    second->addWidget(comboBoxModel, 1);
    second->addSpacing(12);
    second->addWidget(checkBoxUseSource);
    second->addWidget(caption_label(QStringLiteral("Source"), c));
    second->addWidget(comboBoxSource, 1);
    second->addSpacing(12);
    second->addWidget(caption_label(QStringLiteral("Prompt History"), c));
    second->addWidget(comboBoxCustomPrompt, 1);
    second->addWidget(pushButtonSavePrompt);
    auto *third = new QHBoxLayout;
    third->addWidget(caption_label(QStringLiteral("Context Policy"), c));
    third->addWidget(radioButtonContextRemove);
    third->addWidget(radioButtonContextRolling);
    third->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(pushButtonClear);
    buttons->addWidget(pushButtonStop);
    buttons->addWidget(pushButtonSubmit);
    rows->addLayout(first, 0, 0);
    rows->addLayout(second, 1, 0);
    rows->addLayout(third, 2, 0);
    rows->addWidget(textEdit, 3, 0);
    rows->addLayout(buttons, 4, 0);
    textEdit->setMinimumHeight(60);

    // The controls scroll sideways in a window narrower than their rows rather than widen the window.
    auto *area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("scrollAreaControls"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(c);
    // The vertical scroll bar is switched off, so the area must be tall enough for the rows and
    // the horizontal bar together: rows needing 180 pixels and a bar of 15 give 195. The rows must
    // already be laid out when this is measured.
    area->setMinimumHeight(c->minimumSizeHint().height() + area->horizontalScrollBar()->sizeHint().height());
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(m_viewer);
    splitter->addWidget(area);
    // The viewer at index 0 takes the extra height when the window grows, and neither part can be
    // dragged down to nothing.
    splitter->setStretchFactor(0, 1);
    splitter->setChildrenCollapsible(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // The binder looks through the descendants of c once, on construction, so a control added
    // after this line would not be kept in step with its setting.
    m_io = new SettingsIO(c, m_settings.controllers);
    // Connections after the binder, which removes earlier ones of the signals it uses.
    connect(checkBoxUseSource, &QCheckBox::toggled, comboBoxSource, &QWidget::setEnabled);
    // activated is sent only for a choice made by the user, so refilling the list in code never
    // overwrites the prompt being typed. The index fits entries() directly because
    // fillPromptHistory adds the items in that order.
    connect(comboBoxCustomPrompt, &QComboBox::activated, this, [this](int index) {
        const auto &entries = m_settings.controllers.comboBoxCustomPrompts.entries();
        if (index >= 0 && size_t(index) < entries.size())
            textEdit->setPlainText(entries[size_t(index)].second);
    });
    connect(pushButtonSavePrompt, &QPushButton::clicked, this, &ChatAI::savePrompt);
    // Forgets the conversation but leaves the typed prompt in place; clear_tool empties that as
    // well.
    connect(pushButtonClear, &QPushButton::clicked, this, [this] {
        m_conversation.clear();
        startConversationView();
    });
    connect(pushButtonSubmit, &QPushButton::clicked, this, &ChatAI::submit_message);
    connect(pushButtonStop, &QPushButton::clicked, this, &ChatAI::cancelRequest);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape works while the focus is in this tool or one of its children, so it does not act on
    // other tools.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &ChatAI::cancelRequest);

    setupInterface();
}

// The launcher (a child) then waits for the cancelled request and deletes its thread.
ChatAI::~ChatAI()
{
    // Cancelling must happen here: child objects are destroyed after this body has run, and the
    // launcher's wait would otherwise last until the request ended by itself.
    if (m_request)
        m_request->cancel();
}

QList<SettingsGroup *> ChatAI::getSettings() { return {&m_settings.preferences, &m_settings.controllers}; }

ToolSettingsPage *ChatAI::createSettingsPage(QWidget *parent) { return new ChatAISettingsViewer(m_settings, parent); }

// Refills the lists and controls from the settings. The lists are filled first with their signals
// blocked, then setValues selects the stored choices, and last the model that is really shown is
// written back to the store.
void ChatAI::setupInterface()
{
    ChatAIControllers &controllers = m_settings.controllers;
    m_viewer->clear();

    // Models in natural order, legacy ones only when asked for.
    QStringList models;
    for (const QString &model : std::as_const(controllers.comboBoxModels))
        if (controllers.checkBoxIncLegacy || !controllers.legacy_models.contains(model))
            models << model;
    natural_sort(models);
    // Adding items to an empty combo box selects the first one. Without the block the binder would
    // store that item over the user's chosen model; the source list below is guarded for the same
    // reason.
    comboBoxModel->blockSignals(true);
    comboBoxModel->clear();
    comboBoxModel->addItems(models);
    comboBoxModel->blockSignals(false);

    // The tools before this one that can give their results as text.
    QStringList sources;
    // The loop stops at this tool's own row, so ChatAI is never offered as its own source. Plot
    // and Wordcloud are left out of the list.
    for (const ToolRow &row : tool_table()) {
        if (row.label == label())
            break;
        if (row.label != QLatin1String("Plot") && row.label != QLatin1String("Wordcloud"))
            sources << row.label;
    }
    controllers.comboBoxSources = sources;
    comboBoxSource->blockSignals(true);
    comboBoxSource->clear();
    comboBoxSource->addItems(sources);
    comboBoxSource->blockSignals(false);

    // An empty key selects nothing, since savePrompt never makes an empty key.
    fillPromptHistory(QString());
    // Both choices are copied before setValues touches the widgets, so they can be compared and
    // put back afterwards.
    const QString model = controllers.comboBoxModel;
    const QString chosenPrompt = controllers.comboBoxCustomPrompt;
    m_io->setValues();
    // The stored model wins if it is listed, then gpt-3.5-turbo. If neither is listed the box has
    // no current item, and the empty text is stored as the model.
    if (models.contains(model))
        comboBoxModel->setCurrentText(model);
    else if (models.contains(QStringLiteral("gpt-3.5-turbo")))
        comboBoxModel->setCurrentText(QStringLiteral("gpt-3.5-turbo"));
    else
        comboBoxModel->setCurrentIndex(-1);
    // Written by hand because a combo box sends no signal when its current item does not change,
    // so the binder alone could leave an unlisted model in the store.
    controllers.comboBoxModel = comboBoxModel->currentText();
    controllers.comboBoxCustomPrompt = chosenPrompt;
    // setValues blocks the check box's signals, so the toggled connection has not run and the
    // enabled state must be set here.
    comboBoxSource->setEnabled(controllers.checkBoxUseSource);
    startConversationView();
}

// Redraws the transcript with only the greeting. The greeting is never added to m_conversation, so
// it is not sent to the model.
void ChatAI::startConversationView()
{
    m_viewer->transcript()->clear();
    m_viewer->addAssistantHeader(comboBoxModel->currentText());
    m_viewer->addBody(QStringLiteral("How can I help?"), true);
}

// Lists the saved prompts with a number counted from 1, so a second entry with the key "Explai"
// reads "2: Explai". The entry whose key equals the argument becomes current; with no match there
// is no current item.
void ChatAI::fillPromptHistory(const QString &key)
{
    const auto &entries = m_settings.controllers.comboBoxCustomPrompts.entries();
    comboBoxCustomPrompt->blockSignals(true);
    comboBoxCustomPrompt->clear();
    int chosen = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        comboBoxCustomPrompt->addItem(QStringLiteral("%1: %2").arg(i + 1).arg(entries[i].first));
        if (entries[i].first == key)
            chosen = int(i);
    }
    comboBoxCustomPrompt->setCurrentIndex(chosen);
    comboBoxCustomPrompt->blockSignals(false);
}

void ChatAI::savePrompt()
{
    const QString text = textEdit->toPlainText();
    if (text.trimmed().isEmpty())
        return;
    // The key is the first six characters: "Explain this text" is saved under "Explai". Prompts
    // that begin with the same six characters therefore have the same key.
    const QString key = text.left(6);
    m_settings.controllers.comboBoxCustomPrompts.insert(key, text);
    fillPromptHistory(key);
    // fillPromptHistory blocks the combo box's signals, so the binder has not stored the new
    // choice.
    m_settings.controllers.comboBoxCustomPrompt = comboBoxCustomPrompt->currentText();
}

bool ChatAI::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == textEdit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Accepts the main and the keypad Enter key, with other modifiers allowed beside Shift.
        // Returning true keeps the line break out of the prompt; Enter without Shift goes on to
        // the editor as usual.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() & Qt::ShiftModifier) {
            submit_message();
            return true;
        }
    }
    return Tool::eventFilter(watched, event);
}

// Asks the launcher rather than m_request, so the tool counts as busy until the worker thread has
// ended.
bool ChatAI::isRequesting() const { return m_launcher->isRunning(); }

// Only asks the request to stop; the buttons change back later, in threadFinished. With no request
// it does nothing, so Escape can be pressed at any time.
void ChatAI::cancelRequest()
{
    if (m_request)
        m_request->cancel();
}

// Checks everything that can refuse the prompt before it changes the conversation or the
// transcript, so after a warning the typed text and the history are as they were. Then it adds the
// prompt to the conversation, takes the options from the settings and starts the worker.
void ChatAI::submit_message()
{
    const ChatAIControllers &controllers = m_settings.controllers;
    const QString typed = textEdit->toPlainText();
    if (isRequesting()) {
        showWarning(QStringLiteral("Wait for the previous action to finish."));
        return;
    }
    QString prompt = typed;
    if (controllers.checkBoxUseSource) {
        Tool *source = nullptr;
        // The source is found by its object name among the window's tools; a missing tool, or this
        // one, is refused.
        if (!controllers.comboBoxSource.isEmpty() && window())
            source = window()->findChild<Tool *>(controllers.comboBoxSource);
        if (!source || source == this) {
            showWarning(QStringLiteral("The source is not available."));
            return;
        }
        prompt = prompt_with_source(typed, source->save_contents().text);
    }
    // Tests the prompt after the source text has been joined to it, not the typed text alone.
    if (prompt.isEmpty()) {
        showWarning(QStringLiteral("No prompt is given."));
        return;
    }
    const QString key = chat_api_key(m_settings.preferences.lineEditOpenAIKey);
    if (key.isEmpty()) {
        showWarning(QStringLiteral("No OpenAI API Key has been supplied. Add the key in the ChatAI tool settings."));
        return;
    }
    // The system prompt is added only when the conversation is empty, so an edited one is taken up
    // after the conversation has been cleared.
    if (m_conversation.isEmpty())
        m_conversation.append({QStringLiteral("system"), m_settings.preferences.textEditSystemPrompt, QString()});
    // Both steps run before the new prompt is appended, so they work on the earlier messages only.
    apply_context_policy(m_conversation, controllers.radioButtonContextRolling, controllers.comboBoxModel);
    merge_neighbouring_messages(m_conversation);
    m_conversation.append({QStringLiteral("user"), prompt, QString()});

    ChatAIParams params;
    params.model = controllers.comboBoxModel;
    params.messages = m_conversation;
    // An unticked box leaves the limit unset instead of passing on the number in the spin box.
    params.max_tokens = controllers.checkBoxMaxTokens ? std::optional<int>(controllers.spinBoxMaxTokens) : std::nullopt;
    params.temperature = controllers.spinBoxTemp;
    params.streamResponse = controllers.checkBoxStreamResponse;
    const ChatService service{key, chat_base_url(m_settings.service.lineEditServiceAddress)};

    pushButtonSubmit->setEnabled(false);
    pushButtonStop->setEnabled(true);
    m_started.start();
    // Fixed for the whole reply: the user may toggle Stream while the request runs, and showReply
    // and threadFinished must go by the mode it was started with.
    m_replyModel = params.model;
    m_streaming = params.streamResponse;
    m_replyStarted = false;
    auto *request = new ChatAIRequest(params, service);
    m_request = request;
    // The request runs on a worker thread while the receivers touch widgets, so the queued
    // connections deliver each signal on the GUI thread. They are made before the launch so that
    // no signal is missed.
    connect(request, &ChatAIRequest::signalProgress, this, &Tool::signalProgress, Qt::QueuedConnection);
    connect(request, &ChatAIRequest::signalTime, this, &Tool::signalTime, Qt::QueuedConnection);
    connect(request, &ChatAIRequest::signalStatus, this, &Tool::signalStatus, Qt::QueuedConnection);
    connect(request, &ChatAIRequest::signalWarning, this, &ChatAI::queueWarning, Qt::QueuedConnection);
    connect(request, &ChatAIRequest::signalResponse, this, &ChatAI::showReply, Qt::QueuedConnection);
    connect(request, &ChatAIRequest::signalTokens, m_viewer, &ChatAIViewer::addTokens, Qt::QueuedConnection);
    m_viewer->addUserHeader();
    // Shows only what was typed; text added from a source goes to the model but not into the
    // transcript.
    m_viewer->addBody(typed, true);
    m_viewer->addAssistantHeader(params.model);
    m_launcher->launch(request, &ChatAIRequest::run, &ChatAIRequest::signalFinished);
}

// Takes a whole reply, or one piece of a streamed one. For pieces "Hel" and "lo", the first call
// passes false to append_reply and the second passes true, marking it as a continuation. Without
// streaming it is false each time.
void ChatAI::showReply(const QString &text)
{
    append_reply(m_conversation, text, m_streaming && m_replyStarted);
    m_viewer->addBody(text, !m_streaming);
    m_replyStarted = true;
}

// Shows warnings one after another in order of arrival. If B arrives while showWarning is still
// busy with A, the nested call only appends B and returns, and the outer loop shows it once A is
// done.
void ChatAI::queueWarning(const QString &text)
{
    m_warnings.append(text);
    if (m_showingWarning)
        return;
    m_showingWarning = true;
    while (!m_warnings.isEmpty())
        showWarning(m_warnings.takeFirst());
    m_showingWarning = false;
}

void ChatAI::threadFinished()
{
    // Only a streamed reply that produced at least one piece is still open and needs ending.
    if (m_streaming && m_replyStarted)
        m_viewer->endReply();
    // The prompt stays visible while the request runs and is removed only now.
    textEdit->clear();
    pushButtonSubmit->setEnabled(true);
    pushButtonStop->setEnabled(false);
    // The timer was started in submit_message; 2,500,000,000 nanoseconds are reported as 2.5
    // seconds.
    Q_EMIT signalTime(kTimeLabel, double(m_started.nsecsElapsed()) / 1e9);
}

void ChatAI::clear_tool()
{
    m_conversation.clear();
    textEdit->clear();
    startConversationView();
}

// Gives the transcript as plain text with an empty image.
ToolContents ChatAI::save_contents() { return {QStringLiteral(".txt"), m_viewer->transcriptText(), QImage()}; }

// This tool has no tables to save, so nothing is written to the path.
Status ChatAI::save_datatables(const QString &zip_path)
{
    Q_UNUSED(zip_path);
    return Status();
}

// Copies the selected part of the transcript; select_all_contents has to run first to copy the
// whole.
void ChatAI::copy_contents() { m_viewer->transcript()->copy(); }

void ChatAI::select_all_contents() { m_viewer->transcript()->selectAll(); }

// Shows the cost notice at most once for each tool object. The flag is set before the warning, so
// a call made while it is showing returns at once. While the setting is off the flag stays unset,
// so the notice can still appear after it is turned on.
void ChatAI::show_api_warning()
{
    if (!m_settings.preferences.checkBoxShowAPIWarning || m_noticeShown)
        return;
    m_noticeShown = true;
    showWarning(QStringLiteral(
        "Remember that OpenAI API calls will be charged to your account. Use the ChatAI tool with caution."));
}
