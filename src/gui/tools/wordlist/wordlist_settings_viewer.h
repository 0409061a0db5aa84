// The Word tool's page of the tool settings dialog: raw and normalised values, and the list type.
#pragma once

#include "settings/settings_group.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;
class SettingsIO;

// Bound by object name to the Word tool's Preferences group (not owned), GUI thread only. Edits go
// into the group at once; Reset restores the values the page was last set up with; Apply emits
// updateSettings("word") and asks the hosting dialog to close (its close_dialog()).
class WordlistSettingsViewer : public QWidget {
    Q_OBJECT
public:
    explicit WordlistSettingsViewer(SettingsGroup &preferences, QWidget *parent = nullptr);

    // Reloads the widgets from the group (the list types of the current corpus included) and takes
    // the snapshot that Reset restores.
    void setupInterface();

    QCheckBox *checkBoxShowRawValues = nullptr;
    QCheckBox *checkBoxShowNormValues = nullptr;
    QComboBox *comboBoxListType = nullptr;
    QPushButton *pushButtonReset = nullptr;
    QPushButton *pushButtonApply = nullptr;

Q_SIGNALS:
    void updateSettings(const QString &key);

private:
    void reset();
    void apply();

    SettingsGroup &m_preferences;
    SettingsIO *m_io = nullptr;
    SettingsSnapshot m_snapshot;
};
