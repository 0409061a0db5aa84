// The Cluster tool: word sequences around a search term.
#include "tools/cluster/cluster.h"

#include "engines/cluster/cluster_engine.h"
#include "settings/settings_store.h"
#include "tools/cluster/cluster_settings_viewer.h"
#include "tools/cluster/cluster_viewer.h"
#include "tools/search_controller.h"
#include "widgets/named_spin_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// Ties the Cluster controls to a search and the search's result to the table. The constructor puts
// the controls on the shared search bar, with object names equal to the names of the settings
// fields. For a search, searchGuards() supplies the limits, createEngine() turns the stored values
// and the given records into engine parameters, and showResult() passes the result and the display
// choices to the viewer. These three read settings_store() at the time of the call and not the
// widgets.
QRadioButton *radioButton(const QString &text, const char *name, QWidget *parent)
{
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

// The viewer is created in the argument list of the base class and fetched back through
// tableViewer(). The static_cast is valid only as long as that returns the very object passed in
// here.
Cluster::Cluster(QWidget *parent)
    : TableTool(QStringLiteral("Cluster"), settings_store().cluster.controllers, settings_store().cluster.preferences,
                parent, new ClusterViewer(&settings_store().cluster.preferences)),
      m_viewer(static_cast<ClusterViewer *>(tableViewer()))
{
    SearchController *bar = controller();
    spinBoxClusterMinSize = named_spin_box("spinBoxClusterMinSize", 1, 25, bar);
    spinBoxClusterMinFreq = named_spin_box("spinBoxClusterMinFreq", 1, 9999, bar);
    spinBoxClusterMinRange = named_spin_box("spinBoxClusterMinRange", 1, 99999, bar);
    comboBoxClusterSortBy = new QComboBox(bar);
    comboBoxClusterSortBy->setObjectName(QStringLiteral("comboBoxClusterSortBy"));
    comboBoxClusterSortBy->addItems(cluster_sort_by_options());
    checkBoxClusterInvert = new QCheckBox(QStringLiteral("Invert Order"), bar);
    checkBoxClusterInvert->setObjectName(QStringLiteral("checkBoxClusterInvert"));
    radioButtonClusterOnLeft = radioButton(QStringLiteral("On Left"), "radioButtonClusterOnLeft", bar);
    radioButtonClusterOnRight = radioButton(QStringLiteral("On Right"), "radioButtonClusterOnRight", bar);
    radioButtonClusterOnLeftRight = radioButton(QStringLiteral("On Left/Right"), "radioButtonClusterOnLeftRight", bar);
    bar->addControls(BarRow::QueryRow, {{QStringLiteral("Cluster Size"), spinBoxClusterMinSize, true},
                                        {QStringLiteral("Min. Freq"), spinBoxClusterMinFreq, true},
                                        {QStringLiteral("Min. Range"), spinBoxClusterMinRange, true}});
    bar->addControls(BarRow::LowerRow, {{QStringLiteral("Sort by"), comboBoxClusterSortBy, true},
                                        {QString(), checkBoxClusterInvert},
                                        {QStringLiteral("Search Term Position"), radioButtonClusterOnLeft, true},
                                        {QString(), radioButtonClusterOnRight},
                                        {QString(), radioButtonClusterOnLeftRight}});
    // A new sort order runs the search again.
    connect(bar, &SearchController::valueChanged, this, [this](QWidget *widget) {
        if (widget == comboBoxClusterSortBy)
            Q_EMIT controller()->signalStart();
    });

    connect(m_viewer, &ClusterViewer::doubleClickAction, this, &Tool::signalJumpToKwic);
}

ToolSettingsPage *Cluster::createSettingsPage(QWidget *parent)
{
    return new ClusterSettingsViewer(preferences(), parent);
}

SearchGuards Cluster::searchGuards() const
{
    SearchGuards guards;
    guards.refuse_empty_query = true;
    // The limit is the cluster size itself, because a cluster has to hold the hit: a hit of three
    // tokens does not fit in a cluster of two.
    guards.size_limit = settings_store().cluster.controllers.spinBoxClusterMinSize;
    guards.size_message = ClusterTexts::kSizeWarning;
    return guards;
}

std::unique_ptr<SearchEngine> Cluster::createEngine(const SearchRecords &records)
{
    const ClusterControllers &controls = settings_store().cluster.controllers;
    ClusterParams params;
    // Assigns only the Params part of the object. It has to come before the settings below, since
    // it overwrites whatever that part held.
    static_cast<Params &>(params) = records.params;
    params.size = controls.spinBoxClusterMinSize;
    params.min_freq = controls.spinBoxClusterMinFreq;
    params.min_range = controls.spinBoxClusterMinRange;
    // "On Left" and "On Right" name the sides of the text as it reads: mirrored for right-to-left text.
    const bool rightToLeft = settings_store().global.direction.radioButtonRTL;
    // Left/Right covers both sides and needs no mirroring, so it is tested first. After that, !=
    // swaps the sides: "On Right" gives kRight for left-to-right text (true != false) but kLeft
    // for right-to-left text (true != true), and "On Left" gives kRight there (false != true).
    // With no button set the result is the same as for "On Left".
    if (controls.radioButtonClusterOnLeftRight)
        params.position = ClusterPositions::kLeftRight;
    else if (controls.radioButtonClusterOnRight != rightToLeft)
        params.position = ClusterPositions::kRight;
    else
        params.position = ClusterPositions::kLeft;
    // A preference, yet it goes into the search and not the display: it acts when an engine is
    // created and does not alter a result that already exists.
    params.only_true_clusters = settings_store().cluster.preferences.checkBoxOnlyTrueClusters;
    // The setting holds the text shown in the box, which is translated here into the engine's key.
    params.sort_by = cluster_sort_key(controls.comboBoxClusterSortBy);
    params.invert_order = controls.checkBoxClusterInvert;
    return make_cluster_search(params, records.context, records.sql);
}

// The variant has to hold the ClusterResult of this tool's engine; value() would turn any other
// type into a default-constructed result without an error. The display choices are read now, so
// they may have changed since the search started.
void Cluster::showResult(const QVariant &result)
{
    const ClusterPreferences &prefs = settings_store().cluster.preferences;
    ClusterDisplay display;
    display.show_raw = prefs.checkBoxShowRawValues;
    display.show_norm = prefs.checkBoxShowNormValues;
    display.float_precision = settings_store().global.statistics.spinBoxFloatPrecision;
    m_viewer->show_clusters(result.value<ClusterResult>(), display);
}
