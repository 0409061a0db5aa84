// The base of every tool's page in the tool settings dialog: Preferences binding, Reset snapshot and Apply.
#pragma once

#include "settings/settings_group.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QPushButton;
class QVBoxLayout;
class SettingsIO;

// A tool's settings page ("KwicSettingsViewer", ...). Lives on the GUI thread; created by the tool
// settings dialog (its parent) each time the dialog opens. The tool's Preferences group (not owned)
// outlives it.
//
// A page adds its widgets to form() in its constructor, each named after the Preferences setting it
// edits; the first setupInterface() binds them through SettingsIO, so every edit reaches the group at
// once and emits valueChanged(widget). A page reacts to its bound widgets through valueChanged, or
// connects to them after setupInterface (the binder removes earlier connections of the signals it uses).
//
//   setupInterface()  widgets from the group, then a new snapshot for Reset (run when the dialog
//                     shows the page)
//   "Reset"           the snapshot back into the group, then setupInterface()
//   "Apply"           updateSettings(key), then the close_dialog() of the nearest ancestor offering it
//
// A failure cannot occur: values the widgets cannot show leave the widgets as they were.
class ToolSettingsPage : public QWidget {
    Q_OBJECT
public:
    // key: the settings key of the tool's row in the tool table ("kwic", "plot", "file", ...).
    ToolSettingsPage(const QString &key, SettingsGroup &preferences, QWidget *parent = nullptr);
    ~ToolSettingsPage() override;

    QString key() const { return m_key; }
    SettingsGroup &preferences() const { return m_preferences; }
    // The rows of the page, above the button box.
    QFormLayout *form() const { return m_form; }
    SettingsIO *settingsIO() const { return m_io; }

    // Reloads the widgets from Preferences (binding them on the first call) and takes a new snapshot.
    virtual void setupInterface();
    // Restores the snapshot taken by the last setupInterface and sets the page up again.
    void reset();
    // Emits updateSettings(key) and asks the dialog to close.
    void apply();

    // Names the page ("Kwic Settings", ...): the window title and a bold caption above the rows.
    void setTitle(const QString &title);
    // Adds a group box titled `title` as a row of form() and returns the form inside it.
    QFormLayout *addGroup(const QString &title);
    // Adds a check box showing `text`, named after the setting it edits, as a row of `group`.
    QCheckBox *addCheckBox(QFormLayout *group, const QString &text, const QString &name);
    // Adds the "Display Type" row to `target` (form() when null; no row label when `label` is empty):
    // the box `comboBoxListType`, filled from `comboBoxListTypes` at every setupInterface and showing
    // each list type in its display form.
    QComboBox *addListTypeRow(const QString &label = QStringLiteral("Display Type"), QFormLayout *target = nullptr);
    // The group "Display Type" holding the list-type box.
    QComboBox *addListTypeGroup();
    // The display form of a list type: title case with "Pos" written "POS" (type+pos -> Type+POS).
    static QString listTypeDisplayText(const QString &list_type);

    QDialogButtonBox *buttonBox = nullptr;
    QPushButton *pushButtonApply = nullptr;
    QPushButton *pushButtonReset = nullptr;
    QComboBox *comboBoxListType = nullptr;

Q_SIGNALS:
    // "Apply" was pressed on the page of the tool with this key.
    void updateSettings(const QString &key);
    // A bound widget changed and its setting was updated.
    void valueChanged(QWidget *widget);

protected:
    // Runs at the end of setupInterface, after the widgets show the group: enable rules and the like.
    virtual void updateInterface() {}

private:
    void fillListTypes();

    QString m_key;
    SettingsGroup &m_preferences;
    QVBoxLayout *m_layout = nullptr;
    QFormLayout *m_form = nullptr;
    SettingsIO *m_io = nullptr;
    SettingsSnapshot m_snapshot;
};
