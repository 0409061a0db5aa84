// Implements the Wordcloud tool's settings page.
#include "tools/wordcloud/wordcloud_settings_viewer.h"

#include <QCheckBox>
#include <QFormLayout>

// Builds the page of tick boxes that decide which colour-map families and mask categories the tool
// offers. The base class receives the page's key and the Preferences group; this constructor only
// adds the two groups of boxes. WordcloudMaskPanel::refill() reads the four mask settings, and the
// "custom" category has no box because it is listed in every case.
WordcloudSettingsViewer::WordcloudSettingsViewer(SettingsGroup &preferences, QWidget *parent)
    : ToolSettingsPage(QStringLiteral("wordcloud"), preferences, parent)
{
    setTitle(QStringLiteral("Wordcloud Settings"));
    // The object name ties a box to its Preferences setting, so the string must match the
    // setting's name exactly.
    const auto box = [this](QFormLayout *group, const char *name, const QString &text) {
        auto *check = new QCheckBox(text, this);
        check->setObjectName(QString::fromLatin1(name));
        group->addRow(check);
        return check;
    };
    QFormLayout *maps = addGroup(QStringLiteral("Color maps"));
    checkBoxShowColorPerceptionallySequential =
        box(maps, "checkBoxShowColorPerceptionallySequential", QStringLiteral("Perceptually uniform sequential"));
    checkBoxShowColorSequential = box(maps, "checkBoxShowColorSequential", QStringLiteral("Sequential"));
    checkBoxShowColorQualitative = box(maps, "checkBoxShowColorQualitative", QStringLiteral("Qualitative"));
    QFormLayout *masks = addGroup(QStringLiteral("Masks"));
    checkBoxShowMasksDefault = box(masks, "checkBoxShowMasksDefault", QStringLiteral("Default"));
    checkBoxShowMasksRegular = box(masks, "checkBoxShowMasksRegular", QStringLiteral("Regular"));
    checkBoxShowMasksBrands = box(masks, "checkBoxShowMasksBrands", QStringLiteral("Brands"));
    checkBoxShowMasksSolid = box(masks, "checkBoxShowMasksSolid", QStringLiteral("Solid shapes"));
}
