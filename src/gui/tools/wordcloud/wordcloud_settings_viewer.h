// The Wordcloud tool's page of the tool settings dialog: the colour-map families and mask categories offered.
#pragma once

#include "tools/tool_settings_page.h"

class QCheckBox;

// "Wordcloud Settings", bound by object name to the Wordcloud tool's Preferences group (not owned), GUI thread
// only; Reset and Apply (key "wordcloud") as every tool page has them. Applying refills the tool's lists.
class WordcloudSettingsViewer : public ToolSettingsPage {
    Q_OBJECT
public:
    explicit WordcloudSettingsViewer(SettingsGroup &preferences, QWidget *parent = nullptr);

    QCheckBox *checkBoxShowColorPerceptionallySequential = nullptr;
    QCheckBox *checkBoxShowColorSequential = nullptr;
    QCheckBox *checkBoxShowColorQualitative = nullptr;
    QCheckBox *checkBoxShowMasksDefault = nullptr;
    QCheckBox *checkBoxShowMasksRegular = nullptr;
    QCheckBox *checkBoxShowMasksBrands = nullptr;
    QCheckBox *checkBoxShowMasksSolid = nullptr;
};
