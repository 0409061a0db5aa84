// Implements the KWIC settings page: colour swatches with their chooser, and the bound options.
#include "tools/kwic/kwic_settings_viewer.h"

#include "settings/settings_group.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

// Builds the KWIC settings page and handles its three sort colours, which live in the preferences
// group and not in the widgets. An "Edit" button leads to editLevelColor, which writes the chosen
// colour to the group, and updateInterface then paints the swatches from there. The other options
// rely on object names equal to their setting names. Levels count from 1, the arrays from 0.
KwicSettingsViewer::KwicSettingsViewer(SettingsGroup &preferences, QWidget *parent)
    : ToolSettingsPage(QStringLiteral("kwic"), preferences, parent)
{
    setTitle(QStringLiteral("Kwic Settings"));

    QFormLayout *colors = addGroup(QStringLiteral("Display Color Options"));
    for (int level = 1; level <= 3; ++level) {
        auto *swatch = new QLabel(this);
        swatch->setObjectName(QStringLiteral("swatchLevelColor%1").arg(level));
        swatch->setFixedSize(60, 20);
        auto *edit = new QPushButton(QStringLiteral("Edit"), this);
        edit->setObjectName(QStringLiteral("pushButtonLevelColor%1").arg(level));
        auto *row = new QHBoxLayout;
        row->addWidget(swatch);
        row->addWidget(edit);
        row->addStretch(1);
        colors->addRow(QStringLiteral("Level %1 sort color").arg(level), row);
        levelSwatches[size_t(level - 1)] = swatch;
        levelButtons[size_t(level - 1)] = edit;
        // The level is captured by value, since the loop variable is gone when the button is
        // clicked.
        connect(edit, &QPushButton::clicked, this, [this, level] { editLevelColor(level); });
    }

    QFormLayout *other = addGroup(QStringLiteral("Other Options"));
    spinBoxFileColumnSize = new QSpinBox(this);
    spinBoxFileColumnSize->setObjectName(QStringLiteral("spinBoxFileColumnSize"));
    // In pixels. The viewer takes it as an upper limit: with 200 here, file names that need 80
    // pixels still get a column of 80.
    spinBoxFileColumnSize->setRange(0, 1000);
    spinBoxFileColumnSize->setSingleStep(10);
    other->addRow(QStringLiteral("File name column width"), spinBoxFileColumnSize);
    checkBoxHideHit = new QCheckBox(QStringLiteral("Hide search term in display"), this);
    checkBoxHideHit->setObjectName(QStringLiteral("checkBoxHideHit"));
    other->addRow(checkBoxHideHit);
    checkBoxHideFileName = new QCheckBox(QStringLiteral("Hide file names in display"), this);
    checkBoxHideFileName->setObjectName(QStringLiteral("checkBoxHideFileName"));
    other->addRow(checkBoxHideFileName);

    addListTypeGroup();
}

QString KwicSettingsViewer::levelSetting(int level) { return QStringLiteral("labelLevelColor%1").arg(level); }

QString KwicSettingsViewer::levelColor(int level) const
{
    // A setting that is missing or holds something other than text gives an empty string, which
    // callers must accept.
    const auto value = preferences().value(levelSetting(level));
    return value && std::holds_alternative<QString>(*value) ? std::get<QString>(*value) : QString();
}

void KwicSettingsViewer::editLevelColor(int level)
{
    const QColor chosen =
        QColorDialog::getColor(QColor(levelColor(level)), this, QStringLiteral("Level %1 sort color").arg(level));
    if (!chosen.isValid())
        return; // cancelled: the colour stays
    // Stored before updateInterface, which reads the colour back from the group. HexRgb writes no
    // alpha part: pure red becomes #ff0000.
    preferences().assign(levelSetting(level), chosen.name(QColor::HexRgb));
    updateInterface();
}

// Paints all three swatches from the group, so it suits a single edit as well as a change of
// several colours at once.
void KwicSettingsViewer::updateInterface()
{
    for (int level = 1; level <= 3; ++level) {
        const QString color = levelColor(level);
        QLabel *swatch = levelSwatches[size_t(level - 1)];
        swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #808080;").arg(color));
        swatch->setToolTip(color);
    }
}
