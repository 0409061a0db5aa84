// The Plot tool's viewer: the header line with the totals and the table or graphic view below it.
#pragma once

#include "engines/plot/plot_engine.h"
#include "tools/plot/plot_views.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QVBoxLayout;

// What a view is built with, copied from the Plot Preferences and the global settings.
struct PlotViewOptions {
    PlotBarOptions bar;
    bool graphic = false;    // radioButtonViewStyleGraphic
    bool show_plots = true;  // checkBoxShowPlots (table view)
    bool show_stats = true;  // checkBoxShowStats (graphic view spacing)
    int float_precision = 3; // global spinBoxFloatPrecision
};

// GUI thread; owned by the Plot tool. Each result replaces the view by a new one of the chosen style.
class PlotViewer : public QWidget {
    Q_OBJECT
public:
    explicit PlotViewer(QWidget *parent = nullptr);

    // An empty view of the chosen style, totals 0.
    void clear_view(const PlotViewOptions &options);
    // A new view holding the rows; the table view reports progress 0 and then every tenth of the rows.
    void show_results(const PlotResult &result, const PlotViewOptions &options, double zoom,
                      const std::function<void(int)> &progress = {});
    void setZoom(double zoom);

    bool isGraphic() const { return m_graphic != nullptr; }
    PlotTableView *tableView() const { return m_table; }
    PlotGraphicView *graphicView() const { return m_graphic; }
    QLabel *totalHitsLabel() const { return m_totalHits; }
    QLabel *totalFilesLabel() const { return m_totalFiles; }

Q_SIGNALS:
    void lineClicked(const PlotLineClick &click);

private:
    void replaceView(QWidget *view);

    QLabel *m_totalHits;
    QLabel *m_totalFiles;
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_view;
    QPointer<PlotTableView> m_table;
    QPointer<PlotGraphicView> m_graphic;
};
