// The Plot tool's page of the tool settings dialog: view style, display options, statistics and bar sizes.
#pragma once

#include "tools/tool_settings_page.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;

// "Plot Settings", bound by object name to the Plot Preferences group (not owned); GUI thread only.
// Apply announces "plot"; the main window then sets the tool up again, which builds an empty view of
// the chosen style.
class PlotSettingsViewer : public ToolSettingsPage {
    Q_OBJECT
public:
    explicit PlotSettingsViewer(SettingsGroup &preferences, QWidget *parent = nullptr);

    QRadioButton *radioButtonViewStyleTable = nullptr;
    QRadioButton *radioButtonViewStyleGraphic = nullptr;
    QCheckBox *checkBoxShowPlots = nullptr;
    QCheckBox *checkBoxShowHitIDs = nullptr;
    QCheckBox *checkBoxNormLength = nullptr;
    QCheckBox *checkBoxShowAll = nullptr;
    QComboBox *comboBoxDispersionMeasure = nullptr;
    QSpinBox *spinBoxBinSize = nullptr;
    QSpinBox *spinBoxPlotHeight = nullptr;
    QDoubleSpinBox *doubleSpinBoxRelScalar = nullptr;
    QSpinBox *spinBoxLineWidth = nullptr;
    QSpinBox *spinBoxPlotNormWidth = nullptr;
};
