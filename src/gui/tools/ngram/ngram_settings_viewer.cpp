// Implements the N-Gram tool's settings page.
#include "tools/ngram/ngram_settings_viewer.h"

// Builds the page from top to bottom, one call for each group and check box; the object name given
// to a box is what binds it to its setting, so another name would cut that tie.
NgramSettingsViewer::NgramSettingsViewer(SettingsGroup &preferences, QWidget *parent)
    : ToolSettingsPage(QStringLiteral("ngram"), preferences, parent)
{
    setTitle(QStringLiteral("N-gram Settings"));
    addListTypeGroup();
    // The layout is kept because both value boxes go into this one group.
    QFormLayout *values = addGroup(QStringLiteral("Display Options"));
    checkBoxShowRawValues =
        addCheckBox(values, QStringLiteral("Show raw values"), QStringLiteral("checkBoxShowRawValues"));
    checkBoxShowNormValues =
        addCheckBox(values, QStringLiteral("Show normalized values"), QStringLiteral("checkBoxShowNormValues"));
    checkBoxOnlyTrueNgrams = addCheckBox(addGroup(QStringLiteral("Filter Options")),
                                         QStringLiteral("Only include ngrams with whitespace separators"),
                                         QStringLiteral("checkBoxOnlyTrueNgrams"));
}
