// The Cluster tool: word sequences around a search term.
#pragma once

#include "tools/table_tool.h"

class ClusterViewer;
class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;

// The "Cluster" tab; its object name is its label. Bound to settings_store().cluster. A search counts the
// clusters of "Cluster Size" tokens that hold a hit (the cluster engine); "On Left" and "On Right" follow the
// text direction. A change of "Sort by" starts the search again. A double-click on a cluster is passed on as
// signalJumpToKwic with its tokens joined by single blanks.
class Cluster : public TableTool {
    Q_OBJECT
public:
    explicit Cluster(QWidget *parent = nullptr);

    ClusterViewer *viewer() const { return m_viewer; }
    // The settings page (key "cluster"), created with the hosting dialog as parent.
    ToolSettingsPage *createSettingsPage(QWidget *parent) override;

    QSpinBox *spinBoxClusterMinSize = nullptr;
    QSpinBox *spinBoxClusterMinFreq = nullptr;
    QSpinBox *spinBoxClusterMinRange = nullptr;
    QComboBox *comboBoxClusterSortBy = nullptr;
    QCheckBox *checkBoxClusterInvert = nullptr;
    QRadioButton *radioButtonClusterOnLeft = nullptr;
    QRadioButton *radioButtonClusterOnRight = nullptr;
    QRadioButton *radioButtonClusterOnLeftRight = nullptr;

protected:
    QString timeLabel() const override { return QStringLiteral("Time taken (creating cluster results): "); }
    QStringList datatables() const override { return {"corpus_info", "clusters_info", "clusters"}; }
    SearchGuards searchGuards() const override;
    bool swapsContextSpans() const override { return true; }
    std::unique_ptr<SearchEngine> createEngine(const SearchRecords &records) override;
    void showResult(const QVariant &result) override;

private:
    ClusterViewer *m_viewer;
};
