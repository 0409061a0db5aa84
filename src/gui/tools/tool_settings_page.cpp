// Implements the shared settings page: binding to Preferences, the Reset snapshot, Apply and the list-type row.
#include "tools/tool_settings_page.h"

#include "shell/settings_io.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

ToolSettingsPage::ToolSettingsPage(const QString &key, SettingsGroup &preferences, QWidget *parent)
    : QWidget(parent), m_key(key), m_preferences(preferences)
{
    m_form = new QFormLayout;
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Reset | QDialogButtonBox::Apply, this);
    pushButtonApply = buttonBox->button(QDialogButtonBox::Apply);
    pushButtonReset = buttonBox->button(QDialogButtonBox::Reset);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addStretch(1);
    layout->addWidget(buttonBox);
    connect(pushButtonApply, &QPushButton::clicked, this, &ToolSettingsPage::apply);
    connect(pushButtonReset, &QPushButton::clicked, this, &ToolSettingsPage::reset);
}

ToolSettingsPage::~ToolSettingsPage() = default;

QString ToolSettingsPage::keyForLabel(const QString &label)
{
    if (label == QLatin1String("File View"))
        return QStringLiteral("file");
    QString key = label.toLower();
    return key.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
}

QString ToolSettingsPage::listTypeDisplayText(const QString &list_type)
{
    // Title case: a letter after a non-letter (or at the start) upper, every other letter lower.
    QString text = list_type;
    bool wordStart = true;
    for (QChar &c : text) {
        if (c.isLetter()) {
            c = wordStart ? c.toUpper() : c.toLower();
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return text.replace(QStringLiteral("Pos"), QStringLiteral("POS"));
}

QComboBox *ToolSettingsPage::addListTypeRow(const QString &label)
{
    comboBoxListType = new QComboBox(this);
    comboBoxListType->setObjectName(QStringLiteral("comboBoxListType"));
    m_form->addRow(label, comboBoxListType);
    return comboBoxListType;
}

void ToolSettingsPage::fillListTypes()
{
    if (!comboBoxListType)
        return;
    const auto stored = m_preferences.value(QStringLiteral("comboBoxListTypes"));
    const auto list = stored ? convertSetting(*stored, SettingKind::List) : std::nullopt;
    const QSignalBlocker block(comboBoxListType);
    comboBoxListType->clear();
    if (list)
        for (const QString &type : std::get<QStringList>(*list))
            comboBoxListType->addItem(listTypeDisplayText(type));
}

void ToolSettingsPage::setupInterface()
{
    if (!m_io)
        m_io = new SettingsIO(this, m_preferences);
    fillListTypes();
    m_io->setValues();
    m_snapshot.clear();
    backupSettings(m_preferences, m_snapshot);
    updateInterface();
}

void ToolSettingsPage::reset()
{
    restoreSettings(m_preferences, m_snapshot);
    setupInterface();
}

void ToolSettingsPage::apply()
{
    Q_EMIT updateSettings(m_key);
    for (QObject *p = parent(); p; p = p->parent()) {
        if (p->metaObject()->indexOfMethod("close_dialog()") >= 0) {
            QMetaObject::invokeMethod(p, "close_dialog");
            return;
        }
    }
}
