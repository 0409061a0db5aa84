// Implements the Collocate tool's settings page.
#include "tools/collocate/collocate_settings_viewer.h"

#include "stats/measures.h"
#include "stats/thresholds.h"

#include <QComboBox>
#include <QFormLayout>

// Adds the list type group and two groups of a measure box with its threshold box to the common
// settings page. A local helper builds both groups alike and hands the boxes back through the
// public pointers, which are null until then.
CollocateSettingsViewer::CollocateSettingsViewer(SettingsGroup &preferences, QWidget *parent)
    : ToolSettingsPage(QStringLiteral("collocate"), preferences, parent)
{
    setTitle(QStringLiteral("Collocate Settings"));
    addListTypeGroup();

    // Each measure box with its threshold box, named after their settings.
    const auto measureGroup = [this](const QString &title, const QString &measure, const QStringList &measures,
                                     const QStringList &thresholds, QComboBox **measureBox, QComboBox **thresholdBox) {
        // The object names are what ties the boxes to the preferences: "comboBoxProbStat" gives
        // its partner the name "comboBoxProbStatThreshold", and both must match the fields that
        // Collocate::createEngine reads. Renaming one side alone breaks the link.
        QFormLayout *group = addGroup(title);
        *measureBox = new QComboBox(this);
        (*measureBox)->setObjectName(measure);
        (*measureBox)->addItems(measures);
        *thresholdBox = new QComboBox(this);
        (*thresholdBox)->setObjectName(measure + QStringLiteral("Threshold"));
        (*thresholdBox)->addItems(thresholds);
        group->addRow(*measureBox);
        group->addRow(QStringLiteral("Threshold"), *thresholdBox);
    };
    // The likelihood box has a single entry, so only its threshold offers a choice.
    measureGroup(QStringLiteral("Likelihood Measure"), QStringLiteral("comboBoxProbStat"),
                 {QStringLiteral("Log-Likelihood")}, likelihood_threshold_labels(), &comboBoxProbStat,
                 &comboBoxProbStatThreshold);
    measureGroup(QStringLiteral("Effect Size Measure"), QStringLiteral("comboBoxEffectStat"), effect_size_labels(),
                 effect_threshold_labels(), &comboBoxEffectStat, &comboBoxEffectStatThreshold);
}
