// The base of every page of the two settings dialogs: binding to one settings group, the Reset snapshot and Apply.
#pragma once

#include "settings/settings_group.h"

#include <QWidget>

class QCheckBox;
class QDialogButtonBox;
class QFormLayout;
class QPushButton;
class QVBoxLayout;
class SettingsIO;

// A page of the global or the tool settings dialog. Lives on the GUI thread; created by its dialog (its
// parent) each time the dialog opens. The settings group (not owned) outlives it.
//
// A page adds its widgets to form() in its constructor, each named after the setting it edits; the first
// setupInterface() binds them through SettingsIO, so every edit reaches the group at once and emits
// valueChanged(widget). A page reacts to its bound widgets through valueChanged, or connects to them after
// setupInterface (the binder removes earlier connections of the signals it uses).
//
//   setupInterface()  loadChoices(), the widgets from the group, a new snapshot for Reset, updateInterface()
//   "Reset"           the snapshot back into the group, then setupInterface()
//   "Apply"           updateSettings(key), then the close_dialog() of the nearest ancestor offering it
//
// A failure cannot occur: values the widgets cannot show leave the widgets as they were.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    // key: what updateSettings announces ("kwic", "colors", ...).
    SettingsPage(const QString &key, SettingsGroup &group, QWidget *parent = nullptr);
    ~SettingsPage() override;

    QString key() const { return m_key; }
    SettingsGroup &group() const { return m_group; }
    // The rows of the page, above the button box.
    QFormLayout *form() const { return m_form; }
    SettingsIO *settingsIO() const { return m_io; }

    // Reloads the widgets from the group (binding them on the first call) and takes a new snapshot.
    virtual void setupInterface();
    // Restores the snapshot taken by the last setupInterface and sets the page up again.
    virtual void reset();
    // Emits updateSettings(key) and asks the dialog to close.
    void apply();

    // Names the page ("Kwic Settings", "Color Settings", ...): the window title and a bold heading above the rows.
    void setTitle(const QString &title);
    // Adds a group box titled `title` as a row of form() and returns the form inside it.
    QFormLayout *addGroup(const QString &title);
    // Adds a check box showing `text`, named after the setting it edits, as a row of `group`.
    QCheckBox *addCheckBox(QFormLayout *group, const QString &text, const QString &name);

    QDialogButtonBox *buttonBox = nullptr;
    QPushButton *pushButtonApply = nullptr;
    QPushButton *pushButtonReset = nullptr;

Q_SIGNALS:
    // "Apply" was pressed on the page with this key.
    void updateSettings(const QString &key);
    // A bound widget changed and its setting was updated.
    void valueChanged(QWidget *widget);

protected:
    // Runs first in setupInterface: fills the choices of boxes and lists that come from the settings.
    virtual void loadChoices() {}
    // Runs at the end of setupInterface, after the widgets show the group: enable rules, swatches and the like.
    virtual void updateInterface() {}

private:
    QString m_key;
    SettingsGroup &m_group;
    QVBoxLayout *m_layout = nullptr;
    QFormLayout *m_form = nullptr;
    SettingsIO *m_io = nullptr;
    SettingsSnapshot m_snapshot;
};
