// Implements the Word tool's settings page.
#include "tools/wordlist/wordlist_settings_viewer.h"

#include "db/list_types.h"
#include "shell/settings_io.h"
#include "widgets/caption_label.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

WordlistSettingsViewer::WordlistSettingsViewer(SettingsGroup &preferences, QWidget *parent)
    : QWidget(parent), m_preferences(preferences)
{
    setWindowTitle(QStringLiteral("Word Settings"));
    checkBoxShowRawValues = new QCheckBox(QStringLiteral("Show raw values"));
    checkBoxShowRawValues->setObjectName(QStringLiteral("checkBoxShowRawValues"));
    checkBoxShowNormValues = new QCheckBox(QStringLiteral("Show normalized values"));
    checkBoxShowNormValues->setObjectName(QStringLiteral("checkBoxShowNormValues"));
    comboBoxListType = new QComboBox;
    comboBoxListType->setObjectName(QStringLiteral("comboBoxListType"));

    auto *values = new QGroupBox(QStringLiteral("Display Options"));
    auto *valuesLayout = new QVBoxLayout(values);
    valuesLayout->addWidget(checkBoxShowRawValues);
    valuesLayout->addWidget(checkBoxShowNormValues);
    auto *display = new QGroupBox(QStringLiteral("Display Type"));
    auto *displayLayout = new QVBoxLayout(display);
    displayLayout->addWidget(comboBoxListType);

    auto *buttons = new QDialogButtonBox;
    pushButtonReset = buttons->addButton(QStringLiteral("Reset"), QDialogButtonBox::ResetRole);
    pushButtonApply = buttons->addButton(QDialogButtonBox::Apply);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption_label(windowTitle()));
    layout->addWidget(values);
    layout->addWidget(display);
    layout->addStretch(1);
    layout->addWidget(buttons);

    m_io = new SettingsIO(this, preferences);
    connect(pushButtonReset, &QPushButton::clicked, this, &WordlistSettingsViewer::reset);
    connect(pushButtonApply, &QPushButton::clicked, this, &WordlistSettingsViewer::apply);
}

void WordlistSettingsViewer::setupInterface()
{
    // The list types of the corpus in display form; the stored choice is selected by setValues.
    const auto types = m_preferences.value(QStringLiteral("comboBoxListTypes"));
    QStringList shown;
    if (types && std::holds_alternative<QStringList>(*types))
        for (const QString &type : std::get<QStringList>(*types))
            shown << list_type_display(type);
    {
        const QSignalBlocker block(comboBoxListType);
        comboBoxListType->clear();
        comboBoxListType->addItems(shown);
    }
    m_io->setValues();
    m_snapshot.clear();
    backupSettings(m_preferences, m_snapshot);
}

void WordlistSettingsViewer::reset()
{
    restoreSettings(m_preferences, m_snapshot);
    setupInterface();
}

void WordlistSettingsViewer::apply()
{
    Q_EMIT updateSettings(QStringLiteral("word"));
    QWidget *host = window();
    if (host != this && host->metaObject()->indexOfMethod("close_dialog()") >= 0)
        QMetaObject::invokeMethod(host, "close_dialog");
}
