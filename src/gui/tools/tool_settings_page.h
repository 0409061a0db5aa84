// The base of every tool's page in the tool settings dialog: a settings page over Preferences with the list-type row.
#pragma once

#include "dialogs/settings_page.h"

class QComboBox;

// A tool's settings page ("KwicSettingsViewer", ...), bound to the tool's Preferences group (see SettingsPage for
// the binding, Reset and Apply). The key is the settings key of the tool's row in the tool table ("kwic", "plot",
// "file", ...).
class ToolSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    ToolSettingsPage(const QString &key, SettingsGroup &preferences, QWidget *parent = nullptr);
    ~ToolSettingsPage() override;

    SettingsGroup &preferences() const { return group(); }

    // Adds the "Display Type" row to `target` (form() when null; no row label when `label` is empty):
    // the box `comboBoxListType`, filled from `comboBoxListTypes` at every setupInterface and showing
    // each list type in its display form.
    QComboBox *addListTypeRow(const QString &label = QStringLiteral("Display Type"), QFormLayout *target = nullptr);
    // The group "Display Type" holding the list-type box.
    QComboBox *addListTypeGroup();
    // The display form of a list type: title case with "Pos" written "POS" (type+pos -> Type+POS).
    static QString listTypeDisplayText(const QString &list_type);

    QComboBox *comboBoxListType = nullptr;

protected:
    void loadChoices() override;
};
