// Implements the N-Gram tool's settings page.
#include "tools/ngram/ngram_settings_viewer.h"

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

NgramSettingsViewer::NgramSettingsViewer(SettingsGroup &preferences, QWidget *parent)
    : ToolSettingsPage(QStringLiteral("ngram"), preferences, parent)
{
    setTitle(QStringLiteral("N-gram Settings"));
    addListTypeGroup();
    QFormLayout *values = addGroup(QStringLiteral("Display Options"));
    checkBoxShowRawValues = checkBox(QStringLiteral("Show raw values"), QStringLiteral("checkBoxShowRawValues"), this);
    checkBoxShowNormValues =
        checkBox(QStringLiteral("Show normalized values"), QStringLiteral("checkBoxShowNormValues"), this);
    values->addRow(checkBoxShowRawValues);
    values->addRow(checkBoxShowNormValues);
    checkBoxOnlyTrueNgrams = checkBox(QStringLiteral("Only include ngrams with whitespace separators"),
                                      QStringLiteral("checkBoxOnlyTrueNgrams"), this);
    addGroup(QStringLiteral("Filter Options"))->addRow(checkBoxOnlyTrueNgrams);
}
