// Implements the shared settings page: binding to its group, the Reset snapshot and Apply.
#include "dialogs/settings_page.h"

#include "shell/settings_io.h"
#include "widgets/caption_label.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

// Ties the widgets of a page to one settings group and gives them Reset and Apply. The constructor
// builds only the frame, an empty form above the button box; binding waits for the first
// setupInterface, because a derived constructor has yet to add its widgets. Setting a page up
// again also moves its Reset point, since the snapshot is renewed each time.
SettingsPage::SettingsPage(const QString &key, SettingsGroup &group, QWidget *parent)
    : QWidget(parent), m_key(key), m_group(group)
{
    m_form = new QFormLayout;
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Reset | QDialogButtonBox::Apply, this);
    pushButtonApply = buttonBox->button(QDialogButtonBox::Apply);
    pushButtonApply->setObjectName(QStringLiteral("pushButtonApply"));
    pushButtonReset = buttonBox->button(QDialogButtonBox::Reset);
    pushButtonReset->setObjectName(QStringLiteral("pushButtonReset"));
    m_layout = new QVBoxLayout(this);
    m_layout->addLayout(m_form);
    m_layout->addStretch(1);
    m_layout->addWidget(buttonBox);
    connect(pushButtonApply, &QPushButton::clicked, this, &SettingsPage::apply);
    connect(pushButtonReset, &QPushButton::clicked, this, &SettingsPage::reset);
}

SettingsPage::~SettingsPage() = default;

void SettingsPage::setTitle(const QString &title)
{
    setWindowTitle(title);
    m_layout->insertWidget(0, caption_label(title, this));
}

QFormLayout *SettingsPage::addGroup(const QString &title)
{
    auto *group = new QGroupBox(title, this);
    auto *rows = new QFormLayout(group);
    m_form->addRow(group);
    return rows;
}

QCheckBox *SettingsPage::addCheckBox(QFormLayout *group, const QString &text, const QString &name)
{
    auto *box = new QCheckBox(text, this);
    box->setObjectName(name);
    group->addRow(box);
    return box;
}

void SettingsPage::setupInterface()
{
    // The binder is made once: binding drops earlier connections of its signals, which would cut
    // those a page made after its first setup.
    if (!m_io)
        m_io = new SettingsIO(this, m_group);
    // Choices come before values, because a box can show a stored value only once it offers it.
    loadChoices();
    m_io->setValues();
    m_snapshot.clear();
    // Taken after loadChoices, which may itself change the group (the Tags page replaces an empty
    // choice), so Reset returns to the adjusted values.
    backupSettings(m_group, m_snapshot);
    updateInterface();
}

void SettingsPage::reset()
{
    // The group must be restored first; setupInterface would otherwise snapshot the edited values.
    restoreSettings(m_group, m_snapshot);
    setupInterface();
}

void SettingsPage::apply()
{
    Q_EMIT updateSettings(m_key);
    // The page sits inside the dialog's stack, so the search climbs from parent to parent; without
    // a match the page only emits its signal.
    for (QObject *p = parent(); p; p = p->parent()) {
        if (p->metaObject()->indexOfMethod("close_dialog()") >= 0) {
            QMetaObject::invokeMethod(p, "close_dialog");
            return;
        }
    }
}
