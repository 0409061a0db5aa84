// Implements the Plot settings page.
#include "tools/plot/plot_settings_viewer.h"

#include "stats/plot_stats.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// Builds the page's widgets group by group and gives each input the object name under which the
// base page binds it to the preferences group. The two helpers keep creation, naming and limits
// together, and the constructor only lays the results out in forms. No values are set here,
// because they come from the bound preferences. Renaming a widget therefore breaks its link to the
// stored setting.
template<typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The arguments after the name are the limits, the step per click and the unit shown behind the
// number; an empty suffix shows none.
QSpinBox *spinBox(QWidget *parent, const char *name, int minimum, int maximum, int step, const QString &suffix)
{
    auto *box = named(new QSpinBox(parent), name);
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    box->setSuffix(suffix);
    return box;
}

} // namespace

PlotSettingsViewer::PlotSettingsViewer(SettingsGroup &preferences, QWidget *parent)
    : ToolSettingsPage(QStringLiteral("plot"), preferences, parent)
{
    setTitle(QStringLiteral("Plot Settings"));
    const QString px = QStringLiteral(" px");

    // The two radio buttons share their group box, so they exclude each other.
    QFormLayout *style = addGroup(QStringLiteral("View Style"));
    // The radio buttons are created without a parent; adding them to the form hands them to the
    // group box.
    radioButtonViewStyleTable = named(new QRadioButton(QStringLiteral("Table view")), "radioButtonViewStyleTable");
    radioButtonViewStyleGraphic =
        named(new QRadioButton(QStringLiteral("Graphic view")), "radioButtonViewStyleGraphic");
    style->addRow(radioButtonViewStyleTable);
    style->addRow(radioButtonViewStyleGraphic);

    QFormLayout *display = addGroup(QStringLiteral("Display Options"));
    checkBoxShowPlots = named(new QCheckBox(QStringLiteral("Show plots")), "checkBoxShowPlots");
    checkBoxShowHitIDs = named(new QCheckBox(QStringLiteral("Show hit ids")), "checkBoxShowHitIDs");
    checkBoxNormLength = named(new QCheckBox(QStringLiteral("Normalize plots")), "checkBoxNormLength");
    checkBoxShowAll = named(new QCheckBox(QStringLiteral("Show files with no hits")), "checkBoxShowAll");
    for (QCheckBox *box : {checkBoxShowPlots, checkBoxShowHitIDs, checkBoxNormLength, checkBoxShowAll})
        display->addRow(box);

    QFormLayout *stats = addGroup(QStringLiteral("Statistics"));
    comboBoxDispersionMeasure = named(new QComboBox(this), "comboBoxDispersionMeasure");
    // The entries are the constants of the statistics code, not literals, so the page and the
    // calculation share one spelling.
    comboBoxDispersionMeasure->addItems({kJuillandsD, kDispersionRange, kStandardDeviation, kStandardDeviationNormed});
    stats->addRow(QStringLiteral("Dispersion measure"), comboBoxDispersionMeasure);
    // The minimum of 1 agrees with the lower bound that Plot::createEngine applies to the bin
    // size.
    spinBoxBinSize = spinBox(this, "spinBoxBinSize", 1, 10000, 1, QString());
    stats->addRow(QStringLiteral("Dispersion bin size"), spinBoxBinSize);

    QFormLayout *other = addGroup(QStringLiteral("Other Options"));
    spinBoxPlotHeight = spinBox(this, "spinBoxPlotHeight", 0, 200, 5, px);
    other->addRow(QStringLiteral("Table view plot height"), spinBoxPlotHeight);
    doubleSpinBoxRelScalar = named(new QDoubleSpinBox(this), "doubleSpinBoxRelScalar");
    // The decimals must be set before the range: QDoubleSpinBox rounds its limits to the current
    // precision, and with the default two decimals 0.001 would become 0 and 99.999 would become
    // 100.
    doubleSpinBoxRelScalar->setDecimals(3);
    doubleSpinBoxRelScalar->setRange(0.001, 99.999);
    doubleSpinBoxRelScalar->setSingleStep(0.001);
    other->addRow(QStringLiteral("Relative plot width scalar"), doubleSpinBoxRelScalar);
    // At least 1 pixel, the same floor that Plot::viewOptions applies to the stored width.
    spinBoxLineWidth = spinBox(this, "spinBoxLineWidth", 1, 20, 1, px);
    other->addRow(QStringLiteral("Plot line width"), spinBoxLineWidth);
    spinBoxPlotNormWidth = spinBox(this, "spinBoxPlotNormWidth", 100, 3000, 10, px);
    other->addRow(QStringLiteral("Normalized plot width"), spinBoxPlotNormWidth);
}
