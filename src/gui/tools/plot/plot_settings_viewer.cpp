// Implements the Plot settings page.
#include "tools/plot/plot_settings_viewer.h"

#include "stats/plot_stats.h"
#include "widgets/named_spin_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// Builds the page's controls in four groups, each control carrying the object name that ties it to
// its setting in the Plot Preferences group. The helper names a widget and returns the same
// pointer, so creation, naming and assignment to the member fit in one expression. The constructor
// sets up texts, choices and ranges but loads no values, and changing a name here would cut that
// control off from its setting.
template<typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

PlotSettingsViewer::PlotSettingsViewer(SettingsGroup &preferences, QWidget *parent)
    : ToolSettingsPage(QStringLiteral("plot"), preferences, parent)
{
    setTitle(QStringLiteral("Plot Settings"));
    const QString px = QStringLiteral(" px");

    // The two radio buttons share their group box, so they exclude each other.
    QFormLayout *style = addGroup(QStringLiteral("View Style"));
    // Created without a parent: addRow puts both buttons under the widget that holds the layout,
    // and being siblings there is what makes them exclusive.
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
    // The choices are shared constants, not literals, so the page and the statistics code use the
    // same texts.
    comboBoxDispersionMeasure->addItems({kJuillandsD, kDispersionRange, kStandardDeviation, kStandardDeviationNormed});
    stats->addRow(QStringLiteral("Dispersion measure"), comboBoxDispersionMeasure);
    spinBoxBinSize = named_spin_box("spinBoxBinSize", 1, 10000, this);
    stats->addRow(QStringLiteral("Dispersion bin size"), spinBoxBinSize);

    QFormLayout *other = addGroup(QStringLiteral("Other Options"));
    spinBoxPlotHeight = named_spin_box("spinBoxPlotHeight", 0, 200, this, px, 5);
    other->addRow(QStringLiteral("Table view plot height"), spinBoxPlotHeight);
    doubleSpinBoxRelScalar = named(new QDoubleSpinBox(this), "doubleSpinBoxRelScalar");
    // With the default two decimals the lower bound 0.001 would round to 0 and a step of 0.001
    // would change nothing. The bound stays above zero because the scalar multiplies the token
    // count: 2000 tokens at 0.25 give a bar of 500 pixels.
    doubleSpinBoxRelScalar->setDecimals(3);
    doubleSpinBoxRelScalar->setRange(0.001, 99.999);
    doubleSpinBoxRelScalar->setSingleStep(0.001);
    other->addRow(QStringLiteral("Relative plot width scalar"), doubleSpinBoxRelScalar);
    spinBoxLineWidth = named_spin_box("spinBoxLineWidth", 1, 20, this, px);
    other->addRow(QStringLiteral("Plot line width"), spinBoxLineWidth);
    spinBoxPlotNormWidth = named_spin_box("spinBoxPlotNormWidth", 100, 3000, this, px, 10);
    other->addRow(QStringLiteral("Normalized plot width"), spinBoxPlotNormWidth);
}
