// Implements the Cluster tool's settings page.
#include "tools/cluster/cluster_settings_viewer.h"

#include <QCheckBox>
#include <QFormLayout>

namespace {

QCheckBox *checkBox(const QString &text, const QString &name, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

ClusterSettingsViewer::ClusterSettingsViewer(SettingsGroup &preferences, QWidget *parent)
    : ToolSettingsPage(QStringLiteral("cluster"), preferences, parent)
{
    setTitle(QStringLiteral("Cluster Settings"));
    addListTypeGroup();
    QFormLayout *values = addGroup(QStringLiteral("Display Options"));
    checkBoxShowRawValues = checkBox(QStringLiteral("Show raw values"), QStringLiteral("checkBoxShowRawValues"), this);
    checkBoxShowNormValues =
        checkBox(QStringLiteral("Show normalized values"), QStringLiteral("checkBoxShowNormValues"), this);
    values->addRow(checkBoxShowRawValues);
    values->addRow(checkBoxShowNormValues);
    checkBoxOnlyTrueClusters = checkBox(QStringLiteral("Only include clusters with whitespace separators"),
                                        QStringLiteral("checkBoxOnlyTrueClusters"), this);
    addGroup(QStringLiteral("Filter Options"))->addRow(checkBoxOnlyTrueClusters);
}
