// Implements the Cluster tool's settings page.
#include "tools/cluster/cluster_settings_viewer.h"

// Puts the page together from the base class's building blocks and has no logic of its own; each
// box gets the object name that binds it to the preferences field.
ClusterSettingsViewer::ClusterSettingsViewer(SettingsGroup &preferences, QWidget *parent)
    : ToolSettingsPage(QStringLiteral("cluster"), preferences, parent)
{
    setTitle(QStringLiteral("Cluster Settings"));
    addListTypeGroup();
    QFormLayout *values = addGroup(QStringLiteral("Display Options"));
    checkBoxShowRawValues =
        addCheckBox(values, QStringLiteral("Show raw values"), QStringLiteral("checkBoxShowRawValues"));
    checkBoxShowNormValues =
        addCheckBox(values, QStringLiteral("Show normalized values"), QStringLiteral("checkBoxShowNormValues"));
    // Unlike the two boxes above, which choose columns to show, this one is a parameter of the
    // search.
    checkBoxOnlyTrueClusters = addCheckBox(addGroup(QStringLiteral("Filter Options")),
                                           QStringLiteral("Only include clusters with whitespace separators"),
                                           QStringLiteral("checkBoxOnlyTrueClusters"));
}
