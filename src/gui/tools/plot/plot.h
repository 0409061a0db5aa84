// The Plot tool: where the hits of a search fall inside each file.
#pragma once

#include "tools/search_tool.h"

class PlotViewer;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
struct PlotLineClick;
struct PlotSettings;
struct PlotViewOptions;

// The "Plot" tab; its object name is its label. Bound to settings_store().plot; GUI thread, owned by the
// main window. Each search runs the plot engine (make_plot_search) on a worker thread; the result replaces the
// view by a new table or graphic view as the Preferences choose. A click on a hit line looks up the
// document's hits (GetFilePlotHits, synchronously) and emits clickAction for the jump to File View.
class Plot : public SearchTool {
    Q_OBJECT
public:
    explicit Plot(QWidget *parent = nullptr);
    ~Plot() override;

    void setupInterface() override;
    ToolContents save_contents() override;
    void copy_contents() override;
    void select_all_contents() override;
    QStringList get_headers() const override;
    // The "Plot Settings" page (key "plot").
    ToolSettingsPage *createSettingsPage(QWidget *parent) override;

    // The chosen colour fills the Color button and becomes colorOverlay (the button opens a colour chooser).
    void setOverlayColor(const QString &color);

    PlotViewer *viewer() const { return m_viewer; }
    QComboBox *comboBoxRandomSetSize = nullptr;
    QDoubleSpinBox *doubleSpinBoxZoomSize = nullptr;
    QCheckBox *checkBoxOverlayPlots = nullptr;
    QPushButton *pushButtonColor = nullptr;
    QComboBox *comboBoxPlotSortBy = nullptr;
    QCheckBox *checkBoxPlotInvert = nullptr;

Q_SIGNALS:
    // A hit line was clicked: its document, the document's hits and the clicked one's index among them
    // (passed on as signalJumpToFileHit).
    void clickAction(qint64 docId, const QList<QList<qint64>> &hits, int hitPosition);

protected:
    QString timeLabel() const override { return QStringLiteral("Time taken (creating plot results): "); }
    QStringList datatables() const override { return {"corpus_info", "plots_info", "plots"}; }
    SearchGuards searchGuards() const override;
    std::unique_ptr<SearchEngine> createEngine(const SearchRecords &records) override;
    void showResult(const QVariant &result) override;
    void clearViewer() override;
    // "+" and "-" step the zoom by 0.01, "=" sets it to 1 (keys the search box does not take).
    void keyPressEvent(QKeyEvent *event) override;

private:
    PlotViewOptions viewOptions() const;
    void openColorChooser();
    // A bound control of the tool changed: zoom applies to the view, Sort by and Invert Order search.
    void controlChanged(QWidget *widget);
    void jumpToHit(const PlotLineClick &click);

    PlotSettings &m_settings;
    PlotViewer *m_viewer;
};
