// Implements the shared settings page: binding to Preferences, the Reset snapshot, Apply and the list-type row.
#include "tools/tool_settings_page.h"

#include "db/list_types.h"
#include "shell/settings_io.h"
#include "widgets/caption_label.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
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
    m_layout = new QVBoxLayout(this);
    m_layout->addLayout(m_form);
    m_layout->addStretch(1);
    m_layout->addWidget(buttonBox);
    connect(pushButtonApply, &QPushButton::clicked, this, &ToolSettingsPage::apply);
    connect(pushButtonReset, &QPushButton::clicked, this, &ToolSettingsPage::reset);
}

ToolSettingsPage::~ToolSettingsPage() = default;

QString ToolSettingsPage::listTypeDisplayText(const QString &list_type) { return list_type_display(list_type); }

void ToolSettingsPage::setTitle(const QString &title)
{
    setWindowTitle(title);
    m_layout->insertWidget(0, caption_label(title, this));
}

QFormLayout *ToolSettingsPage::addGroup(const QString &title)
{
    auto *group = new QGroupBox(title, this);
    auto *rows = new QFormLayout(group);
    m_form->addRow(group);
    return rows;
}

QCheckBox *ToolSettingsPage::addCheckBox(QFormLayout *group, const QString &text, const QString &name)
{
    auto *box = new QCheckBox(text, this);
    box->setObjectName(name);
    group->addRow(box);
    return box;
}

QComboBox *ToolSettingsPage::addListTypeRow(const QString &label, QFormLayout *target)
{
    comboBoxListType = new QComboBox(this);
    comboBoxListType->setObjectName(QStringLiteral("comboBoxListType"));
    QFormLayout *rows = target ? target : m_form;
    if (label.isEmpty())
        rows->addRow(comboBoxListType);
    else
        rows->addRow(label, comboBoxListType);
    return comboBoxListType;
}

QComboBox *ToolSettingsPage::addListTypeGroup()
{
    return addListTypeRow(QString(), addGroup(QStringLiteral("Display Type")));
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
