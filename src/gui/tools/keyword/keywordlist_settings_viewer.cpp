// Implements the Keyword tool's settings page.
#include "tools/keyword/keywordlist_settings_viewer.h"

#include "stats/measures.h"
#include "stats/thresholds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>

namespace {

// Builds the Keyword tool's settings page: two helpers make named check boxes and combo boxes, and
// the constructor sorts them into titled groups. The object names repeat the member names because
// the page is bound to Preferences by object name, so changing one cuts the control off from its
// setting.
QCheckBox *checkBox(const QString &text, const QString &name, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

QComboBox *comboBox(const QStringList &items, const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    // QComboBox selects the first item added to an empty box, so the first label is current until
    // a stored value is set.
    box->addItems(items);
    return box;
}

} // namespace

KeywordlistSettingsViewer::KeywordlistSettingsViewer(SettingsGroup &preferences, QWidget *parent)
    : ToolSettingsPage(QStringLiteral("keyword"), preferences, parent)
{
    setTitle(QStringLiteral("Keyword List Settings"));
    addListTypeGroup();

    QFormLayout *values = addGroup(QStringLiteral("Display Options"));
    // The page is the parent of each control, so Qt deletes them with it and the members stay
    // plain pointers.
    checkBoxShowRawValues = checkBox(QStringLiteral("Show raw values"), QStringLiteral("checkBoxShowRawValues"), this);
    checkBoxShowNormValues =
        checkBox(QStringLiteral("Show normalized values"), QStringLiteral("checkBoxShowNormValues"), this);
    values->addRow(checkBoxShowRawValues);
    values->addRow(checkBoxShowNormValues);

    checkBoxShowNegKeywords =
        checkBox(QStringLiteral("Show negative keywords"), QStringLiteral("checkBoxShowNegKeywords"), this);
    addGroup(QStringLiteral("Negative Keywords"))->addRow(checkBoxShowNegKeywords);

    // The page lists the keyness measures in alphabetical order ("Chi-Squared" first).
    QStringList keyness = keyword_likelihood_labels();
    // Sorts a local copy. Positions in this box therefore need not match those in
    // keyword_likelihood_labels(), and a measure has to be identified by its text.
    keyness.sort();
    QFormLayout *likelihood = addGroup(QStringLiteral("Likelihood Measure"));
    comboBoxProbStat = comboBox(keyness, QStringLiteral("comboBoxProbStat"), this);
    comboBoxProbStatThreshold =
        comboBox(likelihood_threshold_labels(), QStringLiteral("comboBoxProbStatThreshold"), this);
    likelihood->addRow(comboBoxProbStat);
    likelihood->addRow(QStringLiteral("Threshold"), comboBoxProbStatThreshold);

    QFormLayout *effect = addGroup(QStringLiteral("Effect Size Measure"));
    comboBoxEffectStat = comboBox(effect_size_labels(), QStringLiteral("comboBoxEffectStat"), this);
    comboBoxEffectStatThreshold =
        comboBox(effect_threshold_labels(), QStringLiteral("comboBoxEffectStatThreshold"), this);
    effect->addRow(comboBoxEffectStat);
    effect->addRow(QStringLiteral("Threshold"), comboBoxEffectStatThreshold);
}
