// Implements the Word tool's settings page.
#include "tools/wordlist/wordlist_settings_viewer.h"

#include <QCheckBox>
#include <QFormLayout>

// Builds the page as a form of two check boxes with the shared list-type group below them. Each
// box's object name equals its member name and is the key that binds it to its preference, so the
// two strings must stay in step.
WordlistSettingsViewer::WordlistSettingsViewer(SettingsGroup &preferences, QWidget *parent)
    : ToolSettingsPage(QStringLiteral("word"), preferences, parent)
{
    setTitle(QStringLiteral("Word Settings"));
    QFormLayout *values = addGroup(QStringLiteral("Display Options"));
    checkBoxShowRawValues = new QCheckBox(QStringLiteral("Show raw values"), this);
    checkBoxShowRawValues->setObjectName(QStringLiteral("checkBoxShowRawValues"));
    values->addRow(checkBoxShowRawValues);
    checkBoxShowNormValues = new QCheckBox(QStringLiteral("Show normalized values"), this);
    checkBoxShowNormValues->setObjectName(QStringLiteral("checkBoxShowNormValues"));
    values->addRow(checkBoxShowNormValues);
    addListTypeGroup();
}
