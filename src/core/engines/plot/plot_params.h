// The plot engine's parameter records: the main search record with the plot fields, and the sort order.
#pragma once

#include "query/params.h"
#include "stats/plot_stats.h"

#include <QString>
#include <QStringList>

// A snapshot copied on the GUI thread (or filled by the CLI) and read by the engine.
struct PlotParams : Params {
    int norm_freq_scaler = 1000000;            // global spinBoxNormFreq: counts per that many tokens
    int float_precision = 3;                   // global spinBoxFloatPrecision: decimals of norm_freq and dispersion
    int results_set = -1;                      // comboBoxRandomSetSize: stored and compared, no sample is drawn
    bool overlay = false;                      // checkBoxOverlayPlots: add to the stored plots
    bool show_all = false;                     // Preferences.checkBoxShowAll: also store documents without hits
    int bin_size = 10;                         // Preferences.spinBoxBinSize: equal parts for dispersion (at least 1)
    QString disp_measure = kJuillandsD;        // Preferences.comboBoxDispersionMeasure
    QString color = QStringLiteral("#3773ff"); // colorOverlay: "#" and six hexadecimal digits
};

// The sort keys of the Sort by box, in its order.
inline const QStringList &plot_sort_keys()
{
    static const QStringList keys{QStringLiteral("DocID"),         QStringLiteral("DocPath"),
                                  QStringLiteral("DocTokens"),     QStringLiteral("Frequency"),
                                  QStringLiteral("NormFrequency"), QStringLiteral("Dispersion")};
    return keys;
}

// The measures of the Dispersion measure box, in its order.
inline const QStringList &plot_dispersion_measures()
{
    static const QStringList measures{kJuillandsD, kDispersionRange, kStandardDeviation, kStandardDeviationNormed};
    return measures;
}

struct PlotOrderParams {
    QString sort_by = QStringLiteral("Dispersion"); // comboBoxPlotSortBy: one of plot_sort_keys()
    bool invert_order = false;                      // checkBoxPlotInvert
};
